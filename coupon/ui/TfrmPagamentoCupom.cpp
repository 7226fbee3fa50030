/*
 * Lets the operator spread a coupon's total over four payment boxes and closes the coupon once the
 * rules accept the amounts. preparaCaixas stores the header that showEvent and every later check
 * read, so it has to run before the dialog is shown. After that focus drives the work: eventFilter
 * sees a control being left and queues its exit, and the queue runs when the focus has settled. A
 * payment exit hands all box texts to regras_, then writes back the changed texts, the rest, the
 * state of the button and the next focus. The button drains the same queue before it accepts, so
 * no box is closed unchecked.
 */
#include "coupon/ui/TfrmPagamentoCupom.h"

#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/Money.h"
#include "shell/MoneyValidator.h"
#include "shell/NumberRoutines.h"
#include "shell/UpperCaseValidator.h"
#include "shell/ui/DocumentValidators.h"
#include "shell/ui/KeyNavigation.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirovex {

namespace {

const QString zero = QStringLiteral("0,00");

// Sets two palette roles because a label draws its text with WindowText and a line edit with Text;
// one call then serves both lblResto_ and edtResto_.
void pintaTexto(QWidget* controle, const QColor& cor) {
    QPalette paleta = controle->palette();
    paleta.setColor(QPalette::WindowText, cor);
    paleta.setColor(QPalette::Text, cor);
    controle->setPalette(paleta);
}

} // namespace

// CustomizeWindowHint switches off the default title bar hints, so naming only WindowTitleHint
// leaves the title without a close button.
TfrmPagamentoCupom::TfrmPagamentoCupom(MessageService& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), messages_(messages),
      regras_(messages) {
    setObjectName(QStringLiteral("frmPagamentoCupom"));
    setWindowTitle(QStringLiteral("Fechamento do cupom"));
    setFixedSize(630, 450);
    setModal(true);
    montaTela();
}

