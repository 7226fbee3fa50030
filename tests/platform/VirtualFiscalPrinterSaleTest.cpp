/*
 * Checks the sales side of the virtual printer: how a coupon goes from opening through items,
 * subtotal and payment to closing, and how each step reaches the counters, the day's totalizers,
 * the payment forms and the paper roll. A command is allowed only in the right stage, so a large
 * table pairs each wrong moment with its refusal and proves that memory and disk did not change.
 * Other tables fix the rounding of item totals and the reading of tax codes. The last tests cover
 * cancellations, cash and card vouchers and management reports, which take a COO without being
 * sales.
 */
#include "VirtualPrinterFixture.h"

#include "platform/fiscalprinter/VirtualPrinterTaxCode.h"
#include "support/MoneyLiterals.h"

using namespace mirovex;
using namespace mirovex::testing::literals;
using namespace mirovex::testing;

namespace {

// Returns -1,00 when the index is not programmed, so a missing totalizer cannot pass for one that
// holds 0,00.
money::Amount totalDaAliquota(const DadosReducaoZClass& dados, const QString& indice) {
    for (const AliquotaECF& aliquota : dados.Aliquotas)
        if (aliquota.Indice == indice)
            return aliquota.Total;
    return -1_rs;
}

// The same convention as totalDaAliquota: -1,00 stands for a code that is not in the list.
money::Amount naoTributado(const DadosReducaoZClass& dados, const QString& codigo) {
    for (const TotalizadorNaoTributado& totalizador : dados.TotalizadoresNaoTributados)
        if (totalizador.Codigo == codigo)
            return totalizador.Total;
    return -1_rs;
}

} // namespace

