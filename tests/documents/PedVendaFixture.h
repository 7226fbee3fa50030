/*
 * Prepares a database without DAVs and a logged-in seller, then drives the DAV window for the
 * tests built on it. Construction fills contexto with pointers to the fixture's own connection,
 * session and configuration, and abreTela builds the window from such a context. The helpers for
 * orders and items act through tela, so abreTela has to come before them. They also build on each
 * other: novoPedido starts the DAV, incluiItem adds an item to it and vendeItem stores that item.
 */
#pragma once

#include "database/Connection.h"
#include "database/StoreConfiguration.h"
#include "documents/ui/TfrmPedVenda.h"
#include "platform/reports/RelatorioTexto.h"
#include "registration/EscolhaDeProduto.h"
#include "shell/AppContext.h"
#include "shell/Session.h"
#include "support/FakeSystem.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace mirovex::testing {

// The demo store without DAVs, the seller VENDEDOR logged in and the DAV window,
// driven as the operator does. Prints are kept instead of previewed.
class PedVendaTest : public ::testing::Test {
protected:
    PedVendaTest() {
        banco.connection().execute(QStringLiteral("DELETE FROM PDVPedVenda"));
        sessao.UsuarioLogado = QStringLiteral("VENDEDOR");
        sessao.CodUsuarioLogado =
            banco.connection()
                .scalar(QStringLiteral("SELECT CodUsuario FROM Usuarios WHERE Usuario = 'VENDEDOR'"))
                .toInt();
        configuracao.open(banco.connection());
        contexto.services = sistema.services();
        contexto.connection = &banco.connection();
        contexto.session = &sessao;
        contexto.configuration = &configuracao;
    }

    ~PedVendaTest() override {
        // tela turns null by itself if the window was deleted elsewhere. Deleting here, in the
        // destructor's body, ends the window while the context, session and database it points to
        // are still alive.
        if (tela)
            delete tela.data();
    }

    documents::TfrmPedVenda& abreTela(AppContext& noContexto) {
        tela = new documents::TfrmPedVenda(noContexto);
        tela->visualizaImpressao = [this](const reports::RelatorioTexto& relatorio) {
            impressoes.push_back(relatorio.paginas());
        };
        tela->show();
        ativaTela();
        return *tela;
    }
    documents::TfrmPedVenda& abreTela() { return abreTela(contexto); }

    void ativaTela() {
        // Focus changes reach the boxes only while their window is active, and the tests rely on
        // them.
        QApplication::setActiveWindow(tela);
        tela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tela));
    }

    static void digita(QLineEdit* caixa, const QString& texto) {
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
    }

    // "Inclusão" and the customer chosen by code (Enter in its code box).
    void novoPedido(int codCliente = 1) {
        tela->btnIncluir->click();
        digita(tela->edtCodCliente, QString::number(codCliente));
        QTest::keyClick(tela->edtCodCliente, Qt::Key_Return);
    }

    // F3, the product picked in the product search by its internal code.
    void incluiItem(int codPro) {
        EXPECT_TRUE(escolheProduto(tela->btnIncluirItem, codPro));
        // The product search took the activation, so it is given back before anything is typed.
        ativaTela();
    }

    // F3, quantity typed, F6.
    void vendeItem(int codPro, const QString& qtd = {}) {
        incluiItem(codPro);
        // An empty qtd leaves the quantity the window filled in by itself.
        if (!qtd.isEmpty())
            digita(tela->edtQtd, qtd);
        tela->btnSalvarItem->click();
    }

    QVariant umValor(const QString& sql, const db::Params& params = {}) {
        return banco.connection().scalar(sql, params);
    }

    double preco(int codPro) {
        return umValor(QStringLiteral("SELECT PreVenda FROM Produtos WHERE CodPro = :p"), {{"p", codPro}})
            .toDouble();
    }

    FakeSystem sistema;
    TestDatabase banco;
    Session sessao;
    StoreConfiguration configuracao;
    AppContext contexto;
    QPointer<documents::TfrmPedVenda> tela;
    // One entry for each print, holding its pages, so size() counts the prints.
    std::vector<std::vector<reports::PaginaRelatorio>> impressoes;
};

} // namespace mirovex::testing
