/*
 * Stands in for the coupon screen in tests: it runs a real VendaCupom on the test database and
 * printer, and plays the operator in the payment dialog. The constructor loads the shop settings
 * and creates the sale; a test then calls abreCupom, adds items and, before it triggers the
 * closing, queues its dialog actions with noDialogo. When the closing reports the screen idle,
 * ConfiguraTela counts it and ends the sale, while codCupom_ keeps pointing at the last coupon
 * opened so its row can still be read.
 */
#include "coupon/FechamentoTelaFalsa.h"

#include "coupon/ui/TfrmPagamentoCupom.h"
#include "platform/Error.h"
#include "platform/Money.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace mirovex::testing {

TelaCupomFalsa::TelaCupomFalsa() {
    sessao.MD5Relacao = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    rotinas->fechaTelaCupomSemPapel = [this] { fechadaSemPapel = true; };
    rotinas->ConfereSerieECF();

    // The left joins keep the configuration row even if its client or city does not exist; those
    // columns are then null.
    configuracaoLoja_ =
        banco.connection()
            .select(QStringLiteral("Select C.*, CL.NomeCli, CI.UF, CI.DescCidade, Current_Timestamp As Data "
                                   "From PDVConfig C Left Join Clientes CL On CL.CodCli = C.CodCliente "
                                   "Left Join Cidades CI On CI.CodCidade = C.CodCidade"))
            .first();
    // Passes the stored setting through controlaEstoque because that is also what creates venda_.
    // A value other than "S", null included, is written back as "N".
    controlaEstoque(banco.connection().scalar(QStringLiteral("Select HabEstoqueF From Config")).toString() ==
                    QLatin1String("S"));
}

// Defined here, where TfrmPagamentoCupom is a complete type, because the smart pointer needs that
// to delete the dialog.
TelaCupomFalsa::~TelaCupomFalsa() = default;

TfrmPagamentoCupom& TelaCupomFalsa::dialogoPagamento() {
    if (!dialogo_)
        dialogo_ = std::make_unique<TfrmPagamentoCupom>(*estacao.context.services.messages);
    return *dialogo_;
}

// Stores the setting first and then replaces the sale object, so a sale in progress is lost: call
// it before abreCupom.
void TelaCupomFalsa::controlaEstoque(bool sim) {
    banco.connection().execute(QStringLiteral("Update Config Set HabEstoqueF = :p"),
                               {{QStringLiteral("p"), sim ? QStringLiteral("S") : QStringLiteral("N")}});
    venda_ = std::make_unique<VendaCupom>(estacao.context, *rotinas,
                                          [this](const QString& campo) { return configuracao(campo); });
}

void TelaCupomFalsa::abreCupom() {
    // ASSERT only leaves this function: on failure codCupom_ keeps its former value and the
    // calling test goes on.
    ASSERT_EQ(venda_->abre(venda_->novoCabecalho()), VendaCupom::Abertura::Aberto);
    codCupom_ = venda_->cabecalho().codCupom;
}

void TelaCupomFalsa::vendeItem(int codPro, double qtd, double desconto) {
    std::optional<ItemCupom> produto = venda_->itemDoProduto(codPro);
    ASSERT_TRUE(produto);
    ItemCupom item = *produto;
    item.qtd = money::Quantity::fromDouble(qtd);
    item.desconto = money::Amount::fromDouble(desconto);
    ASSERT_TRUE(venda_->vendeItem(item));
}

void TelaCupomFalsa::cancelaItem(int item) {
    // The answer is queued beforehand because the question is asked inside cancelaItem.
    sistema.messages.answer(true); // "Deseja excluir esse item do cupom fiscal?"
    ASSERT_TRUE(venda_->cancelaItem(item));
}

void TelaCupomFalsa::defineAjuste(double desconto, double acrescimo) {
    venda_->cabecalho().desconto = money::Amount::fromDouble(desconto);
    venda_->cabecalho().acrescimo = money::Amount::fromDouble(acrescimo);
}

// The zero timer fires once an event loop runs, which is the dialog's own while it is modal. It
// must therefore be queued before the call that opens the dialog. The action is captured by copy,
// as it runs after this function has returned.
void TelaCupomFalsa::noDialogo(const std::function<void(TfrmPagamentoCupom&)>& acao) {
    QTimer::singleShot(0, &temporizador_, [this, acao] {
        auto* dialogo = qobject_cast<TfrmPagamentoCupom*>(QApplication::activeModalWidget());
        if (!dialogo) {
            ADD_FAILURE() << "the closing dialog is not open";
            return;
        }
        dialogoAberto_ = true;
        acao(*dialogo);
        QCoreApplication::processEvents();
        // The action may have closed the dialog itself, in which case there is no button left to
        // press.
        if (!dialogo->isVisible())
            return;
        auto* fechar = dialogo->findChild<QPushButton*>(QStringLiteral("btnFechar"));
        if (fechar->isEnabled()) {
            fechar->click();
        } else {
            ADD_FAILURE() << "the payments do not cover the total: \"&Fechar\" is disabled";
            // Closes the dialog by force, so that uncovered payments end in a failed test and not
            // in one that hangs.
            dialogo->done(QDialog::Rejected);
        }
    });
}

void TelaCupomFalsa::paga(TfrmPagamentoCupom& dialogo, RegrasPagamento::Caixa caixa, const QString& valor) {
    dialogo.caixa(caixa)->setText(valor);
    // setText does not move the focus, so the handler for leaving the field is called by hand.
    dialogo.edtDinheiroExit(caixa);
}

QVariant TelaCupomFalsa::colunaCabecalho(const QString& coluna) {
    // A column name cannot be a bound parameter, so it is inserted into the text; the coupon code
    // is bound.
    return banco.connection().scalar(
        QStringLiteral("Select %1 From PDVCupomFiscal Where CodCupom = :pCodCupom").arg(coluna),
        {{QStringLiteral("pCodCupom"), codCupom_}});
}

QString TelaCupomFalsa::bobina() const {
    return estacao.bobina();
}

QVariant TelaCupomFalsa::configuracao(const QString& campo) const {
    // Overrides are looked up in upper case, so a test must store "CODCLIENTE" to replace
    // CodCliente. The shop row is asked with the name as given.
    const QString chave = campo.toUpper();
    if (configuracaoAlterada.contains(chave))
        return configuracaoAlterada.value(chave);
    return configuracaoLoja_.value(campo);
}

void TelaCupomFalsa::ConfiguraTela(bool emAndamento) {
    if (emAndamento)
        return;
    ++vezesConfiguraTelaOcioso;
    venda_->encerra();
}

void TelaCupomFalsa::ConfereObrigatorios() {
    if (!venda_->emAndamento()) {
        sistema.messages.warning(QStringLiteral("O campo Cliente deve ser informado!"));
        // Throwing stops the closing at this point; a warning alone would let the caller carry on
        // without a sale in progress.
        throw Abort();
    }
}

} // namespace mirovex::testing
