// The sale without its window: what the printer did is what the sale keeps, each
// fiscal step's rows are written whole or not at all, and every cancellation gives
// back what the sale took.
#include "coupon/VendaCupom.h"
#include "database/Connection.h"
#include "documents/GravacaoPreVenda.h"
#include "ecf/RotinasECF.h"
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"
#include "support/EstacaoDeTeste.h"
#include "support/MoneyLiterals.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace mirovex::testing {

using namespace mirovex::testing::literals;
namespace {

using money::Amount;
using money::Quantity;

// The virtual printer with the faults a real one shows now and then.
class ImpressoraComFalhas : public VirtualFiscalPrinter {
public:
    using VirtualFiscalPrinter::VirtualFiscalPrinter;

    bool recusaAbertura = false;
    bool falhaGrandeTotal = false;

    void AbreCupom(const QString& cpfCnpj, const QString& nome, const QString& endereco) override {
        if (std::exchange(recusaAbertura, false))
            throw FiscalPrinterError(QStringLiteral("Erro na abertura do cupom"));
        VirtualFiscalPrinter::AbreCupom(cpfCnpj, nome, endereco);
    }
    money::Amount GrandeTotal() override {
        if (std::exchange(falhaGrandeTotal, false))
            throw FiscalPrinterError(QStringLiteral("Sem resposta da impressora"));
        return VirtualFiscalPrinter::GrandeTotal();
    }
};

class VendaCupomTest : public ::testing::Test {
protected:
    VendaCupomTest() {
        // the workstation's printer, on the same memory, with faults to order
        estacao.rotinas.reset();
        estacao.impressora->Desativar();
        auto impressora = std::make_unique<ImpressoraComFalhas>(
            estacao.system.clock, QDir(estacao.pasta()).filePath(QStringLiteral("ecf-memoria.json")),
            QDir(estacao.pasta()).filePath(QStringLiteral("bobina.txt")));
        impressora_ = impressora.get();
        estacao.impressora = std::move(impressora);
        estacao.impressora->Ativar();
        estacao.rotinas = std::make_unique<RotinasECF>(estacao.context, *estacao.impressora);
        configuracao = {{QStringLiteral("NOMECLI"), QStringLiteral("CONSUMIDOR FINAL")},
                        {QStringLiteral("CODCLIENTE"), 0},
                        {QStringLiteral("CF"), QStringLiteral("N")}};
        novaVenda();
    }

    // A sale as a new start of the program makes it (it reads HabEstoqueF).
    void novaVenda() {
        venda = std::make_unique<VendaCupom>(estacao.context, *estacao.rotinas, [this](const QString& campo) {
            return configuracao.value(campo.toUpper());
        });
    }

    void fluxoDeEstoque(bool habEstoque, bool cf) {
        conexao().execute(QStringLiteral("Update Config Set HabEstoqueF = :p"),
                          {{QStringLiteral("p"), habEstoque ? QStringLiteral("S") : QStringLiteral("N")}});
        configuracao.insert(QStringLiteral("CF"), cf ? QStringLiteral("S") : QStringLiteral("N"));
        novaVenda();
    }

    ItemCupom item(int codPro, const char* qtd = "1") {
        std::optional<ItemCupom> item = venda->itemDoProduto(codPro);
        EXPECT_TRUE(item);
        item->qtd = *Quantity::parse(QString::fromLatin1(qtd));
        return *item;
    }

    void abre() { ASSERT_EQ(venda->abre(venda->novoCabecalho()), VendaCupom::Abertura::Aberto); }

    VendaCupom::Desfecho fechaEmDinheiro() {
        venda->paga(MeioPagamento::Dinheiro, venda->cabecalho().total());
        return venda->fecha({QStringLiteral("CONSUMIDOR FINAL"), {}, {}, {}});
    }

