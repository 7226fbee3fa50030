#pragma once

#include "coupon/ItemCupom.h"

#include <QString>
#include <optional>
#include <vector>

namespace mirovex {

struct AppContext;
class MessageService;
class RotinasECF;
class VendaCupom;

namespace db {
class Record;
class Transaction;
} // namespace db

// A DAV (budget) or a pre-sale as a coupon takes it: its client and its items in the
// document's order, the cancelled ones marked.
struct DocumentoVenda {
    enum class Tipo { Orcamento, PreVenda };
    Tipo tipo = Tipo::Orcamento;
    int numero = 0;
    int codCliente = 0;
    QString nomeCli;
    std::vector<ItemCupom> itens; // numbered by the document's ITEM
    // The first DAV item lacking a tax code, a CST, an ICMS rate or an NCM (services
    // have no NCM).
    std::optional<int> produtoIncompleto;

    bool orcamento() const { return tipo == Tipo::Orcamento; }
    // "DAV0000000002" or "PV0000000002", as the coupon's footer names the document.
    QString referencia() const;
};

// A document's item row as the coupon sells it (columns CODPRO, ITEM, CODPROFABR,
// DESCDESCPRO, DESFABR, CODUN, SITTRIBUT, CODSITTRIB, NCM, QTD, PREVENDA, DESCONTO,
// PRECUS, IAT, ESTOQUE, PERCICMS, CANCELADO).
ItemCupom itemDoDocumento(const db::Record& linha);

// Turns a stored DAV or pre-sale into the coupon in progress of the sale: the checks
// made before the printer does anything, the document taken for this coupon (another
// workstation taking it at the same moment is refused), every item registered on the
// printer in the document's order (a cancelled one sold and then cancelled), for a DAV
// VALITENS from the printer's subtotal and the reserve the DAV held released. The coupon
// is then closed as any other, without asking whether to close it.
class CupomDeDocumento {
public:
    CupomDeDocumento(AppContext& contexto, RotinasECF& rotinas, VendaCupom& venda);

    // The document while it can still become a coupon (a closed DAV, a finished
    // pre-sale, neither in a coupon nor in an invoice); otherwise "Orçamento não
    // encontrado!" or "Pré-venda não encontrada!" is told and nothing answered.
    std::optional<DocumentoVenda> leOrcamento(int codPed);
    std::optional<DocumentoVenda> lePreVenda(int codPreVenda);

    // Before the printer: a DAV's items complete, no item above its stock when CF = "S",
    // and, for a DAV of a store that controls stock, a question for each item above the
    // ledger's balance. Each refusal is told; false stops.
    bool confere(const DocumentoVenda& documento);

    enum class Resultado {
        EmAndamento,    // the coupon waits for its closing
        CupomCancelado, // nothing to pay: the coupon was cancelled and the document marked with it
        Recusado,       // the document was taken meanwhile: told, nothing printed
        Falhou,         // "Operação não concluída! Cupom deve ser cancelado!" was told
    };
    Resultado transforma(const DocumentoVenda& documento);

private:
    std::optional<DocumentoVenda> le(DocumentoVenda documento, const QString& sql,
                                     const QString& naoEncontrado);
    bool reserva(db::Transaction& transacao, const DocumentoVenda& documento);
    bool registraItens(const DocumentoVenda& documento);
    void marcaDocumento(const DocumentoVenda& documento);
    Resultado falhou();

    AppContext& contexto_;
    RotinasECF& rotinas_;
    VendaCupom& venda_;
    MessageService& mensagens_;
};

} // namespace mirovex
