#pragma once

#include <QList>
#include <QStringList>

namespace mirovex {

struct AppContext;
class RotinasECF;

// Prints a management report ("relatório gerencial") of the fiscal printer found by
// its description (exact, ignoring case), records it as an "RG" document and moves
// the daily stock stamp. A description the printer lacks or a printer refusal
// raises an Error with its text, and nothing is recorded.
class RelatorioGerencial {
public:
    RelatorioGerencial(AppContext& contexto, RotinasECF& rotinas) : contexto_(contexto), rotinas_(rotinas) {}

    // The lines, sent to the printer four at a time.
    void imprime(const QString& descricao, const QStringList& linhas);
    // Each block sent to the printer as one text.
    void imprimeBlocos(const QString& descricao, const QList<QStringList>& blocos);

private:
    AppContext& contexto_;
    RotinasECF& rotinas_;
};

} // namespace mirovex
