// A stored DAV or pre-sale turned into a coupon on the virtual printer, the pending
// pre-sales issued and cancelled around the day closing, and two workstations taking
// the same DAV.
#include "coupon/CupomDeDocumento.h"
#include "CupomFiscalFixture.h"
#include "PreVendaFixture.h"
#include "coupon/PreVendasPendentes.h"
#include "ecf/ImpressoraDoPrograma.h"

#include <QTextStream>
#include <functional>
#include <thread>

namespace mirovex::testing {
namespace {

// Every test works on one sale, the one of the coupon window, so a coupon left in progress by one
// step is what the next step pays or cancels.
class CupomDeDocumentoTest : public CupomFiscalTest {
protected:
    // The keys are in capitals because the settings are looked up with the field name in upper
    // case. The CNPJ and the day in DATA match the MINAS LEGAL line expected for MG,
    // 12345678000195 followed by 15122026.
    CupomDeDocumentoTest() {
        abreTela();
        configuracao.insert(QStringLiteral("UF"), QStringLiteral("SP"));
        configuracao.insert(QStringLiteral("CNPJ"), QStringLiteral("12345678000195"));
        configuracao.insert(QStringLiteral("IE"), QStringLiteral("110042490118"));
        configuracao.insert(QStringLiteral("DATA"), QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
    }

    // Gives a new converter at each call, all of them on the window's sale. What must last between
    // calls therefore lives in the sale, the printer or the database, not in the converter.
    CupomDeDocumento conversao() { return CupomDeDocumento(contexto, *rotinas, tela->venda()); }

    // The document read, checked and turned into the coupon in progress.
    CupomDeDocumento::Resultado transforma(DocumentoVenda::Tipo tipo, int numero) {
        CupomDeDocumento c = conversao();
        const std::optional<DocumentoVenda> documento =
            tipo == DocumentoVenda::Tipo::Orcamento ? c.leOrcamento(numero) : c.lePreVenda(numero);
        // A document that is not found and one that fails the check both end as Recusado; the last
        // message shown tells them apart. Nothing reaches transforma in either case.
        if (!documento || !c.confere(*documento))
            return CupomDeDocumento::Resultado::Recusado;
        return c.transforma(*documento);
    }

    // Pays exactly the total, so there is no change and nothing is missing. A coupon must be in
    // progress. The outcome is returned unchecked, so the caller has to test it.
    VendaCupom::Desfecho pagaEmDinheiro() {
        VendaCupom& venda = tela->venda();
        venda.paga(MeioPagamento::Dinheiro, venda.cabecalho().total());
        return venda.fecha({venda.cabecalho().nomeCli, {}, {}, {}});
    }

    // Reads the whole tape again at each call, so text printed since the last call is included.
    // Decoding it first makes sizes and positions count characters, which lets a size taken
    // earlier serve as the starting point of a later search.
    QString bobina() const {
        QFile arquivo(pasta.filePath(QStringLiteral("ecf.bobina.txt")));
        arquivo.open(QIODevice::ReadOnly);
        return QString::fromUtf8(arquivo.readAll());
    }

    double reservaDe(int codPro) {
        return umValor(QStringLiteral("SELECT Reserva FROM Produtos WHERE CodPro = :p"),
                       {{QStringLiteral("p"), codPro}})
            .toDouble();
    }

    // For queries that give at least one row; further rows are ignored. The record is returned by
    // value, so it outlives the result set it came from.
    db::Record linha(const QString& sql, const db::Params& params = {}) {
        return banco.connection().select(sql, params).first();
    }
};

// DAV 2 of the demo store: 10 × product 3 with 2,00 off, 6 × product 14, 1 × product 8
// cancelled.
TEST_F(CupomDeDocumentoTest,
       DavWithACancelledItemIsSoldThenCancelledAndItsCouponCancelledGivesTheReserveBack) {
    // Taken before the conversion, because the later checks compare differences and not fixed
    // stock figures.
    const double reservas[] = {reservaDe(3), reservaDe(14), reservaDe(8)};
    sistema.messages.answer({true, true, true}); // ledger balances below the quantities, if any
    ASSERT_EQ(transforma(DocumentoVenda::Tipo::Orcamento, 2), CupomDeDocumento::Resultado::EmAndamento)
        << sistema.messages.texts().join(u'|').toStdString();
    // Three sales, although one item is cancelled in the DAV: the cancelled item is sold to the
    // printer too and cancelled afterwards.
    EXPECT_EQ(impressora->vendidos.size(), 3);
    // VALITENS is the printer's subtotal, without the cancelled item
    EXPECT_EQ(tela->venda().cabecalho().valItens.format(), QStringLiteral("117,84"));
    const QString fita = bobina();
    // Item 3 with code 8 filled up to thirteen digits. The position must be checked first: indexOf
    // gives -1 when the line is missing, and the order check below would then accept a
    // cancellation found anywhere.
    const qsizetype vendido = fita.indexOf(QStringLiteral("003 0000000000008"));
    ASSERT_GE(vendido, 0) << fita.toStdString();
    EXPECT_GT(fita.indexOf(QStringLiteral("CANCELAMENTO ITEM 003")), vendido);
    // the reserve the DAV held is released as the coupon takes its items
    EXPECT_DOUBLE_EQ(reservaDe(3), reservas[0] - 10);
    EXPECT_DOUBLE_EQ(reservaDe(14), reservas[1] - 6);
    // The cancelled item had one unit reserved as well, and that unit is released with the others.
    EXPECT_DOUBLE_EQ(reservaDe(8), reservas[2] - 1);

    ASSERT_EQ(pagaEmDinheiro(), VendaCupom::Desfecho::Concluido);
    // The closing prints the DAV's number, padded to ten digits.
    EXPECT_TRUE(bobina().contains(QStringLiteral("DAV0000000002"))) << bobina().toStdString();
    const db::Record cupom =
        linha(QStringLiteral("SELECT CodCupom, COO, CCF, ValItens, Status, GerPorOrc, CodPed "
                             "FROM PDVCupomFiscal"));
    EXPECT_DOUBLE_EQ(cupom.number(QStringLiteral("ValItens")), 117.84);
    EXPECT_EQ(cupom.text(QStringLiteral("Status")), "P");
    EXPECT_EQ(cupom.text(QStringLiteral("GerPorOrc")), "S");
    EXPECT_EQ(cupom.integer(QStringLiteral("CodPed")), 2);
    // The cancelled item keeps its row and is only flagged, so the stored items match the item
    // numbers on the tape.
    EXPECT_EQ(umValor(QStringLiteral("SELECT Cancelado FROM PDVCupomFiscalItens WHERE Item = 3")).toString(),
              "S");
    const db::Record dav =
        linha(QStringLiteral("SELECT COO, CCF, CodCupom, Status FROM PDVPedVenda WHERE CodPed = 2"));
    // The closing copies the coupon's three numbers into the DAV, which ties the two records
    // together.
    for (const char* coluna : {"COO", "CCF", "CodCupom"})
        EXPECT_EQ(dav.integer(QLatin1String(coluna)), cupom.integer(QLatin1String(coluna))) << coluna;

    // F5: the coupon cancelled, the DAV cancelled and its quantities back in the reserve
    sistema.messages.answer(true);
    tecla(Qt::Key_F5);
    EXPECT_EQ(umValor(QStringLiteral("SELECT Status FROM PDVCupomFiscal")).toString(), "C");
    const db::Record cancelado =
        linha(QStringLiteral("SELECT Status, CodCupom FROM PDVPedVenda WHERE CodPed = 2"));
    EXPECT_EQ(cancelado.text(QStringLiteral("Status")), "C");
    // The link to the coupon is cleared, but the DAV does not become free again: its status is C.
    // This differs from cancelling a coupon that was never closed, which leaves its document ready
    // for another one.
    EXPECT_TRUE(cancelado.isNull(QStringLiteral("CodCupom")));
    EXPECT_DOUBLE_EQ(reservaDe(3), reservas[0]);
    EXPECT_DOUBLE_EQ(reservaDe(14), reservas[1]);
    EXPECT_DOUBLE_EQ(reservaDe(8), reservas[2]);
}

// The service exists in Servicos with its own description and unit, not as an ordinary product.
// Reading the DAV still finds it and fills in SERVICO and SV; the refusal comes from confere.
TEST_F(CupomDeDocumentoTest, DavWithAServiceIsRefusedAsIncompleteBeforeThePrinter) {
    db::Connection& c = banco.connection();
    c.execute(QStringLiteral("INSERT INTO DescProd (CodDescPro, DescDescPro) VALUES (900, 'INSTALACAO')"));
    c.execute(
        QStringLiteral("INSERT INTO Servicos (CodServico, CodDescPro, CodUn) VALUES (5000, 900, 'SV')"));
    c.execute(QStringLiteral("INSERT INTO PDVPedVenda (CodPed, CodCliente, CodUsuario, Data, Status) "
                             "VALUES (10, 0, 3, '2026-12-14', 'P')"));
    // Item 1 is an ordinary product and item 2 the service with code 5000. The good item comes
    // first on purpose of the check: if items were sold while being checked, item 1 would already
    // be on the printer when item 2 is refused.
    for (const char* item : {"1, 1, 1, 1, 24.9, 0, 24.9, 'N', '000', 7, '7.00'",
                             "2, 5000, -2, 1, 50, 0, 50, 'N', '090', 0, '03,00'"})
        c.execute(QStringLiteral("INSERT INTO PDVPedVendaItens (CodPed, Item, CodPro, Ordem, Qtd, PreVenda, "
                                 "Desconto, TotalItem, Cancelado, CodSitTrib, PercICMS, TotParcRedZ) "
                                 "VALUES (10, %1)")
                      .arg(QLatin1String(item)));
    // The printer's counter before the attempt. The same number afterwards shows that no coupon
    // was opened.
    const int coo = impressora->NumCupom();
    const std::optional<DocumentoVenda> dav = conversao().leOrcamento(10);
    ASSERT_TRUE(dav.has_value());
    ASSERT_EQ(dav->itens.size(), 2u);
    EXPECT_EQ(dav->itens.at(1).desFabr, "SERVICO");
    EXPECT_EQ(dav->itens.at(1).codUn, "SV");
    // Another converter checks the document read by the first one, which works because everything
    // confere needs from the reading is in the document passed to it.
    EXPECT_FALSE(conversao().confere(*dav));
    EXPECT_EQ(sistema.messages.last(), "Produto 5000 com cadastro incompleto!");
    EXPECT_EQ(impressora->NumCupom(), coo);
    EXPECT_EQ(umValor(QStringLiteral("SELECT COUNT(*) FROM PDVCupomFiscal")).toInt(), 0);
}

// Product 1 is marked to truncate while the printer rounds: 0,755 kg at 16,90 is
// 12,7595, printed 12,76. Sold by itself, from a DAV or from a pre-sale, the item, the
// coupon and its payment are stored as the printer printed them.
TEST_F(CupomDeDocumentoTest, AnItemIsStoredAsThePrinterTotalsItWhateverTheProductSays) {
    db::Connection& c = banco.connection();
    c.execute(QStringLiteral("UPDATE Produtos SET PreVenda = 16.90, IAT = '1' WHERE CodPro = 1"));
    // The test means something only while the printer and the product disagree. If the printer
    // truncated as well, both would give 12,75.
    ASSERT_EQ(impressora->Arredondamento(), money::Rounding::Round);
    c.execute(QStringLiteral("INSERT INTO PDVPedVenda (CodPed, CodCliente, CodUsuario, Data, Status) "
                             "VALUES (10, 0, 3, '2026-12-14', 'P')"));
    // The DAV is stored with the truncated total, 12.75. A conversion that copied this figure
    // instead of taking the printer's would fail the 12,76 checks.
    c.execute(
        QStringLiteral("INSERT INTO PDVPedVendaItens (CodPed, Item, CodPro, Ordem, Qtd, PreVenda, Desconto, "
                       "TotalItem, Cancelado, CodSitTrib, PercICMS, TotParcRedZ) "
                       "VALUES (10, 1, 1, 1, 0.755, 16.9, 0, 12.75, 'N', '000', 7, '7.00')"));
    gravaPreVenda(c, 20, 0, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), {{1, 0.755}});
    VendaCupom& venda = tela->venda();
    // Each entry only leaves a coupon in progress in the shared sale; the loop below pays and
    // checks it. A failed ASSERT inside one of these functions leaves just that function, so the
    // loop goes on to the payment with whatever was started.
    const std::pair<const char*, std::function<void()>> formas[] = {
        {"service",
         [&] {
             ASSERT_EQ(venda.abre(venda.novoCabecalho()), VendaCupom::Abertura::Aberto);
             // The item comes with the product's registered data, and only its quantity is
             // replaced before the sale.
             std::optional<ItemCupom> item = venda.itemDoProduto(1);
             item->qtd = *money::Quantity::parse(QStringLiteral("0,755"));
             ASSERT_TRUE(venda.vendeItem(*item));
         }},
        {"DAV",
         [&] {
             sistema.messages.answer({true, true});
             ASSERT_EQ(transforma(DocumentoVenda::Tipo::Orcamento, 10),
                       CupomDeDocumento::Resultado::EmAndamento);
         }},
        {"pre-sale",
         [&] {
             ASSERT_EQ(transforma(DocumentoVenda::Tipo::PreVenda, 20),
                       CupomDeDocumento::Resultado::EmAndamento);
         }},
    };
    for (const auto& [forma, vende] : formas) {
        vende();
        // Must finish before the next round, since the three ways use the same printer and the
        // same sale. A coupon still open would get in the way of the next one.
        ASSERT_EQ(pagaEmDinheiro(), VendaCupom::Desfecho::Concluido)
            << forma << ": " << sistema.messages.texts().join(u'|').toStdString();
        // The sale keeps its header after closing, so the number still identifies the coupon just
        // paid. Filtering by it is needed because the coupons of earlier rounds remain in the
        // tables.
        const db::Params cupom{{QStringLiteral("c"), venda.cabecalho().codCupom}};
        EXPECT_DOUBLE_EQ(
            umValor(QStringLiteral("SELECT TotalItem FROM PDVCupomFiscalItens WHERE CodCupom = :c"), cupom)
                .toDouble(),
            12.76)
            << forma;
        const db::Record cabecalho =
            linha(QStringLiteral("SELECT Status, Total FROM PDVCupomFiscal WHERE CodCupom = :c"), cupom);
        EXPECT_EQ(cabecalho.text(QStringLiteral("Status")), "P") << forma;
        EXPECT_DOUBLE_EQ(cabecalho.number(QStringLiteral("Total")), 12.76) << forma;
        // The payment has to agree with the item and the header, or the coupon would be stored as
        // paid with a different amount from its total.
        EXPECT_DOUBLE_EQ(
            umValor(QStringLiteral("SELECT Sum(Valor) FROM PDVCupomFiscalFP WHERE CodCupom = :c"), cupom)
                .toDouble(),
            12.76)
            << forma;
    }
    EXPECT_TRUE(bobina().contains(QStringLiteral("12,76")));
    // The tape holds all three coupons by now, so one truncated total in any of them would show up
    // here.
    EXPECT_FALSE(bobina().contains(QStringLiteral("12,75")));
}

// A closing the printer refuses (the payments fall short) stores nothing as paid and
// marks no document: the coupon stays open, to be cancelled.
TEST_F(CupomDeDocumentoTest, AClosingThePrinterRefusesStoresNothingAsPaid) {
    sistema.messages.answer({true, true});
    ASSERT_EQ(transforma(DocumentoVenda::Tipo::Orcamento, 3), CupomDeDocumento::Resultado::EmAndamento);
    VendaCupom& venda = tela->venda();
    const int codCupom = venda.cabecalho().codCupom;
    // The sale accepts a payment below the total; the shortage is noticed only when the printer is
    // asked to close.
    venda.paga(MeioPagamento::Dinheiro, venda.cabecalho().total() - money::Amount::fromUnits(100));
    EXPECT_EQ(venda.fecha({venda.cabecalho().nomeCli, {}, {}, {}}), VendaCupom::Desfecho::Falhou);
    // The printer remains in the payment phase, so the coupon is neither closed nor cancelled
    // there, in step with the status O in the database.
    EXPECT_EQ(impressora->Estado(), estPagamento);
    const db::Params cupom{{QStringLiteral("c"), codCupom}};
    EXPECT_EQ(
        umValor(QStringLiteral("SELECT Status FROM PDVCupomFiscal WHERE CodCupom = :c"), cupom).toString(),
        "O");
    // The cash was given to the sale before the closing, yet no payment row may remain after the
    // refusal.
    EXPECT_EQ(
        umValor(QStringLiteral("SELECT Count(*) FROM PDVCupomFiscalFP WHERE CodCupom = :c"), cupom).toInt(),
        0);
    // CodCupom is filled in as soon as a document is taken, so it would not tell a closing from a
    // mere start. The COO is the column to look at.
    EXPECT_TRUE(umValor(QStringLiteral("SELECT COO FROM PDVPedVenda WHERE CodPed = 3")).isNull());

    // Cancelling has to work from the payment phase too. It also clears the link, so the DAV can
    // be taken again.
    ASSERT_TRUE(venda.cancelaUltimoCupom());
    EXPECT_EQ(
        umValor(QStringLiteral("SELECT Status FROM PDVCupomFiscal WHERE CodCupom = :c"), cupom).toString(),
        "C");
    EXPECT_TRUE(umValor(QStringLiteral("SELECT CodCupom FROM PDVPedVenda WHERE CodPed = 3")).isNull());
}

// With no item left to pay, transforma cancels the coupon itself and says so in its result. The
// caller must not go on to the payment, as there is no coupon in progress.
TEST_F(CupomDeDocumentoTest, DavWhoseItemsAreAllCancelledGivesACancelledCouponAndStaysMarked) {
    banco.connection().execute(
        QStringLiteral("UPDATE PDVPedVendaItens SET Cancelado = 'S' WHERE CodPed = 3"));
    sistema.messages.answer({true, true});
    ASSERT_EQ(transforma(DocumentoVenda::Tipo::Orcamento, 3), CupomDeDocumento::Resultado::CupomCancelado)
        << sistema.messages.texts().join(u'|').toStdString();
    // The printer is free again without any further call.
    EXPECT_EQ(impressora->Estado(), estLivre);
    const db::Record cupom = linha(QStringLiteral("SELECT CodCupom, COO, CCF, Status FROM PDVCupomFiscal"));
    EXPECT_EQ(cupom.text(QStringLiteral("Status")), "C");
    const db::Record dav =
        linha(QStringLiteral("SELECT COO, CCF, CodCupom, Status FROM PDVPedVenda WHERE CodPed = 3"));
    // Unlike the cancelling of an ordinary unclosed coupon, the DAV keeps its status P and the
    // numbers of the cancelled coupon, which keep it tied to that coupon.
    EXPECT_EQ(dav.text(QStringLiteral("Status")), "P");
    for (const char* coluna : {"COO", "CCF", "CodCupom"})
        EXPECT_EQ(dav.integer(QLatin1String(coluna)), cupom.integer(QLatin1String(coluna))) << coluna;
}

// A coupon taken from a document and cancelled before its closing leaves the document
// free for the next one; a document in a coupon cannot be read again.
TEST_F(CupomDeDocumentoTest, ADocumentInACouponIsNotTakenAgainUntilItsUnclosedCouponIsCancelled) {
    // The table is emptied so that the queries below can do without a filter: pre-sale 1 is its
    // only row.
    banco.connection().execute(QStringLiteral("DELETE FROM PDVPreVenda")); // the demo store's
    gravaPreVenda(banco.connection(), 1, 0, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), {{1, 2}});
    ASSERT_EQ(transforma(DocumentoVenda::Tipo::PreVenda, 1), CupomDeDocumento::Resultado::EmAndamento);
    // The link is written when the coupon starts, before any payment. This is what keeps a second
    // coupon from taking the same pre-sale.
    EXPECT_EQ(umValor(QStringLiteral("SELECT CodCupom FROM PDVPreVenda")).toInt(),
              tela->venda().cabecalho().codCupom);
    // The reading itself leaves out a pre-sale that is in a coupon, so the operator gets the same
    // message as for a number that does not exist.
    EXPECT_FALSE(conversao().lePreVenda(1).has_value());
    EXPECT_EQ(sistema.messages.last(), "Pré-venda não encontrada!");

