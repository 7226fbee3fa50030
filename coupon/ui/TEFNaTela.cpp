/*
 * Lets the TEF component work through the coupon window. It is built on the window's context,
 * printer routines and sale, hands itself to that sale, and its calls for status, locking and
 * waiting come back here and go on to the window or to Qt's event loop.
 */
#include "coupon/ui/TEFNaTela.h"

#include "coupon/ui/FuncoesCaixaCupom.h"
#include "coupon/ui/TfrmCupomFiscal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QThread>

namespace mirovex {

TEFNaTela::TEFNaTela(TfrmCupomFiscal& tela, FuncoesCaixaCupom* funcoes, tef::ConfiguracaoTEF configuracao)
    : QObject(&tela), tela_(tela),
      tef_(tela.contexto(), tela.rotinasECF(), tela.venda(), *this, std::move(configuracao)) {
    setObjectName(QStringLiteral("TEFNaTela"));
    tela.venda().defineTEF(&tef_);
    if (funcoes)
        funcoes->modoAdministrativoTEF = [this] { tef_.modoAdministrativo(); };
}

QString TEFNaTela::status() const {
    return tela_.pnlStatus->text();
}

void TEFNaTela::mostraStatus(const QString& texto) {
    tela_.mostraStatus(texto);
}

void TEFNaTela::habilita(bool habilitada) {
    tela_.setEnabled(habilitada);
}

void TEFNaTela::trazParaFrente() {
    tela_.trazParaFrente();
}

void TEFNaTela::processaEventos() {
    QApplication::processEvents();
}

// Blocks the caller but keeps the window painting and answering. Each round handles events, then
// sleeps up to 20 ms or the time left: with 8 ms left it sleeps at most 8.
void TEFNaTela::espera(int milissegundos) {
    const QDeadlineTimer prazo(milissegundos);
    while (!prazo.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, int(qMax<qint64>(1, prazo.remainingTime())));
        QThread::msleep(qMin<qint64>(20, qMax<qint64>(0, prazo.remainingTime())));
    }
}

} // namespace mirovex
