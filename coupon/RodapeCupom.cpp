#include "coupon/RodapeCupom.h"

#include "database/Connection.h"
#include "platform/Money.h"

#include <QHash>
#include <QStringList>

namespace mirovex {

namespace {

// The total's whole cents, the rest dropped (12,345 gives 1234). The value is read
// as its decimal text, so 0,29 gives 29 and not the 28 of 0,29 × 100 in binary.
qint64 centavosTruncados(double total)
{
    constexpr int casas = 9;
    constexpr qint64 paraCentavos = 10'000'000; // 10^(casas - 2)
    return money::toUnits(total, casas) / paraCentavos;
}

QString diaMesAno(const QDateTime& data)
{
    return data.toString(QStringLiteral("ddMMyyyy"));
}

} // namespace

QString MensagemPrograma(const QString& uf, const QString& cnpj, const QString& ie, const QDateTime& dataConfiguracao,
                         double total, int coo, const QString& cpfDigitado)
{
    const QString centavos = QString::number(centavosTruncados(total));
    if (uf == QLatin1String("MG"))
        return QStringLiteral("\nMINAS LEGAL:") + cnpj + u' ' + diaMesAno(dataConfiguracao) + u' ' + centavos + u'\n';
    if (uf == QLatin1String("RJ"))
        return QStringLiteral("\nCUPOM MANIA, CONCORRA A PRÊMIOS\nENVIE SMS P/6789:") + ie.left(8)
            + dataConfiguracao.toString(QStringLiteral("ddMMyy")) + QStringLiteral("%1").arg(coo, 6, 10, QLatin1Char('0'))
            + QStringLiteral("001");
    if (uf == QLatin1String("PB")) {
        QString texto = QStringLiteral("\nPARAÍBA LEGAL - RECEITA CIDADÃ\nTORPEDO PREMIADO:") + cnpj + u' '
            + diaMesAno(dataConfiguracao) + u' ' + centavos;
        if (!cpfDigitado.isEmpty())
            texto += u' ' + cpfDigitado;
        return texto;
    }
    return QStringLiteral(" ");
}

QString DadosConsumidor(const QString& nome, const QString& cpf, const QString& cnpj, const QString& endereco)
{
    QString texto = QStringLiteral("Cliente : ") + nome + u'|';
    if (!cpf.isEmpty())
        texto += QStringLiteral("CPF/CNPJ : ") + cpf + u'|';
    else if (!cnpj.isEmpty())
        texto += QStringLiteral("CPF/CNPJ : ") + cnpj + u'|';
    if (endereco.trimmed().isEmpty())
        return texto;

    QStringList linhas = QString(endereco).remove(u'\r').split(u'\n');
    if (linhas.size() > 1 && linhas.last().isEmpty())
        linhas.removeLast(); // the line feed that ends the last line starts no new one
    texto += QStringLiteral("Endereço : ");
    for (const QString& linha : linhas)
        texto += linha.left(40) + u'\n';
    return texto;
}

QString TextoTributosIBPT(db::Connection& connection, const QList<ItemTributavel>& itens, double valItens)
{
    QHash<QString, double> aliquotaDoNcm;
    const auto aliquota = [&](const QString& ncm) {
        const auto conhecida = aliquotaDoNcm.constFind(ncm);
        if (conhecida != aliquotaDoNcm.cend())
            return *conhecida;
        double encontrada = 0;
        for (const int tamanho : {4, 6, 8}) {
            const db::ResultSet linhas = connection.select(
                QStringLiteral("Select Aliquota from ImpostoPorNCM where NCM = :NCM"), {{QStringLiteral("NCM"), ncm.left(tamanho)}});
            if (!linhas.isEmpty()) {
                encontrada = linhas.first().number(QStringLiteral("Aliquota"));
                break;
            }
        }
        aliquotaDoNcm.insert(ncm, encontrada);
        return encontrada;
    };

    double soma = 0;
    for (const ItemTributavel& item : itens)
        soma += item.totalItem * aliquota(item.ncm) / 100;
    if (soma <= 0)
        return {};
    return QStringLiteral("\rVlr.aprox.tributos: R$ ") + money::format(soma) + u'(' + money::format(soma / valItens * 100)
        + QStringLiteral("%) Fonte: IBPT");
}

QString TextoRodape(const QString& md5Relacao, const QString& referenciaDocumento, const QString& mensagemPrograma,
                    const QString& dadosConsumidor, const QString& tributos)
{
    return QStringLiteral("MD-5: ") + md5Relacao + referenciaDocumento + mensagemPrograma + u'\r' + dadosConsumidor
        + tributos;
}

} // namespace mirovex