TEST_F(VirtualPrinterTest, ADayOfSalesCountsTotalsAndPrintsTheCoupon) {
    impressora->AbreCupom("12345678909", "JOSE DA SILVA", "RUA A, 10");
    EXPECT_EQ(impressora->Estado(), estVenda);
    impressora->VendeItem("1", "ARROZ TIPO 1", "18,00", 2_qtd, 10.00_rs);          // 20,00 under 01T18
    impressora->VendeItem("2", "REFRIGERANTE", "FF", 1.5_qtd, 7.99_rs);            // 11,985 → 11,99
    impressora->VendeItem("3", "OLEO", "02T", 3_qtd, 5.00_rs, 1.00_rs, "UN", "$"); // 15,00 − 1,00 under 02T12
    impressora->VendeItem("4", "SABAO", "II", 1_qtd, 4.50_rs);
    impressora->CancelaItemVendido(4);
    // 20,00 + 11,99 + (15,00 - 1,00) = 45,99. The item discount is already off, and the cancelled
    // 4,50 is not in it.
    EXPECT_EQ(impressora->Subtotal(), 45.99_rs);

    impressora->SubtotalizaCupom(-5.99_rs);
    EXPECT_EQ(impressora->Estado(), estPagamento);
    EXPECT_EQ(impressora->Subtotal(), 40.00_rs);
    // The lookup by description ignores case, as the two spellings used here show, and gives the
    // index that the payment command expects.
    impressora->EfetuaPagamento(impressora->AchaFPGDescricao("dinheiro")->Indice, 30.00_rs);
    impressora->EfetuaPagamento(impressora->AchaFPGDescricao("CARTAO")->Indice, 15.00_rs);
    EXPECT_EQ(impressora->TotalPago(), 45.00_rs);
    impressora->FechaCupom("MD-5: 0123456789ABCDEF|Cliente : JOSE DA SILVA|");

    EXPECT_EQ(impressora->Estado(), estLivre);
    EXPECT_EQ(impressora->NumCupom(), 1);
    EXPECT_EQ(impressora->NumCCF(), 1);
    EXPECT_EQ(impressora->NumGNF(), 0);
    // With the coupon closed there is nothing open to add up, so the subtotal returns to zero.
    EXPECT_EQ(impressora->Subtotal(), 0_rs);
    EXPECT_EQ(impressora->DataMovimento(), QDate(2026, 12, 15));

    // Gross sales are every item sold; the grand total grows by the same amount.
    const DadosReducaoZClass dados = impressora->DadosReducaoZ();
    // 51,49 in all. Less 4,50 cancelled and 6,99 of discounts, this gives the net 40,00 checked
    // below.
    EXPECT_EQ(dados.VendaBruta, 20.00_rs + 11.99_rs + 15.00_rs + 4.50_rs);
    EXPECT_EQ(dados.GrandeTotal, dados.VendaBruta);
    EXPECT_EQ(dados.CancelamentoICMS, 4.50_rs);
    EXPECT_EQ(dados.DescontoICMS, 1.00_rs + 5.99_rs);
    EXPECT_EQ(naoTributado(dados, "II"), 0_rs) << "the exempt item was cancelled";
    EXPECT_EQ(naoTributado(dados, "NN"), 0_rs);
    // The coupon discount is shared in proportion among the totalizers; they add up to what was paid.
    EXPECT_EQ(totalDaAliquota(dados, "01"), 17.39_rs);
    EXPECT_EQ(totalDaAliquota(dados, "02"), 12.18_rs);
    EXPECT_EQ(naoTributado(dados, "FF"), 10.43_rs);
    EXPECT_EQ(dados.VendaLiquida, 40.00_rs);
    // The form keeps the amount handed over: the 5,00 of change is printed on the coupon but not
    // taken off the 30,00.
    EXPECT_EQ(impressora->AchaFPGDescricao("DINHEIRO")->Total, 30.00_rs);
    EXPECT_EQ(impressora->AchaFPGDescricao("CARTAO")->Total, 15.00_rs);

    const QString texto = bobina();
    for (const char* esperado :
         {"CUPOM FISCAL", "LOJA DE TREINAMENTO LTDA", "CNPJ:11.222.333/0001-81",
          "CPF/CNPJ consumidor: 12345678909", "COO:000001", "CCF:000001", "001 1 ARROZ TIPO 1",
          "2,000 UN X 10,00 01T18,00%", "REFRIGERANTE", "desconto sobre item", "CANCELAMENTO ITEM 004",
          "SUBTOTAL R$", "DESCONTO R$", "TOTAL R$", "DINHEIRO", "CARTAO", "TROCO R$",
          "MD-5: 0123456789ABCDEF", "FAB:MV000000000000000001"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_TRUE(texto.contains(QRegularExpression("TROCO R\\$ +5,00\n")));
    EXPECT_TRUE(texto.contains("\nCliente : JOSE DA SILVA\n")) << "\"|\" breaks the line";
    // 48 characters is the width of the roll, so longer texts must have been broken before
    // printing.
    for (const QString& linha : texto.split(u'\n'))
        EXPECT_LE(linha.size(), 48) << linha.toStdString();
}

TEST_F(VirtualPrinterTest, ItemTotalIsQuantityTimesPriceRoundedOrTruncatedToCents) {
    struct Caso {
        money::Quantity quantidade;
        money::Amount preco;
        bool trunca;
        money::Amount total;
    };
    // Pairs of the same sale show the two rules apart: 0,755 x 16,90 = 12,7595 is 12,76 rounded
    // and 12,75 truncated. In the last case the price becomes 0,34 first, so 3 x 0,34 = 1,02;
    // multiplying 0,335 directly would give 1,005 and then 1,01.
    const Caso casos[] = {
        {1.5_qtd, 7.99_rs, false, 11.99_rs},    {1.5_qtd, 7.99_rs, true, 11.98_rs},
        {0.333_qtd, 3.00_rs, false, 1.00_rs},   {0.333_qtd, 3.00_rs, true, 0.99_rs},
        {1.005_qtd, 1.00_rs, false, 1.01_rs},   {1.005_qtd, 1.00_rs, true, 1.00_rs},
        {0.755_qtd, 16.90_rs, false, 12.76_rs}, {0.755_qtd, 16.90_rs, true, 12.75_rs},
        {3_qtd, 0.335_rs, false, 1.02_rs}, // the price is taken in cents: 0,34
    };
    int n = 0;
    for (const Caso& caso : casos) {
        // The rule is part of the identity, which is set before activation, so each case needs a
        // printer and memory file of its own.
        VirtualFiscalPrinter ecf(relogio, pasta.filePath(QString("caso%1.mem").arg(++n)));
        virtualprinter::Identidade identidade = virtualprinter::Identidade::padrao(ecfSweda);
        identidade.truncaItens = caso.trunca;
        ecf.defineIdentidadeInicial(identidade);
        ecf.Ativar();
        ecf.AbreCupom();
        ecf.VendeItem("1", "ITEM", "FF", caso.quantidade, caso.preco);
        EXPECT_EQ(ecf.Subtotal(), caso.total) << caso.quantidade.format(3).toStdString() << " x "
                                              << caso.preco.format(4).toStdString() << " " << caso.trunca;
        EXPECT_EQ(ecf.GrandeTotal(), caso.total);
        // the rule the sale asks the printer for is the one it applied
        EXPECT_EQ(money::itemTotal(caso.preco, caso.quantidade, ecf.Arredondamento()), caso.total);
    }
}

// A tax code may be a letter pair, a totalizer index or a rate, with the kind as a T or S before
// or after it. Case, outer blanks and the decimal sign do not matter. The kind has to agree with
// the totalizer: 05 is programmed as S, so "05S" and "5,00S" find it, while "05T" and a bare
// "5,00" are refused. A rate that is not programmed, such as 17,00, is refused and not replaced by
// a near one.
TEST(VirtualPrinterTaxCode, NamesTheProgrammedTotalizer) {
    const virtualprinter::EstadoImpressora estado =
        virtualprinter::EstadoImpressora::novo(virtualprinter::Identidade::padrao(ecfSweda));
    struct Caso {
        const char* codigo;
        const char* totalizador; // nullptr: refused
    };
    const Caso casos[] = {
        {"FF", "FF"},      {"F1", "FF"},     {"ii", "II"},       {"NN", "NN"},      {"01", "01"},
        {"01T", "01"},     {"T02", "02"},    {"4", "04"},        {"18,00", "01"},   {"18.00", "01"},
        {"12,00T", "02"},  {"5,00S", "05"},  {"S05", "05"},      {"05S", "05"},     {" 07,00 ", "03"},
        {"05T", nullptr},  {"S01", nullptr}, {"17,00", nullptr}, {"5,00", nullptr}, {"99", nullptr},
        {"TS01", nullptr}, {"XX", nullptr},  {"", nullptr},
    };
    for (const Caso& caso : casos) {
        const QString codigo = QString::fromUtf8(caso.codigo);
        // A null totalizer marks the codes that must throw. It cannot be written as an empty text,
        // which would be compared as a result.
        if (caso.totalizador) {
            EXPECT_EQ(virtualprinter::resolveTributacao(estado.aliquotas, codigo).totalizador,
                      caso.totalizador)
                << caso.codigo;
        } else {
            EXPECT_THROW(virtualprinter::resolveTributacao(estado.aliquotas, codigo), FiscalPrinterError)
                << caso.codigo;
        }
    }
}

// Each case has three parts: prepara brings a fresh printer to the stage, comando is the call that
// must be refused, and mensagem is a piece of the expected text. The state is noted between the
// first two, so what the preparation did is not counted as a change.
TEST_F(VirtualPrinterTest, CommandsOutOfSequenceAreRefusedAndChangeNothing) {
    struct Caso {
        const char* nome;
        std::function<void(VirtualFiscalPrinter&)> prepara;
        std::function<void(VirtualFiscalPrinter&)> comando;
        const char* mensagem;
    };
    const auto nada = [](VirtualFiscalPrinter&) {};
    const auto cupomComItem = [](VirtualFiscalPrinter& e) {
        e.AbreCupom();
        e.VendeItem("1", "ITEM", "FF", 1_qtd, 10_rs);
    };
    // Copies the lambda above by value, so it can be stored in the table and build on the coupon
    // with one item of 10,00.
    const auto cupomSubtotalizado = [=](VirtualFiscalPrinter& e) {
        cupomComItem(e);
        e.SubtotalizaCupom();
    };
    // Discounts are refused when they equal the amount, not only when they exceed it: 10,00 off a
    // 10,00 item or coupon would leave nothing to pay. An X reading alone is enough movement to
    // refuse a new rate. Repeated payment forms are found regardless of case, so "cheque" meets
    // the one already programmed.
    const Caso casos[] = {
        {"item sem cupom", nada, [](auto& e) { e.VendeItem("1", "ITEM", "FF", 1_qtd, 1_rs); },
         "Não há cupom fiscal aberto"},
        {"cupom sobre cupom", cupomComItem, [](auto& e) { e.AbreCupom(); }, "Cupom fiscal aberto"},
        {"leitura X com cupom", cupomComItem, [](auto& e) { e.LeituraX(); }, "Cupom fiscal aberto"},
        {"redução Z com cupom", cupomComItem, [](auto& e) { e.ReducaoZ(); }, "Cupom fiscal aberto"},
        {"pagamento sem subtotal", cupomComItem, [](auto& e) { e.EfetuaPagamento("01", 10_rs); },
         "não subtotalizado"},
        {"item após subtotal", cupomSubtotalizado, [](auto& e) { e.VendeItem("2", "X", "FF", 1_qtd, 1_rs); },
         "já subtotalizado"},
        {"cancelar item após subtotal", cupomSubtotalizado, [](auto& e) { e.CancelaItemVendido(1); },
         "após o subtotal"},
        {"item inexistente", cupomComItem, [](auto& e) { e.CancelaItemVendido(2); }, "Item 2 inexistente"},
        {"fechar sem pagar tudo",
         [=](auto& e) {
             cupomSubtotalizado(e);
             // 4,00 of the 10,00 due is paid, which leaves the 6,00 named in the message.
             e.EfetuaPagamento("01", 4_rs);
         },
         [](auto& e) { e.FechaCupom(); }, "Pagamento insuficiente: faltam R$ 6,00"},
        {"forma não programada", cupomSubtotalizado, [](auto& e) { e.EfetuaPagamento("09", 10_rs); },
         "Forma de pagamento não programada"},
        {"desconto do tamanho do item", [](auto& e) { e.AbreCupom(); },
         [](auto& e) { e.VendeItem("1", "ITEM", "FF", 1_qtd, 10_rs, 10_rs, "UN", "$"); },
         "Desconto maior ou igual"},
        {"desconto do tamanho do cupom", cupomComItem, [](auto& e) { e.SubtotalizaCupom(-10_rs); },
         "Desconto maior ou igual ao total"},
        {"alíquota desconhecida", [](auto& e) { e.AbreCupom(); },
         [](auto& e) { e.VendeItem("1", "ITEM", "33,00", 1_qtd, 10_rs); }, "Alíquota não programada: 33,00"},
        {"quantidade zero", [](auto& e) { e.AbreCupom(); },
         [](auto& e) { e.VendeItem("1", "ITEM", "FF", 0_qtd, 10_rs); }, "Quantidade inválida"},
        {"relatório inexistente", nada, [](auto& e) { e.AbreRelatorioGerencial(9); }, "não programado: 09"},
        {"linha sem relatório", nada, [](auto& e) { e.LinhaRelatorioGerencial("X"); },
         "Não há relatório gerencial aberto"},
        {"cupom com relatório aberto", [](auto& e) { e.AbreRelatorioGerencial(1); },
         [](auto& e) { e.AbreCupom(); }, "Relatório gerencial"},
        {"cancelar sem cupom", nada, [](auto& e) { e.CancelaCupom(); }, "não é um cupom fiscal"},
        {"alíquota com movimento", [](auto& e) { e.LeituraX(); }, [](auto& e) { e.ProgramaAliquota(17_pct); },
         "sem movimento"},
        {"forma repetida", nada, [](auto& e) { e.ProgramaFormaPagamento("cheque"); },
         "Já existe forma de pagamento com a descrição cheque"},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        const QString nome = QString("caso%1").arg(++n);
        auto ecf = novaImpressora(nome);
        caso.prepara(*ecf);
        // Taken after prepara and before the command: these are the values the refusal must leave
        // as they are, first in the live printer and then in the reloaded one.
        const int coo = ecf->NumCupom();
        const money::Amount subtotal = ecf->Subtotal();
        const mirovex::Estado estado = ecf->Estado();
        EXPECT_TRUE(recusa([&] { caso.comando(*ecf); }).contains(QString::fromUtf8(caso.mensagem)))
            << caso.nome;
        EXPECT_EQ(ecf->NumCupom(), coo) << caso.nome;
        EXPECT_EQ(ecf->Subtotal(), subtotal) << caso.nome;
        EXPECT_EQ(ecf->Estado(), estado) << caso.nome;
        // The memory on disk is the one before the refused command.
        ecf.reset();
        // Possible because the first instance was destroyed just above; while it lived it held the
        // lock on this memory. A coupon that prepara left open comes back open, so its subtotal
        // can be compared.
        auto relida = novaImpressora(nome);
        EXPECT_EQ(relida->NumCupom(), coo) << caso.nome;
        EXPECT_EQ(relida->Subtotal(), subtotal) << caso.nome;
    }
}

TEST_F(VirtualPrinterTest, LastCouponIsCancelledByADocumentOfItsOwnOnlyWhileItIsTheLastDocument) {
    vendaSimples(50.00_rs);
    const money::Amount grandeTotal = impressora->GrandeTotal();
    impressora->CancelaCupom();
    EXPECT_EQ(impressora->NumCupom(), 2) << "the cancellation is a document";
    // The CCF stays at 1 because the cancellation is not a fiscal coupon, though it takes COO 2.
    EXPECT_EQ(impressora->NumCCF(), 1);
    EXPECT_EQ(impressora->GrandeTotal(), grandeTotal) << "the grand total never decreases";
    const DadosReducaoZClass dados = impressora->DadosReducaoZ();
    EXPECT_EQ(dados.CancelamentoICMS, 50.00_rs);
    EXPECT_EQ(dados.VendaLiquida, 0_rs);
    // The payment is taken back with the sale, so the cash form returns to zero.
    EXPECT_EQ(impressora->AchaFPGDescricao("DINHEIRO")->Total, 0_rs);
    EXPECT_TRUE(bobina().contains("COO DO CUPOM CANCELADO:"));
    // The last document is now the cancellation itself, so the same coupon cannot be cancelled
    // twice.
    EXPECT_TRUE(recusa([&] { impressora->CancelaCupom(); }).contains("não é um cupom fiscal"));

    vendaSimples(10.00_rs);
    // The reading becomes the last document, and the coupon before it can no longer be cancelled.
    impressora->LeituraX();
    EXPECT_TRUE(recusa([&] { impressora->CancelaCupom(); }).contains("não é um cupom fiscal"));
}

TEST_F(VirtualPrinterTest, OpenCouponIsCancelledWithinItself) {
    impressora->AbreCupom();
    impressora->VendeItem("1", "ITEM", "01", 1_qtd, 12.00_rs);
    impressora->VendeItem("2", "SERVICO", "05S", 1_qtd, 8.00_rs);
    impressora->SubtotalizaCupom();
    impressora->EfetuaPagamento("01", 5.00_rs);
    // Cancels at the payment stage, the latest point at which the coupon is still open. No second
    // document is printed: the COO stays at 1, unlike the cancellation of a closed coupon.
    impressora->CancelaCupom();
    EXPECT_EQ(impressora->Estado(), estLivre);
    EXPECT_EQ(impressora->NumCupom(), 1);
    const DadosReducaoZClass dados = impressora->DadosReducaoZ();
    // The cancelled amounts are kept by tax: 12,00 under rate 01 goes to ICMS and 8,00 under 05S
    // to ISSQN.
    EXPECT_EQ(dados.CancelamentoICMS, 12.00_rs);
    EXPECT_EQ(dados.CancelamentoISSQN, 8.00_rs);
    EXPECT_EQ(dados.VendaLiquida, 0_rs);
    // The 5,00 already paid is undone too, although the coupon was never closed.
    EXPECT_EQ(impressora->AchaFPGDescricao("DINHEIRO")->Total, 0_rs);
    EXPECT_TRUE(bobina().contains("CUPOM FISCAL CANCELADO"));
}

TEST_F(VirtualPrinterTest, CashSupplyAndWithdrawalAreNonFiscalVouchers) {
    impressora->Suprimento(100.00_rs, "TROCO DO DIA");
    impressora->Sangria(30.00_rs);
    EXPECT_EQ(impressora->NumCupom(), 2);
    EXPECT_EQ(impressora->NumGNF(), 2);
    EXPECT_EQ(impressora->NumCCF(), 0);
    // 100,00 put in less 30,00 taken out: both vouchers move the cash form, without counting as
    // fiscal coupons.
    EXPECT_EQ(impressora->AchaFPGDescricao("DINHEIRO")->Total, 70.00_rs);
    EXPECT_EQ(impressora->GrandeTotal(), 0_rs) << "non-fiscal amounts are no sales";
    const QString texto = bobina();
    EXPECT_TRUE(texto.contains("COMPROVANTE NÃO-FISCAL"));
    EXPECT_TRUE(texto.contains(QRegularExpression("001 SUPRIMENTO +100,00")));
    // The plus belongs to the pattern and repeats the blank before it; the amount is printed as
    // -30,00.
    EXPECT_TRUE(texto.contains(QRegularExpression("DINHEIRO +-30,00")));
    // The third argument names the non-fiscal totalizer. It has to be programmed, and RETIRADA is
    // not.
    EXPECT_TRUE(
        recusa([&] { impressora->Sangria(10_rs, "", "RETIRADA"); }).contains("não fiscal não programado"));
    EXPECT_TRUE(recusa([&] { impressora->Suprimento(0_rs); }).contains("inválido"));
}

TEST_F(VirtualPrinterTest, CardVoucherFollowsTheCouponPaidByCard) {
    impressora->AbreCupom();
    impressora->VendeItem("1", "ITEM", "FF", 1_qtd, 80.00_rs);
    impressora->SubtotalizaCupom();
    impressora->EfetuaPagamento("01", 30.00_rs);
    impressora->EfetuaPagamento("03", 50.00_rs);
    impressora->FechaCupom();
    const int coo = impressora->NumCupom();

    // Three refusals, each for another reason: form 01 takes no voucher, 60,00 is more than the
    // 50,00 paid by card, and coo - 1 is not the last coupon. None of them takes a number, as the
    // voucher opened afterwards gets coo + 1.
    EXPECT_TRUE(recusa([&] { impressora->AbreCupomVinculado(coo, "01", 30_rs); }).contains("não permite"));
    EXPECT_TRUE(
        recusa([&] { impressora->AbreCupomVinculado(coo, "03", 60_rs); }).contains("maior que o pago"));
    EXPECT_TRUE(
        recusa([&] { impressora->AbreCupomVinculado(coo - 1, "03", 50_rs); }).contains("último cupom"));

    impressora->AbreCupomVinculado(coo, "03", 50.00_rs);
    EXPECT_EQ(impressora->Estado(), estRelatorio);
    // The text may hold several lines separated by carriage return and line feed, as it would come
    // from a card terminal.
    impressora->LinhaCupomVinculado("REDE TESTE\r\nAUTORIZACAO 123456\r\n");
    impressora->FechaRelatorio();
    EXPECT_EQ(impressora->Estado(), estLivre);
    EXPECT_EQ(impressora->NumCupom(), coo + 1);
    // The voucher counts twice, as a credit or debit voucher and as a non-fiscal operation.
    EXPECT_EQ(impressora->NumCDC(), 1);
    EXPECT_EQ(impressora->NumGNF(), 1);
    EXPECT_TRUE(bobina().contains("COMPROVANTE CRÉDITO OU DÉBITO"));
    EXPECT_TRUE(bobina().contains("AUTORIZACAO 123456"));
    // The limit is what is left of the payment and not the payment itself: 50,00 less the 50,00
    // already covered is zero, so even 1,00 is too much.
    EXPECT_TRUE(recusa([&] { impressora->AbreCupomVinculado(coo, "03", 1_rs); }).contains("maior que o pago"))
        << "the card payment is covered already";
}

TEST_F(VirtualPrinterTest, ManagementReportCountsAndPrintsItsLines) {
    const auto relatorio = impressora->AchaRGDescricao("identif paf-ecf");
    ASSERT_TRUE(relatorio);
    // The lookup ignores case but wants the whole description; the beginning of one finds nothing.
    EXPECT_FALSE(impressora->AchaRGDescricao("IDENTIF PAF"));
    impressora->FechaRelatorio(); // nothing open: nothing happens
    EXPECT_EQ(impressora->NumCupom(), 0);

    // The index is kept as text with a leading zero, while the command takes a number.
    impressora->AbreRelatorioGerencial(relatorio->Indice.toInt());
    // The 60 letters do not fit in 48 columns and must continue on a second line with the other
    // 12, so no text is lost.
    impressora->LinhaRelatorioGerencial("LINHA 1\r\nLINHA 2\r\n" + QString(60, u'X'));
    impressora->FechaRelatorio();
    EXPECT_EQ(impressora->NumCupom(), 1);
    EXPECT_EQ(impressora->NumGRG(), 1);
    // A management report raises three counters: its own, the one for reports in general and the
    // one for non-fiscal operations.
    EXPECT_EQ(impressora->NumGNF(), 1);
    EXPECT_EQ(impressora->AchaRGDescricao("IDENTIF PAF-ECF")->Contador, 1);
    const QString texto = bobina();
    EXPECT_TRUE(texto.contains("RELATÓRIO GERENCIAL"));
    EXPECT_TRUE(texto.contains("\nLINHA 2\n" + QString(48, u'X') + "\n" + QString(12, u'X') + "\n"));

    // The new form takes the index after the four already there and can be looked up at once, in
    // any case.
    const FormaPagamentoECF nova = impressora->ProgramaFormaPagamento("VALE", false);
    EXPECT_EQ(nova.Indice, "05");
    EXPECT_EQ(impressora->AchaFPGDescricao("vale")->Indice, "05");
}
