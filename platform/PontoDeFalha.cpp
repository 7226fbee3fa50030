/*
 * Reads the target step and its count from the environment at the first call, then counts matching
 * calls down to the kill.
 */
#include "platform/PontoDeFalha.h"

#include <QByteArray>
#include <QList>

#include <csignal>
#include <cstdlib>

namespace mirovex {

namespace {

struct Alvo {
    QByteArray passo;
    int vez = 1;
};

Alvo alvoDoAmbiente() {
    const QByteArray valor = qgetenv("MIROVEX_MATA_EM");
    const QList<QByteArray> partes = valor.split(':');
    Alvo alvo{partes.value(0), 1};
    // toInt() gives 0 for text that is no number, so "passo:x" and "passo:0" both mean the first
    // time.
    if (partes.size() > 1)
        alvo.vez = qMax(1, partes.at(1).toInt());
    return alvo;
}

} // namespace

void pontoDeFalha(const char* passo) {
    static Alvo alvo = alvoDoAmbiente();
    if (alvo.passo.isEmpty() || alvo.passo != passo)
        return;
    if (--alvo.vez == 0)
        std::raise(SIGKILL);
}

} // namespace mirovex