    ASSERT_TRUE(tela->venda().cancelaUltimoCupom());
    EXPECT_TRUE(umValor(QStringLiteral("SELECT CodCupom FROM PDVPreVenda")).isNull());
    // Status F together with an empty CodCupom makes the pre-sale readable again, as the second
    // conversion below proves.
    EXPECT_EQ(umValor(QStringLiteral("SELECT Status FROM PDVPreVenda")).toString(), "F");
    ASSERT_EQ(transforma(DocumentoVenda::Tipo::PreVenda, 1), CupomDeDocumento::Resultado::EmAndamento);
    ASSERT_EQ(pagaEmDinheiro(), VendaCupom::Desfecho::Concluido);
    const db::Record preVenda = linha(QStringLiteral("SELECT COO, CodCupom FROM PDVPreVenda"));
    EXPECT_EQ(preVenda.integer(QStringLiteral("CodCupom")), tela->venda().cabecalho().codCupom);
    // The header holds the COO as text, so it is converted before being compared with the number
    // in the database.
    EXPECT_EQ(preVenda.integer(QStringLiteral("COO")), tela->venda().cabecalho().coo.toInt());
    EXPECT_TRUE(bobina().contains(QStringLiteral("PV0000000001")));
}

// Three pre-sales of different clients left from earlier days give three coupons,
// issued in cash and cancelled, in the pre-sales' order; today's pre-sale waits.
TEST_F(CupomDeDocumentoTest, PendingPreSalesAreIssuedAndCancelledInOrderWithTheirProgrammeLine) {
    struct Caso {
        const char* uf;
        const char* linhaPrograma; // nullptr: none
    };
    // The state in the settings decides the programme line: none for SP, the CNPJ and date for MG,
    // a fixed sentence for RJ. The three rounds share one database and one printer, so each starts
    // by clearing the pre-sales and noting where the printer stands.
    for (const Caso& caso : {Caso{"SP", nullptr}, Caso{"MG", "MINAS LEGAL:12345678000195 15122026 "},
                             Caso{"RJ", "CUPOM MANIA, CONCORRA A PRÊMIOS"}}) {
        SCOPED_TRACE(caso.uf);
        db::Connection& c = banco.connection();
        c.execute(QStringLiteral("DELETE FROM PDVPreVenda"));
        const QDateTime anteontem(sistema.clock.today().addDays(-2), QTime(10, 0));
        // The third value marks an item as cancelled, here the second one, which gives
        // CANCELAMENTO ITEM 002 on the tape. The other two items are sold normally.
        gravaPreVenda(c, 21, 6, anteontem, {{1, 1}, {2, 2, true}, {3, 1}});
        // Three of product 14 at 9,49 make 28,47; less the discount of 1,50 the coupon must total
        // 26,97.
        gravaPreVenda(c, 22, 0, anteontem, {{14, 3}}, 1.50);
        gravaPreVenda(c, 23, 1, anteontem, {{15, 2}});
        // Dated today, so it is not pending and has to come out of the run untouched.
        gravaPreVenda(c, 24, 2, QDateTime(sistema.clock.today(), QTime(8, 0)), {{15, 1}});
        configuracao.insert(QStringLiteral("UF"), QString::fromLatin1(caso.uf));
        const int cooAntes = impressora->NumCupom();
        const qsizetype fitaAntes = bobina().size();

        EXPECT_EQ(
            PreVendasPendentes(contexto, *rotinas,
                               [this](const QString& campo) { return configuracao.value(campo.toUpper()); })
                .ConvertePreVendasPendentes(1),
            3)
            << "the three of the day before yesterday";

        EXPECT_EQ(impressora->Estado(), estLivre);
        // The left join keeps pre-sale 24, which has no coupon, so four rows are expected. The
        // sort by number puts 21, 22 and 23 at positions 0 to 2 and today's at 3.
        const db::ResultSet preVendas = c.select(QStringLiteral(
            "SELECT P.CodPreVenda, P.Status, P.COO, C.Status AS StatusCupom, C.COO AS COOCupom, C.Total "
            "FROM PDVPreVenda P LEFT JOIN PDVCupomFiscal C ON C.CodCupom = P.CodCupom ORDER BY "
            "P.CodPreVenda"));
        ASSERT_EQ(preVendas.size(), 4);
        // Starts at the printer's counter before the run and moves on with each row, so the check
        // asks for strictly rising COOs: the coupons are new and follow the order of the
        // pre-sales.
        int cooAnterior = cooAntes;
        for (int i = 0; i < 3; ++i) {
            const db::Record& p = preVendas.at(i);
            // Pre-sale and coupon both end as C, but the COO stays in the pre-sale and still leads
            // to its cancelled coupon.
            EXPECT_EQ(p.text(QStringLiteral("Status")), "C") << i;
            EXPECT_EQ(p.text(QStringLiteral("StatusCupom")), "C") << i;
            EXPECT_EQ(p.integer(QStringLiteral("COO")), p.integer(QStringLiteral("COOCupom")));
            EXPECT_GT(p.integer(QStringLiteral("COO")), cooAnterior) << i;
            cooAnterior = int(p.integer(QStringLiteral("COO")));
        }
        EXPECT_NEAR(preVendas.at(1).number(QStringLiteral("Total")), 3 * 9.49 - 1.50, 1e-9);
        EXPECT_TRUE(preVendas.at(3).isNull(QStringLiteral("COO")));
        // Only what was printed in this round. The tape keeps growing, and the numbers of the
        // earlier rounds would otherwise be found again.
        const QString fita = bobina().mid(fitaAntes);
        const qsizetype primeira = fita.indexOf(QStringLiteral("PV0000000021"));
        EXPECT_GE(primeira, 0) << fita.toStdString();
        EXPECT_GT(fita.indexOf(QStringLiteral("PV0000000022")), primeira);
        EXPECT_GT(fita.indexOf(QStringLiteral("PV0000000023")), fita.indexOf(QStringLiteral("PV0000000022")));
        EXPECT_FALSE(fita.contains(QStringLiteral("PV0000000024")));
        EXPECT_TRUE(fita.contains(QStringLiteral("CANCELAMENTO ITEM 002")));
        // One line for each of the three coupons, or none at all for SP. Adding up both names also
        // catches a line of the wrong state printed beside the right one.
        EXPECT_EQ(fita.count(QStringLiteral("MINAS LEGAL")) + fita.count(QStringLiteral("CUPOM MANIA")),
                  caso.linhaPrograma ? 3 : 0);
        if (caso.linhaPrograma) {
            EXPECT_TRUE(fita.contains(QString::fromUtf8(caso.linhaPrograma))) << fita.toStdString();
        }
    }
}

// A workstation of its own on the same database, taking a DAV in its own thread.
struct Estacao {
    // The name is set first because the printer's serial number and the demo registration are
    // derived from it; different names give the two stations different printers. The printer must
    // be active before prepara receives it. The code prepara returns goes into the session and
    // later tells the stations' coupons apart.
    Estacao(TestDatabase& banco, const QString& nome) {
        sistema.environment.name = nome;
        conexao = banco.connectAgain();
        impressora = std::make_unique<VirtualFiscalPrinter>(
            sistema.clock, QDir(sistema.environment.programFolder()).filePath(QStringLiteral("ecf.json")));
        impressora->defineNumSerieInicial(numSerieDoComputador(nome));
        impressora->Ativar();
        sessao.CodECFAtual =
            EstacaoDemo::prepara(*conexao, *impressora, sistema.environment.programFolder(), nome);
        sessao.UsuarioLogado = QStringLiteral("CAIXA");
        // The context points to this object's own connection and session, so a station has to stay
        // where it was built and outlive every use of the context.
        contexto = {sistema.services(), conexao.get(), &sessao};
    }

