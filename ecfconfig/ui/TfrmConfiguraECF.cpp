/*
 * Builds an edit dialog from the field list in CamposConfiguracao and carries values between its
 * controls and the rows held by ConfiguracaoECF. The constructor creates the controls, loads the
 * rows, fills the blanks and shows the result; the first show event then looks up the cities.
 * Values travel as text: textoDoValor formats a row's value, valorDoTexto turns typed text back,
 * and campos_ links each column to its control. The capture, import and confirm buttons first
 * store the typed text in the rows, then let the rules work on them. Actions run through executa,
 * so their errors appear as messages, and closing passes through done, which releases the printer.
 */
#include "ecfconfig/ui/TfrmConfiguraECF.h"

#include "ecfconfig/ImportacaoRetaguarda.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/fiscalprinter/FiscalPrinter.h"
#include "registration/ui/TDBZLookUpEdit.h"
#include "shell/UpperCaseValidator.h"
#include "shell/ui/DocumentValidators.h"
#include "shell/ui/KeyNavigation.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mirovex::ecfconfig {

namespace {

// These titles are also the keys that match a Campo to its tab, so they must equal the text in
// Campo::aba. criaAba refers to positions 0 and 2 for the extra buttons and the path row, so
// reordering the list moves those too.
const QStringList abas{QStringLiteral("Desenvolvedora"), QStringLiteral("Empresa"),
                       QStringLiteral("Laudo técnico e ECF"), QStringLiteral("Contador")};

// The fixed lists of the printer fields.
QStringList opcoes(const QString& coluna) {
    // The blank first entry stands for "no value"; mostraValores relies on it being at index 0.
    if (coluna == QLatin1String("MarcaECF"))
        return {QString(), QStringLiteral("BEMATECH"), QStringLiteral("SWEDA"), QStringLiteral("DARUMA")};
    if (coluna == QLatin1String("TipoECF"))
        return {QString(), QStringLiteral("ECF-MR"), QStringLiteral("ECF-IF"), QStringLiteral("ECF-PDV")};
    if (coluna == QLatin1String("DescontoISS"))
        return {QString(), QStringLiteral("S"), QStringLiteral("N")};
    // An empty list tells criaCampo to make a line edit instead of a combo box.
    return {};
}

// Formats a row's value for its control. guardaValores calls it again to see whether the user
// changed the field, so the same value must give the same text each time. Null gives an empty
// text.
QString textoDoValor(const QString& coluna, const QVariant& valor) {
    if (valor.isNull())
        return {};
    if (coluna == QLatin1String("DataSB"))
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    if (coluna == QLatin1String("HoraSB"))
        return valor.toDateTime().toString(QStringLiteral("HH:mm:ss"));
    // Numbers are shown with a decimal comma: 2.5 becomes "2,5". valorDoTexto turns the comma back
    // into a point.
    if (valor.typeId() == QMetaType::Double)
        return QString::number(valor.toDouble()).replace(QLatin1Char('.'), QLatin1Char(','));
    return valor.toString();
}

// The way back from textoDoValor: the column decides for date and time, the row's type for
// numbers. Blank or all-space text becomes a null value, not an empty string or zero.
QVariant valorDoTexto(const QString& coluna, QMetaType::Type tipo, const QString& texto) {
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty())
        return {};
    if (coluna == QLatin1String("DataSB"))
        return QDateTime(QDate::fromString(limpo, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
    // The time is stored as a timestamp, so it needs a day: 30/12/1899 is day zero of Delphi's
    // TDateTime. "08:30:00" becomes 1899-12-30 08:30:00, and textoDoValor shows only the time
    // part.
    if (coluna == QLatin1String("HoraSB"))
        return QDateTime(QDate(1899, 12, 30), QTime::fromString(limpo, QStringLiteral("HH:mm:ss")));
    if (tipo == QMetaType::LongLong || tipo == QMetaType::Int)
        return limpo.toLongLong();
    if (tipo == QMetaType::Double)
        return QString(limpo).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    // Plain text is returned as typed, with the spaces around it; the trimmed copy only serves the
    // blank test and the conversions above.
    return texto;
}

// Reads a control without knowing its exact class: a combo box gives its current entry, another
// widget its "text" property.
QString textoDoCampo(const QWidget* campo) {
    if (const auto* lista = qobject_cast<const QComboBox*>(campo))
        return lista->currentText();
    return campo->property("text").toString();
}

} // namespace

// The controls must exist before the values are shown, because mostraValores uses campos_ and
// edtPathExe_ unchecked. Loading is not wrapped in executa, so an error there leaves the
// constructor and reaches whoever creates the window.
TfrmConfiguraECF::TfrmConfiguraECF(Dependencias dependencias, QWidget* parent)
    : QDialog(parent), d_(std::move(dependencias)) {
    setObjectName(QStringLiteral("frmConfiguraECF"));
    setWindowTitle(QStringLiteral("Configuração do ECF"));
    setMinimumWidth(640);

    auto* layout = new QVBoxLayout(this);
    pnlAguarde_ = new QLabel(QStringLiteral("Abrindo impressora fiscal! Aguarde..."), this);
    pnlAguarde_->setObjectName(QStringLiteral("pnlAguarde"));
    layout->addWidget(pnlAguarde_);
    abas_ = new QTabWidget(this);
    abas_->setObjectName(QStringLiteral("pgcConfiguracao"));
    for (const QString& aba : abas)
        abas_->addTab(criaAba(aba), aba);
    layout->addWidget(abas_);

    auto* botoes = new QHBoxLayout;
    // Makes one bottom button and ties it to a member function. Auto-default is off because
    // QDialog would otherwise let Enter press a button, while Enter in the fields serves the city
    // search and the navigation keys.
    auto botao = [&](const QString& nome, const QString& texto, void (TfrmConfiguraECF::*acao)()) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, acao);
        botoes->addWidget(b);
        return b;
    };
    botao(QStringLiteral("btnGT"), QStringLiteral("GT"), &TfrmConfiguraECF::btnGTClick);
    botoes->addStretch();
    botao(QStringLiteral("btnConfirmar"), QStringLiteral("&Confirmar"), &TfrmConfiguraECF::btnConfirmarClick);
    // QDialog::reject ends in the virtual done, so cancelling releases the printer just as
    // confirming does.
    botao(QStringLiteral("btnCancelar"), QStringLiteral("Ca&ncelar"), &QDialog::reject);
    layout->addLayout(botoes);

    abas_->setCurrentIndex(0);
    d_.regras.carrega();
    // Runs after carrega, so that it sees which loaded values are empty, and before mostraValores,
    // so that what it fills in is displayed.
    d_.importacao.preencheVazios(d_.regras);
    mostraValores();
    pnlAguarde_->hide();
}