// Builds the controls once, all children of the panel, so Qt deletes them with the dialog. The
// grid has to be installed on the panel before the payment boxes are made, because
// criaCaixaPagamento fetches it back from there.
void TfrmPagamentoCupom::montaTela() {
    auto* moldura = new QVBoxLayout(this);
    moldura->setContentsMargins(0, 0, 0, 0);
    pnlFechamentoCupom_ = new QFrame(this);
    pnlFechamentoCupom_->setObjectName(QStringLiteral("pnlFechamentoCupom"));
    moldura->addWidget(pnlFechamentoCupom_);

    auto* grade = new QGridLayout(pnlFechamentoCupom_);
    // Always places its label in column 0, which is why the CNPJ label, sitting in column 2 of the
    // CPF row, is built by hand below.
    const auto rotulo = [&](const QString& nome, const QString& texto, int linha) {
        auto* label = new QLabel(texto, pnlFechamentoCupom_);
        label->setObjectName(nome);
        grade->addWidget(label, linha, 0);
        return label;
    };

    lblNomeCliente_ = rotulo(QStringLiteral("lblNomeCliente"), QStringLiteral("Nome do cliente"), 0);
    edtNomeCliente_ = new QLineEdit(pnlFechamentoCupom_);
    edtNomeCliente_->setObjectName(QStringLiteral("edtNomeCliente"));
    edtNomeCliente_->setValidator(new UpperCaseValidator(edtNomeCliente_));
    edtNomeCliente_->setMaxLength(50);
    grade->addWidget(edtNomeCliente_, 0, 1, 1, 3);

    lblCPF_ = rotulo(QStringLiteral("lblCPF"), QStringLiteral("CPF"), 1);
    edtCPF_ = new QLineEdit(pnlFechamentoCupom_);
    edtCPF_->setObjectName(QStringLiteral("edtCPF"));
    // With a mask, text() keeps the separators even when nothing was typed, so an empty box gives
    // "..-" and not an empty string. Code that tests or returns a document therefore goes through
    // ApenasDigitos first.
    edtCPF_->setInputMask(QStringLiteral("999.999.999-99;_"));
    grade->addWidget(edtCPF_, 1, 1);

    lblCNPJ_ = new QLabel(QStringLiteral("CNPJ"), pnlFechamentoCupom_);
    lblCNPJ_->setObjectName(QStringLiteral("lblCNPJ"));
    grade->addWidget(lblCNPJ_, 1, 2);
    edtCNPJ_ = new QLineEdit(pnlFechamentoCupom_);
    edtCNPJ_->setObjectName(QStringLiteral("edtCNPJ"));
    edtCNPJ_->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    grade->addWidget(edtCNPJ_, 1, 3);

    lblEndereco_ = rotulo(QStringLiteral("lblEndereco"), QStringLiteral("Endereço"), 2);
    memEndereco_ = new QPlainTextEdit(pnlFechamentoCupom_);
    memEndereco_->setObjectName(QStringLiteral("memEndereco"));
    // Without this, Tab would insert a tab character into the address and not move on to the next
    // control.
    memEndereco_->setTabChangesFocus(true);
    memEndereco_->setFixedHeight(70);
    grade->addWidget(memEndereco_, 2, 1, 1, 3);

    // The array is indexed by the RegrasPagamento constants, and the same index reaches the text
    // of that box in RegrasPagamento::Caixas. Each slot must be filled here, as the loops over
    // caixas_ use the pointers without a null check.
    caixas_[RegrasPagamento::Dinheiro] =
        criaCaixaPagamento(QStringLiteral("Dinheiro"), QStringLiteral("Dinheiro"), 3);
    caixas_[RegrasPagamento::APrazo] =
        criaCaixaPagamento(QStringLiteral("APrazo"), QStringLiteral("A Prazo"), 4);
    caixas_[RegrasPagamento::Cheque] =
        criaCaixaPagamento(QStringLiteral("Cheque"), QStringLiteral("Cheque"), 5);
    caixas_[RegrasPagamento::Cartao] =
        criaCaixaPagamento(QStringLiteral("Cartao"), QStringLiteral("Cartão"), 6);

    lblResto_ = rotulo(QStringLiteral("lblResto"), QStringLiteral("Faltando"), 7);
    edtResto_ = new QLineEdit(zero, pnlFechamentoCupom_);
    edtResto_->setObjectName(QStringLiteral("edtResto"));
    edtResto_->setReadOnly(true);
    // The rest is calculated, never typed, so the box is also kept out of the Tab order and
    // ignores clicks.
    edtResto_->setFocusPolicy(Qt::NoFocus);
    edtResto_->setAlignment(Qt::AlignRight);
    grade->addWidget(edtResto_, 7, 1);
    // Gives caption and colour a first state. Only those two change: the box keeps its "0,00"
    // until preparaCaixas writes the subtotal.
    mostraResto(-money::Amount::whole(1));

    // the total to pay, in large type beside the payment boxes
    auto* lblTotal = new QLabel(QStringLiteral("Total a pagar"), pnlFechamentoCupom_);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    grade->addWidget(lblTotal, 3, 2, 1, 2);
    lblValorTotal_ = new QLabel(pnlFechamentoCupom_);
    lblValorTotal_->setObjectName(QStringLiteral("lblValorTotal"));
    lblValorTotal_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont grande = font();
    grande.setPointSize(26);
    grande.setBold(true);
    lblValorTotal_->setFont(grande);
    grade->addWidget(lblValorTotal_, 4, 2, 2, 2);

    btnFechar_ = new QPushButton(QStringLiteral("&Fechar"), pnlFechamentoCupom_);
    btnFechar_->setObjectName(QStringLiteral("btnFechar"));
    btnFechar_->setToolTip(QStringLiteral("Finalizar cupom"));
    // Stays disabled until a payment exit calculates a rest and the rules report that the coupon
    // may be closed.
    btnFechar_->setEnabled(false);
    grade->addWidget(btnFechar_, 8, 3);
    connect(btnFechar_, &QPushButton::clicked, this, &TfrmPagamentoCupom::btnFecharClick);

    QFont destaque = font();
    destaque.setPointSize(14);
    destaque.setBold(true);
    for (QLineEdit* caixa : caixas_)
        caixa->setFont(destaque);
    edtResto_->setFont(destaque);
    lblResto_->setFont(destaque);

    // The payment boxes already received the filter in criaCaixaPagamento; this adds the
    // consumer's controls, so their keys and exits reach eventFilter too. The casts give the list
    // a single element type.
    for (QWidget* controle : {static_cast<QWidget*>(edtNomeCliente_), static_cast<QWidget*>(edtCPF_),
                              static_cast<QWidget*>(edtCNPJ_), static_cast<QWidget*>(memEndereco_)})
        controle->installEventFilter(this);
}