    // Runs in the station's thread and works with its own connection, printer and session. The
    // result stays empty when the DAV is not found or fails the check, so an empty result also
    // means a refusal.
    void tomaDav(int codPed) {
        RotinasECF rotinas(contexto, *impressora);
        // Only CF gets an answer, N; for other settings the sale receives an empty value.
        VendaCupom venda(contexto, rotinas, [](const QString& campo) {
            return campo.toUpper() == QLatin1String("CF") ? QVariant(QStringLiteral("N")) : QVariant();
        });
        CupomDeDocumento conversao(contexto, rotinas, venda);
        const std::optional<DocumentoVenda> dav = conversao.leOrcamento(codPed);
        if (dav && conversao.confere(*dav))
            resultado = conversao.transforma(*dav);
    }

    // Members are destroyed in reverse order, so the printer and the connection go before the
    // system whose clock and services they were set up with.
    FakeSystem sistema;
    std::unique_ptr<db::Connection> conexao;
    std::unique_ptr<VirtualFiscalPrinter> impressora;
    Session sessao;
    AppContext contexto;
    std::optional<CupomDeDocumento::Resultado> resultado;
};

TEST(CupomDeDocumentoConcorrente, TwoWorkstationsTakingTheSameDavGiveOneCouponAndOneRefusal) {
    TestDatabase banco;
    banco.connection().execute(QStringLiteral("UPDATE Config SET HabEstoqueF = 'N'"));
    // The threads meet differently from run to run, so several rounds give the two kinds of
    // refusal a chance to occur.
    for (int vez = 0; vez < 5; ++vez) {
        SCOPED_TRACE(vez);
        // Frees DAV 3 from the coupon of the previous round; otherwise neither station could take
        // it.
        banco.connection().execute(
            QStringLiteral("UPDATE PDVPedVenda SET CodCupom = NULL, COO = NULL WHERE CodPed = 3"));
        banco.connection().execute(QStringLiteral("DELETE FROM PDVCupomFiscal"));
        Estacao a(banco, QStringLiteral("CAIXA01"));
        Estacao b(banco, QStringLiteral("CAIXA02"));
        const int coos[] = {a.impressora->NumCupom(), b.impressora->NumCupom()};
        std::thread primeira([&] { a.tomaDav(3); });
        std::thread segunda([&] { b.tomaDav(3); });
        // Both threads must have ended before results, messages and printers are read, because
        // nothing else guards them.
        primeira.join();
        segunda.join();

        // An empty result compares as different from EmAndamento, so a station stopped before
        // transforma counts as the loser.
        const bool aVenceu = a.resultado == CupomDeDocumento::Resultado::EmAndamento;
        Estacao& vencedora = aVenceu ? a : b;
        Estacao& recusada = aVenceu ? b : a;
        // If neither station won, b is chosen as the winner and this check fails. The next one
        // fails if both did.
        ASSERT_EQ(vencedora.resultado, CupomDeDocumento::Resultado::EmAndamento);
        EXPECT_NE(recusada.resultado, CupomDeDocumento::Resultado::EmAndamento);
        const QString recusa = recusada.sistema.messages.last();
        // The refusal depends on the timing. A station that reads the DAV after the other has
        // taken it does not find it; one that had already read it is turned away during the
        // conversion.
        EXPECT_TRUE(recusa == QStringLiteral("Orçamento 0000000003 já foi usado em outro cupom fiscal!") ||
                    recusa == QStringLiteral("Orçamento não encontrado!"))
            << recusa.toStdString();
        // the refused workstation printed nothing
        EXPECT_EQ(recusada.impressora->NumCupom(), coos[aVenceu ? 1 : 0]);
        EXPECT_EQ(recusada.impressora->Estado(), estLivre);
        // The loser must not leave a coupon row behind either, not even an unfinished one.
        EXPECT_EQ(banco.connection()
                      .scalar(QStringLiteral(
                                  "SELECT COUNT(*) FROM PDVCupomFiscal WHERE CodPed = 3 AND CodECF = :e"),
                              {{QStringLiteral("e"), recusada.sessao.CodECFAtual}})
                      .toInt(),
                  0);
        // The DAV has to point to the winner's coupon, not merely to some coupon.
        EXPECT_EQ(banco.connection()
                      .scalar(QStringLiteral("SELECT CodCupom FROM PDVPedVenda WHERE CodPed = 3"))
                      .toInt(),
                  banco.connection()
                      .scalar(QStringLiteral("SELECT MAX(CodCupom) FROM PDVCupomFiscal WHERE CodECF = :e"),
                              {{QStringLiteral("e"), vencedora.sessao.CodECFAtual}})
                      .toInt());
        // Ends the coupon on the winner's printer only. The database rows are reset at the start
        // of the next round.
        vencedora.impressora->CancelaCupom();
    }
}

} // namespace
} // namespace mirovex::testing
