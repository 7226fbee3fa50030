/*
 * Puts dates and text files into the forms the fiscal files use. Date texts are reduced to their
 * digits and rearranged by position, while the movement date of a stored Z reduction comes from
 * the database. Text files are handled as lists of lines: LeLinhasArquivo splits a file,
 * ConverteArquivoMFDPorData filters such a list by record number, and GravaLinhasArquivo writes
 * one out with CR LF. Input that does not fit and files that cannot be opened raise Error.
 */
#include "ecf/ArquivosLeitura.h"

#include "database/Connection.h"
#include "platform/Error.h"
#include "platform/PrivateFile.h"

#include <QFile>
#include <QRegularExpression>

namespace mirovex {

namespace {

// The digits of a date or date-time text: NUL characters, "/", ":" and blanks dropped.
QString digitos(const QString& texto) {
    QString semSeparadores = texto;
    semSeparadores.remove(QRegularExpression(QStringLiteral("[\\x{0}/: ]")));
    return semSeparadores;
}

} // namespace

QString DataArquivo(const QString& data) {
    // Ten characters leave out any time that follows: "05/03/2024 14:07" is cut to 05032024 and
    // comes out as 20240305.
    const QString d = digitos(data.trimmed().left(10));
    if (d.size() < 8)
        throw Error(QStringLiteral("Data inválida: %1").arg(data));
    return d.mid(4, 4) + d.mid(2, 2) + d.left(2);
}

QString DataHoraArquivo(const QString& dataHora) {
    const QString d = digitos(dataHora.trimmed());
    // All fourteen digits are required, so a date without its time raises. "05/03/2024 14:07:09"
    // gives 20240305140709.
    if (d.size() < 14)
        throw Error(QStringLiteral("Data e hora inválidas: %1").arg(dataHora));
    return d.mid(4, 4) + d.mid(2, 2) + d.left(2) + d.mid(8, 6);
}

Periodo PeriodoMesAtual(const QDate& hoje) {
    const QDate inicio(hoje.year(), hoje.month(), 1);
    // Stepping back from the next month's first day fits every month length: 2024-02-15 ends on
    // 2024-02-29.
    return {inicio, inicio.addMonths(1).addDays(-1)};
}

QDate DataMovimentoReducao(db::Connection& connection, const QString& crz) {
    // The CRZ is compared as a number, so "0012" finds reduction 12.
    const db::ResultSet linhas =
        connection.select(QStringLiteral("Select DataMovimento From PDVReducaoZ Where CRZ = :pCRZ"),
                          {{QStringLiteral("pCRZ"), crz.trimmed().toInt()}});
    if (linhas.isEmpty())
        throw Error(QStringLiteral("Nao existe a reducao %1!, Corrija o parametro!").arg(crz));
    return linhas.first().value(QStringLiteral("DataMovimento")).toDate();
}

QStringList ConverteArquivoMFDPorData(QStringList linhas) {
    if (linhas.isEmpty())
        return linhas;
    linhas[0].replace(QStringLiteral("TDM"), QStringLiteral("MFD"), Qt::CaseInsensitive);
    QStringList mantidas;
    for (const QString& linha : std::as_const(linhas)) {
        bool numero = false;
        const int registro = linha.mid(1, 2).toInt(&numero);
        // The record number follows the line's first character, as in "E14". The length check
        // refuses " 1" or a line cut after one digit, which toInt alone would read as 1; a blank
        // line raises too.
        if (!numero || linha.mid(1, 2).trimmed().size() != 2)
            throw Error(QStringLiteral("Registro inválido no arquivo MFD: \"%1\"").arg(linha.left(20)));
        if (registro == 1 || registro == 2 || (registro >= 14 && registro <= 21))
            mantidas.append(linha);
    }
    return mantidas;
}

QStringList LeLinhasArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, arquivo.errorString()));
    QString texto = QString::fromLatin1(arquivo.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList linhas = texto.split(u'\n');
    // A final line break leaves an empty last element that is no line of its own. An empty file
    // therefore gives an empty list.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

void GravaLinhasArquivo(const QString& caminho, const QStringList& linhas) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
    // This comes before the first line is written, so a failure here leaves no contents in the
    // file.
    if (!makePrivate(arquivo))
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, privateFileError()));
    for (const QString& linha : linhas) {
        const QByteArray bytes = linha.toLatin1() + "\r\n";
        if (arquivo.write(bytes) != bytes.size())
            throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                            .arg(caminho, arquivo.errorString()));
    }
}

} // namespace mirovex
