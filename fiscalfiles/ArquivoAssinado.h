#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

namespace mirovex::db {
class Connection;
}

namespace mirovex::fiscalfiles {

// Where a file writer hands its lines, one at a time and without the line end.
using SaidaLinhas = std::function<void(const QString& linha)>;

// The lines of a fiscal text file as they are written: ANSI text, every line (the
// last too) ended by CR LF.
class LinhasArquivo {
public:
    explicit LinhasArquivo(QIODevice& arquivo) : arquivo_(arquivo) {}
    void escreve(const QString& linha);
    // The same, for writers that take their output as a function.
    SaidaLinhas saida() {
        return [this](const QString& linha) { escreve(linha); };
    }
    qint64 quantidade() const { return linhas_; }

private:
    QIODevice& arquivo_;
    qint64 linhas_ = 0;
};

// The path itself when no file has it, else the first free one of "name_2.txt",
// "name_3.txt"...: a fiscal file never replaces another one silently.
QString CaminhoLivre(const QString& caminho);

// Writes a fiscal file under a temporary name beside its own, signs it with the
// store's EAD keys, checks it (ConferenciaArquivo) and only then gives it its name:
// the name never shows a partial, unsigned or unsound file, and a failure leaves the
// previous file (or none) in its place.
void GravaArquivoAssinado(db::Connection& connection, const QString& caminho,
                          const std::function<void(LinhasArquivo& linhas)>& escreve);

// The same for a file that is not signed: it appears under its name only complete.
void GravaArquivoTexto(const QString& caminho, const std::function<void(LinhasArquivo& linhas)>& escreve);
// The same for lines already made (a printed report's).
void GravaArquivoTexto(const QString& caminho, const QStringList& linhas);

} // namespace mirovex::fiscalfiles
