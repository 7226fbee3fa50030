#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mirovex {
class MessageService;
namespace db {
class Connection;
}
} // namespace mirovex

namespace mirovex::fiscalfiles {

// An executable of the system in the MD5 list: the name its N3 record carries and
// the file of that program in the program folder on this platform.
struct ExecutavelListado {
    QString registro;
    QString arquivo;
};

// The two executables of the list: "MIROVEXPDV.EXE" is the point of sale
// (MirovexPDV), "DUDIVIDED.EXE" the pre-sale terminal program, whose file name is
// a setting of the installation.
QList<ExecutavelListado> executaveisDaRelacao(const QString& arquivoPreVenda = QStringLiteral("dudivided"));

// The shared libraries beside the executables: the files (not folders) named
// "*.so" or "*.so.*", ordered by name ignoring case as the folder listing of the
// original platform gives them (the raw directory order of Linux is arbitrary).
QStringList ListaDLLs(const QString& folder);

// The software developer's identification as PDVConfig keeps it, unscrambled.
struct Desenvolvedor {
    QString cnpj;
    QString inscricaoEstadual;
    QString inscricaoMunicipal;
    QString nome;
};

struct ArquivoMD5 {
    QString nome;
    QString md5;
};

// RelacaoMD5.txt: the signed list of the MD5 digests of the system's executables and
// libraries, written at start-up in the program folder.
class RelacaoMD5 {
public:
    RelacaoMD5(db::Connection& connection, MessageService& messages, QString programFolder, int codECFAtual,
               QList<ExecutavelListado> executaveis = executaveisDaRelacao());

    // Writes the list to the path, signs it, tells where it went and stores the
    // scrambled MD5 of the signed file in PDVConfigECF.CodMD5. Where it went is a
    // message to click when that digest is not the one stored (the list changed), a
    // note (the status line) when it is. A missing executable still gets its line,
    // with a blank digest. Database and file errors pass on.
    void GeraRelacaoMD5(const QString& path);

    // The list's records without line breaks: N1, N2, one N3 per file, N9.
    static QStringList linhas(const Desenvolvedor& desenvolvedor, const QString& numLaudo,
                              const QList<ArquivoMD5>& arquivos);

private:
    Desenvolvedor desenvolvedor() const;
    QString numLaudo() const;
    QList<ArquivoMD5> arquivos() const;

    db::Connection& connection_;
    MessageService& messages_;
    QString programFolder_;
    int codECFAtual_;
    QList<ExecutavelListado> executaveis_;
};

} // namespace mirovex::fiscalfiles