// Makes one row of label and box; the caller must store the returned box in caixas_, or
// eventFilter won't recognise it as a payment box. The name is only a suffix: "Cheque" gives
// lblCheque and edtCheque.
QLineEdit* TfrmPagamentoCupom::criaCaixaPagamento(const QString& nome, const QString& rotulo, int linha) {
    auto* label = new QLabel(rotulo, pnlFechamentoCupom_);
    label->setObjectName(QStringLiteral("lbl") + nome);
    auto* caixa = new QLineEdit(zero, pnlFechamentoCupom_);
    caixa->setObjectName(QStringLiteral("edt") + nome);
    caixa->setAlignment(Qt::AlignRight);
    // The validator judges what is typed or inserted; setText bypasses it, so texts written by the
    // code must already be well formed.
    caixa->setValidator(new MoneyValidator(caixa));
    caixa->installEventFilter(this);
    auto* grade = static_cast<QGridLayout*>(pnlFechamentoCupom_->layout());
    grade->addWidget(label, linha, 0);
    grade->addWidget(caixa, linha, 1);
    return caixa;
}

// Keeps its own copy of the header, so changes the caller makes to it afterwards are not seen
// here. The name box is not cleared because PreparaFechamento overwrites it from that copy.
void TfrmPagamentoCupom::preparaCaixas(const CabecalhoCupom& cabecalho, money::Amount subtotal) {
    cabecalho_ = cabecalho;
    for (QLineEdit* caixa : caixas_) {
        caixa->setText(zero);
        caixa->setEnabled(true);
    }
    // what is missing, shown without a sign: the caption "Faltando" already says so
    edtResto_->setText(subtotal.abs().format());
    // mostraResto expects a missing amount as negative, so a coupon with 25,00 still to pay passes
    // -25,00.
    mostraResto(-subtotal);
    btnFechar_->setEnabled(false);
    memEndereco_->clear();
    edtCPF_->clear();
    edtCNPJ_->clear();
}

// Call it after preparaCaixas, which clears these same three fields. Only the digits are set, and
// the mask puts the punctuation back: 12345678901 appears as 123.456.789-01.
void TfrmPagamentoCupom::preencheCliente(const QString& cpf, const QString& cnpj,
                                         const QStringList& endereco) {
    edtCPF_->setText(ApenasDigitos(cpf));
    edtCNPJ_->setText(ApenasDigitos(cnpj));
    memEndereco_->setPlainText(endereco.join(u'\n'));
}

QString TfrmPagamentoCupom::nomeCliente() const {
    return edtNomeCliente_->text();
}

QString TfrmPagamentoCupom::cpf() const {
    return ApenasDigitos(edtCPF_->text());
}

QString TfrmPagamentoCupom::cnpj() const {
    return ApenasDigitos(edtCNPJ_->text());
}

QString TfrmPagamentoCupom::endereco() const {
    return memEndereco_->toPlainText();
}

