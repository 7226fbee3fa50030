// Two workstations on one database, each with its own connection and printer, selling
// the same products at the same moment through the sale.
#include "coupon/VendaCupom.h"
#include "database/Connection.h"
#include "ecf/ImpressoraDoPrograma.h"
#include "ecf/RotinasECF.h"
#include "ecfconfig/EstacaoDemo.h"
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"
#include "shell/AppContext.h"
#include "shell/Session.h"
#include "support/FakeSystem.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace mirovex::testing {
namespace {

constexpr int cuponsPorEstacao = 200;
// Every coupon sells one of the first product and two of the second.
const int produtos[] = {1, 2};

// A workstation of its own: computer, clock, connection, printer and sale.
struct Estacao {
    Estacao(TestDatabase& banco, const QString& nome) {
        sistema.environment.name = nome;
        conexao = banco.connectAgain();
        impressora = std::make_unique<VirtualFiscalPrinter>(
            sistema.clock,
            QDir(sistema.environment.programFolder()).filePath(QStringLiteral("ecf-memoria.json")));
        impressora->defineNumSerieInicial(numSerieDoComputador(nome));
        impressora->Ativar();
        sessao.CodECFAtual =
            EstacaoDemo::prepara(*conexao, *impressora, sistema.environment.programFolder(), nome);
        sessao.UsuarioLogado = QStringLiteral("CAIXA");
        contexto = {sistema.services(), conexao.get(), &sessao};
        grandeTotalInicial = impressora->GrandeTotal();
    }

    // Runs in its own thread: the routines and the sale are made there; the first
    // coupon starts when both workstations are ready.
    void vende(std::latch& largada) {
        try {
            RotinasECF rotinas(contexto, *impressora);
            VendaCupom venda(contexto, rotinas, [](const QString& campo) {
                static const QVariantMap configuracao{
                    {QStringLiteral("NOMECLI"), QStringLiteral("CONSUMIDOR FINAL")},
                    {QStringLiteral("CODCLIENTE"), 0},
                    {QStringLiteral("CF"), QStringLiteral("N")}};
                return configuracao.value(campo.toUpper());
            });
            largada.arrive_and_wait();
            for (int cupom = 0; cupom < cuponsPorEstacao; ++cupom) {
                if (venda.abre(venda.novoCabecalho()) != VendaCupom::Abertura::Aberto)
                    throw Error(QStringLiteral("cupom não aberto"));
                for (const int codPro : produtos) {
                    ItemCupom item = *venda.itemDoProduto(codPro);
                    item.qtd = money::Quantity::whole(codPro);
                    if (!venda.vendeItem(item))
                        throw Error(QStringLiteral("item recusado"));
                }
                venda.paga(MeioPagamento::Dinheiro, venda.cabecalho().total());
                if (venda.fecha({QStringLiteral("CONSUMIDOR FINAL"), {}, {}, {}}) !=
                    VendaCupom::Desfecho::Concluido)
                    throw Error(QStringLiteral("cupom não fechado"));
            }
        } catch (const std::exception& e) {
            falha = QString::fromLocal8Bit(e.what());
        }
    }

    FakeSystem sistema;
    std::unique_ptr<db::Connection> conexao;
    std::unique_ptr<VirtualFiscalPrinter> impressora;
    Session sessao;
    AppContext contexto;
    money::Amount grandeTotalInicial;
    QString falha;
};

TEST(VendaConcorrente, DuasEstacoesVendendoOsMesmosProdutos) {
    TestDatabase banco;
    db::Connection& c = banco.connection();
    // opening ledger balances equal to the stock
    for (const int codPro : produtos) {
        c.execute(QStringLiteral("Delete From ProdutosMov2 Where CodPro = :p"),
                  {{QStringLiteral("p"), codPro}});
        c.execute(
            QStringLiteral("Insert Into ProdutosMov2 (CodPro, Tipo, QtdMov, Historico) Select CodPro, 1, "
                           "Estoque, 'SALDO INICIAL' From Produtos Where CodPro = :p"),
            {{QStringLiteral("p"), codPro}});
    }
    const auto estoque = [&](int codPro) {
        return c
            .scalar(QStringLiteral("Select Estoque From Produtos Where CodPro = :p"),
                    {{QStringLiteral("p"), codPro}})
            .toDouble();
    };
    const double inicio[] = {estoque(1), estoque(2)};
    ASSERT_EQ(c.scalar(QStringLiteral("Select HabEstoqueF From Config")).toString(), QStringLiteral("S"));

    // both coupons are the day's first: both move the day's stock date at once
    c.execute(QStringLiteral("Update PDVAtualizaEstoque Set Data = '2000-01-01'"));

    Estacao a(banco, QStringLiteral("CAIXA01"));
    Estacao b(banco, QStringLiteral("CAIXA02"));
    std::latch largada(2);
    std::thread primeira([&] { a.vende(largada); });
    std::thread segunda([&] { b.vende(largada); });
    primeira.join();
    segunda.join();
    ASSERT_EQ(a.falha, QString());
    ASSERT_EQ(b.falha, QString());

    // every coupon once, with its two items and its payment
    EXPECT_EQ(c.scalar(QStringLiteral("Select Count(*) From PDVCupomFiscal Where Status = 'P'")).toInt(),
              2 * cuponsPorEstacao);
    EXPECT_EQ(c.scalar(QStringLiteral("Select Count(*) From PDVCupomFiscal")).toInt(), 2 * cuponsPorEstacao);
    EXPECT_EQ(c.scalar(QStringLiteral(
                           "Select Count(*) From PDVCupomFiscal C Where (Select Count(*) From "
                           "PDVCupomFiscalItens I Where I.CodCupom = C.CodCupom) <> 2 Or (Select Count(*) "
                           "From PDVCupomFiscalFP F Where F.CodCupom = C.CodCupom) <> 1"))
                  .toInt(),
              0);
    // the ledger lost no movement and its balance is the stock
    for (const int codPro : produtos) {
        const double vendido = 2.0 * cuponsPorEstacao * codPro;
        const db::Params p{{QStringLiteral("p"), codPro}};
        const double saldo =
            c.scalar(QStringLiteral("Select QtdAtual From ProdutosMov2 Where CodPro = :p And CodMov = "
                                    "(Select Max(CodMov) From ProdutosMov2 Where CodPro = :p)"),
                     p)
                .toDouble();
        EXPECT_NEAR(saldo, inicio[codPro - 1] - vendido, 1e-6) << codPro;
        EXPECT_NEAR(estoque(codPro), inicio[codPro - 1] - vendido, 1e-6) << codPro;
        EXPECT_NEAR(
            c.scalar(QStringLiteral("Select Sum(QtdMov) From ProdutosMov2 Where CodPro = :p"), p).toDouble(),
            saldo, 1e-6)
            << codPro;
    }
    // each printer's grand total grew by the sum of its coupons
    for (Estacao* estacao : {&a, &b}) {
        const double vendas =
            c.scalar(QStringLiteral("Select Sum(Total) From PDVCupomFiscal Where CodECF = :e"),
                     {{QStringLiteral("e"), estacao->sessao.CodECFAtual}})
                .toDouble();
        EXPECT_EQ(estacao->impressora->GrandeTotal() - estacao->grandeTotalInicial,
                  money::Amount::fromDouble(vendas));
    }
}

} // namespace
} // namespace mirovex::testing
