/*
 * Reads a signed file line by line and collects its problems up to a limit. The signature is
 * checked first; the loop then holds each line back by one, so the last line read, which must be
 * the EAD line, never reaches the checks chosen from the first line. Those checks write to the
 * same ProblemasArquivo, and their closing step runs only while the list has room and the last
 * line has the EAD form.
 */
#include "fiscalfiles/ConferenciaArquivo.h"

#include "database/Connection.h"
#include "fiscalfiles/ConferenciaRegistros.h"
#include "platform/Error.h"
#include "platform/signing/EadSigner.h"

#include <QFile>
#include <QRegularExpression>

namespace mirovex::fiscalfiles {

// Once the limit is reached further problems are dropped, so callers need not test cheio first.
void ProblemasArquivo::anota(qint64 linha, const QString& problema) {
    if (cheio())
        return;
    lista_ << (linha > 0 ? QStringLiteral("Linha %1: %2").arg(linha).arg(problema) : problema);
}

std::unique_ptr<ConferenciaRegistros> ConferenciaRegistros::para(const QString& primeira,
                                                                 ProblemasArquivo& problemas) {
    if (primeira.startsWith(QLatin1String("|0000|")))
        return ConferenciaSped(problemas);
    // The size test leaves any other file that merely starts with "10" to the EAD check alone.
    if (primeira.startsWith(QLatin1String("10")) && primeira.size() == 126)
        return ConferenciaSintegra(problemas);
    if (primeira.startsWith(QLatin1String("R01")))
        return ConferenciaMovimentoPorECF(problemas);
    return nullptr;
}

QStringList ConferenciaArquivo::confere(const QString& caminho, int limite) const {
    ProblemasArquivo problemas(limite);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        problemas.anota(0, QStringLiteral("Arquivo não pode ser lido: %1").arg(arquivo.errorString()));
        return problemas.lista();
    }
    if (!signing::validateFile(caminho, chavePublica_))
        problemas.anota(0,
                        QStringLiteral("Assinatura digital (EAD) não confere com a chave pública da loja."));

    static const QRegularExpression ead(QStringLiteral("^EAD[0-9A-F]{256}$"));
    std::unique_ptr<ConferenciaRegistros> registros;
    QString anterior;
    qint64 numero = 0;
    bool temAnterior = false;
    while (!arquivo.atEnd() && !problemas.cheio()) {
        const QByteArray bruta = arquivo.readLine();
        ++numero;
        // atEnd is already true after the last line is read, so that line may lack its CR LF and
        // only earlier ones are reported.
        if (!bruta.endsWith("\r\n") && !arquivo.atEnd())
            problemas.anota(numero, QStringLiteral("linha sem CR LF no fim"));
        const QString texto = QString::fromLatin1(bruta.endsWith("\r\n") ? bruta.chopped(2) : bruta);
        if (temAnterior) {
            if (numero == 2)
                registros = ConferenciaRegistros::para(anterior, problemas);
            if (registros)
                registros->linha(numero - 1, anterior);
        }
        anterior = texto;
        temAnterior = true;
    }
    // A full list may have stopped the loop early, so the line held is not necessarily the last of
    // the file.
    if (problemas.cheio())
        return problemas.lista();
    if (!temAnterior || !ead.match(anterior).hasMatch()) {
        problemas.anota(numero, QStringLiteral("a última linha não é o registro EAD"));
        return problemas.lista();
    }
    if (registros)
        registros->fim();
    return problemas.lista();
}

QString ChavePublicaDaLoja(db::Connection& conexao) {
    const db::ResultSet chave = conexao.select(QStringLiteral("Select ChavePublica From PDVConfig"));
    return chave.isEmpty() ? QString() : chave.first().text(QStringLiteral("ChavePublica"));
}

void ExigeArquivoConferido(db::Connection& conexao, const QString& caminho) {
    const QStringList problemas = ConferenciaArquivo(ChavePublicaDaLoja(conexao)).confere(caminho, 5);
    if (!problemas.isEmpty())
        throw Error(QStringLiteral("O arquivo gerado não passou na conferência e não foi gravado:\n") +
                    problemas.join(QLatin1Char('\n')));
}

} // namespace mirovex::fiscalfiles
