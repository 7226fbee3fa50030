/*
 * Tests the closing of a coupon as the operator's F8 runs it, from the question to the database.
 * FechamentoCupom works on a fake screen that brings a virtual printer, a database, prepared
 * answers to messages and a callback standing in for the operator at the payment dialog. A
 * successful run asks, opens the dialog, sends subtotal, payments and closing to the printer,
 * stores the coupon as "P" and returns the screen to idle. Answers and callback have to be in
 * place before executa(), which consumes them. The failure cases stop that path at successive
 * points and check what each side was left with.
 */
#include "coupon/ui/FechamentoCupom.h"
#include "coupon/FechamentoTelaFalsa.h"
#include "coupon/ui/TfrmPagamentoCupom.h"
#include "ecf/DiarioECF.h"
#include "ecf/EcfXml.h"
#include "platform/Money.h"
#include "shell/Scrambling.h"
#include "support/MoneyLiterals.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace mirovex {

using namespace mirovex::testing::literals;
namespace {

using Caixa = RegrasPagamento::Caixa;
using testing::TelaCupomFalsa;

// The question that normally comes before the payment dialog; a case that goes past it has to
// prepare a Yes.
const QString perguntaFechar = QStringLiteral("Deseja fechar o cupom?");
// Shown last when the failure comes at the printer's closing or later. A refusal at the subtotal
// or at a payment ends without it.
const QString operacaoNaoConcluida = QStringLiteral("Operação não concluída! Cupom deve ser cancelado!");

// One payment as the operator types it. The value stays text with a decimal comma, so the dialog's
// own parsing and rounding are part of the test.
struct Pagamento {
    Caixa caixa;
    const char* valor;
};

// One stored row of PDVCupomFiscalFP. In the cases below code 1 is cash, 2 cheque, 3 card and 4
// the A PRAZO box.
struct LinhaPagamento {
    int codigo;
    double valor;
    // Compares the values exactly, without tolerance: a stored 12.345 does not pass for 12.35.
    bool operator==(const LinhaPagamento&) const = default;
};

// Lets GoogleTest print a row as "(1, 20)" when a comparison fails, instead of its raw bytes.
std::ostream& operator<<(std::ostream& saida, const LinhaPagamento& linha) {
    return saida << "(" << linha.codigo << ", " << linha.valor << ")";
}

// Holds one screen for the whole test. Cases that loop over a table build their own screen per
// row, so that sales, messages and printer totals don't add up.
class FechamentoCupomTest : public ::testing::Test {
protected:
    // Arroz 24,90 and two of flour at 5,49: 35,88.
    void vendeDoisItens() {
        tela.abreCupom();
        tela.vendeItem(1, 1);
        tela.vendeItem(2, 2);
    }

    // F8 with these payments typed in the dialog, answering Yes to closing.
    void fecha(const std::vector<Pagamento>& pagamentos) {
        tela.sistema.messages.answer(true);
        // The lambda keeps its own copy of the payments, since it runs later, inside executa().
        // They are typed in the order of the vector.
        tela.noDialogo([pagamentos](TfrmPagamentoCupom& dialogo) {
            for (const Pagamento& pagamento : pagamentos)
                TelaCupomFalsa::paga(dialogo, pagamento.caixa, QString::fromLatin1(pagamento.valor));
        });
        FechamentoCupom(tela).executa();
    }

    std::vector<LinhaPagamento> linhasPagamento() {
        std::vector<LinhaPagamento> linhas;
        // RDB$DB_KEY is Firebird's physical row position. On rows just inserted it normally
        // follows the order of insertion, which is what the cases compare.
        const db::ResultSet resultado =
            tela.banco.connection().select(QStringLiteral("Select CodFormaPag, Valor From PDVCupomFiscalFP "
                                                          "Where CodCupom = :pCodCupom Order By RDB$DB_KEY"),
                                           {{QStringLiteral("pCodCupom"), tela.codCupom()}});
        for (const db::Record& linha : resultado)
            linhas.push_back(
                {int(linha.integer(QStringLiteral("CodFormaPag"))), linha.number(QStringLiteral("Valor"))});
        return linhas;
    }

    // Reads the stock through the fixture's own screen; a case with a screen per row needs its own
    // query.
    double estoque(int codPro) {
        return tela.banco.connection()
            .scalar(QStringLiteral("Select Estoque From Produtos Where CodPro = :p"),
                    {{QStringLiteral("p"), codPro}})
            .toDouble();
    }

    // Nothing of the closing reached the printer or the database; the coupon is still in progress.
    void esperaCupomEmAndamento(double subtotal) {
        // Still in sale: not even the subtotal was accepted, as that would have moved the printer
        // to payment.
        EXPECT_EQ(tela.impressora->Estado(), estVenda);
        EXPECT_EQ(tela.impressora->Subtotal(), money::Amount::fromDouble(subtotal));
        EXPECT_EQ(tela.colunaCabecalho(QStringLiteral("Status")).toString(), QStringLiteral("O"));
        EXPECT_TRUE(linhasPagamento().empty());
        EXPECT_EQ(tela.vezesConfiguraTelaOcioso, 0);
        EXPECT_TRUE(tela.venda().emAndamento());
    }

