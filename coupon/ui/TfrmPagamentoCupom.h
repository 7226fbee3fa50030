#pragma once

#include "coupon/ItemCupom.h"
#include "coupon/RegrasPagamento.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace mirovex {

class MessageService;

// The closing dialog "Fechamento do cupom": who the consumer is and how the coupon is
// paid. It has no close box and is left through "&Fechar", which is enabled only while
// the payments cover the coupon's total. It reads the sale's header for the total, the
// client and the pre-sale; the rest box shows the change. A payment box selects
// its text as it is entered (typing replaces the "0,00") and takes only money.
class TfrmPagamentoCupom : public QDialog {
    Q_OBJECT

public:
    using Caixa = RegrasPagamento::Caixa;

    explicit TfrmPagamentoCupom(MessageService& messages, QWidget* parent = nullptr);

    // Before showing, for the coupon with this header: the payment boxes back to "0,00",
    // the rest to the printer's subtotal still missing, the consumer's documents and
    // address cleared.
    void preparaCaixas(const CabecalhoCupom& cabecalho, money::Amount subtotal);
    // The registered client's documents and address.
    void preencheCliente(const QString& cpf, const QString& cnpj, const QStringList& endereco);

    QString nomeCliente() const;
    // The documents typed, as digits only.
    QString cpf() const;
    QString cnpj() const;
    QString endereco() const;
    QString textoCaixa(Caixa caixa) const;
    money::Amount valorCaixa(Caixa caixa) const;
    QString textoResto() const;
    QLineEdit* caixa(Caixa caixa) const { return caixas_[caixa]; }

    // On show: the total to pay; the consumer boxes are open only for the default
    // consumer (client 0); the focus goes to the cash box.
    void PreparaFechamento();
    // The rules run when a payment box is left.
    void edtDinheiroExit(Caixa caixa);
    void edtCPFExit();
    void edtCNPJExit();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaTela();
    QLineEdit* criaCaixaPagamento(const QString& nome, const QString& rotulo, int linha);
    // A key typed into a payment box; true when the dialog took it.
    bool edtDinheiroKeyPress(QLineEdit* caixa, QKeyEvent* tecla);
    bool memEnderecoKeyPress(QKeyEvent* tecla);
    // Checks a CPF or CNPJ box just left; a document typed clears the other box.
    void confereDocumento(bool (*valida)(QLineEdit*), QLineEdit* documento, QLineEdit* outro);
    void btnFecharClick();
    void mostraResto(money::Amount resto);
    void defineFoco(RegrasPagamento::Foco foco);
    // Runs a box's exit once the focus has settled on the next control.
    void aoSair(const std::function<void()>& acao);
    void executaSaidasPendentes();
    int caixaDe(QObject* objeto) const;
    RegrasPagamento::Caixas textosCaixas() const;
    RegrasPagamento::Consumidor consumidor() const;

    MessageService& messages_;
    CabecalhoCupom cabecalho_; // the coupon being closed
    RegrasPagamento regras_;

    QFrame* pnlFechamentoCupom_ = nullptr;
    QLabel* lblNomeCliente_ = nullptr;
    QLineEdit* edtNomeCliente_ = nullptr;
    QLabel* lblCPF_ = nullptr;
    QLineEdit* edtCPF_ = nullptr;
    QLabel* lblCNPJ_ = nullptr;
    QLineEdit* edtCNPJ_ = nullptr;
    QLabel* lblEndereco_ = nullptr;
    QPlainTextEdit* memEndereco_ = nullptr;
    std::array<QLineEdit*, RegrasPagamento::totalCaixas> caixas_{};
    QLabel* lblValorTotal_ = nullptr; // the coupon's total, in large type
    QLabel* lblResto_ = nullptr;
    QLineEdit* edtResto_ = nullptr;
    QPushButton* btnFechar_ = nullptr;
    // The focus is being moved by the dialog itself: the control it leaves runs no exit.
    bool movendoFoco_ = false;
    QList<std::function<void()>> saidasPendentes_;
};

} // namespace mirovex
