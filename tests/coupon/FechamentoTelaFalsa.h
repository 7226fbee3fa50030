#pragma once

#include "coupon/RegrasPagamento.h"
#include "coupon/VendaCupom.h"
#include "coupon/ui/TelaCupomFiscal.h"
#include "database/RecordTable.h"
#include "ecf/RotinasECF.h"
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"
#include "shell/AppContext.h"
#include "shell/Session.h"
#include "support/EstacaoDeTeste.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>

namespace mirovex {
class TfrmPagamentoCupom;
}

namespace mirovex::testing {

// A coupon screen without a screen, for the closing: on a workstation ready to sell
// (demo store, virtual printer, its routines and ECF.xml) and the sale (VendaCupom) whose
// header the closing dialog reads. Coupons are opened and items sold through
// the sale, as the coupon screen does.
class TelaCupomFalsa : public TelaCupomFiscal {
public:
    TelaCupomFalsa();
    ~TelaCupomFalsa() override;

    // Opens a coupon through the sale.
    void abreCupom();
    // Sells a product of the demo store through the sale.
    void vendeItem(int codPro, double qtd, double desconto = 0);
    // Cancels an item through the sale.
    void cancelaItem(int item);
    // The header's coupon adjustment, as a document flow leaves it.
    void defineAjuste(double desconto, double acrescimo);
    // Config.HabEstoqueF, read by a new sale.
    void controlaEstoque(bool sim);

    // What the operator does in the closing dialog while it is open; afterwards the
    // dialog is closed through "&Fechar".
    void noDialogo(const std::function<void(TfrmPagamentoCupom&)>& acao);
    // Types a value into a payment box and leaves it.
    static void paga(TfrmPagamentoCupom& dialogo, RegrasPagamento::Caixa caixa, const QString& valor);
    bool dialogoAberto() const { return dialogoAberto_; }

    int codCupom() const { return codCupom_; }
    QVariant colunaCabecalho(const QString& coluna);
    QString bobina() const;
    QVariant configuracao(const QString& campo) const;

    EstacaoDeTeste estacao;
    FakeSystem& sistema = estacao.system;
    TestDatabase& banco = estacao.db;
    Session& sessao = estacao.session;
    std::unique_ptr<VirtualFiscalPrinter>& impressora = estacao.impressora;
    std::unique_ptr<RotinasECF>& rotinas = estacao.rotinas;
    // Values of the store configuration that a test changes (UF, CF, ...).
    QHash<QString, QVariant> configuracaoAlterada;
    int vezesConfiguraTelaOcioso = 0;
    int vezesTrazidaParaFrente = 0;
    bool fechadaSemPapel = false;

    // TelaCupomFiscal
    AppContext& contexto() override { return estacao.context; }
    RotinasECF& rotinasECF() override { return *rotinas; }
    VendaCupom& venda() override { return *venda_; }
    TfrmPagamentoCupom& dialogoPagamento() override;
    void ConfiguraTela(bool emAndamento) override;
    void ConfereObrigatorios() override;
    void mostraStatus(const QString& texto) override { status = texto; }
    bool& pulaPerguntaFechamento() override { return pulaPergunta_; }
    void trazParaFrente() override { ++vezesTrazidaParaFrente; }
    void mostraUltimaVenda(money::Amount total, money::Amount pago, money::Amount troco) override {
        ultimaVenda = {total.format(), pago.format(), troco.format()};
    }

    QString status;
    // Total, paid and change of the last coupon shown on the idle screen.
    QStringList ultimaVenda;

private:
    db::Record configuracaoLoja_;
    std::unique_ptr<VendaCupom> venda_;
    std::unique_ptr<TfrmPagamentoCupom> dialogo_;
    int codCupom_ = 0;
    bool pulaPergunta_ = false;
    bool dialogoAberto_ = false;
    // Owns the dialog's scripted actions, so that they die with the screen.
    QObject temporizador_;
};

} // namespace mirovex::testing
