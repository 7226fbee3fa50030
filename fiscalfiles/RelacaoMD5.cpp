/*
 * Lists the program's executables and libraries with their MD5 digests in a signed text file, and
 * remembers that file's own digest in the database. GeraRelacaoMD5 collects the developer, the
 * report number and the digests, has linhas format them, and replaces the old file. It then
 * compares the new file's digest with the stored one to choose between a message and a status
 * note. The stored digest is also what MovimentoPorECF prints in R01.
 */
#include "fiscalfiles/RelacaoMD5.h"

#include "database/Connection.h"
#include "fiscalfiles/AssinaturaEAD.h"
#include "fiscalfiles/CifraMD5.h"
#include "platform/FileReplacement.h"
#include "platform/MessageService.h"
#include "shell/Scrambling.h"
#include "shell/TextRoutines.h"

#include <QDir>

namespace mirovex::fiscalfiles {

namespace {

const QString NomePrograma = QStringLiteral("Mirovex-PDV");
const QString VersaoPrograma = QStringLiteral("3.0");

// The value trimmed, cut to the width and filled with blanks on the right.
QString campo(const QString& value, int width) {
    return FormataCampo(value, width, QStringLiteral("D"));
}

// Latin-1 gives one byte per character, so widths counted in characters are also widths in bytes.
// The last line ends with a line break too.
QByteArray texto(const QStringList& linhas) {
    QByteArray bytes;
    for (const QString& linha : linhas)
        bytes += linha.toLatin1() + "\r\n";
    return bytes;
}

} // namespace

QList<ExecutavelListado> executaveisDaRelacao(const QString& arquivoPreVenda) {
    return {{QStringLiteral("MIROVEXPDV.EXE"), QStringLiteral("MirovexPDV")},
            {QStringLiteral("DUDIVIDED.EXE"), arquivoPreVenda}};
}

// Returns bare names, which arquivos joins to the folder again. Hidden files are included, so a
// library whose name starts with a dot is listed as well.
QStringList ListaDLLs(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.so"), QStringLiteral("*.so.*")},
                                  QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

RelacaoMD5::RelacaoMD5(db::Connection& connection, MessageService& messages, QString programFolder,
                       int codECFAtual, QList<ExecutavelListado> executaveis)
    : connection_(connection), messages_(messages), programFolder_(std::move(programFolder)),
      codECFAtual_(codECFAtual), executaveis_(std::move(executaveis)) {}

// The digest is taken after the replacement, because it must cover the signature that the callback
// adds to the new file. An error while writing or signing leaves before the database is touched.
void RelacaoMD5::GeraRelacaoMD5(const QString& path) {
    // Written and signed beside the old list, which it replaces in one step: a reader
    // never finds the list unsigned or half written.
    replaceFile(path, texto(linhas(desenvolvedor(), numLaudo(), arquivos())),
                [this](const QString& novo) { AssinaArquivoEAD(connection_, novo); });
    // The digest stored at the last start tells whether the list changed since: the
    // message asks for a click once after each change, the status line tells the rest.
    const QString md5 = CifraMD5(CalculaMD5(path));
    const QVariant codECF = codECFAtual_;
    const QString anterior =
        connection_
            .scalar(QStringLiteral("Select CodMD5 From PDVConfigECF Where CodECF = :pCodECF"),
                    {{QStringLiteral("pCodECF"), codECF}})
            .toString();
    // The scrambled forms are compared, which relies on CifraMD5 giving the same text for the same
    // digest.
    if (anterior == md5) {
        messages_.note(QStringLiteral("Gerada a relação de MD5 no local: ") + path);
        return;
    }
    // The message comes before the update: if storing the digest fails, the stored value stays old
    // and the next start shows the message again.
    messages_.information(QStringLiteral("Gerada a relação de MD5 no local: \r\n") + path);
    connection_.execute(QStringLiteral("Update PDVConfigECF Set CodMD5 = :pCodMD5 Where CodECF = :pCodECF"),
                        {{QStringLiteral("pCodMD5"), md5}, {QStringLiteral("pCodECF"), codECF}});
}

// The developer's CNPJ and the digests go in without padding, so they must already have their full
// width for the columns after them to line up. Names and digests are put in capitals. N9 counts
// the N3 lines alone, so three files give 000003 although the list has six records.
QStringList RelacaoMD5::linhas(const Desenvolvedor& desenvolvedor, const QString& numLaudo,
                               const QList<ArquivoMD5>& arquivos) {
    QStringList result;
    result << QStringLiteral("N1") + desenvolvedor.cnpj + campo(desenvolvedor.inscricaoEstadual, 14) +
                  campo(desenvolvedor.inscricaoMunicipal, 14) + campo(desenvolvedor.nome, 50);
    result << QStringLiteral("N2") + campo(numLaudo, 10) + campo(NomePrograma, 50) +
                  campo(VersaoPrograma, 10);
    for (const ArquivoMD5& arquivo : arquivos)
        result << QStringLiteral("N3") + campo(arquivo.nome.toUpper(), 50) + arquivo.md5.toUpper();
    result << QStringLiteral("N9") + desenvolvedor.cnpj + campo(desenvolvedor.inscricaoEstadual, 14) +
                  ZerosAEsquerda(QString::number(arquivos.size()), 6);
    return result;
}

Desenvolvedor RelacaoMD5::desenvolvedor() const {
    const db::ResultSet config = connection_.select(
        QStringLiteral("Select CNPJEmpECF, IEEmpECF, InscMunEmpECF, EmpresaECF From PDVConfig"));
    // Without a configuration row the fields stay empty and the list is still written.
    if (config.isEmpty())
        return {};
    const db::Record& row = config.at(0);
    return {Decifra(row.text(QStringLiteral("CNPJEmpECF"))), Decifra(row.text(QStringLiteral("IEEmpECF"))),
            Decifra(row.text(QStringLiteral("InscMunEmpECF"))),
            Decifra(row.text(QStringLiteral("EmpresaECF")))};
}

// The printer is found by its number here, while NomeArquivoFiscal finds it by computer name.
QString RelacaoMD5::numLaudo() const {
    return Decifra(connection_
                       .scalar(QStringLiteral("Select NumLaudo From PDVConfigECF Where CodECF = :pCodECF"),
                               {{QStringLiteral("pCodECF"), codECFAtual_}})
                       .toString());
}

// The executables first, then the libraries. Files in use can be read here, so each
// is digested where it lies.
QList<ArquivoMD5> RelacaoMD5::arquivos() const {
    const QDir folder(programFolder_);
    QList<ArquivoMD5> result;
    // The name listed and the file digested are separate: registro goes into the N3 record and
    // arquivo is looked up in the folder.
    for (const ExecutavelListado& executavel : executaveis_)
        result.append({executavel.registro, CalculaMD5(folder.filePath(executavel.arquivo))});
    // The folder is listed anew on each run, so an added or removed library changes the list, and
    // with it the digest that GeraRelacaoMD5 compares.
    for (const QString& biblioteca : ListaDLLs(programFolder_))
        result.append({biblioteca, CalculaMD5(folder.filePath(biblioteca))});
    return result;
}

} // namespace mirovex::fiscalfiles