QString TfrmPagamentoCupom::textoCaixa(Caixa caixa) const {
    return caixas_[caixa]->text();
}

// The text of the box is the only record of a payment, so the amount is parsed again at each call.
money::Amount TfrmPagamentoCupom::valorCaixa(Caixa caixa) const {
    return RegrasPagamento::valor(textoCaixa(caixa));
}

QString TfrmPagamentoCupom::textoResto() const {
    return edtResto_->text();
}

// Runs at each show, so a dialog used again for another coupon takes its name and total from the
// header stored last.
void TfrmPagamentoCupom::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    PreparaFechamento();
}

void TfrmPagamentoCupom::PreparaFechamento() {
    // For a registered client the fields keep their texts, which the getters still return, but
    // being disabled they take no focus and so run no exit.
    const bool consumidorAberto = cabecalho_.codCliente == 0;
    for (QWidget* controle : {static_cast<QWidget*>(edtNomeCliente_), static_cast<QWidget*>(edtCPF_),
                              static_cast<QWidget*>(edtCNPJ_), static_cast<QWidget*>(lblNomeCliente_),
                              static_cast<QWidget*>(lblCPF_), static_cast<QWidget*>(lblCNPJ_),
                              static_cast<QWidget*>(memEndereco_)})
        controle->setEnabled(consumidorAberto);
    edtNomeCliente_->setText(cabecalho_.nomeCli);
    lblValorTotal_->setText(cabecalho_.total().format());
    defineFoco(RegrasPagamento::Foco::Dinheiro);
}

// A snapshot of all four texts, which the rules may alter without touching the controls;
// edtDinheiroExit compares it with the boxes afterwards.
RegrasPagamento::Caixas TfrmPagamentoCupom::textosCaixas() const {
    RegrasPagamento::Caixas textos;
    for (int i = 0; i < RegrasPagamento::totalCaixas; ++i)
        textos.texto[i] = caixas_[i]->text();
    return textos;
}

RegrasPagamento::Consumidor TfrmPagamentoCupom::consumidor() const {
    RegrasPagamento::Consumidor quem;
    quem.nome = nomeCliente();
    // One digit in either box is enough; whether the document is complete or valid is not looked
    // at here.
    quem.documentoDigitado = !cpf().isEmpty() || !cnpj().isEmpty();
    // A null code and a code of 0 both count as no pre-sale.
    quem.temPreVenda = !cabecalho_.codPreVenda.isNull() && cabecalho_.codPreVenda.toLongLong() != 0;
    return quem;
}

// All boxes go to the rules, not just the one left, because the rest depends on their sum and
// leaving one box may change the text of another.
void TfrmPagamentoCupom::edtDinheiroExit(Caixa caixa) {
    RegrasPagamento::Caixas textos = textosCaixas();
    const RegrasPagamento::Resultado resultado =
        regras_.saida(caixa, textos, cabecalho_.total(), consumidor());
    // Only a box whose text the rules changed is written: writing would drop the
    // selection of the box the focus just reached, and what is typed would be
    // appended to its "0,00".
    for (int i = 0; i < RegrasPagamento::totalCaixas; ++i) {
        if (caixas_[i]->text() == textos.texto[i])
            continue;
        caixas_[i]->setText(textos.texto[i]);
        // setText ends with nothing selected, so the focused box is selected again to let the next
        // key replace its text.
        if (caixas_[i]->hasFocus())
            caixas_[i]->selectAll();
    }
    // When the rules calculated no rest, the rest box, its caption and the button keep what the
    // previous exit gave them.
    if (resultado.restoCalculado) {
        edtResto_->setText(resultado.resto.abs().format());
        btnFechar_->setEnabled(resultado.fecharHabilitado);
        mostraResto(resultado.resto);
    }
    // A box whose rule stopped the operation holds what the operator must change
    // first: the dialog cannot be closed on it.
    if (resultado.interrompido)
        btnFechar_->setEnabled(false);
    // Comes last because a disabled widget refuses the focus: btnFechar_ must already be enabled
    // if the rules send the focus there.
    defineFoco(resultado.foco);
}

