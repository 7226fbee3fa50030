// A whole sale on the coupon screen, as the operator makes it: F4, three items of
// which one is cancelled on the screen, F8 paying with cash and cheque with change.
#include "CupomFiscalFixture.h"

#include "coupon/ui/TfrmPagamentoCupom.h"
#include "platform/Money.h"
#include "support/MoneyLiterals.h"

#include <QLabel>
#include <QTableView>

namespace mirovex::testing {

using namespace mirovex::testing::literals;
namespace {

// Demo store products: 1 "ARROZ AGULHINHA TIPO 1 5KG" 24,90; 14 "REFRIGERANTE COLA 2L"
// 9,49; 15 "AGUA MINERAL 500ML" 2,29.
constexpr int arroz = 1;
constexpr int refrigerante = 14;
constexpr int agua = 15;

class VendaCompleta : public CupomFiscalTest {
protected:
    VendaCompleta() {
        configuracao.insert(QStringLiteral("UF"), QStringLiteral("SP"));
        sessao.MD5Relacao = QStringLiteral("5F4DCC3B5AA765D61D8327DEB882CF99");
        abreTela();
    }

    db::ResultSet linhas(const QString& sql) {
        return banco.connection().select(sql, {{QStringLiteral("p"), codCupom}});
    }

    int codCupom = 0;
};

TEST_F(VendaCompleta, DaAberturaAoFechamentoComDinheiroEChequeComTroco) {
    const money::Amount grandeTotalAntes = impressora->GrandeTotal();

    sistema.messages.answer(true);
    tecla(Qt::Key_F4);
    ASSERT_EQ(sistema.messages.texts(), QStringList{QStringLiteral("Deseja abrir um novo cupom?")});
    codCupom = tela->venda().cabecalho().codCupom;
    const int coo = impressora->NumCupom();
    const int ccf = impressora->NumCCF();

    vendeItem(arroz);
    vendeItem(refrigerante, QStringLiteral("2"));
    vendeItem(agua);
    selecionaItem(2);
    sistema.messages.answer(true);
    tela->btnExcluirItem->click();
    ativaTela();
    ASSERT_EQ(tela->edtTotal->text(), QStringLiteral("43,88")); // 24,90 + 2 × 9,49

    // F8: closing confirmed, cheque 20,00 and cash 30,00, 6,12 of change.
    sistema.messages.clear();
    sistema.messages.answer(true);
    QString resto;
    QString rotuloResto;
    ModalDriver dialogo([&](QWidget* janela) {
        auto* pagamento = qobject_cast<TfrmPagamentoCupom*>(janela);
        ASSERT_NE(pagamento, nullptr);
        for (const auto& [caixa, valor] :
             {std::pair{RegrasPagamento::Cheque, "20"}, std::pair{RegrasPagamento::Dinheiro, "30"}}) {
            QLineEdit* edit = pagamento->caixa(caixa);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(valor));
            pagamento->edtDinheiroExit(caixa);
        }
        resto = pagamento->textoResto();
        rotuloResto = pagamento->findChild<QLabel*>(QStringLiteral("lblResto"))->text();
        pagamento->findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
    });
    ativaTela();
    tecla(Qt::Key_F8);
    ASSERT_TRUE(dialogo.ran());
    EXPECT_EQ(resto, QStringLiteral("6,12"));
    EXPECT_EQ(rotuloResto, QStringLiteral("Troco"));
    EXPECT_EQ(sistema.messages.texts(), QStringList{QStringLiteral("Deseja fechar o cupom?")});
    EXPECT_EQ(sistema.messages.pendingAnswers(), 0);

    // The coupon row: paid, with the printer's counters and the total of the items sold.
    const db::Record cupom =
        linhas(QStringLiteral("Select Status, COO, CCF, ValItens, Total From PDVCupomFiscal "
                              "Where CodCupom = :p"))
            .first();
    EXPECT_EQ(cupom.text(QStringLiteral("Status")), QStringLiteral("P"));
    EXPECT_EQ(cupom.integer(QStringLiteral("COO")), coo);
    EXPECT_EQ(cupom.integer(QStringLiteral("CCF")), ccf);
    EXPECT_DOUBLE_EQ(cupom.number(QStringLiteral("ValItens")), 43.88);
    EXPECT_DOUBLE_EQ(cupom.number(QStringLiteral("Total")), 43.88);