QWidget* TfrmConfiguraECF::criaAba(const QString& aba) {
    auto* pagina = new QWidget;
    auto* formulario = new QFormLayout(pagina);
    if (aba == abas.at(2)) {
        auto* capturar = new QPushButton(QStringLiteral("Capturar dados ECF"), pagina);
        capturar->setObjectName(QStringLiteral("btnCapturar"));
        capturar->setAutoDefault(false);
        connect(capturar, &QPushButton::clicked, this, &TfrmConfiguraECF::btnCapturarClick);
        formulario->addRow(capturar);
    }
    for (const Campo& campo : CamposConfiguracao::todos()) {
        if (campo.aba != aba)
            continue;
        formulario->addRow(campo.legenda, criaCampo(campo));
        // The state belongs to the chosen city and is not a Campo, so it is neither loaded from
        // nor stored in a row. The OnSelect of dbleCidade fills it, hence read-only and outside
        // the focus order.
        if (campo.coluna == QLatin1String("CodCidade")) {
            edtUF_ = new QLineEdit(pagina);
            edtUF_->setObjectName(QStringLiteral("edtUF"));
            edtUF_->setReadOnly(true);
            edtUF_->setFocusPolicy(Qt::NoFocus);
            formulario->addRow(QStringLiteral("UF"), edtUF_);
        }
    }
    if (aba == abas.at(0)) {
        auto* vemba = new QPushButton(QStringLiteral("Dados Vemba PDV"), pagina);
        vemba->setObjectName(QStringLiteral("btnDadosVemba"));
        vemba->setToolTip(QStringLiteral("Captura dados do contador no BD Vemba PDV"));
        vemba->setAutoDefault(false);
        connect(vemba, &QPushButton::clicked, this, &TfrmConfiguraECF::btnDadosVembaClick);
        formulario->addRow(vemba);
    }
    // edtPathExe_ is created only here. mostraValores and guardaValores use it unchecked, so this
    // tab must be built before either runs.
    if (aba == abas.at(2)) {
        auto* linha = new QHBoxLayout;
        edtPathExe_ = new QLineEdit(pagina);
        edtPathExe_->setObjectName(QStringLiteral("edtPathExe"));
        edtPathExe_->setReadOnly(true);
        auto* procurar = new QPushButton(QStringLiteral("..."), pagina);
        procurar->setObjectName(QStringLiteral("btnPath"));
        procurar->setAutoDefault(false);
        connect(procurar, &QPushButton::clicked, this, &TfrmConfiguraECF::btnPathClick);
        linha->addWidget(edtPathExe_);
        linha->addWidget(procurar);
        formulario->addRow(QStringLiteral("Path exe"), linha);
    }
    return pagina;
}

