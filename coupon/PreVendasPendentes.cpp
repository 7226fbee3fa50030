/*
 * Turns pre-sales that still have no coupon into fiscal coupons that are issued and at once
 * cancelled on the printer. ConvertePreVendasPendentes reads the waiting items in one query, cuts
 * the rows into groups by pre-sale number and hands one group at a time to Conversao. Conversao
 * drives one shared VendaCupom through opening, selling, adjusting, paying, closing and
 * cancelling, and then marks the pre-sale. Losing a pre-sale to another workstation only skips it,
 * while a failed step throws and ends the whole run.
 */
#include "coupon/PreVendasPendentes.h"

#include "coupon/CupomDeDocumento.h"
#include "coupon/RodapeCupom.h"
#include "database/Connection.h"
#include "ecf/RotinasECF.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "shell/AppContext.h"
#include "shell/Session.h"

namespace mirovex {

using money::Amount;

namespace {

// One row per item, with the pre-sale's and the client's columns repeated on it. The ORDER BY is
// what lets the caller group rows by comparing neighbours. The inner joins leave out a pre-sale
// without items or without a client on file; only the city may be missing.
const QString pendentes = QStringLiteral(
    "SELECT PI.CODPREVENDA, PI.CODPRO, P.CODPROFABR, P.SITTRIBUT, P.ESTOQUE, D.DESCDESCPRO, F.DESFABR, "
    "PI.ITEM, "
    "PI.QTD, PI.PREVENDA, PI.DESCONTO, PI.PRECUS, PI.CANCELADO, PI.CODSITTRIB, PI.PERCICMS, P.CODUN, P.IAT, "
    "CAST('' AS VARCHAR(10)) AS NCM, "
    "PV.CODCLIENTE, PV.ACRESCIMO AS ACRESCIMOPV, PV.DESCONTO AS DESCONTOPV, CL.NOMECLI, CL.CPFCLI, "
    "CL.CNPJCLI, "
    "CL.ENDCLI, CL.NUMENDCLI, CL.COMPLENDCLI, CL.BAIRROCLI, CL.CEPCLI, C.DESCCIDADE, C.UF "
    "FROM PDVPREVENDAITENS PI INNER JOIN PRODUTOS P ON PI.CODPRO = P.CODPRO "
    "INNER JOIN PDVPREVENDA PV ON PI.CODPREVENDA = PV.CODPREVENDA "
    "INNER JOIN DESCPROD D ON P.CODDESCPRO = D.CODDESCPRO INNER JOIN FABRICANTES F ON P.CODFABR = F.CODFABR "
    "INNER JOIN CLIENTES CL ON PV.CODCLIENTE = CL.CODCLI LEFT JOIN CIDADES C ON CL.CODCIDADE = C.CODCIDADE "
    "WHERE PV.CODCUPOM IS NULL AND PV.DATA <= :pData ORDER BY PI.CODPREVENDA, PI.ITEM");

// The values are given by position, so their order must follow the fields of ClienteDoRodape.
// Trimming lets a CPF made only of blanks count as empty, and the CNPJ is then used instead.
ClienteDoRodape clienteDaLinha(const db::Record& linha) {
    const auto campo = [&](const char* nome) { return linha.text(QLatin1String(nome)).trimmed(); };
    return {campo("NOMECLI"),    campo("CPFCLI"),      campo("CNPJCLI"),   campo("ENDCLI"),
            campo("NUMENDCLI"),  campo("COMPLENDCLI"), campo("BAIRROCLI"), campo("CEPCLI"),
            campo("DESCCIDADE"), campo("UF")};
}

// The pre-sale's discount and surcharge reach the printer as one adjustment.
void ajusta(CabecalhoCupom& cabecalho, Amount desconto, Amount acrescimo) {
    // At most one of the two fields ends up above zero: a discount of 5,00 with a surcharge of
    // 2,00 gives -3,00, stored as a discount of 3,00 and no surcharge.
    const Amount liquido = acrescimo - desconto;
    cabecalho.acrescimo = liquido > Amount() ? liquido : Amount();
    cabecalho.desconto = liquido < Amount() ? -liquido : Amount();
}

// One pre-sale issued and cancelled on the printer through the sale.
class Conversao {
public:
    Conversao(AppContext& contexto, VendaCupom& venda) : contexto_(contexto), venda_(venda) {}

