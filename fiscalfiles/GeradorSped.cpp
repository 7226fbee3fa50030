/*
 * Writes the EFD ICMS/IPI file of a period, block by block, through a single EscritorSped.
 * GeraSpedFiscal checks the dates and the registry and then runs one GeradorSped, whose methods
 * query the database and turn each row into a register's fields. Block C adds up the ICMS of its
 * groups in debitos_ and block E declares that sum, so C must be complete before E begins. Block 9
 * reports the line counts of what came before it and therefore closes the file.
 */
#include "fiscalfiles/GeradorSped.h"

#include "database/Connection.h"
#include "fiscalfiles/ConferenciaCadastros.h"
#include "fiscalfiles/ConsultasSped.h"
#include "fiscalfiles/CuponsDoDiaSped.h"
#include "fiscalfiles/EscritorSped.h"
#include "platform/Error.h"
#include "shell/Scrambling.h"

namespace mirovex::fiscalfiles {

namespace {

using E = EscritorSped;

// Two different statements in the file: Vazio leaves nothing between the bars, for a field that
// does not apply, while Zero declares a value of 0,00.
const QString Vazio;
const QString Zero = QStringLiteral("0,00");

// A rate column (PerICMS) to the hundredth.
money::Percent aliquota(const db::Record& linha) {
    return linha.fixed<2>(QStringLiteral("PerICMS"));
}

// The NCM always has eight digits: the column is a number and drops leading zeros.
QString ncm(const QString& codFiscal) {
    // For example, 1012100 becomes 01012100. An empty code stays empty instead of turning into
    // eight zeros, and a code longer than eight digits is not cut.
    const QString digitos = E::digitos(codFiscal);
    return digitos.isEmpty() ? digitos : digitos.rightJustified(8, QLatin1Char('0'));
}

// Each text is judged by its digits, so one holding only punctuation counts as empty and the next
// is tried. The result is digits alone, or empty when none has any.
QString primeiroPreenchido(std::initializer_list<QString> textos) {
    for (const QString& texto : textos)
        if (!E::digitos(texto).isEmpty())
            return E::digitos(texto);
    return {};
}

// One object makes one file: the writer's counts and debitos_ only grow and are not reset, so gera
// must run once per object.
class GeradorSped {
public:
    GeradorSped(db::Connection& conexao, const PeriodoFiscal& periodo, const SaidaLinhas& saida)
        : conexao_(conexao), periodo_(periodo),
          escritor_(saida), parametros_{{QStringLiteral("pDataIni"), periodo.inicio},
                                        {QStringLiteral("pDataFin"), periodo.fim}} {}

    // The calls follow the order the layout gives the blocks: 0, C, D, E, G, H, K, 1 and 9. A
    // block without data is still written, with its opening and closing lines.
    void gera() {
        bloco0();
        blocoC();
        escritor_.blocoVazio(QLatin1Char('D'));
        blocoE();
        // The start of the period decides which layout applies, not its end: a period from
        // 01/12/2010 has no block G, one from 01/01/2011 has it.
        if (periodo_.inicio >= QDate(2011, 1, 1))
            escritor_.blocoVazio(QLatin1Char('G'));
        blocoH();
        // Same rule for block K, which appears in periods starting in 2016 or later.
        if (periodo_.inicio >= QDate(2016, 1, 1))
            escritor_.blocoVazio(QLatin1Char('K'));
        bloco1();
        escritor_.bloco9();
    }

private:
    void bloco0();
    void participantes();
    void produtos();
    void blocoC();
    void notaEletronica(const db::Record& nota);
    void notasModelo2();
    void cuponsFiscais();
    void reducaoZ(const db::Record& reducao);
    void blocoE();
    void blocoH();
    void bloco1();

    // ICMS of the groups C190, C390 and C490, which make the period's debits.
    void debita(money::Amount icms) { debitos_ += money::cents(icms); }