// Creates the control of a column, registers it in campos_ and returns the widget to place in the
// form. For the two city codes that widget is a row holding the edit and its lookup, while campos_
// still points to the edit itself.
QWidget* TfrmConfiguraECF::criaCampo(const Campo& campo) {
    QWidget* controle = nullptr;
    if (const QStringList lista = opcoes(campo.coluna); !lista.isEmpty()) {
        auto* combo = new QComboBox(this);
        combo->addItems(lista);
        combo->setObjectName(QStringLiteral("cmb") + campo.coluna);
        controle = combo;
    } else {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edt") + campo.coluna);
        if (CamposConfiguracao::emMaiusculas(campo))
            edit->setValidator(new UpperCaseValidator(edit));
        edit->setReadOnly(campo.somenteLeitura);
        // Only line edits get the filter, so the document checks, the city search on Enter and the
        // navigation keys in eventFilter do not apply to the combo boxes.
        edit->installEventFilter(this);
        controle = edit;
    }
    // The upper-case key lets campo() find a column in whatever case it is asked for. Inserting
    // replaces an equal key, so a column name may occur only once in the whole field list, even
    // across tables.
    campos_.insert(campo.coluna.toUpper(), controle);
    if (campo.coluna == QLatin1String("CodCidade") || campo.coluna == QLatin1String("CodMunContador")) {
        const bool daLoja = campo.coluna == QLatin1String("CodCidade");
        auto* linha = new QWidget(this);
        auto* layout = new QHBoxLayout(linha);
        layout->setContentsMargins(0, 0, 0, 0);
        controle->setMaximumWidth(80);
        layout->addWidget(controle);
        // The lookup is tied to the code edit by object name, for example "edtCodCidade", so the
        // edit must already have its name at this point.
        auto* lookup =
            criaLookupCidade(daLoja ? QStringLiteral("dbleCidade") : QStringLiteral("dbleCidadeContador"),
                             controle->objectName());
        layout->addWidget(lookup);
        (daLoja ? dbleCidade_ : dbleCidadeContador_) = lookup;
        return linha;
    }
    return controle;
}

