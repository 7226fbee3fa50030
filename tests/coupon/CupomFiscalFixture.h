#pragma once

#include "coupon/ui/TfrmCupomFiscal.h"
#include "database/Connection.h"
#include "ecf/EcfXml.h"
#include "ecf/RotinasECF.h"
#include "ecfconfig/EstacaoDemo.h"
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"
#include "registration/EscolhaDeProduto.h"
#include "shell/AppContext.h"
#include "shell/Scrambling.h"
#include "shell/Session.h"
#include "support/FakeSystem.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Texts as the failures print them.
inline void PrintTo(const QString& texto, std::ostream* saida) {
    *saida << '"' << texto.toStdString() << '"';
}

inline void PrintTo(const QStringList& textos, std::ostream* saida) {
    *saida << '[' << textos.join(QStringLiteral("] [")).toStdString() << ']';
}

namespace mirovex::testing {

// The virtual printer, remembering what each item sold was sent with.
class ImpressoraGravada : public VirtualFiscalPrinter {
public:
    using VirtualFiscalPrinter::VirtualFiscalPrinter;

    struct ItemVendido {
        QString codigo, descricao, aliquota;
        money::Quantity qtd;
        money::Amount valorUnitario, valorDesconto;
        QString unidade, tipoDesconto, descontoAcrescimo;
    };

    void VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                   money::Quantity qtd, money::Amount valorUnitario, money::Amount valorDesconto,
                   const QString& unidade, const QString& tipoDescontoAcrescimo,
                   const QString& descontoAcrescimo, int codDepartamento) override {
        vendidos.append({codigo, descricao, aliquota, qtd, valorUnitario, valorDesconto, unidade,
                         tipoDescontoAcrescimo, descontoAcrescimo});
        VirtualFiscalPrinter::VendeItem(codigo, descricao, aliquota, qtd, valorUnitario, valorDesconto,
                                        unidade, tipoDescontoAcrescimo, descontoAcrescimo, codDepartamento);
    }

    QList<ItemVendido> vendidos;
};

// The demo store, this workstation ("CAIXA01") made ready to sell with its ECF.xml and
// PDVConfigECF row, the virtual printer in a temporary folder and the coupon window,
// driven as the operator does.
class CupomFiscalTest : public ::testing::Test {
protected:
    CupomFiscalTest() {
        sessao.UsuarioLogado = QStringLiteral("CAIXA");
        contexto.services = sistema.services();
        contexto.connection = &banco.connection();
        contexto.session = &sessao;
        impressora =
            std::make_unique<ImpressoraGravada>(sistema.clock, pasta.filePath(QStringLiteral("ecf.mem")),
                                                pasta.filePath(QStringLiteral("ecf.bobina.txt")));
        impressora->Ativar();
        rotinas = std::make_unique<RotinasECF>(contexto, *impressora);
        sessao.CodECFAtual =
            EstacaoDemo::prepara(banco.connection(), *impressora, sistema.environment.programFolder(),
                                 sistema.environment.computerName());
        configuracao = {{QStringLiteral("NOMECLI"), QStringLiteral("CONSUMIDOR FINAL")},
                        {QStringLiteral("CODCLIENTE"), 0},
                        {QStringLiteral("CF"), QStringLiteral("N")}};
    }

    ~CupomFiscalTest() override {
        if (tela)
            delete tela.data();
    }

    LigacoesCupomFiscal ligacoes() {
        return {[this](const QString& campo) { return configuracao.value(campo.toUpper()); },
                [this](bool visivel) { menuReducaoZVisivel = visivel; }, [this] { ++menuFiscalDesabilitado; },
                [this] { ++botaoCupomDesabilitado; }, [this] { ++estadoAlterado; }};
    }

    // A new coupon window, shown and active, as the main window opens it.
    TfrmCupomFiscal& abreTela() {
        tela = new TfrmCupomFiscal(contexto, *rotinas, ligacoes());
        tela->show();
        ativaTela();
        return *tela;
    }

    // F4 answered with Yes.
    void abreCupom() {
        sistema.messages.answer(true);
        tela->btnNovoCupom->click();
    }

    // F3, picking the product in the product search by its internal code.
    void incluiItem(int codPro) {
        EXPECT_TRUE(escolheProduto(tela->btnIncluirItem, codPro));
        ativaTela();
    }

    // The screen active again, as after a dialog over it closed.
    void ativaTela() {
        if (!tela || !tela->isVisible())
            return;
        QApplication::setActiveWindow(tela);
        tela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tela));
    }

    // A key pressed on the screen: it reaches the control with the focus.
    void tecla(int tecla) {
        QWidget* alvo = tela->focusWidget() ? tela->focusWidget() : tela.data();
        QTest::keyClick(alvo, Qt::Key(tecla), Qt::NoModifier);
    }

    // Types into a box of the screen as the operator does.
    static void digita(QLineEdit* caixa, const QString& texto) {
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
    }

    // F3, quantity and discount typed, F6.
    void vendeItem(int codPro, const QString& qtd = {}, const QString& desconto = {}) {
        incluiItem(codPro);
        if (!qtd.isEmpty())
            digita(tela->edtQtd, qtd);
        if (!desconto.isEmpty())
            digita(tela->edtDescontoItem, desconto);
        tela->btnSalvarItem->click();
    }

    QVariant umValor(const QString& sql, const db::Params& params = {}) {
        return banco.connection().scalar(sql, params);
    }

    int codCupom() const { return tela->venda().cabecalho().codCupom; }

    // The text of a cell of the item grid, as the operator reads it.
    QString celula(int linha, int coluna) const {
        const QAbstractItemModel* modelo = tela->dbgItens->model();
        return modelo->index(linha, coluna).data().toString();
    }

    // The grid's row selected (where the item F5 and Delete act) and the grid focused.
    void selecionaItem(int linha) {
        tela->dbgItens->setFocus();
        tela->dbgItens->selectRow(linha);
    }

    void controlaEstoque(bool sim) {
        banco.connection().execute(QStringLiteral("UPDATE Config SET HabEstoqueF = :p"),
                                   {{QStringLiteral("p"), sim ? QStringLiteral("S") : QStringLiteral("N")}});
    }

    // From now on the database refuses every row inserted into the table with the
    // message, as a trigger of the back office would.
    void recusaInsercoes(const QString& tabela, const QString& mensagem) {
        banco.connection().executeScript(
            QStringLiteral("CREATE EXCEPTION E_RECUSA_%1 '%2';\n"
                           "SET TERM ^ ;\n"
                           "CREATE TRIGGER %1_Recusa FOR %1 ACTIVE BEFORE INSERT POSITION 5 AS\n"
                           "BEGIN EXCEPTION E_RECUSA_%1; END^\n"
                           "SET TERM ; ^\n")
                .arg(tabela, mensagem));
    }

    // Releases a closed window now, as the event loop would.
    static void liberaJanelasFechadas() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    FakeSystem sistema;
    TestDatabase banco;
    Session sessao;
    AppContext contexto;
    QTemporaryDir pasta;
    std::unique_ptr<ImpressoraGravada> impressora;
    std::unique_ptr<RotinasECF> rotinas;
    QVariantMap configuracao;
    QPointer<TfrmCupomFiscal> tela;
    bool menuReducaoZVisivel = false;
    int menuFiscalDesabilitado = 0;
    int estadoAlterado = 0;
    int botaoCupomDesabilitado = 0;
};

} // namespace mirovex::testing
