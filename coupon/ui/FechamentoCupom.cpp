/*
 * Takes the coupon through check, payment dialog and closing, in that order; a refused check or a
 * client without usable data ends the run before the dialog opens. The three steps share the sale
 * and its flow object, and a standard exception from any of them ends in one message shown by
 * executa.
 */
#include "coupon/ui/FechamentoCupom.h"

#include "coupon/VendaCupom.h"
#include "coupon/ui/TelaCupomFiscal.h"
#include "coupon/ui/TfrmPagamentoCupom.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"

#include <QApplication>
#include <QWidget>

namespace mirovex {

namespace {

// The hourglass for as long as the printer and the database work.
class Ampulheta {
public:
    // Qt stacks override cursors, so each set needs exactly one restore; copying is barred to keep
    // that pairing.
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
    Ampulheta(const Ampulheta&) = delete;
    Ampulheta& operator=(const Ampulheta&) = delete;
};

} // namespace

FechamentoCupom::FechamentoCupom(TelaCupomFiscal& tela)
    : tela_(tela), venda_(tela.venda()), fluxo_(tela.contexto(), tela.rotinasECF(), tela.venda()),
      messages_(*tela.contexto().services.messages) {}

void FechamentoCupom::executa() {
    try {
        if (!confereCupom())
            return;
        TfrmPagamentoCupom& dialogo = tela_.dialogoPagamento();
        if (!preparaDialogo(dialogo))
            return;
        dialogo.exec();
        fechaCupom(dialogo);
    } catch (const std::exception& erro) {
        messages_.showError(erro);
    }
}

bool FechamentoCupom::confereCupom() {
    // A document flow asks once to skip the question; the next F8 asks again.
    const bool pulaPergunta = std::exchange(tela_.pulaPerguntaFechamento(), false);
    // Leaving the box writes its typed value back, so this must come before the required fields
    // are checked.
    if (QWidget* foco = QApplication::focusWidget())
        foco->clearFocus();
    tela_.ConfereObrigatorios();
    return fluxo_.confereFechamento(pulaPergunta);
}

bool FechamentoCupom::preparaDialogo(TfrmPagamentoCupom& dialogo) {
    dialogo.preparaCaixas(venda_.cabecalho(), venda_.subtotal());
    const std::optional<ConsumidorCupom> consumidor = fluxo_.consumidor();
    if (!consumidor)
        return false;
    // Client code 0 has no registered data to fill in.
    if (venda_.cabecalho().codCliente != 0)
        dialogo.preencheCliente(consumidor->cpf, consumidor->cnpj, consumidor->endereco.split(u'\n'));
    return true;
}

void FechamentoCupom::fechaCupom(const TfrmPagamentoCupom& dialogo) {
    RegrasPagamento::Caixas caixas;
    for (int caixa = 0; caixa < RegrasPagamento::totalCaixas; ++caixa)
        caixas.texto[caixa] = dialogo.textoCaixa(RegrasPagamento::Caixa(caixa));
    // Read before the closing, so the last-sale figures do not depend on what the sale holds
    // afterwards.
    const money::Amount total = venda_.cabecalho().total();
    const money::Amount troco = RegrasPagamento::resto(caixas, total);
    VendaCupom::Desfecho desfecho;
    {
        // The inner block restores the cursor even when fecha throws, before executa shows the
        // error.
        const Ampulheta ampulheta;
        tela_.mostraStatus(QStringLiteral("Fechando cupom fiscal"));
        desfecho =
            fluxo_.fecha(caixas, {dialogo.nomeCliente(), dialogo.cpf(), dialogo.cnpj(), dialogo.endereco()});
    }
    if (desfecho == VendaCupom::Desfecho::Interrompido)
        return;
    tela_.mostraStatus(QString());
    tela_.ConfiguraTela(false);
    // With a total of 90,00 and change of 10,00, the amount paid is shown as 100,00.
    if (desfecho == VendaCupom::Desfecho::Concluido)
        tela_.mostraUltimaVenda(total, total + troco, troco);
    tela_.trazParaFrente();
}

} // namespace mirovex
