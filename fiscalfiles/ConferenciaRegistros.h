#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace mirovex::fiscalfiles {

// Where the checks of one kind of fiscal file write what they found.
class ProblemasArquivo {
public:
    explicit ProblemasArquivo(int limite) : limite_(limite) {}
    // A problem at a line (from 1), or of the whole file when `linha` is 0.
    void anota(qint64 linha, const QString& problema);
    bool cheio() const { return lista_.size() >= limite_; }
    const QStringList& lista() const { return lista_; }

private:
    int limite_;
    QStringList lista_;
};

// The checks of one kind of file, fed its lines (without the line end and without the
// EAD line) in order, then told the file ended.
class ConferenciaRegistros {
public:
    virtual ~ConferenciaRegistros() = default;
    virtual void linha(qint64 numero, const QString& texto) = 0;
    virtual void fim() = 0;

    // The checks for the file whose first line is `primeira`; none for an unknown kind.
    static std::unique_ptr<ConferenciaRegistros> para(const QString& primeira, ProblemasArquivo& problemas);
};

std::unique_ptr<ConferenciaRegistros> ConferenciaSped(ProblemasArquivo& problemas);
std::unique_ptr<ConferenciaRegistros> ConferenciaSintegra(ProblemasArquivo& problemas);
std::unique_ptr<ConferenciaRegistros> ConferenciaMovimentoPorECF(ProblemasArquivo& problemas);

} // namespace mirovex::fiscalfiles
