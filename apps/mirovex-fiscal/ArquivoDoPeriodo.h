#pragma once

#include "Argumentos.h"
#include "fiscalfiles/PeriodoFiscal.h"

namespace mirovex::fiscal {

// The options every period file takes (the store's folder, the period and the file)
// with the subcommand's own, and the store's database opened. A final date before
// the initial one is refused as a wrong usage.
struct ArquivoDoPeriodo {
    // `extras`: the subcommand's own options, then read from `opcoes`.
    explicit ArquivoDoPeriodo(const QStringList& argumentos, const QStringList& extras = {})
        : opcoes(argumentos, QStringList{QStringLiteral("--pasta"), QStringLiteral("--de"),
                                         QStringLiteral("--ate"), QStringLiteral("--saida")} +
                                 extras),
          periodo{opcoes.data(QStringLiteral("--de")), opcoes.data(QStringLiteral("--ate"))},
          saida(opcoes.texto(QStringLiteral("--saida"))) {
        if (periodo.fim < periodo.inicio)
            throw UsoInvalido(QStringLiteral("A data final é anterior à data inicial."));
        banco = abreBanco(opcoes.texto(QStringLiteral("--pasta")));
    }

    Opcoes opcoes;
    fiscalfiles::PeriodoFiscal periodo;
    QString saida;
    std::unique_ptr<db::Connection> banco;
};

} // namespace mirovex::fiscal