// Below zero means missing, but a shortfall under 10 units still counts as paid: -9 units and 0
// show "Troco" in blue, -10 units shows "Faltando" in red.
void TfrmPagamentoCupom::mostraResto(money::Amount resto) {
    const bool troco = resto > -money::Amount::fromUnits(10);
    lblResto_->setText(troco ? QStringLiteral("Troco") : QStringLiteral("Faltando"));
    const QColor cor = troco ? QColor(Qt::blue) : QColor(Qt::red);
    pintaTexto(lblResto_, cor);
    pintaTexto(edtResto_, cor);
}

// Nenhum leaves the focus where the operator put it. A new Foco constant needs its own case, as
// destino stays null without one.
void TfrmPagamentoCupom::defineFoco(RegrasPagamento::Foco foco) {
    QWidget* destino = nullptr;
    switch (foco) {
    case RegrasPagamento::Foco::Nenhum:
        return;
    case RegrasPagamento::Foco::Dinheiro:
        destino = caixas_[RegrasPagamento::Dinheiro];
        break;
    case RegrasPagamento::Foco::APrazo:
        destino = caixas_[RegrasPagamento::APrazo];
        break;
    case RegrasPagamento::Foco::Cheque:
        destino = caixas_[RegrasPagamento::Cheque];
        break;
    case RegrasPagamento::Foco::Cartao:
        destino = caixas_[RegrasPagamento::Cartao];
        break;
    case RegrasPagamento::Foco::NomeCliente:
        destino = edtNomeCliente_;
        break;
    case RegrasPagamento::Foco::CPF:
        destino = edtCPF_;
        break;
    case RegrasPagamento::Foco::Fechar:
        destino = btnFechar_;
        break;
    }
    // setFocus delivers the FocusOut before it returns, so eventFilter sees the flag still set.
    // Without it the control left would queue another exit, whose rules could move the focus
    // again.
    movendoFoco_ = true;
    destino->setFocus(Qt::OtherFocusReason);
    movendoFoco_ = false;
}

void TfrmPagamentoCupom::edtCPFExit() {
    confereDocumento(ValidaCPF, edtCPF_, edtCNPJ_);
}

void TfrmPagamentoCupom::edtCNPJExit() {
    confereDocumento(ValidaCNPJ, edtCNPJ_, edtCPF_);
}

// A coupon keeps one document: a valid CPF clears the CNPJ and the reverse. The digit test stops
// an empty box that was merely passed through from clearing the other one.
void TfrmPagamentoCupom::confereDocumento(bool (*valida)(QLineEdit*), QLineEdit* documento,
                                          QLineEdit* outro) {
    // Exits run from Qt's event loop, which exceptions must not cross, so the error is shown here
    // and the other box stays as it was.
    try {
        if (valida(documento) && !ApenasDigitos(documento->text()).isEmpty())
            outro->clear();
    } catch (const std::exception& erro) {
        messages_.showError(erro);
    }
}

void TfrmPagamentoCupom::btnFecharClick() {
    // The box being left is checked before the dialog closes, as its exit may refuse
    // the value or take the payments below the total.
    executaSaidasPendentes();
    if (btnFechar_->isEnabled())
        accept();
}

void TfrmPagamentoCupom::closeEvent(QCloseEvent* event) {
    // Without a close box the dialog is left through "&Fechar" only.
    event->ignore();
}

// QDialog calls reject on Esc; the empty body keeps that key from closing the dialog.
void TfrmPagamentoCupom::reject() {}

// Gives the index in caixas_, or -1 for another control; eventFilter tests for that before it
// indexes the array.
int TfrmPagamentoCupom::caixaDe(QObject* objeto) const {
    for (int i = 0; i < RegrasPagamento::totalCaixas; ++i) {
        if (caixas_[i] == objeto)
            return i;
    }
    return -1;
}