    db::Connection& conexao_;
    PeriodoFiscal periodo_;
    EscritorSped escritor_;
    db::Params parametros_;
    // Filled while block C is written, through debita for the invoices and from the result of
    // EscreveCuponsDoDia for the coupons; read once, in blocoE.
    money::Amount debitos_;
};

// There is no abreBloco here because abreArquivo already writes 0001 after 0000; the closing is
// still done by this method.
void GeradorSped::bloco0() {
    const db::Record loja = conexao_.select(consultasSped::Loja).first();
    const auto t = [&loja](const char* coluna) { return loja.text(QLatin1String(coluna)); };
    // The municipality code is padded to seven digits only when the column has a value; padding a
    // null would give seven zeros in place of an empty field.
    escritor_.abreArquivo(
        {QStringLiteral("006"), QStringLiteral("0"), E::data(periodo_.inicio), E::data(periodo_.fim),
         t("Empresa"), E::digitos(t("CNPJ")), Vazio, t("UF"), E::digitos(t("IE")),
         loja.isNull(QStringLiteral("CodMun")) ? Vazio : t("CodMun").rightJustified(7, QLatin1Char('0')),
         Vazio, Vazio, QStringLiteral("A"), QStringLiteral("1")});
    escritor_.registro(QStringLiteral("0005"),
                       {t("Empresa"), E::digitos(t("CEP")), t("Endereco"), t("NumEnd"), t("ComplEnd"),
                        t("Bairro"), E::digitos(t("Telefone")), Vazio, t("Email")});
    const db::Record c = conexao_.select(consultasSped::Contador).first();
    const auto a = [&c](const char* coluna) { return c.text(QLatin1String(coluna)); };
    escritor_.registro(QStringLiteral("0100"),
                       {a("NomeContador"), E::digitos(a("CPFContador")), a("CRCContador"),
                        E::digitos(a("CNPJContador")), E::digitos(a("CEPContador")), a("EndContador"),
                        a("NumEndContador"), a("ComplEndContador"), a("BairroContador"),
                        E::digitos(a("TelContador")), E::digitos(a("FaxContador")), a("EmailContador"),
                        a("CodMun")});
    participantes();
    produtos();
    escritor_.fechaBloco();
}

// Reads the same query that ConfereCadastros receives in GeraSpedFiscal. C100 names its customer
// by the CodCli written here, so the query must cover each customer of the invoices.
void GeradorSped::participantes() {
    conexao_.forEachRow(consultasSped::Participantes, parametros_, [&](const db::Record& r) {
        const auto t = [&r](const char* coluna) { return r.text(QLatin1String(coluna)); };
        const QString cnpj = E::digitos(t("CNPJCli"));
        // a participant has a CNPJ or a CPF, never both
        escritor_.registro(QStringLiteral("0150"),
                           {t("CodCli"), t("NomeCli"), QStringLiteral("1058"), cnpj,
                            cnpj.isEmpty() ? E::digitos(t("CPFCli")) : Vazio, t("IECli"), t("CodMun"), Vazio,
                            t("EndCli"), t("NumEndCli"), t("ComplEndCli"), t("BairroCli")});
    });
}

// Units go out before products because 0200 refers to a unit code declared in 0190.
void GeradorSped::produtos() {
    conexao_.forEachRow(consultasSped::Unidades, parametros_, [&](const db::Record& r) {
        const QString unidade = r.text(QStringLiteral("CodUn"));
        const QString descricao = r.text(QStringLiteral("DesUn"));
        // A unit without a description is described by its own code, so the field is not left
        // blank.
        escritor_.registro(QStringLiteral("0190"),
                           {unidade, descricao.trimmed().isEmpty() ? unidade : descricao});
    });
    conexao_.forEachRow(consultasSped::Produtos, parametros_, [&](const db::Record& r) {
        const QString codigo = r.text(QStringLiteral("CodPro"));
        // The rate in the last field is left empty when it rounds to zero, rather than written as
        // 0,00.
        escritor_.registro(QStringLiteral("0200"),
                           {codigo, r.text(QStringLiteral("DescDescPro")), Vazio, codigo,
                            r.text(QStringLiteral("CodUn")), QStringLiteral("00"),
                            ncm(r.text(QStringLiteral("CodFiscal"))), Vazio, Vazio, Vazio,
                            E::decimalOpcional(aliquota(r))});
    });
}

// Registers follow the layout's order inside the block: electronic invoices (C100), model 2
// invoices (C350), then the fiscal printers (C400). Each part writes a parent register and its
// children together before going on to the next parent.
void GeradorSped::blocoC() {
    escritor_.abreBloco(QLatin1Char('C'), true);
    conexao_.forEachRow(consultasSped::Notas, parametros_,
                        [&](const db::Record& nota) { notaEletronica(nota); });
    notasModelo2();
    cuponsFiscais();
    escritor_.fechaBloco();
}

// Writes an invoice's C100 and, below it, one C190 for each group the query returns. A cancelled
// invoice leaves early, with no C190 and nothing added to the debits.
void GeradorSped::notaEletronica(const db::Record& n) {
    const auto t = [&n](const char* coluna) { return n.text(QLatin1String(coluna)); };
    const auto v = [&n](const char* coluna) { return E::decimal(n.amount(QLatin1String(coluna))); };
    const QString numero = t("NumNF");
    // a cancelled invoice names itself and nothing else
    if (n.integer(QStringLiteral("Status")) == 2) {
        QStringList campos{QStringLiteral("1"),  QStringLiteral("0"), Vazio,  QStringLiteral("55"),
                           QStringLiteral("02"), t("Serie"),          numero, t("ChaveNFe")};
        // Eight fields are filled above and twenty empty ones follow, making the same 28 as a
        // regular C100; the writer refuses a register with another count.
        campos += QStringList(20, Vazio); // dates, values and indicators
        escritor_.registro(QStringLiteral("C100"), campos);
        return;
    }
    const bool freteIncluso = n.integer(QStringLiteral("FretePorConta")) != 0;
    const bool codigosDe2012 = periodo_.inicio >= QDate(2012, 1, 1);
    // The codes moved down by one in 2012. With FretePorConta at zero, a period starting in 2011
    // writes 1 and one starting in 2012 writes 0; otherwise the codes are 2 and 1.
    const QString frete = codigosDe2012 ? (freteIncluso ? QStringLiteral("1") : QStringLiteral("0"))
                                        : (freteIncluso ? QStringLiteral("2") : QStringLiteral("1"));
    escritor_.registro(QStringLiteral("C100"), {QStringLiteral("1"),
                                                QStringLiteral("0"),
                                                t("CodCli"),
                                                QStringLiteral("55"),
                                                QStringLiteral("00"),
                                                t("Serie"),
                                                numero,
                                                t("ChaveNFe"),
                                                E::data(n.value(QStringLiteral("DataEmi")).toDate()),
                                                E::data(n.value(QStringLiteral("DataSaida")).toDate()),
                                                v("TotalNota"),
                                                QStringLiteral("1"),
                                                v("Desconto"),
                                                Zero,
                                                v("TotalItens"),
                                                frete,
                                                v("VlrFrete"),
                                                v("VlrSeguro"),
                                                v("OutrasDesp"),
                                                v("BaseICMS"),
                                                v("VlrICMS"),
                                                v("BaseICMSSub"),
                                                v("VlrICMSSub"),
                                                v("VlrIPI"),
                                                Vazio,
                                                Vazio,
                                                Vazio,
                                                Vazio});
    // The divisor for sharing out the expenses below: all the goods of the invoice, of which each
    // group's VlOpr is a part.
    const money::Amount mercadorias = n.amount(QStringLiteral("TotalItens"));
    const money::Amount despesas = n.amount(QStringLiteral("VlrFrete")) +
                                   n.amount(QStringLiteral("VlrSeguro")) +
                                   n.amount(QStringLiteral("OutrasDesp"));
    conexao_.forEachRow(
        consultasSped::GruposDaNota, {{QStringLiteral("pNumNF"), n.value(QStringLiteral("NumNF"))}},
        [&](const db::Record& g) {
            const QString cst = g.text(QStringLiteral("CST"));
            // Both conditions are needed. A group with CST 060 and a rate of 18 is not taxed here:
            // its rate goes out empty and its base and tax as zero, whatever the row holds.
            const bool tributado = !E::semDebitoProprio(cst) && aliquota(g) > money::Percent();
            const money::Amount operacao = g.amount(QStringLiteral("VlOpr"));
            const money::Amount icms = tributado ? g.amount(QStringLiteral("VlIcms")) : money::Amount();
            // Adds the same icms that the C190 below shows. Each group is brought to cents before
            // it is added, so two groups of 1,004 make 2,00 and not 2,01, and E110 agrees with the
            // groups as written.
            debita(icms);
            // The operation's value includes its share of freight, insurance and other expenses.
            // With expenses of 10,00 and goods of 120,00, a group of 40,00 gets 3,3333 and goes
            // out as 43,33; the share keeps four decimals so that rounding to cents happens once,
            // on the sum.
            escritor_.registro(QStringLiteral("C190"),
                               {cst, g.text(QStringLiteral("CodFiscal")),
                                tributado ? E::decimalOpcional(aliquota(g)) : Vazio,
                                E::decimal(operacao + money::proportion(despesas, operacao, mercadorias, 4)),
                                E::decimal(tributado ? g.amount(QStringLiteral("VlBc")) : money::Amount()),
                                E::decimal(icms), Zero, Zero, Zero,
                                E::decimal(g.amount(QStringLiteral("VlIpi"))), Vazio});
        });
}

// For each invoice the order is C350, its items in C370, then its groups in C390. The two inner
// queries select by invoice number, while the outer one is still being read.
void GeradorSped::notasModelo2() {
    conexao_.forEachRow(consultasSped::NotasModelo2, parametros_, [&](const db::Record& n) {
        const auto t = [&n](const char* coluna) { return n.text(QLatin1String(coluna)); };
        // The buyer is identified by the CNPJ or, when that has no digits, by the CPF; with
        // neither the field is empty.
        escritor_.registro(QStringLiteral("C350"),
                           {t("Serie"), t("SubSerie"), t("NumNF"),
                            E::data(n.value(QStringLiteral("DataEmi")).toDate()),
                            primeiroPreenchido({t("CNPJCli"), t("CPFCli")}),
                            E::decimal(n.amount(QStringLiteral("TotalItens"))),
                            E::decimal(n.amount(QStringLiteral("TotalNota"))),
                            E::decimal(n.amount(QStringLiteral("Desconto"))), Vazio, Vazio, Vazio});
        const db::Params daNota{{QStringLiteral("pNumNF"), n.value(QStringLiteral("NumNF"))}};
        // Declared inside the invoice's callback so that the numbering starts again at 001 for
        // each invoice.
        int item = 0;
        conexao_.forEachRow(consultasSped::ItensModelo2, daNota, [&](const db::Record& i) {
            // Three digits is a minimum width: item 7 gives 007, and item 1000 would keep its four
            // digits.
            escritor_.registro(
                QStringLiteral("C370"),
                {QStringLiteral("%1").arg(++item, 3, 10, QLatin1Char('0')), i.text(QStringLiteral("CodPro")),
                 E::decimal(i.quantity(QStringLiteral("Qtd")), 3), i.text(QStringLiteral("CodUn")),
                 E::decimal(i.amount(QStringLiteral("TotalItem"))), Zero});
        });
        conexao_.forEachRow(consultasSped::GruposModelo2, daNota, [&](const db::Record& g) {
            const QString cst = g.text(QStringLiteral("CST"));
            // The CST alone decides here, without the test on the rate made for C190. When taxed,
            // the group's whole total is the base.
            const bool tributado = !E::semDebitoProprio(cst);
            const money::Amount total = g.amount(QStringLiteral("TotalItem"));
            const money::Amount icms = tributado ? g.amount(QStringLiteral("TotalICMS")) : money::Amount();
            debita(icms);
            escritor_.registro(QStringLiteral("C390"),
                               {cst, g.text(QStringLiteral("CodFiscal")),
                                tributado ? E::decimalOpcional(aliquota(g)) : Vazio, E::decimal(total),
                                E::decimal(tributado ? total : money::Amount()), E::decimal(icms), Zero,
                                Vazio});
        });
    });
}

// Each printer gets a C400, followed by its Z reductions of the period with everything that hangs
// from them, before the next printer begins.
void GeradorSped::cuponsFiscais() {
    conexao_.forEachRow(consultasSped::Ecfs, parametros_, [&](const db::Record& ecf) {
        // The printer's model and serial are stored scrambled and must go through Decifra; the
        // printer's number is stored plain.
        escritor_.registro(QStringLiteral("C400"),
                           {QStringLiteral("2D"), Decifra(ecf.text(QStringLiteral("ModeloECF"))),
                            Decifra(ecf.text(QStringLiteral("Serie"))), ecf.text(QStringLiteral("CodECF"))});
        // A copy for each printer, which adds its code to the period's dates and leaves
        // parametros_ as it was for the other queries.
        db::Params daEcf = parametros_;
        daEcf.insert(QStringLiteral("pCodECF"), ecf.value(QStringLiteral("CodECF")));
        conexao_.forEachRow(consultasSped::Reducoes, daEcf,
                            [&](const db::Record& reducao) { reducaoZ(reducao); });
    });
}

// Writes one day of a printer: C405, a C420 for each totalizer, then the day's coupons. The
// totalizers are read into memory first because C405 comes before them in the file and needs their
// sum.
void GeradorSped::reducaoZ(const db::Record& z) {
    // The two lists run in parallel: the value at an index belongs to the totalizer at the same
    // index, so they must be appended to together.
    QVector<TotalizadorParcial> totalizadores;
    QVector<money::Amount> valores;
    money::Amount vendaBruta;
    conexao_.forEachRow(
        consultasSped::TotalizadoresDaReducao,
        {{QStringLiteral("pCodReducao"), z.value(QStringLiteral("CodReducao"))}}, [&](const db::Record& t) {
            totalizadores.append(TotalizadorParcial::daReducao(t.text(QStringLiteral("TotParcRedZ"))));
            valores.append(money::cents(t.amount(QStringLiteral("Valor"))));
            // Every totalizer is listed in C420, but only those that entaNaVendaBruta accepts
            // count in the gross sales. Values are already in cents when added, so the sum matches
            // the C420 lines.
            if (totalizadores.last().entraNaVendaBruta())
                vendaBruta += valores.last();
        });
    const QDate dia = z.value(QStringLiteral("Dia")).toDate();
    escritor_.registro(QStringLiteral("C405"),
                       {E::data(dia), z.text(QStringLiteral("CRO")), z.text(QStringLiteral("CRZ")),
                        z.text(QStringLiteral("COO")),
                        E::decimal(money::cents(z.amount(QStringLiteral("GrandeTotal")))),
                        E::decimal(vendaBruta)});
    for (qsizetype i = 0; i < totalizadores.size(); ++i)
        escritor_.registro(QStringLiteral("C420"),
                           {totalizadores[i].codigo, E::decimal(valores[i]), totalizadores[i].numero, Vazio});
    // The coupons' ICMS reaches the debits through this result and not through debita. The call
    // goes on writing to the same writer, below the C420 lines, and receives the day's totalizers
    // just read.
    debitos_ +=
        EscreveCuponsDoDia(conexao_, escritor_, z.value(QStringLiteral("CodECF")), dia, totalizadores);
}

// Must run after blocoC, since it declares debitos_ as it stands at this moment.
void GeradorSped::blocoE() {
    escritor_.abreBloco(QLatin1Char('E'), true);
    escritor_.registro(QStringLiteral("E100"), {E::data(periodo_.inicio), E::data(periodo_.fim)});
    const QString debitos = E::decimal(debitos_);
    // With no credits or adjustments declared, the debits, the balance and the tax to pay are one
    // amount: debits of 150,00 appear as 150,00 in the first, tenth and twelfth fields.
    escritor_.registro(QStringLiteral("E110"), {debitos, Zero, Zero, Zero, Zero, Zero, Zero, Zero, Zero,
                                                debitos, Zero, debitos, Zero, Zero});
    // The last field is the reference month, taken from the end of the period: one ending on
    // 31/03/2015 gives 032015.
    escritor_.registro(QStringLiteral("E116"),
                       {QStringLiteral("000"), debitos, E::data(periodo_.fim), QStringLiteral("0"), Vazio,
                        Vazio, Vazio, Vazio, periodo_.fim.toString(QStringLiteral("MMyyyy"))});
    escritor_.fechaBloco();
}

// Reads the stock twice, because H005 carries the total and comes before the H010 items it sums.
// Both passes must use the same query and the same product, or the total would not match the
// items.
void GeradorSped::blocoH() {
    const QString& estoque = consultasSped::Estoque;
    // the inventory's value is the sum of its items as written
    money::Amount valorInventario;
    conexao_.forEachRow(estoque, {}, [&](const db::Record& p) {
        valorInventario +=
            money::product(p.quantity(QStringLiteral("Estoque")), p.amount(QStringLiteral("PreVenda")));
    });
    escritor_.abreBloco(QLatin1Char('H'), true);
    QStringList inventario{E::data(periodo_.fim), E::decimal(valorInventario)};
    // H005 has a third field, the reason for the inventory, in periods starting from July 2012.
    if (periodo_.inicio >= QDate(2012, 7, 1))
        inventario << QStringLiteral("01");
    escritor_.registro(QStringLiteral("H005"), inventario);
    conexao_.forEachRow(estoque, {}, [&](const db::Record& p) {
        const money::Quantity quantidade = p.quantity(QStringLiteral("Estoque"));
        const money::Amount preco = p.amount(QStringLiteral("PreVenda"));
        // Quantity goes with three decimals and price with six: 2,5 units at 4,00 are written as
        // 2,500 and 4,000000, with a value of 10,00.
        escritor_.registro(QStringLiteral("H010"),
                           {p.text(QStringLiteral("CodPro")), p.text(QStringLiteral("CodUn")),
                            E::decimal(quantidade, 3), E::decimal(preco, 6),
                            E::decimal(money::product(quantidade, preco)), QStringLiteral("0"), Vazio, Vazio,
                            QStringLiteral("0")});
    });
    escritor_.fechaBloco();
}

void GeradorSped::bloco1() {
    escritor_.abreBloco(QLatin1Char('1'), true);
    const QString nao = QStringLiteral("N");
    // 1010 answers whether each of the block's other registers applies. All nine answers are N, so
    // none of them follows.
    escritor_.registro(QStringLiteral("1010"), {nao, nao, nao, nao, nao, nao, nao, nao, nao});
    escritor_.fechaBloco();
}

} // namespace

// Each end of the period has its own message, and both are checked before they are compared, since
// an unset QDate sorts before any valid one. A period of a single day is accepted.
void GeraSpedFiscal(db::Connection& conexao, const PeriodoFiscal& periodo, const SaidaLinhas& saida) {
    if (!periodo.inicio.isValid())
        throw Error(QStringLiteral("Informe a data inicial das informações contidas no arquivo!"));
    if (!periodo.fim.isValid())
        throw Error(QStringLiteral("Informe a data final das informações contidas no arquivo!"));
    if (periodo.fim < periodo.inicio)
        throw Error(QStringLiteral("A data final é anterior à data inicial."));
    // Checks the same product and participant queries that block 0 reads later, with the same
    // dates. It comes before the generator is created, so an Error here leaves the output
    // untouched.
    ConfereCadastros(
        conexao, consultasSped::Produtos, consultasSped::Participantes,
        {{QStringLiteral("pDataIni"), periodo.inicio}, {QStringLiteral("pDataFin"), periodo.fim}});
    GeradorSped(conexao, periodo, saida).gera();
}

} // namespace mirovex::fiscalfiles
