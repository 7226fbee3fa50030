/*
 * Builds the texts printed at the foot of a coupon, from the consumer programme line to the
 * approximate taxes. TextoRodape joins pieces made beforehand, while RodapePreVendaPendente puts
 * together the whole footer of a pending pre-sale itself. Only the tax text reads the database;
 * the other functions depend on their arguments alone. Line feeds, carriage returns and bars are
 * part of the layout, so moving one shifts the printed lines.
 */
#include "coupon/RodapeCupom.h"

#include "database/Connection.h"
#include "platform/Money.h"

#include <QHash>
#include <QStringList>

namespace mirovex {

namespace {

// The total's whole cents, the rest dropped (12,345 gives 1234).
qint64 centavosTruncados(money::Amount total) {
    // An amount counts 10000 units to the whole: 12,345 is 123450 units, truncated to 123400, and
    // divided by 100 gives 1234.
    return total.rounded(2, money::Rounding::Truncate).units() / 100;
}

// An NCM is taxed at the rate of its first 4 characters, or else of its first 6, or
// else of all 8.
constexpr int tamanhosDoPrefixo[] = {4, 6, 8};
// Firebird takes at most 1500 values in an IN list.
constexpr int prefixosPorLeitura = 1000;

// The rates of every prefix the items can be taxed under, read in one go.
QHash<QString, money::Fixed<4>> aliquotasDosPrefixos(db::Connection& connection,
                                                     const QList<ItemTributavel>& itens) {
    QStringList prefixos;
    for (const ItemTributavel& item : itens) {
        for (const int tamanho : tamanhosDoPrefixo) {
            // A code shorter than the length asked for comes back whole, so the same prefix can
            // turn up twice for one item; the contains test keeps it single. An empty code adds
            // nothing, and with no prefixes no query is run.
            const QString prefixo = item.ncm.left(tamanho);
            if (!prefixo.isEmpty() && !prefixos.contains(prefixo))
                prefixos.append(prefixo);
        }
    }
    QHash<QString, money::Fixed<4>> aliquotas;
    // Keeps each query under the server's limit: 2300 prefixes are read as 1000, 1000 and 300.
    for (qsizetype inicio = 0; inicio < prefixos.size(); inicio += prefixosPorLeitura) {
        db::Params valores;
        QStringList marcas;
        for (const QString& prefixo : prefixos.mid(inicio, prefixosPorLeitura)) {
            // Numbered from the size of this batch's own map, so the names start again at pNCM0 in
            // every query and match the marks in its IN list.
            const QString nome = QStringLiteral("pNCM%1").arg(valores.size());
            valores.insert(nome, prefixo);
            marcas.append(u':' + nome);
        }
        const db::ResultSet linhas =
            connection.select(QStringLiteral("Select NCM, Aliquota from ImpostoPorNCM where NCM In (%1)")
                                  .arg(marcas.join(QStringLiteral(", "))),
                              valores);
        // If the table holds a prefix twice, the row read last wins.
        for (const db::Record& linha : linhas)
            aliquotas.insert(linha.text(QStringLiteral("NCM")),
                             money::Fixed<4>::fromDouble(linha.number(QStringLiteral("Aliquota"))));
    }
    return aliquotas;
}

QString diaMesAno(const QDateTime& data) {
    return data.toString(QStringLiteral("ddMMyyyy"));
}

} // namespace

// The state alone picks the layout, and the field order and widths differ between them. MG and PB
// carry the amount in cents without a separator, so 12,34 is sent as 1234; RJ carries no amount.
QString MensagemPrograma(const QString& uf, const QString& cnpj, const QString& ie,
                         const QDateTime& dataConfiguracao, money::Amount total, int coo,
                         const QString& cpfDigitado) {
    const QString centavos = QString::number(centavosTruncados(total));
    if (uf == QLatin1String("MG"))
        return QStringLiteral("\nMINAS LEGAL:") + cnpj + u' ' + diaMesAno(dataConfiguracao) + u' ' +
               centavos + u'\n';
    // Fixed widths, with no separators: coupon 42 ends the line as 000042001.
    if (uf == QLatin1String("RJ"))
        return QStringLiteral("\nCUPOM MANIA, CONCORRA A PRÊMIOS\nENVIE SMS P/6789:") + ie.left(8) +
               dataConfiguracao.toString(QStringLiteral("ddMMyy")) +
               QStringLiteral("%1").arg(coo, 6, 10, QLatin1Char('0')) + QStringLiteral("001");
    if (uf == QLatin1String("PB")) {
        QString texto = QStringLiteral("\nPARAÍBA LEGAL - RECEITA CIDADÃ\nTORPEDO PREMIADO:") + cnpj + u' ' +
                        diaMesAno(dataConfiguracao) + u' ' + centavos;
        if (!cpfDigitado.isEmpty())
            texto += u' ' + cpfDigitado;
        return texto;
    }
    return QStringLiteral(" ");
}

QString DadosConsumidor(const QString& nome, const QString& cpf, const QString& cnpj,
                        const QString& endereco) {
    QString texto = QStringLiteral("Cliente : ") + nome + u'|';
    if (!cpf.isEmpty())
        texto += QStringLiteral("CPF/CNPJ : ") + cpf + u'|';
    else if (!cnpj.isEmpty())
        texto += QStringLiteral("CPF/CNPJ : ") + cnpj + u'|';
    if (endereco.trimmed().isEmpty())
        return texto;

    // Dropping the carriage returns first makes both kinds of line ending split alike.
    QStringList linhas = QString(endereco).remove(u'\r').split(u'\n');
    if (linhas.size() > 1 && linhas.last().isEmpty())
        linhas.removeLast(); // the line feed that ends the last line starts no new one
    texto += QStringLiteral("Endereço : ");
    for (const QString& linha : linhas)
        texto += linha.left(40) + u'\n';
    return texto;
}

QString TextoTributosIBPT(db::Connection& connection, const QList<ItemTributavel>& itens,
                          money::Amount valItens) {
    const QHash<QString, money::Fixed<4>> aliquotas = aliquotasDosPrefixos(connection, itens);
    // The shortest prefix found wins, even when a longer one has a rate of its own. A code with no
    // match counts as taxed at zero.
    const auto aliquota = [&](const QString& ncm) {
        for (const int tamanho : tamanhosDoPrefixo) {
            const auto encontrada = aliquotas.constFind(ncm.left(tamanho));
            if (encontrada != aliquotas.cend())
                return *encontrada;
        }
        return money::Fixed<4>();
    };

    // each item's tax kept to four decimals, the sum shown in cents
    money::Amount soma;
    // Two items of 10,00 at 13,45% give 1,3450 each and 2,69 together; rounding each to cents
    // first could move the sum.
    for (const ItemTributavel& item : itens)
        soma += money::percentOf(item.totalItem, aliquota(item.ncm), 4);
    if (soma <= money::Amount())
        return {};
    // The tax as a share of the items' value: 2,69 on 20,00 shows 13,45%.
    const money::Amount percentual = money::proportion(money::Amount::whole(100), soma, valItens);
    return QStringLiteral("\rVlr.aprox.tributos: R$ ") + soma.format() + u'(' + percentual.format() +
           QStringLiteral("%) Fonte: IBPT");
}

QString RodapePreVendaPendente(const QString& md5Relacao, int codPreVenda, const QString& uf,
                               const QString& cnpj, const QString& ie, const QDateTime& dataConfiguracao,
                               money::Amount total, int coo, const ClienteDoRodape& cliente) {
    const bool temPrograma = uf == QLatin1String("MG") || uf == QLatin1String("RJ");
    // Trimmed because MensagemPrograma brings its own line feeds and this footer adds them around
    // the line. Elsewhere the text is empty and its line stays blank.
    const QString programa =
        temPrograma ? MensagemPrograma(uf, cnpj, ie, dataConfiguracao, total, coo, {}).trimmed() : QString();
    QString consumidor = QStringLiteral("Cliente : ") + cliente.nome + u'|';
    if (!cliente.cpf.isEmpty())
        consumidor += QStringLiteral("CPF/CNPJ : ") + cliente.cpf + u'|';
    else if (!cliente.cnpj.isEmpty())
        consumidor += QStringLiteral("CPF/CNPJ : ") + cliente.cnpj + u'|';
    // The cut applies to the whole joined address, line feeds included, so a long street can push
    // out the district and the city. Without a street none of the address is printed.
    if (!cliente.endereco.isEmpty())
        consumidor += (cliente.endereco + u' ' + cliente.numero + u' ' + cliente.complemento + u'\n' +
                       cliente.bairro + u'\n' + cliente.cep + u' ' + cliente.cidade + u' ' + cliente.uf)
                          .left(40);
    return QStringLiteral("MD-5: ") + md5Relacao + QStringLiteral("\nPV") +
           QStringLiteral("%1").arg(codPreVenda, 10, 10, QLatin1Char('0')) + u'\n' + programa + u'\n' +
           consumidor;
}

QString TextoRodape(const QString& md5Relacao, const QString& referenciaDocumento,
                    const QString& mensagemPrograma, const QString& dadosConsumidor,
                    const QString& tributos) {
    // Only one separator is added here; the other pieces must bring their own line breaks, as the
    // programme and tax texts do.
    return QStringLiteral("MD-5: ") + md5Relacao + referenciaDocumento + mensagemPrograma + u'\r' +
           dadosConsumidor + tributos;
}

} // namespace mirovex