    db::Connection& conexao() { return estacao.db.connection(); }
    QVariant valor(const QString& sql, const db::Params& params = {}) {
        return conexao().scalar(sql, params);
    }
    double estoque(int codPro) {
        return valor(QStringLiteral("Select Estoque From Produtos Where CodPro = :p"),
                     {{QStringLiteral("p"), codPro}})
            .toDouble();
    }
    double saldoLedger(int codPro) {
        return valor(QStringLiteral("Select QtdAtual From ProdutosMov2 Where CodPro = :p And CodMov = "
                                    "(Select Max(CodMov) From ProdutosMov2 Where CodPro = :p)"),
                     {{QStringLiteral("p"), codPro}})
            .toDouble();
    }
    int contagem(const QString& tabela) {
        return valor(QStringLiteral("Select Count(*) From ") + tabela).toInt();
    }
    // Ledger balances equal to the stock, as a store starts using the ledger.
    void abreLedger(std::initializer_list<int> produtos) {
        for (const int codPro : produtos)
            conexao().execute(QStringLiteral("Insert Into ProdutosMov2 (CodPro, Tipo, QtdMov, Historico) "
                                             "Values (:p, 1, :q, 'SALDO INICIAL')"),
                              {{QStringLiteral("p"), codPro},
                               {QStringLiteral("q"), estoque(codPro) - saldoLedger(codPro)}});
    }
    // From now on the database refuses ledger rows whose history starts so.
    void recusaLedger(const QString& historico) {
        conexao().executeScript(
            QStringLiteral("CREATE EXCEPTION E_RECUSA 'Movimento recusado';\n"
                           "SET TERM ^ ;\n"
                           "CREATE TRIGGER Recusa FOR ProdutosMov2 ACTIVE BEFORE INSERT POSITION 5 AS\n"
                           "BEGIN IF (NEW.Historico STARTING WITH '%1') THEN EXCEPTION E_RECUSA; END^\n"
                           "SET TERM ; ^\n")
                .arg(historico));
    }

    void vendeFracionado(bool trunca, money::Amount total) {
        if (trunca) { // the printer's mode changes only before the day's first document
            virtualprinter::Identidade identidade = impressora_->identidade();
            identidade.truncaItens = true;
            impressora_->intervencaoTecnica(identidade);
        }
        conexao().execute(QStringLiteral("Update Produtos Set PreVenda = 16.90, IAT = :iat Where CodPro = 1"),
                          {{QStringLiteral("iat"), trunca ? QStringLiteral("1") : QStringLiteral("0")}});
        const money::Amount grandeTotal = impressora_->GrandeTotal();
        abre();
        const int codCupom = venda->cabecalho().codCupom;
        ASSERT_TRUE(venda->vendeItem(item(1, "0,755")));
        EXPECT_EQ(impressora_->Subtotal(), total);
        EXPECT_EQ(fechaEmDinheiro(), VendaCupom::Desfecho::Concluido);

        const db::Params cupom{{QStringLiteral("c"), codCupom}};
        const auto coluna = [&](const char* sql) {
            return money::Amount::fromDouble(valor(QString::fromLatin1(sql), cupom).toDouble());
        };
        EXPECT_EQ(coluna("Select Qtd From PDVCupomFiscalItens Where CodCupom = :c"), 0.755_rs);
        EXPECT_EQ(coluna("Select TotalItem From PDVCupomFiscalItens Where CodCupom = :c"), total);
        EXPECT_EQ(coluna("Select Total From PDVCupomFiscal Where CodCupom = :c"), total);
        EXPECT_EQ(coluna("Select Valor From PDVCupomFiscalFP Where CodCupom = :c"), total);
        EXPECT_EQ(impressora_->GrandeTotal() - grandeTotal, total);
        EXPECT_EQ(
            money::Amount::fromDouble(valor(QStringLiteral("Select First 1 QtdMov From ProdutosMov2 Where "
                                                           "CodPro = 1 Order By CodMov Desc"))
                                          .toDouble()),
            -0.755_rs)
            << "the ledger moves the quantity the printer sold";
        EXPECT_TRUE(estacao.bobina().contains(QStringLiteral("0,755")));
        EXPECT_TRUE(estacao.bobina().contains(total.format()));
    }

