/*
 * Loads a stored DAV or pre-sale and replays it on the fiscal printer as a coupon. The calls go in
 * order: leOrcamento or lePreVenda builds a DocumentoVenda, confere judges it without touching the
 * printer, and transforma opens the coupon, takes the document, sells the items and saves the
 * header. The loaded document is a snapshot without a lock, so the document is claimed again by a
 * guarded update while the coupon opens. The coupon's state lives in the shared VendaCupom, which
 * transforma fills and reads back at each step.
 */
#include "coupon/CupomDeDocumento.h"

#include "coupon/VendaCupom.h"
#include "database/Connection.h"
#include "ecf/RotinasECF.h"
#include "fiscalfiles/StockLedger.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/OperatorMessage.h"
#include "shell/AppContext.h"

namespace mirovex {

using money::Amount;
using money::Quantity;

namespace {

// The columns every item query gives, in the order of the DAV's products.
const QString colunasDoItem = QStringLiteral(
    "PI.CODPRO, PI.ITEM, PI.QTD, PI.PREVENDA, PI.DESCONTO, PI.PRECUS, PI.CANCELADO, PI.CODSITTRIB, "
    "PI.PERCICMS, ");

// A DAV's items: its products, and its services (totalizer "03,00"), which come from
// SERVICOS and have no NCM, stock or manufacturer. The totalizer is the one chosen when
// the DAV was written.
const QString itensDoOrcamento =
    QStringLiteral(
        "SELECT %1PI.TOTPARCREDZ AS SITTRIBUT, P.CODPROFABR, P.ESTOQUE, D.DESCDESCPRO, F.DESFABR, P.CODUN, "
        "CAST(P.CODFISCAL AS VARCHAR(10)) AS NCM, P.IAT FROM PDVPEDVENDAITENS PI "
        "INNER JOIN PRODUTOS P ON PI.CODPRO = P.CODPRO INNER JOIN DESCPROD D ON P.CODDESCPRO = D.CODDESCPRO "
        "INNER JOIN FABRICANTES F ON P.CODFABR = F.CODFABR "
        "WHERE PI.CODPED = :pNumero AND COALESCE(PI.TOTPARCREDZ, '') <> '03,00' "
        "UNION ALL "
        "SELECT %1PI.TOTPARCREDZ, CAST(PI.CODPRO AS VARCHAR(20)), CAST(0 AS DOUBLE PRECISION), "
        "D.DESCDESCPRO, "
        "CAST('SERVICO' AS VARCHAR(40)), CAST('SV' AS VARCHAR(5)), CAST('' AS VARCHAR(10)), CAST('0' AS "
        "CHAR(1)) "
        "FROM PDVPEDVENDAITENS PI INNER JOIN SERVICOS S ON PI.CODPRO = S.CODSERVICO "
        "INNER JOIN DESCPROD D ON S.CODDESCPRO = D.CODDESCPRO "
        "WHERE PI.CODPED = :pNumero AND PI.TOTPARCREDZ = '03,00' ORDER BY 2")
        .arg(colunasDoItem);

// A pre-sale's items, with the product's own tax code.
const QString itensDaPreVenda =
    QStringLiteral("SELECT %1P.SITTRIBUT, P.CODPROFABR, P.ESTOQUE, D.DESCDESCPRO, F.DESFABR, P.CODUN, "
                   "CAST('' AS VARCHAR(10)) AS NCM, P.IAT FROM PDVPREVENDAITENS PI "
                   "INNER JOIN PRODUTOS P ON PI.CODPRO = P.CODPRO "
                   "INNER JOIN DESCPROD D ON P.CODDESCPRO = D.CODDESCPRO "
                   "INNER JOIN FABRICANTES F ON P.CODFABR = F.CODFABR "
                   "WHERE PI.CODPREVENDA = :pNumero ORDER BY PI.ITEM")
        .arg(colunasDoItem);

// A document is free while it has neither coupon nor invoice and its status is the finished one,
// 'P' for a DAV and 'F' for a pre-sale. reserva repeats these conditions in its updates, so a
// change here must be made there too. The inner join also leaves out a document whose client is
// not in CLIENTES.
const QString orcamentoLivre = QStringLiteral(
    "SELECT PV.CODCLIENTE, CL.NOMECLI FROM PDVPEDVENDA PV INNER JOIN CLIENTES CL ON PV.CODCLIENTE = "
    "CL.CODCLI "
    "WHERE PV.CODPED = :pNumero AND PV.CODNF IS NULL AND PV.CODCUPOM IS NULL AND PV.STATUS = 'P'");
const QString preVendaLivre = QStringLiteral(
    "SELECT PV.CODCLIENTE, CL.NOMECLI FROM PDVPREVENDA PV INNER JOIN CLIENTES CL ON PV.CODCLIENTE = "
    "CL.CODCLI "
    "WHERE PV.CODPREVENDA = :pNumero AND PV.CODNF IS NULL AND PV.CODCUPOM IS NULL AND PV.STATUS = 'F'");

QString dezDigitos(int numero) {
    return QStringLiteral("%1").arg(numero, 10, 10, QLatin1Char('0'));
}

// A blank code counts as missing, but an ICMS rate of zero is a valid one: only a null PERCICMS
// makes the item incomplete.
bool itemIncompleto(const db::Record& linha) {
    return linha.text(QStringLiteral("SITTRIBUT")).trimmed().isEmpty() ||
           linha.text(QStringLiteral("CODSITTRIB")).trimmed().isEmpty() ||
           linha.isNull(QStringLiteral("PERCICMS")) || linha.text(QStringLiteral("NCM")).trimmed().isEmpty();
}

} // namespace

// Works for both item queries because they give the same column names; a column added to one must
// be added to the other. Codes are trimmed, since blanks from the database would otherwise spoil
// comparisons and the printer's tax code.
ItemCupom itemDoDocumento(const db::Record& linha) {
    ItemCupom item;
    item.item = int(linha.integer(QStringLiteral("ITEM")));
    item.codPro = int(linha.integer(QStringLiteral("CODPRO")));
    item.codProFabr = linha.text(QStringLiteral("CODPROFABR"));
    item.descricao = linha.text(QStringLiteral("DESCDESCPRO"));
    item.desFabr = linha.text(QStringLiteral("DESFABR"));
    item.codUn = linha.text(QStringLiteral("CODUN"));
    // the whole code: a rate such as "17,50" cut to three characters would be another rate
    item.sitTribut = linha.text(QStringLiteral("SITTRIBUT")).trimmed();
    item.codSitTrib = linha.text(QStringLiteral("CODSITTRIB")).trimmed();
    item.ncm = linha.text(QStringLiteral("NCM")).trimmed();
    item.qtd = Quantity::fromDouble(linha.number(QStringLiteral("QTD")));
    item.preVenda = Amount::fromDouble(linha.number(QStringLiteral("PREVENDA")));
    // a discount below a thousandth is none
    const Amount desconto = Amount::fromDouble(linha.number(QStringLiteral("DESCONTO")));
    // An Amount unit is a ten-thousandth, so 10 units are 0.001: a stored 0.0009 becomes no
    // discount, while 0.01 stays.
    item.desconto = desconto < Amount::fromUnits(10) ? Amount() : desconto;
    item.precus = Amount::fromDouble(linha.number(QStringLiteral("PRECUS")));
    item.estoque = money::Fixed<4>::fromDouble(linha.number(QStringLiteral("ESTOQUE")));
    item.percIcms = money::Percent::fromDouble(linha.number(QStringLiteral("PERCICMS")));
    item.cancelado = linha.text(QStringLiteral("CANCELADO")) == QLatin1String("S");
    return item;
}

QString DocumentoVenda::referencia() const {
    return (orcamento() ? QStringLiteral("DAV") : QStringLiteral("PV")) + dezDigitos(numero);
}

// Only references are kept, so the context, the printer routines and the sale must outlive this
// object, and the message service must be set in the context before it is built.
CupomDeDocumento::CupomDeDocumento(AppContext& contexto, RotinasECF& rotinas, VendaCupom& venda)
    : contexto_(contexto), rotinas_(rotinas), venda_(venda), mensagens_(*contexto.services.messages) {}

std::optional<DocumentoVenda> CupomDeDocumento::leOrcamento(int codPed) {
    DocumentoVenda documento;
    documento.numero = codPed;
    return le(documento, orcamentoLivre, QStringLiteral("Orçamento não encontrado!"));
}

std::optional<DocumentoVenda> CupomDeDocumento::lePreVenda(int codPreVenda) {
    DocumentoVenda documento;
    // The type must be set before le, which picks the item query by it; leOrcamento relies on the
    // default type.
    documento.tipo = DocumentoVenda::Tipo::PreVenda;
    documento.numero = codPreVenda;
    return le(documento, preVendaLivre, QStringLiteral("Pré-venda não encontrada!"));
}

// Takes the document by value with its type and number filled in, and completes that copy. An
// empty header result is told to the operator here, so callers need no message of their own. A
// document without items is still returned.
std::optional<DocumentoVenda> CupomDeDocumento::le(DocumentoVenda documento, const QString& sql,
                                                   const QString& naoEncontrado) {
    db::Connection& conexao = *contexto_.connection;
    const db::Params numero{{QStringLiteral("pNumero"), documento.numero}};
    const db::ResultSet cabecalho = conexao.select(sql, numero);
    if (cabecalho.isEmpty()) {
        mensagens_.warning(naoEncontrado);
        return std::nullopt;
    }
    documento.codCliente = int(cabecalho.first().integer(QStringLiteral("CODCLIENTE")));
    documento.nomeCli = cabecalho.first().text(QStringLiteral("NOMECLI"));
    for (const db::Record& linha :
         conexao.select(documento.orcamento() ? itensDoOrcamento : itensDaPreVenda, numero)) {
        documento.itens.push_back(itemDoDocumento(linha));
        // The test on produtoIncompleto keeps the first faulty product instead of the last.
        // Pre-sales are left out: their query gives an empty NCM for every item, so each would
        // count as incomplete.
        if (documento.orcamento() && !documento.produtoIncompleto && itemIncompleto(linha))
            documento.produtoIncompleto = documento.itens.back().codPro;
    }
    return documento;
}

// The checks go from the ones that refuse outright to the one the operator may override, so no
// question is asked about a document that would be refused anyway.
bool CupomDeDocumento::confere(const DocumentoVenda& documento) {
    if (documento.produtoIncompleto) {
        mensagens_.warning(
            QStringLiteral("Produto %1 com cadastro incompleto!").arg(*documento.produtoIncompleto));
        return false;
    }
    if (venda_.configuracao(QStringLiteral("CF")).toString() == QLatin1String("S")) {
        for (const ItemCupom& item : documento.itens) {
            // The quantity has three decimals and the stock four, so it is widened to compare
            // exactly. The stock is the one read together with the document, not a fresh one.
            // Equal amounts pass: 2.000 against 2.0000 can be sold.
            if (!item.cancelado && item.qtd.widened<4>() > item.estoque) {
                mensagens_.warning(
                    QStringLiteral("Não é possível emitir cupom!\rItem nº %1 sem estoque!").arg(item.item));
                return false;
            }
        }
    }
    if (!documento.orcamento() || !venda_.controlaEstoque())
        return true;
    StockLedger ledger(contexto_);
    for (const ItemCupom& item : documento.itens) {
        // The question is asked only when the ledger's balance falls short, and the first "no"
        // ends the whole check. Agreeing to one item does not cover the next.
        if (!ledger.EstoqueSuficiente(item.codPro, item.qtd) &&
            !mensagens_.ask(QStringLiteral("Não há estoque suficiente para o produto ") + item.codProFabr +
                            QStringLiteral("! Confirma?")))
            return false;
    }
    return true;
}

// Takes the document for the coupon being opened, unless another coupon has it.
bool CupomDeDocumento::reserva(db::Transaction& transacao, const DocumentoVenda& documento) {
    // The conditions sit in the update itself, so testing and taking are one step. If two
    // workstations have loaded the same document, the second finds CodCupom filled and changes no
    // row.
    const QString sql =
        documento.orcamento()
            ? QStringLiteral("Update PDVPedVenda Set CodCupom = :pCodCupom Where CodPed = :pNumero "
                             "And CodCupom Is Null And CodNF Is Null And Status = 'P'")
            : QStringLiteral("Update PDVPreVenda Set CodCupom = :pCodCupom Where CodPreVenda = :pNumero "
                             "And CodCupom Is Null And CodNF Is Null And Status = 'F'");
    // One changed row means the document is ours; zero means it was taken, invoiced or changed
    // status after it was read. The coupon's number must already be in the sale's header when this
    // runs.
    return transacao.execute(sql, {{QStringLiteral("pCodCupom"), venda_.cabecalho().codCupom},
                                   {QStringLiteral("pNumero"), documento.numero}}) == 1;
}

// The common ending of the failures in transforma. It only tells the operator that the coupon must
// be cancelled; it cancels nothing and does not free the document. A more precise message may have
// been shown just before.
CupomDeDocumento::Resultado CupomDeDocumento::falhou() {
    mensagens_.warning(VendaCupom::mensagemOperacaoNaoConcluida);
    return Resultado::Falhou;
}

// Expects a document that has passed confere, whose checks are not repeated here. From the opening
// on, the steps act on a printed coupon, so a later failure is answered with falhou instead of
// being undone.
CupomDeDocumento::Resultado CupomDeDocumento::transforma(const DocumentoVenda& documento) {
    rotinas_.VerificaImpressora(true);
    CabecalhoCupom cabecalho = venda_.novoCabecalho();
    cabecalho.codCliente = documento.codCliente;
    cabecalho.nomeCli = documento.nomeCli;
    if (documento.orcamento()) {
        cabecalho.codPed = documento.numero;
        cabecalho.gerPorOrc = QStringLiteral("S");
    } else {
        cabecalho.codPreVenda = documento.numero;
    }
    venda_.referenciaDocumento = u'\n' + documento.referencia();

    // The reservation runs inside the transaction that abre hands over, so the document is taken
    // together with the coupon's opening. A refusal by reserva comes back as Recusada.
    switch (
        venda_.abre(cabecalho, [&](db::Transaction& transacao) { return reserva(transacao, documento); })) {
    case VendaCupom::Abertura::Recusada:
        mensagens_.warning((documento.orcamento()
                                ? QStringLiteral("Orçamento %1 já foi usado em outro cupom fiscal!")
                                : QStringLiteral("Pré-venda %1 já foi usada em outro cupom fiscal!"))
                               .arg(dezDigitos(documento.numero)));
        return Resultado::Recusado;
    case VendaCupom::Abertura::FalhaImpressora:
        return falhou();
    case VendaCupom::Abertura::Aberto:
        break;
    }
    if (!registraItens(documento))
        return falhou();

    try {
        // The printer rounds or cuts each item, so a sum worked out here could differ by cents;
        // its own subtotal is taken for a DAV. This must come before the header is saved and
        // before total() is tested below.
        if (documento.orcamento())
            venda_.cabecalho().valItens = venda_.subtotal();
        const int coo = venda_.cabecalho().coo.toInt();
        // The callback shares the transaction that saves the header, so the header and the release
        // of the reserve are written together or not at all. A pre-sale has its header saved with
        // nothing added.
        venda_.gravaCabecalhoCom([&](db::Transaction& transacao) {
            if (!documento.orcamento())
                return;
            // the quantities the DAV held in reserve are sold now
            std::vector<ItemEstoque> reservados;
            for (const ItemCupom& item : documento.itens)
                reservados.push_back({item.codPro, item.qtd});
            // "EMISSAO" gives a negative sign and true selects the Reserva column: an item of 2.5
            // lowers Reserva by 2.5 and leaves Estoque alone. A store that does not control stock
            // writes nothing here.
            venda_.estoque().MovimentaEstoqueItens(transacao, QStringLiteral("EMISSAO"), coo, true,
                                                   reservados);
        });
    } catch (const FiscalPrinterError& erro) {
        mensagens_.error(erro.message());
        return falhou();
    }
    // The limit is 0.001, below the smallest payable cent, so a total of 0.01 still goes on to the
    // closing.
    if (venda_.cabecalho().total() >= Amount::fromUnits(10))
        return Resultado::EmAndamento;

    // Every item cancelled: the coupon is cancelled and the document keeps its number.
    if (!venda_.cancelaUltimoCupom())
        return falhou();
    // Comes after the cancellation, so a document is marked this way only when its coupon was
    // really cancelled.
    marcaDocumento(documento);
    return Resultado::CupomCancelado;
}

// Each item sold on the printer in the document's order, a cancelled one cancelled
// right after; false when the printer or the database refused one (told).
bool CupomDeDocumento::registraItens(const DocumentoVenda& documento) {
    for (const ItemCupom& item : documento.itens) {
        try {
            if (!venda_.vendeItem(item))
                return false;
            // The number is taken from the item just sold, not from the document's ITEM, because
            // the cancellation has to name the item as the sale numbered it.
            if (item.cancelado && !venda_.cancelaItemDoDocumento(venda_.itens().back().item))
                return false;
        } catch (const std::exception& erro) {
            const QString texto = OperatorMessage::of(erro);
            // An empty text means there is nothing to show for this error; the caller's general
            // warning still follows. Every standard exception ends here, so transforma can answer
            // Falhou instead of letting it escape halfway through the coupon.
            if (texto.isEmpty())
                return false;
            mensagens_.error(documento.orcamento()
                                 ? QStringLiteral("Erro no produto %1\r%2").arg(item.codPro).arg(texto)
                                 : texto);
            return false;
        }
    }
    return true;
}

// Needs no test for another coupon, since reserva has already taken the document for this one. It
// runs directly on the connection, outside the transaction that opened the coupon, and reads COO
// and CCF from the sale's current header.
void CupomDeDocumento::marcaDocumento(const DocumentoVenda& documento) {
    const CabecalhoCupom& cupom = venda_.cabecalho();
    const QString sql =
        documento.orcamento()
            ? QStringLiteral("Update PDVPedVenda Set COO = :pCOO, CCF = :pCCF, CodCupom = :pCodCupom "
                             "Where CodPed = :pNumero")
            : QStringLiteral("Update PDVPreVenda Set COO = :pCOO, CCF = :pCCF, CodCupom = :pCodCupom "
                             "Where CodPreVenda = :pNumero");
    contexto_.connection->execute(sql, {{QStringLiteral("pCOO"), cupom.coo},
                                        {QStringLiteral("pCCF"), cupom.ccf},
                                        {QStringLiteral("pCodCupom"), cupom.codCupom},
                                        {QStringLiteral("pNumero"), documento.numero}});
}

} // namespace mirovex