    // The item rows, the cancelled one marked.
    QStringList itens;
    for (const db::Record& linha :
         linhas(QStringLiteral("Select Item, CodPro, Qtd, Cancelado From PDVCupomFiscalItens Where CodCupom "
                               "= :p Order By Item")))
        itens << QStringLiteral("%1 %2 %3 %4")
                     .arg(linha.integer(QStringLiteral("Item")))
                     .arg(linha.integer(QStringLiteral("CodPro")))
                     .arg(linha.number(QStringLiteral("Qtd")))
                     .arg(linha.text(QStringLiteral("Cancelado")));
    EXPECT_EQ(itens, (QStringList{"1 1 1 N", "2 14 2 N", "3 15 1 S"}));

    // Two payment rows in the order of their codes, with the boxes' values.
    QStringList pagamentos;
    for (const db::Record& linha :
         linhas(QStringLiteral("Select CodFormaPag, Valor, Serie, COO, CCF From PDVCupomFiscalFP "
                               "Where CodCupom = :p Order By RDB$DB_KEY"))) {
        pagamentos << QStringLiteral("%1 %2")
                          .arg(linha.integer(QStringLiteral("CodFormaPag")))
                          .arg(money::format(linha.number(QStringLiteral("Valor")), 4));
        EXPECT_EQ(linha.text(QStringLiteral("Serie")), impressora->NumSerie());
        EXPECT_EQ(linha.integer(QStringLiteral("COO")), coo);
        EXPECT_EQ(linha.integer(QStringLiteral("CCF")), ccf);
    }
    EXPECT_EQ(pagamentos, (QStringList{"1 30,0000", "2 20,0000"}));

    // The stock ledger: each item out when sold, the cancelled one back in.
    QStringList razao;
    for (const db::Record& linha : banco.connection().select(QStringLiteral(
             "Select CodPro, QtdMov, Historico From ProdutosMov2 Where Tipo = 2 And Historico Like '%CUPOM%' "
             "Order By CodMov")))
        razao << QStringLiteral("%1 %2 %3")
                     .arg(linha.integer(QStringLiteral("CodPro")))
                     .arg(linha.number(QStringLiteral("QtdMov")))
                     .arg(linha.text(QStringLiteral("Historico")));
    const QString cooTexto = QString::number(coo);
    EXPECT_EQ(razao, (QStringList{QStringLiteral("1 -1 CUPOM FISCAL-COO ") + cooTexto,
                                  QStringLiteral("14 -2 CUPOM FISCAL-COO ") + cooTexto,
                                  QStringLiteral("15 -1 CUPOM FISCAL-COO ") + cooTexto,
                                  QStringLiteral("15 1 CANC.ITEM CUPOM-COO ") + cooTexto}));

    // The paper roll: items, the cancellation, subtotal, payments, change and footer, in order.
    QFile arquivo(impressora->caminhoBobina());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString bobina = QString::fromUtf8(arquivo.readAll());
    qsizetype posicao = 0;
    for (const QString& trecho :
         {QStringLiteral("ARROZ AGULHINHA TIPO 1 5KG"), QStringLiteral("REFRIGERANTE COLA 2L"),
          QStringLiteral("AGUA MINERAL 500ML"), QStringLiteral("CANCELAMENTO ITEM 003"),
          QStringLiteral("TOTAL R$"), QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE"),
          QStringLiteral("TROCO R$"), QStringLiteral("MD-5: ") + sessao.MD5Relacao,
          QStringLiteral("Cliente : CONSUMIDOR FINAL")}) {
        const qsizetype achado = bobina.indexOf(trecho, posicao);
        EXPECT_GE(achado, 0) << trecho.toStdString() << "\n" << bobina.toStdString();
        if (achado >= 0)
            posicao = achado + trecho.size();
    }

    // The grand total holds every item registered: the coupon's total and the cancelled
    // item, which a fiscal printer counts in its gross sales.
    EXPECT_EQ(impressora->GrandeTotal() - grandeTotalAntes, 43.88_rs + 2.29_rs);
    EXPECT_EQ(impressora->Estado(), estLivre);

    // The screen is idle again.
    EXPECT_TRUE(tela->edtTotal->text().isEmpty());
    EXPECT_EQ(tela->dbgItens->model()->rowCount(), 0);
    EXPECT_TRUE(tela->btnNovoCupom->isEnabled());
    EXPECT_FALSE(tela->btnFecharCupom->isEnabled());
}

} // namespace
} // namespace mirovex::testing
