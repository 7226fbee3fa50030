#pragma once

#include <QString>
#include <functional>

namespace mirovex {

class MessageService;
class TelaCupomFiscal;
class TfrmPagamentoCupom;
class TfrmRotinasECF;

namespace db {
class Transaction;
}

// The closing of the coupon in progress (F8): the consumer and the payments asked in
// the closing dialog, the adjustment and the payments registered on the printer, the
// coupon stored as paid with its payment rows, its source document marked and the
// stock decremented in one transaction, then the printer coupon closed with its footer.
class FechamentoCupom {
public:
    explicit FechamentoCupom(TelaCupomFiscal& tela);

    void executa();

    // Shown instead of closing when the card or cheque would go through TEF, which
    // this version does not carry.
    static const QString mensagemTEFIndisponivel;

private:
    enum class Desfecho { Concluido, Falhou, Interrompido };

    // The checks before the dialog; false stops the closing.
    bool confereCupom();
    bool possuiItemValido();
    // Fills the dialog's boxes, from the registered client when there is one.
    bool preparaDialogo(TfrmPagamentoCupom& dialogo);
    bool recusaTEF(const TfrmPagamentoCupom& dialogo);
    Desfecho fechaCupom(const TfrmPagamentoCupom& dialogo);
    // Adjustment and payments on the printer; false when the printer refused.
    bool registraNaImpressora(const TfrmPagamentoCupom& dialogo);
    bool comandoImpressora(const QString& prefixo, const std::function<void()>& comando);
    QString montaRodape(const TfrmPagamentoCupom& dialogo);
    void gravaFechamento(const TfrmPagamentoCupom& dialogo, db::Transaction& transacao);
    void GravaFormaPagamento(db::Transaction& transacao, int codigo, double valor);
    void marcaDocumentoOrigem(db::Transaction& transacao);
    void baixaEstoque(db::Transaction& transacao);
    void conclui(bool falhou);

    TelaCupomFiscal& tela_;
    TfrmRotinasECF& rotinas_;
    MessageService& messages_;
};

} // namespace mirovex