// The queued call runs only after the current focus events are finished, so a rule can move the
// focus without competing with the change in progress. If btnFecharClick empties the list first,
// the call finds nothing to do.
void TfrmPagamentoCupom::aoSair(const std::function<void()>& acao) {
    saidasPendentes_.append(acao);
    QMetaObject::invokeMethod(this, &TfrmPagamentoCupom::executaSaidasPendentes, Qt::QueuedConnection);
}

// Exits run in the order the controls were left. Each is taken off the list before it runs, so a
// nested call, such as one made while a message is open, cannot run it twice.
void TfrmPagamentoCupom::executaSaidasPendentes() {
    while (!saidasPendentes_.isEmpty())
        saidasPendentes_.takeFirst()();
}

// Focus events are only observed: returning false lets the control handle them as usual. Key
// presses alone can be consumed here.
bool TfrmPagamentoCupom::eventFilter(QObject* watched, QEvent* event) {
    const int caixa = caixaDe(watched);
    if (event->type() == QEvent::FocusIn && caixa >= 0) {
        SelecionaAoEntrar(caixas_[caixa], static_cast<QFocusEvent*>(event));
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        // Switching to another window, opening a popup menu or hiding the dialog also takes the
        // focus away, but the operator has not left the box, so no rule runs.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        const bool deixouControle = !movendoFoco_ && motivo != Qt::ActiveWindowFocusReason &&
                                    motivo != Qt::PopupFocusReason && isVisible();
        if (deixouControle && caixa >= 0)
            aoSair([this, caixa] { edtDinheiroExit(Caixa(caixa)); });
        else if (deixouControle && watched == edtCPF_)
            aoSair([this] { edtCPFExit(); });
        else if (deixouControle && watched == edtCNPJ_)
            aoSair([this] { edtCNPJExit(); });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;

    auto* tecla = static_cast<QKeyEvent*>(event);
    // The address is handled before TeclaNavegacao, so Enter still starts a new line there and the
    // arrows move within the text.
    if (watched == memEndereco_)
        return memEnderecoKeyPress(tecla);
    if (TeclaNavegacao(this, tecla))
        return true;
    return caixa >= 0 && edtDinheiroKeyPress(caixas_[caixa], tecla);
}

// Applies the rules to one typed character. Arrows, Delete and other keys without a printable
// character go straight to the box, except Backspace, which the rules also have to see.
bool TfrmPagamentoCupom::edtDinheiroKeyPress(QLineEdit* caixa, QKeyEvent* tecla) {
    const QString digitado = tecla->text();
    const bool apaga = tecla->key() == Qt::Key_Backspace;
    if (digitado.size() != 1 || (!digitado.at(0).isPrint() && !apaga))
        return false;
    const RegrasPagamento::Tecla regra = RegrasPagamento::teclaDigitada(digitado.at(0), caixa->text());
    // Written only when different, because setText would drop the selection that the typed
    // character is meant to replace.
    if (regra.texto != caixa->text())
        caixa->setText(regra.texto);
    if (apaga)
        return false; // the box itself removes the character
    // A null character means the key is refused; it is still reported as handled, or the box would
    // insert the original character itself.
    if (!regra.caractere.isNull())
        caixa->insert(QString(regra.caractere));
    return true;
}

// Puts capitals in place of typed small letters: "ç" is inserted as "Ç" and the original key is
// stopped. Keys that capitals do not change, such as digits or Enter, are left to the editor.
bool TfrmPagamentoCupom::memEnderecoKeyPress(QKeyEvent* tecla) {
    const QString digitado = tecla->text();
    const QString maiusculo = digitado.toUpper();
    if (digitado.isEmpty() || maiusculo == digitado)
        return false;
    memEndereco_->insertPlainText(maiusculo);
    return true;
}

} // namespace mirovex