// Sets up a city search by the start of the name that returns CodCidade. The store and the
// accountant share it; only the object name and the companion edit differ.
registration::TDBZLookUpEdit* TfrmConfiguraECF::criaLookupCidade(const QString& nome,
                                                                 const QString& companheiro) {
    auto* lookup = new registration::TDBZLookUpEdit(d_.mensagens, this);
    lookup->setObjectName(nome);
    lookup->setValidator(new UpperCaseValidator(lookup));
    lookup->setTableName(QStringLiteral("CIDADES"));
    lookup->setLookUpField(QStringLiteral("DescCidade"));
    lookup->setListFields({QStringLiteral("CodCidade"), QStringLiteral("DescCidade"), QStringLiteral("UF")});
    lookup->setColTitles({QStringLiteral("Código"), QStringLiteral("Cidade"), QStringLiteral("UF")});
    lookup->setReturnField(QStringLiteral("CodCidade"));
    lookup->setSortField(QStringLiteral("DescCidade"));
    lookup->setFilterOption(registration::foBeginWith);
    lookup->setEditName(companheiro);
    lookup->setLookUpWindowCaption(QStringLiteral("Cadastro de Cidades"));
    lookup->setZConection(&d_.conexao);
    // Only the store's city has a UF field beside it, so the accountant's lookup gets no OnSelect
    // handler.
    if (nome == QLatin1String("dbleCidade"))
        lookup->OnSelect = [this](registration::TDBZLookUpEdit* sender, const QString&, QVariant&,
                                  QVariant&) {
            edtUF_->setText(sender->LookUpDataSet().value(QStringLiteral("UF")).toString());
        };
    return lookup;
}

// Overwrites each control with the row's value. Text typed but not yet stored is lost, which is
// why the button actions that end here call guardaValores first.
void TfrmConfiguraECF::mostraValores() {
    for (const Campo& campo : CamposConfiguracao::todos()) {
        QWidget* controle = campos_.value(campo.coluna.toUpper());
        const QString texto = textoDoValor(campo.coluna, d_.regras.linha(campo.tabela).valor(campo.coluna));
        // findText gives -1 for a text outside the list, and qMax turns that into 0, the blank
        // entry.
        if (auto* lista = qobject_cast<QComboBox*>(controle))
            lista->setCurrentIndex(qMax(0, lista->findText(texto)));
        else
            controle->setProperty("text", texto);
    }
    edtPathExe_->setText(d_.regras.pathExe);
}

// Puts the typed values into the rows in memory; for the path, into regras.pathExe. The target
// type comes from the row through linha.tipo, not from the control.
void TfrmConfiguraECF::guardaValores() {
    for (const Campo& campo : CamposConfiguracao::todos()) {
        LinhaConfiguracao& linha = d_.regras.linha(campo.tabela);
        const QWidget* controle = campos_.value(campo.coluna.toUpper());
        const QVariant novo = valorDoTexto(campo.coluna, linha.tipo(campo.coluna), textoDoCampo(controle));
        // A field left as it was shown keeps the row's value as it is (an unchanged
        // number keeps its type and a blank text its emptiness).
        if (textoDoCampo(controle) != textoDoValor(campo.coluna, linha.valor(campo.coluna)))
            linha.define(campo.coluna, novo);
    }
    d_.regras.pathExe = edtPathExe_->text();
}

// Brings the city names in line with the codes: a blank code clears the lookup, another one is
// searched. Both lookups must exist, so it can run only after all the tabs are built.
void TfrmConfiguraECF::atualizaCidades() {
    for (registration::TDBZLookUpEdit* lookup : {dbleCidade_, dbleCidadeContador_}) {
        if (campos_
                .value(lookup == dbleCidade_ ? QStringLiteral("CODCIDADE") : QStringLiteral("CODMUNCONTADOR"))
                ->property("text")
                .toString()
                .trimmed()
                .isEmpty())
            lookup->Clear();
        else
            lookup->SearchByReturnField();
    }
}

// Qt does not support exceptions leaving a slot or event handler through its event loop, so they
// are caught here. The rest of the action is skipped, and what it did before the error stays done.
void TfrmConfiguraECF::executa(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const std::exception& erro) {
        d_.mensagens.showError(erro);
    }
}

// A dialog can receive show events more than once, for example when restored after being
// minimized; the city search and the initial focus belong to the first one only.
void TfrmConfiguraECF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    // Set before the search, so that another show event arriving while an error message is open
    // does not start it again.
    mostrado_ = true;
    executa([this] { atualizaCidades(); });
    abas_->setCurrentIndex(0);
    campo(QStringLiteral("EmpresaECF"))->setFocus();
}