    TelaCupomFalsa tela;
};

TEST_F(FechamentoCupomTest, DinheiroEChequeComTroco) {
    // Taken before the sale, because the check below is on how much the total grew.
    const money::Amount grandeTotalAntes = tela.impressora->GrandeTotal();
    vendeDoisItens();
    // Both numbers are read while the coupon is open; the stored header and payment rows must
    // carry these same ones.
    const int coo = tela.impressora->NumCupom();
    const int ccf = tela.impressora->NumCCF();

    // 40,00 is tendered for 35,88, which leaves 4,12 of change. The cheque is typed first on
    // purpose, as the rows are expected with cash first.
    fecha({{RegrasPagamento::Cheque, "20"}, {RegrasPagamento::Dinheiro, "20,00"}});

    EXPECT_EQ(tela.sistema.messages.texts(), QStringList{perguntaFechar});
    EXPECT_TRUE(tela.dialogoAberto());
    EXPECT_EQ(tela.impressora->Estado(), estLivre);
    // The grand total grows by the sale, not by the 40,00 handed over.
    EXPECT_EQ(tela.impressora->GrandeTotal() - grandeTotalAntes, 35.88_rs);

    EXPECT_EQ(tela.colunaCabecalho(QStringLiteral("Status")).toString(), QStringLiteral("P"));
    EXPECT_EQ(tela.colunaCabecalho(QStringLiteral("COO")).toInt(), coo);
    EXPECT_EQ(tela.colunaCabecalho(QStringLiteral("CCF")).toInt(), ccf);
    // The rows keep the amounts tendered, 20 and 20; the change is not taken off the cash.
    EXPECT_EQ(linhasPagamento(), (std::vector<LinhaPagamento>{{1, 20.0}, {2, 20.0}}));
    const db::ResultSet linhas = tela.banco.connection().select(
        QStringLiteral("Select Serie, COO, GNF, CCF From PDVCupomFiscalFP Where CodCupom = :p"),
        {{QStringLiteral("p"), tela.codCupom()}});
    // The comparison above has already shown that there are two rows, so this loop can't pass by
    // finding none.
    for (const db::Record& linha : linhas) {
        EXPECT_EQ(linha.text(QStringLiteral("Serie")), tela.impressora->NumSerie());
        EXPECT_EQ(linha.integer(QStringLiteral("COO")), coo);
        EXPECT_EQ(linha.integer(QStringLiteral("CCF")), ccf);
        // The header and the coupon's code can still be read after the closing, although the sale
        // is no longer in progress and its items are gone.
        EXPECT_EQ(linha.integer(QStringLiteral("GNF")), tela.venda().cabecalho().gnf);
    }

    // The screen goes back to idle, in front, and the grand total is recorded.
    EXPECT_EQ(tela.vezesConfiguraTelaOcioso, 1);
    EXPECT_EQ(tela.vezesTrazidaParaFrente, 1);
    EXPECT_FALSE(tela.venda().emAndamento());
    EXPECT_TRUE(tela.venda().itens().empty());
    EXPECT_EQ(tela.status, QString());
    // The XML holds the grand total scrambled, so it is unscrambled first and then compared with
    // the printer's value as formatted text.
    EXPECT_EQ(Decifra(EcfXml::load(tela.rotinas->caminhoEcfXml()).GRANDETOTAL),
              tela.impressora->GrandeTotal().format());

    const QString bobina = tela.bobina();
    EXPECT_TRUE(bobina.contains(QStringLiteral("MD-5: ") + tela.sessao.MD5Relacao)) << bobina.toStdString();
    EXPECT_TRUE(bobina.contains(QStringLiteral("Cliente : CONSUMIDOR FINAL"))) << bobina.toStdString();
}

TEST_F(FechamentoCupomTest, PagamentosNaOrdemDaImpressoraELinhasNaOrdemDosCodigos) {
    vendeDoisItens();
    // The boxes are filled in neither of the orders checked below. Once rounded, 5,50 + 10,00 +
    // 12,35 + 8,03 make exactly 35,88, so there is no change to blur the result.
    fecha({{RegrasPagamento::Cartao, "5,5"},
           {RegrasPagamento::APrazo, "10,004"},
           {RegrasPagamento::Cheque, "12,345"},
           {RegrasPagamento::Dinheiro, "8,03"}});

    EXPECT_EQ(tela.colunaCabecalho(QStringLiteral("Status")).toString(), QStringLiteral("P"));
    // The values as the boxes show them, stored as such.
    EXPECT_EQ(linhasPagamento(), (std::vector<LinhaPagamento>{{1, 8.03}, {2, 12.35}, {3, 5.5}, {4, 10.0}}));

    const QString bobina = tela.bobina();
    // indexOf gives -1 for a text not found. Requiring the first position to be at least 0 and the
    // others to rise means that all four forms must be on the tape.
    const qsizetype dinheiro = bobina.indexOf(QStringLiteral("DINHEIRO"));
    const qsizetype aPrazo = bobina.indexOf(QStringLiteral("A PRAZO"));
    const qsizetype cheque = bobina.indexOf(QStringLiteral("CHEQUE"));
    const qsizetype cartao = bobina.indexOf(QStringLiteral("CARTAO"));
    // The printer gets A PRAZO second, while its row is stored last with code 4: the two orders
    // are independent, and changing one must not change the other.
    EXPECT_TRUE(dinheiro >= 0 && dinheiro < aPrazo && aPrazo < cheque && cheque < cartao)
        << bobina.toStdString();
}

TEST_F(FechamentoCupomTest, AjusteDoCupomNoSubtotal) {
    // The first two columns are what the sale asks for, the last two what the printer must have
    // recorded. With discount 1 and surcharge 2 the rice comes to 26,90, not 25,90.
    const struct {
        double desconto;
        double acrescimo;
        double descontoNaImpressora;
        double acrescimoNaImpressora;
    } casos[] = {
        {0, 2, 0, 2},     // a surcharge is sent as such
        {1, 2, 0, 2},     // and the discount is then ignored
        {1.5, 0, 1.5, 0}, // without a surcharge the discount is sent
        {0, 0, 0, 0},
    };
    for (const auto& caso : casos) {
        // The printer adds up discounts and surcharges over the day, so each row needs a new
        // printer to read its own figures.
        TelaCupomFalsa outra;
        outra.abreCupom();
        outra.vendeItem(1, 1);
        outra.defineAjuste(caso.desconto, caso.acrescimo);

        outra.sistema.messages.answer(true);
        // 30 covers the dearest row, 24,90 plus 2,00, so none of them fails for lack of payment.
        outra.noDialogo([](TfrmPagamentoCupom& dialogo) {
            TelaCupomFalsa::paga(dialogo, RegrasPagamento::Dinheiro, "30");
        });
        FechamentoCupom(outra).executa();

        // The figures for the day's Z show what the printer really received, independently of what
        // the screen believes it sent.
        const DadosReducaoZClass dia = outra.impressora->DadosReducaoZ();
        EXPECT_EQ(outra.impressora->Estado(), estLivre) << caso.desconto << "/" << caso.acrescimo;
        EXPECT_EQ(dia.DescontoICMS, money::Amount::fromDouble(caso.descontoNaImpressora))
            << caso.desconto << "/" << caso.acrescimo;
        EXPECT_EQ(dia.AcrescimoICMS, money::Amount::fromDouble(caso.acrescimoNaImpressora))
            << caso.desconto << "/" << caso.acrescimo;
    }
}

// The stock is taken once: item by item when the sale controls stock (HabEstoqueF),
// at closing when only CF asks for it; a cancelled item takes nothing.
TEST_F(FechamentoCupomTest, BaixaDeEstoqueUmaSoVezDosItensNaoCancelados) {
    // Runs the four combinations of the two settings. With both on, the closing must not take
    // again what the sale already took.
    for (const char* habEstoque : {"S", "N"}) {
        for (const char* cf : {"S", "N"}) {
            TelaCupomFalsa outra;
            // Both settings are in place before the coupon opens, because with stock control on
            // the stock already moves while items are sold.
            outra.controlaEstoque(QLatin1String(habEstoque) == QLatin1String("S"));
            outra.configuracaoAlterada.insert(QStringLiteral("CF"), QString::fromLatin1(cf));
            // The fixture's estoque() would read the other screen's database, so this one is bound
            // to the row's own screen.
            const auto estoqueDe = [&](int codPro) {
                return outra.banco.connection()
                    .scalar(QStringLiteral("Select Estoque From Produtos Where CodPro = :p"),
                            {{QStringLiteral("p"), codPro}})
                    .toDouble();
            };
            // Measured before the first item for the same reason: a later reading would miss what
            // the sale itself takes.
            const double antes[] = {estoqueDe(1), estoqueDe(2), estoqueDe(3)};
            outra.abreCupom();
            outra.vendeItem(1, 1);
            // A fractional quantity shows that the stock is lowered by the quantity sold, not by
            // one per line.
            outra.vendeItem(2, 2.5);
            outra.vendeItem(3, 1);
            // The argument is the item's position in the coupon, not the product's code; here both
            // happen to be 3.
            outra.cancelaItem(3);

            outra.sistema.messages.answer(true);
            outra.noDialogo([](TfrmPagamentoCupom& dialogo) {
                TelaCupomFalsa::paga(dialogo, RegrasPagamento::Dinheiro, "40");
            });
            FechamentoCupom(outra).executa();

            // One setting is enough for the stock to be taken. With S and S product 1 still drops
            // by 1, not by 2.
            const bool baixa =
                QLatin1String(habEstoque) == QLatin1String("S") || QLatin1String(cf) == QLatin1String("S");
            const QString caso =
                QStringLiteral("HabEstoqueF %1, CF %2").arg(QLatin1String(habEstoque), QLatin1String(cf));
            EXPECT_DOUBLE_EQ(estoqueDe(1), antes[0] - (baixa ? 1 : 0)) << caso.toStdString();
            EXPECT_DOUBLE_EQ(estoqueDe(2), antes[1] - (baixa ? 2.5 : 0)) << caso.toStdString();
            // The cancelled item must show no net change, whether its stock was never touched or
            // was taken and then given back.
            EXPECT_DOUBLE_EQ(estoqueDe(3), antes[2]) << caso.toStdString();
        }
    }
}

TEST_F(FechamentoCupomTest, DocumentoDeOrigemRecebeCOOECCF) {
    // The source documents must exist beforehand, since the closing only fills in columns of rows
    // that are already there.
    tela.banco.connection().execute(QStringLiteral("Insert Into PDVPedVenda (CodPed, CodCliente, CodUsuario, "
                                                   "Data, Status) Values (900, 0, 1, '2026-12-15', 'P')"));
    tela.banco.connection().execute(
        QStringLiteral("Insert Into PDVPreVenda (CodPreVenda, CodCliente, Status) Values (700, 0, 'C')"));
    vendeDoisItens();
    // Sets the links straight in the sale's header, with both documents at once so that the
    // closing has to choose between them.
    tela.venda().cabecalho().codPed = 900;
    tela.venda().cabecalho().codPreVenda = 700;
    const int coo = tela.impressora->NumCupom();
    const int ccf = tela.impressora->NumCCF();

    fecha({{RegrasPagamento::Dinheiro, "40"}});

    // The budget wins over the pre-sale.
    const db::Record pedido =
        tela.banco.connection()
            .select(QStringLiteral("Select COO, CCF, CodCupom From PDVPedVenda Where CodPed = 900"))
            .first();
    EXPECT_EQ(pedido.integer(QStringLiteral("COO")), coo);
    EXPECT_EQ(pedido.integer(QStringLiteral("CCF")), ccf);
    EXPECT_EQ(pedido.integer(QStringLiteral("CodCupom")), tela.codCupom());
    // A null here shows that the closing left the pre-sale untouched, not merely that it also
    // updated the order.
    EXPECT_TRUE(tela.banco.connection()
                    .scalar(QStringLiteral("Select CodCupom From PDVPreVenda Where CodPreVenda = 700"))
                    .isNull());
}

TEST_F(FechamentoCupomTest, PreVendaRecebeCOOECCF) {
    tela.banco.connection().execute(
        QStringLiteral("Insert Into PDVPreVenda (CodPreVenda, CodCliente, Status) Values (700, 0, 'C')"));
    vendeDoisItens();
    // Only the pre-sale is linked this time, so it is the document that must receive the coupon's
    // numbers.
    tela.venda().cabecalho().codPreVenda = 700;
    const int coo = tela.impressora->NumCupom();

    // A pre-sale needs no document even for a named consumer.
    tela.sistema.messages.answer(true);
    tela.noDialogo([](TfrmPagamentoCupom& dialogo) {
        // The box is found by its object name. Renaming the widget makes findChild return null and
        // the test crash here.
        dialogo.findChild<QLineEdit*>(QStringLiteral("edtNomeCliente"))->setText(QStringLiteral("MARIA"));
        TelaCupomFalsa::paga(dialogo, RegrasPagamento::Dinheiro, "40");
    });
    FechamentoCupom(tela).executa();

    // The closing question is the only message: nothing complained that MARIA has no CPF or CNPJ.
    EXPECT_EQ(tela.sistema.messages.texts(), QStringList{perguntaFechar});
    const db::Record preVenda =
        tela.banco.connection()
            .select(QStringLiteral("Select COO, CodCupom From PDVPreVenda Where CodPreVenda = 700"))
            .first();
    EXPECT_EQ(preVenda.integer(QStringLiteral("COO")), coo);
    EXPECT_EQ(preVenda.integer(QStringLiteral("CodCupom")), tela.codCupom());
}

TEST_F(FechamentoCupomTest, ConsumidorDigitadoGravaDocumento) {
    // One row with a CPF, one with a CNPJ, and one where the document comes with the default
    // consumer name.
    const struct {
        const char* nome;
        const char* cpf;
        const char* cnpj;
        const char* cpfcnpjGravado;
    } casos[] = {{"JOAO DA SILVA", "52998224725", "", "52998224725"},
                 {"PADARIA PAO DOURADO", "", "11222333000181", "11222333000181"},
                 // the document printed on the coupon is kept, whatever the name (R04, C460)
                 {"CONSUMIDOR FINAL", "52998224725", "", "52998224725"}};
    for (const auto& caso : casos) {
        TelaCupomFalsa outra;
        outra.abreCupom();
        outra.vendeItem(2, 1);
        outra.sistema.messages.answer(true);
        // Holding the row by reference is fine here, because the callback runs inside executa(),
        // within the same pass of the loop.
        outra.noDialogo([&caso](TfrmPagamentoCupom& dialogo) {
            dialogo.findChild<QLineEdit*>(QStringLiteral("edtNomeCliente"))
                ->setText(QString::fromLatin1(caso.nome));
            dialogo.findChild<QLineEdit*>(QStringLiteral("edtCPF"))->setText(QString::fromLatin1(caso.cpf));
            dialogo.findChild<QLineEdit*>(QStringLiteral("edtCNPJ"))->setText(QString::fromLatin1(caso.cnpj));
            TelaCupomFalsa::paga(dialogo, RegrasPagamento::Dinheiro, "10");
        });
        FechamentoCupom(outra).executa();

        EXPECT_EQ(outra.colunaCabecalho(QStringLiteral("Status")).toString(), QStringLiteral("P"))
            << caso.nome;
        // CPF and CNPJ share one column, stored as the digits typed.
        EXPECT_EQ(outra.colunaCabecalho(QStringLiteral("CPFCNPJ")).toString(),
                  QString::fromLatin1(caso.cpfcnpjGravado))
            << caso.nome;
        // The name is kept in memory only.
        EXPECT_TRUE(outra.colunaCabecalho(QStringLiteral("NomeCliente")).isNull()) << caso.nome;
        EXPECT_TRUE(outra.venda().dadosConsumidor.startsWith(QStringLiteral("Cliente : ") +
                                                             QString::fromLatin1(caso.nome)));
        // Takes the CPF unless its text is empty, tested by its first character. The second row
        // has an empty CPF, so its CNPJ is the one looked for on the tape.
        const QString documento = QString::fromLatin1(*caso.cpf ? caso.cpf : caso.cnpj);
        EXPECT_TRUE(outra.bobina().contains(QStringLiteral("CPF/CNPJ : ") + documento))
            << outra.bobina().toStdString();
    }
}

TEST_F(FechamentoCupomTest, OProximoFechamentoEncontraODialogoComoNovo) {
    // the dialog is kept between closings: nothing of the last consumer or payments stays in it
    vendeDoisItens();
    tela.sistema.messages.answer(true);
    tela.noDialogo([](TfrmPagamentoCupom& dialogo) {
        dialogo.findChild<QLineEdit*>(QStringLiteral("edtNomeCliente"))
            ->setText(QStringLiteral("JOAO DA SILVA"));
        dialogo.findChild<QLineEdit*>(QStringLiteral("edtCPF"))->setText(QStringLiteral("52998224725"));
        dialogo.findChild<QPlainTextEdit*>(QStringLiteral("memEndereco"))
            ->setPlainText(QStringLiteral("RUA A 1"));
        TelaCupomFalsa::paga(dialogo, RegrasPagamento::Cheque, "10");
        TelaCupomFalsa::paga(dialogo, RegrasPagamento::Dinheiro, "30");
    });
    FechamentoCupom(tela).executa();
    // The second half only means something if the first coupon really closed, hence the assertion.
    ASSERT_EQ(tela.colunaCabecalho(QStringLiteral("Status")).toString(), QStringLiteral("P"));

    // The same screen is used again on purpose: a new one would bring a new dialog and hide any
    // leftovers.
    tela.abreCupom();
    tela.vendeItem(2, 1);
    QStringList caixas;
    QStringList consumidor;
    QString resto;
    // These start with values the checks below reject, so the test also fails if the callback
    // never runs.
    bool fecharHabilitado = true;
    QWidget* foco = nullptr;
    tela.sistema.messages.answer(true);
    tela.noDialogo([&](TfrmPagamentoCupom& dialogo) {
        // Everything is read before the payment is typed, since paying changes the boxes, the
        // remainder and the button.
        for (const Caixa caixa : {RegrasPagamento::Dinheiro, RegrasPagamento::Cheque, RegrasPagamento::Cartao,
                                  RegrasPagamento::APrazo})
            caixas << dialogo.textoCaixa(caixa);
        consumidor << dialogo.nomeCliente() << dialogo.cpf() << dialogo.cnpj() << dialogo.endereco();
        resto = dialogo.textoResto();
        fecharHabilitado = dialogo.findChild<QPushButton*>(QStringLiteral("btnFechar"))->isEnabled();
        foco = dialogo.focusWidget();
        TelaCupomFalsa::paga(dialogo, RegrasPagamento::Dinheiro, "10");
    });
    FechamentoCupom(tela).executa();

    EXPECT_EQ(caixas, QStringList({"0,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(consumidor, QStringList({"CONSUMIDOR FINAL", "", "", ""}));
    // The remainder is the whole of the new coupon, 5,49, with nothing taken off for the 40,00
    // paid on the first one.
    EXPECT_EQ(resto, QStringLiteral("5,49"));
    EXPECT_FALSE(fecharHabilitado);
    // The dialog outlives the closing, so its cash box can still be compared with the widget that
    // had the focus.
    EXPECT_EQ(foco, tela.dialogoPagamento().caixa(RegrasPagamento::Dinheiro));
    // The query goes by the current coupon, so the first one's cheque and cash rows don't appear
    // here.
    EXPECT_EQ(linhasPagamento(), std::vector<LinhaPagamento>({{1, 10.0}}));
    EXPECT_TRUE(tela.colunaCabecalho(QStringLiteral("CPFCNPJ")).isNull());
}

TEST_F(FechamentoCupomTest, ClienteCadastradoPreencheOsDocumentos) {
    // Client 6 has a CNPJ and an address; the consumer boxes stay closed.
    tela.configuracaoAlterada.insert(QStringLiteral("CODCLIENTE"), 6);
    tela.configuracaoAlterada.insert(QStringLiteral("NOMECLI"), QStringLiteral("PADARIA PAO DOURADO LTDA"));
    vendeDoisItens();
    QString cnpjNoDialogo;
    // Starts as true, so that only a box found disabled inside the dialog makes the check pass.
    bool nomeAberto = true;
    tela.sistema.messages.answer(true);
    tela.noDialogo([&](TfrmPagamentoCupom& dialogo) {
        cnpjNoDialogo = dialogo.cnpj();
        nomeAberto = dialogo.findChild<QLineEdit*>(QStringLiteral("edtNomeCliente"))->isEnabled();
        TelaCupomFalsa::paga(dialogo, RegrasPagamento::Dinheiro, "40");
    });
    FechamentoCupom(tela).executa();

    // The expected number comes from the clients table, so the test doesn't depend on a copy of it
    // written here.
    const QString cnpj = tela.banco.connection()
                             .scalar(QStringLiteral("Select CNPJCli From Clientes Where CodCli = 6"))
                             .toString();
    EXPECT_EQ(cnpjNoDialogo, cnpj);
    EXPECT_FALSE(nomeAberto);
    EXPECT_EQ(tela.colunaCabecalho(QStringLiteral("Status")).toString(), QStringLiteral("P"));
    // For a registered client the document goes into the consumer's text only; the coupon's own
    // column stays null, unlike that of a consumer typed in the dialog.
    EXPECT_TRUE(tela.colunaCabecalho(QStringLiteral("CPFCNPJ")).isNull());
    // The bar is part of the text and closes the document's entry, which also rules out a number
    // with extra digits.
    EXPECT_TRUE(tela.venda().dadosConsumidor.contains(QStringLiteral("CPF/CNPJ : ") + cnpj + u'|'));
    EXPECT_TRUE(
        tela.venda().dadosConsumidor.contains(QStringLiteral("Endereço : RUA VOLUNTARIOS DA PATRIA 202 \n")))
        << tela.venda().dadosConsumidor.toStdString();
    EXPECT_TRUE(tela.venda().dadosConsumidor.endsWith(QStringLiteral("SANTANA 02011000 SAO PAULO SP\n")))
        << tela.venda().dadosConsumidor.toStdString();
}

TEST_F(FechamentoCupomTest, ClienteCadastradoSemDocumentoNaoFecha) {
    tela.configuracaoAlterada.insert(QStringLiteral("CODCLIENTE"), 10);
    vendeDoisItens();
    tela.sistema.messages.answer(true);

    // No callback is prepared, because the closing must stop before the dialog opens.
    FechamentoCupom(tela).executa();

    // The order matters: the client's document is checked after the operator has agreed to close.
    EXPECT_EQ(tela.sistema.messages.texts(),
              (QStringList{perguntaFechar, QStringLiteral("Cliente não possui CPF/CNPJ cadastrado!")}));
    EXPECT_EQ(tela.sistema.messages.shown().last().kind, MessageKind::Warning);
    EXPECT_FALSE(tela.dialogoAberto());
    esperaCupomEmAndamento(35.88);
}

TEST_F(FechamentoCupomTest, ConferenciasAntesDoDialogo) {
    // A row holds the preparation, the answers to prepare and the complete list of messages
    // expected. An extra message fails the row as much as a missing one.
    struct Caso {
        const char* descricao;
        std::function<void(TelaCupomFalsa&)> prepara;
        std::vector<bool> respostas;
        QStringList mensagens;
        MessageKind tipoUltima;
    };
    const Caso casos[] = {
        {"sem itens",
         [](TelaCupomFalsa&) {},
         {},
         {QStringLiteral("Valor total inválido!")},
         MessageKind::Warning},
        {"todos os itens cancelados",
         [](TelaCupomFalsa& t) {
             t.vendeItem(1, 1);
             t.vendeItem(2, 1);
             t.cancelaItem(1);
             t.cancelaItem(2);
             // With both items cancelled the total would be zero and the first row's message would
             // come up. The surcharge of 1,00 gets past that check and reaches the one on items.
             t.defineAjuste(0, 1); // a total left by a surcharge alone
             // Drops what the sale and the cancellations may have shown, so that only the
             // closing's messages are compared.
             t.sistema.messages.clear();
         },
         {},
         {QStringLiteral("Cupom fiscal não possui nenhum item!")},
         MessageKind::Error},
        {"operador desiste",
         [](TelaCupomFalsa& t) { t.vendeItem(1, 1); },
         {false},
         {perguntaFechar},
         MessageKind::Confirmation},
        {"impressora desligada e operador desiste",
         [](TelaCupomFalsa& t) {
             t.vendeItem(1, 1);
             // With the printer off the retry question comes instead of the closing one, so the
             // single No prepared answers that.
             t.impressora->simulaDesligada(true);
         },
         {false},
         {QStringLiteral("Impressora desligada, sem papel ou sem comunicação! Tentar novamente?")},
         MessageKind::Confirmation},
    };
    for (const Caso& caso : casos) {
        TelaCupomFalsa outra;
        outra.abreCupom();
        caso.prepara(outra);
        for (const bool resposta : caso.respostas)
            outra.sistema.messages.answer(resposta);
        // Makes the row fail if the dialog opens at all, since each of these stops has to come
        // before it.
        outra.noDialogo([](TfrmPagamentoCupom&) { ADD_FAILURE() << "the dialog should not open"; });

        FechamentoCupom(outra).executa();

        EXPECT_EQ(outra.sistema.messages.texts(), caso.mensagens) << caso.descricao;
        EXPECT_EQ(outra.sistema.messages.shown().last().kind, caso.tipoUltima) << caso.descricao;
        EXPECT_EQ(outra.colunaCabecalho(QStringLiteral("Status")).toString(), QStringLiteral("O"))
            << caso.descricao;
        EXPECT_EQ(outra.vezesConfiguraTelaOcioso, 0) << caso.descricao;
    }
}

TEST_F(FechamentoCupomTest, FluxoDeDocumentoPulaAPerguntaUmaVez) {
    vendeDoisItens();
    // Set by hand in place of the flow that loads a document. No answer is prepared, as no
    // question may appear.
    tela.pulaPerguntaFechamento() = true;
    tela.noDialogo(
        [](TfrmPagamentoCupom& dialogo) { TelaCupomFalsa::paga(dialogo, RegrasPagamento::Dinheiro, "40"); });

    FechamentoCupom(tela).executa();

    EXPECT_TRUE(tela.sistema.messages.texts().isEmpty());
    // The flag has to be used up by this closing; if it stayed on, the next coupon would close
    // without asking.
    EXPECT_FALSE(tela.pulaPerguntaFechamento());
    EXPECT_EQ(tela.colunaCabecalho(QStringLiteral("Status")).toString(), QStringLiteral("P"));
}

TEST_F(FechamentoCupomTest, RecusaDaImpressoraNoSubtotalOuNoPagamentoInterrompe) {
    // The three rows refuse the first or the second printer command after the dialog: with a
    // single payment, 1 is the subtotal and 2 the payment.
    const struct {
        const char* descricao;
        std::function<void(VirtualFiscalPrinter&)> falha;
        QString mensagem;
        bool semPapel;
        Estado estadoDepois;
    } casos[] = {
        {"subtotal recusado",
         [](VirtualFiscalPrinter& ecf) { ecf.recusaProximoComando(QStringLiteral("COMANDO INVALIDO")); },
         QStringLiteral("Erro ao subtotalizar! Erro: \rCOMANDO INVALIDO"), false, estVenda},
        {"subtotal sem papel", [](VirtualFiscalPrinter& ecf) { ecf.simulaFimDePapel(1); },
         QStringLiteral("Erro ao subtotalizar! Erro: \rECF SEM PAPEL: coloque uma nova bobina"), true,
         estVenda},
        {"pagamento sem papel", [](VirtualFiscalPrinter& ecf) { ecf.simulaFimDePapel(2); },
         QStringLiteral("Erro ao registrar pagamento! Erro: \rECF SEM PAPEL: coloque uma nova bobina"), true,
         estPagamento},
    };
    for (const auto& caso : casos) {
        TelaCupomFalsa outra;
        outra.abreCupom();
        outra.vendeItem(1, 1);
        outra.sistema.messages.answer(true);
        outra.noDialogo([&](TfrmPagamentoCupom& dialogo) {
            TelaCupomFalsa::paga(dialogo, RegrasPagamento::Dinheiro, "30");
            // The failure is armed from inside the dialog, so that it hits the commands of the
            // closing and not those of the sale or the earlier checks.
            caso.falha(*outra.impressora);
        });

        FechamentoCupom(outra).executa();

        EXPECT_EQ(outra.sistema.messages.texts(), (QStringList{perguntaFechar, caso.mensagem}))
            << caso.descricao;
        EXPECT_EQ(outra.sistema.messages.shown().last().kind, MessageKind::Plain) << caso.descricao;
        // Only running out of paper sets this mark; an ordinary refusal by the printer does not.
        EXPECT_EQ(outra.fechadaSemPapel, caso.semPapel) << caso.descricao;
        // Paper goes back before the state is read, as the check is about where the coupon
        // stopped.
        outra.impressora->repoePapel();
        // A refused subtotal leaves the coupon in sale. A refused payment leaves it in payment,
        // because the subtotal had already gone through.
        EXPECT_EQ(outra.impressora->Estado(), caso.estadoDepois) << caso.descricao;
        EXPECT_EQ(outra.colunaCabecalho(QStringLiteral("Status")).toString(), QStringLiteral("O"))
            << caso.descricao;
        EXPECT_EQ(outra.vezesConfiguraTelaOcioso, 0) << caso.descricao;
    }
}

// A closing the printer refuses stores nothing as paid: the coupon is to be cancelled.
TEST_F(FechamentoCupomTest, FalhaAoFecharNaImpressoraNaoGravaOCupomComoPago) {
    vendeDoisItens();
    tela.sistema.messages.answer(true);
    tela.noDialogo([this](TfrmPagamentoCupom& dialogo) {
        TelaCupomFalsa::paga(dialogo, RegrasPagamento::Dinheiro, "40");
        tela.impressora->simulaFimDePapel(3); // subtotal, payment, closing
    });

    FechamentoCupom(tela).executa();

    // Three messages in this order: the question, the printer's error and the notice that the
    // coupon must be cancelled.
    EXPECT_EQ(tela.sistema.messages.texts(),
              (QStringList{
                  perguntaFechar,
                  QStringLiteral(
                      "Erro ao realizar fechamento do cupom! Erro: \rECF SEM PAPEL: coloque uma nova bobina"),
                  operacaoNaoConcluida}));
    EXPECT_EQ(tela.sistema.messages.shown().last().kind, MessageKind::Warning);
    EXPECT_TRUE(tela.fechadaSemPapel);
    EXPECT_EQ(tela.colunaCabecalho(QStringLiteral("Status")).toString(), QStringLiteral("O"));
    EXPECT_EQ(linhasPagamento(), (std::vector<LinhaPagamento>{}));
    // The screen returns to idle although nothing was paid, unlike after a refusal at the subtotal
    // or at a payment, where it stays on the sale.
    EXPECT_EQ(tela.vezesConfiguraTelaOcioso, 1);
    tela.impressora->repoePapel();
    // The printer took the subtotal and the payment but not the closing, so its coupon is still
    // open and can be cancelled.
    EXPECT_EQ(tela.impressora->Estado(), estPagamento);
}

TEST_F(FechamentoCupomTest, ErroDoBancoDesfazTudo) {
    // Makes the closing itself take the stock, so that the test can see this step undone together
    // with the rest.
    tela.configuracaoAlterada.insert(QStringLiteral("CF"), QStringLiteral("S"));
    vendeDoisItens();
    // Read after the sale, so that only a movement made by the closing could show as a difference.
    const double estoqueAntes = estoque(1);
    // A payment row already there makes the cheque's row fail after the header and the cash row.
    tela.banco.connection().execute(
        QStringLiteral("Insert Into PDVCupomFiscalFP (CodCupom, CodFormaPag, Valor) Values (:c, 2, 1)"),
        {{QStringLiteral("c"), tela.codCupom()}});

    fecha({{RegrasPagamento::Cheque, "10"}, {RegrasPagamento::Dinheiro, "30"}});

    const QStringList textos = tela.sistema.messages.texts();
    // The database's own wording is left out of the comparison: only the number of messages, the
    // kind of the second and the text of the last are fixed.
    ASSERT_EQ(textos.size(), 3) << textos.join(" / ").toStdString();
    EXPECT_EQ(tela.sistema.messages.shown().at(1).kind, MessageKind::Error);
    EXPECT_EQ(textos.last(), operacaoNaoConcluida);
    EXPECT_EQ(tela.colunaCabecalho(QStringLiteral("Status")).toString(), QStringLiteral("O"));
    // Only the row planted above is left. The cash row, stored before the cheque's failed, must
    // have been rolled back with the header.
    EXPECT_EQ(linhasPagamento(), (std::vector<LinhaPagamento>{{2, 1.0}}));
    EXPECT_DOUBLE_EQ(estoque(1), estoqueAntes);
    // the printer closed the coupon before the database refused: the closing's intent
    // stays for the next start to store
    EXPECT_EQ(tela.impressora->Estado(), estLivre);
    EXPECT_TRUE(DiarioECF(tela.sistema.environment.programFolder()).pendente());
    EXPECT_EQ(tela.vezesConfiguraTelaOcioso, 1);
}

TEST_F(FechamentoCupomTest, ImpressoraDesligadaDepoisDoDialogoNadaFaz) {
    vendeDoisItens();
    // Two answers in the order they are used: Yes to closing, then No to trying the printer again.
    tela.sistema.messages.answer({true, false});
    tela.noDialogo([this](TfrmPagamentoCupom& dialogo) {
        TelaCupomFalsa::paga(dialogo, RegrasPagamento::Dinheiro, "40");
        // Switched off after the payment is typed, so the check before the dialog passes and the
        // one after it has to notice.
        tela.impressora->simulaDesligada(true);
    });

    FechamentoCupom(tela).executa();

    EXPECT_EQ(tela.sistema.messages.texts(),
              (QStringList{
                  perguntaFechar,
                  QStringLiteral("Impressora desligada, sem papel ou sem comunicação! Tentar novamente?")}));
    // Switched on again because the helper below asks the printer for its state and subtotal.
    tela.impressora->simulaDesligada(false);
    esperaCupomEmAndamento(35.88);
}

TEST_F(FechamentoCupomTest, TEFIndisponivelRecusaCartaoOuChequeSemNadaFazer) {
    // Card and cheque depend on TEF and are refused; cash shows that the setting alone doesn't
    // block a closing.
    const struct {
        const char* descricao;
        std::vector<Pagamento> pagamentos;
        bool recusado;
    } casos[] = {
        {"cartao", {{RegrasPagamento::Cartao, "24,90"}}, true},
        {"cheque", {{RegrasPagamento::Cheque, "24,90"}}, true},
        {"dinheiro", {{RegrasPagamento::Dinheiro, "24,90"}}, false},
    };
    for (const auto& caso : casos) {
        TelaCupomFalsa outra;
        // The session asks for TEF while this screen has none available, which is the situation
        // under test.
        outra.sessao.UsaTEF = true;
        outra.abreCupom();
        outra.vendeItem(1, 1);
        outra.sistema.messages.answer(true);
        const std::vector<Pagamento> pagamentos = caso.pagamentos;
        outra.noDialogo([pagamentos](TfrmPagamentoCupom& dialogo) {
            for (const Pagamento& pagamento : pagamentos)
                TelaCupomFalsa::paga(dialogo, pagamento.caixa, QString::fromLatin1(pagamento.valor));
        });

        FechamentoCupom(outra).executa();

        if (caso.recusado) {
            EXPECT_EQ(outra.sistema.messages.texts(),
                      (QStringList{perguntaFechar, VendaCupom::mensagemTEFIndisponivel}))
                << caso.descricao;
            EXPECT_EQ(outra.sistema.messages.shown().last().kind, MessageKind::Warning);
            // The refusal comes after the dialog but before the first printer command, so the
            // coupon stays in sale and the operator can choose another form of payment.
            EXPECT_EQ(outra.impressora->Estado(), estVenda) << caso.descricao;
            EXPECT_EQ(outra.colunaCabecalho(QStringLiteral("Status")).toString(), QStringLiteral("O"))
                << caso.descricao;
            EXPECT_EQ(outra.vezesConfiguraTelaOcioso, 0) << caso.descricao;
            EXPECT_TRUE(outra.venda().emAndamento()) << caso.descricao;
        } else {
            EXPECT_EQ(outra.sistema.messages.texts(), QStringList{perguntaFechar}) << caso.descricao;
            EXPECT_EQ(outra.colunaCabecalho(QStringLiteral("Status")).toString(), QStringLiteral("P"))
                << caso.descricao;
        }
    }
}

TEST_F(FechamentoCupomTest, RodapeComProgramaEstadualETributos) {
    tela.configuracaoAlterada.insert(QStringLiteral("UF"), QStringLiteral("MG"));
    // The date is fixed because it is printed in the state programme's message: 15 December 2026
    // becomes 15122026.
    tela.configuracaoAlterada.insert(QStringLiteral("DATA"), QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
    tela.abreCupom();
    tela.vendeItem(31, 1); // sabão em pó, NCM 34022000: 34,11 %
    tela.vendeItem(1, 1);  // arroz, NCM 10063021: 13,45 %
    // Cancels the second item sold, the rice, although its product code is 1. What remains is
    // 15,90.
    tela.cancelaItem(2);

    fecha({{RegrasPagamento::Dinheiro, "20"}});

    const QString cnpj = tela.configuracao(QStringLiteral("CNPJ")).toString();
    // The line holds the CNPJ, the date and the total without its comma, 15,90 as 1590. Had the
    // cancelled rice counted, it would end in 4080. The line breaks at both ends keep it apart
    // from the rest of the footer.
    EXPECT_EQ(tela.venda().mensagemPrograma,
              QStringLiteral("\nMINAS LEGAL:") + cnpj + QStringLiteral(" 15122026 1590\n"));
    const QString bobina = tela.bobina();
    EXPECT_TRUE(bobina.contains(QStringLiteral("MINAS LEGAL:") + cnpj)) << bobina.toStdString();
    // The cancelled rice pays no tax: 15,90 × 34,11 % = 5,42.
    EXPECT_TRUE(bobina.contains(QStringLiteral("Vlr.aprox.tributos: R$ 5,42(34,11%) Fonte: IBPT")))
        << bobina.toStdString();
}

} // namespace
} // namespace mirovex