    // False when another workstation took the pre-sale first.
    bool converte(int codPreVenda, const QList<db::Record>& linhas) {
        // The list must not be empty. Any row would do for the header, since the pre-sale's
        // columns are the same on all of them.
        const db::Record& primeira = linhas.first();
        CabecalhoCupom cabecalho = venda_.novoCabecalho();
        cabecalho.codCliente = int(primeira.integer(QStringLiteral("CODCLIENTE")));
        cabecalho.nomeCli = primeira.text(QStringLiteral("NOMECLI"));
        cabecalho.codPreVenda = codPreVenda;
        // The same sale object serves one pre-sale after another, so a reference left in it would
        // carry over to this coupon.
        venda_.referenciaDocumento.clear();
        // The condition on a null CodCupom makes the update change one row for the first
        // workstation and none for a later one, so a count of 1 means the pre-sale is ours. The
        // number comes from the sale's own header, not from the local cabecalho.
        const auto reserva = [&](db::Transaction& transacao) {
            return transacao.execute(QStringLiteral("Update PDVPreVenda Set CodCupom = :pCodCupom "
                                                    "Where CodPreVenda = :pCodPreVenda And CodCupom Is Null"),
                                     {{QStringLiteral("pCodCupom"), venda_.cabecalho().codCupom},
                                      {QStringLiteral("pCodPreVenda"), codPreVenda}}) == 1;
        };
        switch (venda_.abre(cabecalho, reserva)) {
        case VendaCupom::Abertura::Recusada:
            return false;
        case VendaCupom::Abertura::FalhaImpressora:
            falha(codPreVenda);
            break;
        case VendaCupom::Abertura::Aberto:
            break;
        }
        for (const db::Record& linha : linhas) {
            const ItemCupom item = itemDoDocumento(linha);
            // A cancelled item has to be sold first; its number is then taken from the last item
            // in the sale, which is the one just added.
            if (!venda_.vendeItem(item) ||
                (item.cancelado && !venda_.cancelaItemDoDocumento(venda_.itens().back().item)))
                falha(codPreVenda);
        }
        // Must come after the items and before the closing, which takes the amount to pay from the
        // header's total.
        ajusta(venda_.cabecalho(), Amount::fromDouble(primeira.number(QStringLiteral("DESCONTOPV"))),
               Amount::fromDouble(primeira.number(QStringLiteral("ACRESCIMOPV"))));
        const CabecalhoCupom cupom = fechaEmDinheiro(codPreVenda, clienteDaLinha(primeira));
        if (!venda_.cancelaUltimoCupom())
            falha(codPreVenda);
        // Reached only once the printer has cancelled the coupon, so status C is not written for a
        // coupon whose cancelling failed.
        contexto_.connection->execute(
            QStringLiteral(
                "Update PDVPreVenda Set Status = 'C', CodCupom = :pCodCupom, COO = :pCOO, CCF = :pCCF "
                "Where CodPreVenda = :pCodPreVenda"),
            {{QStringLiteral("pCodCupom"), cupom.codCupom},
             {QStringLiteral("pCOO"), cupom.coo},
             {QStringLiteral("pCCF"), cupom.ccf},
             {QStringLiteral("pCodPreVenda"), codPreVenda}});
        return true;
    }

private:
    // Closed in cash with the pre-sale's footer; answers the coupon as closed. A coupon
    // whose items were all cancelled has nothing to pay and is only cancelled.
    CabecalhoCupom fechaEmDinheiro(int codPreVenda, const ClienteDoRodape& cliente) {
        // A copy, taken before payment and closing, so the amount paid, the footer and the numbers
        // stored in the pre-sale come from the same header.
        const CabecalhoCupom cupom = venda_.cabecalho();
        // 10 units are 0,001, so this catches a total of zero without an exact comparison.
        if (cupom.total() < Amount::fromUnits(10))
            return cupom;
        venda_.paga(MeioPagamento::Dinheiro, cupom.total());
        const QString rodape = RodapePreVendaPendente(
            contexto_.session->MD5Relacao, codPreVenda, venda_.configuracao(QStringLiteral("UF")).toString(),
            venda_.configuracao(QStringLiteral("CNPJ")).toString(),
            venda_.configuracao(QStringLiteral("IE")).toString(),
            venda_.configuracao(QStringLiteral("DATA")).toDateTime(), cupom.total(), cupom.coo.toInt(),
            cliente);
        if (venda_.fecha({cliente.nome, cliente.cpf, cliente.cpf.isEmpty() ? cliente.cnpj : QString(), {}},
                         rodape) != VendaCupom::Desfecho::Concluido)
            falha(codPreVenda);
        return cupom;
    }

    // Being noreturn, it lets the callers go on as if the step had worked. Pre-sale 57 is shown as
    // 0000000057.
    [[noreturn]] static void falha(int codPreVenda) {
        throw Error(QStringLiteral("Pré-venda %1 não convertida em cupom fiscal! %2")
                        .arg(codPreVenda, 10, 10, QLatin1Char('0'))
                        .arg(VendaCupom::mensagemOperacaoNaoConcluida));
    }

    AppContext& contexto_;
    VendaCupom& venda_;
};

} // namespace

PreVendasPendentes::PreVendasPendentes(AppContext& contexto, RotinasECF& rotinas,
                                       VendaCupom::Configuracao configuracao)
    : contexto_(contexto), rotinas_(rotinas), configuracao_(std::move(configuracao)) {}

int PreVendasPendentes::ConvertePreVendasPendentes(int dias) {
    // The limit is midnight at the start of that day: with dias 1 on the 10th, it is the 9th at
    // 00:00, and the query accepts dates up to and including that moment.
    const QDateTime limite = contexto_.services.clock->today().addDays(-dias).startOfDay();
    const db::ResultSet linhas = contexto_.connection->select(pendentes, {{QStringLiteral("pData"), limite}});
    // With nothing waiting, the printer is not touched.
    if (linhas.isEmpty())
        return 0;
    rotinas_.VerificaImpressora(true);
    VendaCupom venda(contexto_, rotinas_, configuracao_);
    venda.reconciliaDiario();
    // A grand total that does not check ends the run before any coupon is opened; the answer is 0
    // although pre-sales are still waiting.
    if (!rotinas_.ConfereGrandeTotal())
        return 0;
    Conversao conversao(contexto_, venda);
    int convertidas = 0;
    QList<db::Record> daPreVenda;
    for (int i = 0; i < linhas.size(); ++i) {
        const db::Record& linha = linhas.at(i);
        daPreVenda.append(linha);
        const int codPreVenda = int(linha.integer(QStringLiteral("CODPREVENDA")));
        // The end of the list is tested first, which keeps at(i + 1) within range. Rows numbered
        // 7, 7, 9 give the groups 7, 7 and 9.
        const bool ultima =
            i + 1 == linhas.size() || linhas.at(i + 1).integer(QStringLiteral("CODPREVENDA")) != codPreVenda;
        if (!ultima)
            continue;
        if (conversao.converte(codPreVenda, daPreVenda))
            ++convertidas;
        daPreVenda.clear();
    }
    return convertidas;
}

} // namespace mirovex