// Typed values are stored before the capture, so that the rules work on what is on screen. When
// capturaDadosECF answers false, the fields stay untouched.
void TfrmConfiguraECF::btnCapturarClick() {
    executa([this] {
        guardaValores();
        if (d_.regras.capturaDadosECF(d_.impressora, d_.configuraImpressora))
            mostraValores();
    });
}

// The user picks a program file, but only its folder is kept: "C:/PDV/MirovexPDV 1.exe" gives
// "C:/PDV/". Cancelling gives an empty name and leaves the path alone. The rules receive the new
// path at the next guardaValores.
void TfrmConfiguraECF::btnPathClick() {
    const QString arquivo =
        QFileDialog::getOpenFileName(this, QStringLiteral("Path exe"), edtPathExe_->text(),
                                     QStringLiteral("Arquivos exe (MirovexPDV *.exe)"));
    if (!arquivo.isEmpty())
        edtPathExe_->setText(QFileInfo(arquivo).absolutePath() + QLatin1Char('/'));
}

// Closes the window on every outcome but Incompleta. In that case it stays open and the column
// named in faltando receives the focus.
void TfrmConfiguraECF::btnConfirmarClick() {
    executa([this] {
        guardaValores();
        QString faltando;
        if (d_.regras.confirma(&faltando) != ConfiguracaoECF::Confirmacao::Incompleta) {
            accept();
            return;
        }
        QWidget* controle = faltando.isEmpty() ? nullptr : campo(faltando);
        if (!controle)
            return;
        // isAncestorOf looks through all levels, so it also finds a city code that sits inside its
        // row widget. The tab is changed before setFocus because a control on a hidden page cannot
        // take the focus yet.
        for (int i = 0; i < abas_->count(); ++i)
            if (abas_->widget(i)->isAncestorOf(controle))
                abas_->setCurrentIndex(i);
        controle->setFocus();
    });
}

void TfrmConfiguraECF::btnGTClick() {
    executa([this] { d_.regras.mostraGrandeTotal(d_.pastaFerramenta); });
}

// The import gets the typed values through the rows. When it answers true, the city codes may have
// changed, so the names are looked up again after the new codes are on screen; the search reads
// the code from the edit.
void TfrmConfiguraECF::btnDadosVembaClick() {
    executa([this] {
        guardaValores();
        if (!d_.importacao.importa(d_.regras))
            return;
        mostraValores();
        atualizaCidades();
    });
}

// Watches the line edits: leaving the accountant's CPF or CNPJ checks it, and key presses go to
// the city search and the navigation. FocusOut is still passed on, so the edit handles it as
// usual.
bool TfrmConfiguraECF::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit == campo(QStringLiteral("CPFContador")))
            executa([edit] { ValidaCPF(edit); });
        else if (edit == campo(QStringLiteral("CNPJContador")))
            executa([edit] { ValidaCNPJ(edit); });
    } else if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        // The search comes before TeclaNavegacao, so the city is looked up even when that same
        // Enter is then used for navigation.
        if (enter && watched == campo(QStringLiteral("CodCidade")))
            executa([this] { dbleCidade_->SearchByReturnField(); });
        else if (enter && watched == campo(QStringLiteral("CodMunContador")))
            executa([this] { dbleCidadeContador_->SearchByReturnField(); });
        // Returning true stops the key here; neither the edit nor the dialog sees it again.
        if (TeclaNavegacao(this, tecla))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Accept, reject, Escape and the window's close button all end in this function, which makes it
// the one place to release the printer. An error while deactivating is shown, but the dialog
// closes all the same.
void TfrmConfiguraECF::done(int resultado) {
    pnlAguarde_->setText(QStringLiteral("Finalizando impressora fiscal! Aguarde..."));
    pnlAguarde_->show();
    executa([this] {
        if (d_.impressora.Ativo())
            d_.impressora.Desativar();
    });
    QDialog::done(resultado);
}

} // namespace mirovex::ecfconfig