    EstacaoDeTeste estacao;
    ImpressoraComFalhas* impressora_ = nullptr;
    QVariantMap configuracao;
    std::unique_ptr<VendaCupom> venda;
};

// A printer refusal while selling leaves nothing sold: no row, no stock, no ledger, no
// value; the next item takes the printer's number 1 and cancelling it cancels the same
// item on both sides.
TEST_F(VendaCupomTest, ItemRecusadoPelaImpressoraNaoContaEmLugarNenhum) {
    ASSERT_TRUE(venda->controlaEstoque());
    abre();
    const double antes = estoque(1);
    const int ledger = contagem(QStringLiteral("ProdutosMov2"));
    const int movimentos = contagem(QStringLiteral("ProdutosMov"));
    impressora_->recusaProximoComando(QStringLiteral("Alíquota não programada"));
    EXPECT_FALSE(venda->vendeItem(item(1)));

    EXPECT_EQ(estacao.system.messages.texts().last(),
              QStringLiteral("Erro ao registrar item! Erro: \rAlíquota não programada"));
    EXPECT_EQ(contagem(QStringLiteral("PDVCupomFiscalItens")), 0);
    EXPECT_EQ(contagem(QStringLiteral("ProdutosMov2")), ledger);
    EXPECT_EQ(contagem(QStringLiteral("ProdutosMov")), movimentos);
    EXPECT_DOUBLE_EQ(estoque(1), antes);
    EXPECT_TRUE(venda->cabecalho().valItens.isZero());
    EXPECT_TRUE(venda->itens().empty());

    ASSERT_TRUE(venda->vendeItem(item(2)));
    ASSERT_TRUE(venda->vendeItem(item(3)));
    EXPECT_EQ(valor(QStringLiteral("Select List(Item || ':' || CodPro) From PDVCupomFiscalItens")).toString(),
              QStringLiteral("1:2,2:3"));
    estacao.system.messages.answer(true);
    ASSERT_TRUE(venda->cancelaItem(1));
    EXPECT_EQ(valor(QStringLiteral("Select CodPro From PDVCupomFiscalItens Where Cancelado = 'S'")).toInt(),
              2);
    EXPECT_EQ(impressora_->Subtotal(), venda->cabecalho().valItens);
}

// 0,755 kg reaches the printer with its three decimals; the stored item total is the
// printer's, rounded or truncated as the printer's IAT says, and the tape, the coupon,
// its payment, the grand total and the stock ledger agree (0,755 × 16,90 = 12,7595).
TEST_F(VendaCupomTest, QuantidadeComTresDecimaisArredondada) {
    vendeFracionado(false, 12.76_rs);
}

TEST_F(VendaCupomTest, QuantidadeComTresDecimaisTruncada) {
    vendeFracionado(true, 12.75_rs);
}

// Values beyond the printer are refused with a clear message at every door of a sale,
// before the printer or the database sees them: nothing is printed or stored.
TEST_F(VendaCupomTest, ValuesBeyondThePrinterAreRefusedAtEveryDoor) {
    conexao().execute(QStringLiteral("Update Produtos Set PreVenda = 999999.99 Where CodPro = 2"));
    abre();
    ASSERT_TRUE(venda->vendeItem(item(1)));
    const int coo = impressora_->NumCupom();
    const money::Amount grandeTotal = impressora_->GrandeTotal();
    const int itens = contagem(QStringLiteral("PDVCupomFiscalItens"));
    const QString quantidade = QStringLiteral("Quantidade acima do limite da impressora fiscal (9.999,999)!");
    const QString valor = QStringLiteral("Valor acima do limite da impressora fiscal (99.999.999,99)!");
    const auto preVenda = [this](const char* item) {
        try {
            documents::GravacaoPreVenda(conexao()).grava(
                1, {documents::ItemPreVenda::deTexto(QString::fromLatin1(item))},
                QDateTime::currentDateTime());
        } catch (const Error& erro) {
            return erro.message();
        }
        return QString();
    };
    const struct {
        const char* porta;
        std::function<QString()> tenta;
        QString mensagem;
    } casos[] = {
        {"item quantity",
         [&] {
             ItemCupom muito = item(1, "99999999999");
             EXPECT_EQ(venda->confereItem(muito), VendaCupom::Conferencia::Quantidade);
             return estacao.system.messages.texts().last();
         },
         quantidade},
        {"item price",
         [&] {
             ItemCupom caro = item(1);
             caro.preVenda = Amount::fromUnits(99999999999999);
             EXPECT_EQ(venda->confereItem(caro), VendaCupom::Conferencia::Preco);
             return estacao.system.messages.texts().last();
         },
         QStringLiteral("Preço unitário acima do limite da impressora fiscal (999.999,99)!")},
        {"coupon total",
         [&] {
             EXPECT_EQ(venda->confereItem(item(2, "9999,999")), VendaCupom::Conferencia::Total);
             return estacao.system.messages.texts().last();
         },
         valor},
        {"surcharge",
         [&] {
             EXPECT_FALSE(venda->defineAcrescimo(*Amount::parse(QStringLiteral("99999999999999"))));
             EXPECT_TRUE(venda->cabecalho().acrescimo.isZero());
             return estacao.system.messages.texts().last();
         },
         valor},
        {"discount",
         [&] {
             EXPECT_FALSE(venda->defineDesconto(*Amount::parse(QStringLiteral("99999999999999"))));
             return estacao.system.messages.texts().last();
         },
         valor},
        {"pre-sale quantity", [&] { return preVenda("1:99999999999999"); },
         QStringLiteral(
             "Quantidade acima do limite da impressora fiscal (9.999,999) no item \"1:99999999999999\".")},
        {"pre-sale total", [&] { return preVenda("2:9999,999"); }, valor},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(caso.tenta(), caso.mensagem) << caso.porta;
        EXPECT_EQ(impressora_->NumCupom(), coo) << caso.porta;
        EXPECT_EQ(impressora_->GrandeTotal(), grandeTotal) << caso.porta;
        EXPECT_EQ(contagem(QStringLiteral("PDVCupomFiscalItens")), itens) << caso.porta;
    }
    EXPECT_EQ(contagem(QStringLiteral("PDVPreVenda Where CodCliente = 1 And Data > '2026-01-01'")), 0);
}

// A database failure inside a cancellation leaves every row as it was and says so.
TEST_F(VendaCupomTest, FalhaDentroDeUmCancelamentoNaoDeixaMetade) {
    abre();
    ASSERT_TRUE(venda->vendeItem(item(1)));
    ASSERT_TRUE(venda->vendeItem(item(2)));
    const double estoque1 = estoque(1);
    const double estoque2 = estoque(2);
    const int movimentos = contagem(QStringLiteral("ProdutosMov"));
    recusaLedger(QStringLiteral("CANC."));

    estacao.system.messages.answer(true);
    EXPECT_THROW(venda->cancelaItem(1), Error);
    EXPECT_EQ(valor(QStringLiteral("Select Count(*) From PDVCupomFiscalItens Where Cancelado = 'S'")).toInt(),
              0);
    EXPECT_DOUBLE_EQ(estoque(1), estoque1);
    EXPECT_EQ(contagem(QStringLiteral("ProdutosMov")), movimentos);

    EXPECT_THROW(venda->cancelaUltimoCupom(), Error);
    EXPECT_EQ(valor(QStringLiteral("Select Status From PDVCupomFiscal")).toString(), QStringLiteral("O"));
    EXPECT_DOUBLE_EQ(estoque(2), estoque2);
    EXPECT_EQ(contagem(QStringLiteral("ProdutosMov")), movimentos);
}

// A coupon the printer refused to open keeps no COO or CCF of the coupon before it; the
// first item opens it and the header takes its numbers.
TEST_F(VendaCupomTest, CupomRecusadoNaAberturaNaoGuardaOCOOAnterior) {
    abre();
    ASSERT_TRUE(venda->vendeItem(item(1)));
    ASSERT_EQ(fechaEmDinheiro(), VendaCupom::Desfecho::Concluido);

    impressora_->recusaAbertura = true;
    EXPECT_EQ(venda->abre(venda->novoCabecalho()), VendaCupom::Abertura::Aberto);
    EXPECT_FALSE(venda->cupomAbertoECF());
    const db::Params cupom{{QStringLiteral("c"), venda->cabecalho().codCupom}};
    const db::Record cabecalho =
        conexao()
            .select(QStringLiteral("Select COO, CCF, NumCupom From PDVCupomFiscal Where CodCupom = :c"),
                    cupom)
            .first();
    for (const char* coluna : {"COO", "CCF", "NumCupom"})
        EXPECT_TRUE(cabecalho.isNull(QLatin1String(coluna))) << coluna;

    ASSERT_TRUE(venda->vendeItem(item(2)));
    EXPECT_EQ(valor(QStringLiteral("Select COO From PDVCupomFiscal Where CodCupom = :c"), cupom).toInt(),
              impressora_->NumCupom());
    EXPECT_EQ(valor(QStringLiteral("Select CCF From PDVCupomFiscal Where CodCupom = :c"), cupom).toInt(),
              impressora_->NumCCF());
}

// After sales, item cancels, a last-coupon cancel and a coupon cancelled at start, each
// product's stock equals its ledger balance, whichever flag moves the stock.
TEST_F(VendaCupomTest, EstoqueIgualAoLedgerDepoisDeVendasECancelamentos) {
    const struct {
        bool habEstoque;
        bool cf;
    } fluxos[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& fluxo : fluxos) {
        fluxoDeEstoque(fluxo.habEstoque, fluxo.cf);
        abreLedger({1, 2, 3});
        const double inicio[] = {estoque(1), estoque(2), estoque(3)};
        estacao.system.messages.answer(true);

        abre(); // sold and closed, one item cancelled: 1 of product 1, 2 of product 2
        ASSERT_TRUE(venda->vendeItem(item(1)));
        ASSERT_TRUE(venda->vendeItem(item(2, "2")));
        ASSERT_TRUE(venda->vendeItem(item(3)));
        ASSERT_TRUE(venda->cancelaItem(3));
        ASSERT_EQ(fechaEmDinheiro(), VendaCupom::Desfecho::Concluido);

        abre(); // closed and then cancelled as the last coupon
        ASSERT_TRUE(venda->vendeItem(item(3, "1,5")));
        ASSERT_EQ(fechaEmDinheiro(), VendaCupom::Desfecho::Concluido);
        ASSERT_TRUE(venda->cancelaUltimoCupom());

        abre(); // left open by a crash, cancelled by the next start
        ASSERT_TRUE(venda->vendeItem(item(1, "2")));
        novaVenda();
        ASSERT_TRUE(venda->cancelaUltimoCupom());

        const QString caso = QStringLiteral("HabEstoqueF %1 CF %2").arg(fluxo.habEstoque).arg(fluxo.cf);
        const double vendido[] = {1, 2, 0};
        for (const int codPro : {1, 2, 3}) {
            EXPECT_NEAR(estoque(codPro), inicio[codPro - 1] - vendido[codPro - 1], 1e-9)
                << caso.toStdString();
            EXPECT_NEAR(saldoLedger(codPro), estoque(codPro), 1e-9)
                << caso.toStdString() << " produto " << codPro;
        }
    }
}

// The grand total unread after the printer sold an item: the item is sold, counted and stored.
TEST_F(VendaCupomTest, FalhaDepoisDaVendaNaoTiraOItemDoCupom) {
    abre();
    impressora_->falhaGrandeTotal = true;
    ASSERT_TRUE(venda->vendeItem(item(1)));
    EXPECT_EQ(venda->cabecalho().valItens, impressora_->Subtotal());
    EXPECT_EQ(contagem(QStringLiteral("PDVCupomFiscalItens")), 1);
    EXPECT_EQ(
        money::Amount::fromDouble(valor(QStringLiteral("Select ValItens From PDVCupomFiscal")).toDouble()),
        impressora_->Subtotal());
}

} // namespace
} // namespace mirovex::testing
