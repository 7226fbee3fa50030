#pragma once

#include "coupon/RegrasPagamento.h"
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
// (demo store, virtual printer, its routines and ECF.xml), the coupon's three record
// lists read from and written to the database, and the store configuration. A coupon
// is opened and its items sold directly on the printer, their rows written as the
// coupon screen writes them.
class TelaCupomFalsa : public TelaCupomFiscal {
public:
    TelaCupomFalsa();
    ~TelaCupomFalsa() override;

    // Opens a coupon on the printer and stores its header with status "O".
    void abreCupom();
    // Sells a product of the demo store on the printer and stores its line.
    void vendeItem(int codPro, double qtd, double desconto = 0);
    // Cancels an item on the printer and marks it cancelled.
    void cancelaItem(int item);
    // The header's coupon adjustment, as a document flow leaves it.
    void defineAjuste(double desconto, double acrescimo);

    // What the operator does in the closing dialog while it is open; afterwards the
    // dialog is closed through "&Fechar".
    void noDialogo(std::function<void(TfrmPagamentoCupom&)> acao);
    // Types a value into a payment box and leaves it.
    static void paga(TfrmPagamentoCupom& dialogo, RegrasPagamento::Caixa caixa, const QString& valor);
    bool dialogoAberto() const { return dialogoAberto_; }

    int codCupom() const { return codCupom_; }
    QVariant colunaCabecalho(const QString& coluna);
    QString bobina() const;

    EstacaoDeTeste estacao;
    FakeSystem& sistema = estacao.system;
    TestDatabase& banco = estacao.db;
    Session& sessao = estacao.session;
    std::unique_ptr<VirtualFiscalPrinter>& impressora = estacao.impressora;
    std::unique_ptr<TfrmRotinasECF>& rotinas = estacao.rotinas;
    db::RecordTable cabecalho;
    db::RecordTable itens;
    db::RecordTable itensAux;
    // Values of the store configuration that a test changes (UF, CF, ...).
    QHash<QString, QVariant> configuracaoAlterada;
    int vezesConfiguraTelaOcioso = 0;
    int vezesTrazidaParaFrente = 0;
    bool fechadaSemPapel = false;

    // TelaCupomFiscal
    AppContext& contexto() override { return estacao.context; }
    TfrmRotinasECF& rotinasECF() override { return *rotinas; }
    QVariant configuracao(const QString& campo) const override;
    db::RecordTable& cdsCupomFiscal() override { return cabecalho; }
    db::RecordTable& cdsCupomFiscalItem() override { return itens; }
    db::RecordTable& cdsItensAux() override { return itensAux; }
    bool CupomAbertoECF() const override { return cupomAbertoECF_; }
    void setCupomAbertoECF(bool aberto) override { cupomAbertoECF_ = aberto; }
    int GNFCupom() const override { return gnfCupom_; }
    QString& ReferenciaDocumento() override { return referenciaDocumento_; }
    QString& MensagemPrograma() override { return mensagemPrograma_; }
    QString& DadosConsumidor() override { return dadosConsumidor_; }
    void ConfiguraTela(bool emAndamento) override;
    void ConfereObrigatorios() override;
    void mostraStatus(const QString& texto) override { status = texto; }
    QString textoDesconto() const override;
    QString textoAcrescimo() const override;
    bool& pulaPerguntaFechamento() override { return pulaPergunta_; }
    void gravaCabecalho(db::Transaction& transacao) override { cabecalho.applyUpdates(transacao); }
    void trazParaFrente() override { ++vezesTrazidaParaFrente; }

    QString status;

private:
    void defineListas();
    void recalculaTotal();

    db::Record configuracaoLoja_;
    bool cupomAbertoECF_ = false;
    int gnfCupom_ = 0;
    int codCupom_ = 0;
    QString referenciaDocumento_;
    QString mensagemPrograma_;
    QString dadosConsumidor_;
    bool pulaPergunta_ = false;
    bool dialogoAberto_ = false;
    // Owns the dialog's scripted actions, so that they die with the screen.
    QObject temporizador_;
};

} // namespace mirovex::testing
