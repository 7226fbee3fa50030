#pragma once

#include "coupon/EstoqueCupom.h"
#include "coupon/ItemCupom.h"
#include "ecf/DiarioECF.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace mirovex {

struct AppContext;
class MessageService;
class PagamentoTEF;
class RotinasECF;

namespace db {
class Transaction;
}

// The fiscal coupon in progress and every step of its life: opening it, selling,
// cancelling items, the coupon's discount or surcharge, paying, closing, cancelling
// the open or the last coupon. Each step is a fixed sequence of printer commands
// followed by the database writes of that step in one transaction; the values kept
// here follow what the printer did. Refusals are told to the operator through the
// message service and answered as false (or an outcome); questions go there too.
// The coupon window, the document flows and the headless driver all sell through it.
class VendaCupom {
public:
    // A column of the store configuration record (NomeCli, CodCliente, CF, UF, CNPJ,
    // IE, DATA).
    using Configuracao = std::function<QVariant(const QString& campo)>;

    VendaCupom(AppContext& contexto, RotinasECF& rotinas, Configuracao configuracao);

    // -- the coupon ------------------------------------------------------------------
    // A new coupon with the header the caller prepared (client, document links): the
    // store's default client when nothing else is said.
    CabecalhoCupom novoCabecalho() const;
    // Opens the coupon: its code, the printer's date and time, the coupon opened on the
    // printer (an open one is taken over), its COO, CCF and GNF, and the header row
    // stored with status "O". A printer that stops answering returns FalhaImpressora;
    // a printer that refuses the opening leaves the coupon to be opened by the first
    // item (the header then has no COO or CCF yet).
    // A coupon made from a document first takes the document for itself: `reserva` runs
    // in the transaction that stores the header, before the printer does anything, and
    // answers false when the document is no longer free (Recusada: nothing was printed
    // or stored).
    enum class Abertura { Aberto, FalhaImpressora, Recusada };
    using Reserva = std::function<bool(db::Transaction& transacao)>;
    Abertura abre(CabecalhoCupom cabecalho, const Reserva& reserva = {});

    // A new item of the product as the product search gives it (price, taxes, stock),
    // one unit without discount, totalled by the printer's rule; nothing when the
    // product does not exist.
    std::optional<ItemCupom> itemDoProduto(int codPro) const;
    // The checks of a product chosen for a new item, each refusal told: no stock while
    // CF = "S", no price, a CST or a totalizer missing.
    bool confereProduto(const ItemCupom& item) const;
    // How the printer makes an item's total (truncation or rounding): every item total
    // the sale shows or stores follows it, whatever the product's IAT says.
    money::Rounding regraDaImpressora() const;
    // The checks of an item about to be sold, in order; the first that fails is told
    // and answered. With stock control a ledger balance below the quantity asks first.
    enum class Conferencia { Aceito, Quantidade, Preco, Estoque, Desconto, Total, Desistencia };
    Conferencia confereItem(const ItemCupom& item);

    // Sells an item already priced and checked (quantity, price, discount, tax codes):
    // the printer first; only an item it sold is stored, counted in VALITENS and taken
    // out of stock. Its number is the printer's. False when the printer refused.
    bool vendeItem(ItemCupom item);
    // Cancels a sold item, once the operator confirms it: on the printer, then its row,
    // its value and its stock. The only item of a coupon is not cancelled (the coupon
    // is). False when refused or not confirmed.
    bool cancelaItem(int numero);
    // Cancels a sold item without asking, whatever the coupon holds besides (an item its
    // document brought cancelled is sold and then cancelled).
    bool cancelaItemDoDocumento(int numero);
    // "Deseja excluir esse item do cupom fiscal?" followed by the item's number and description.
    static QString perguntaExcluiItem(const ItemCupom& item);
    // The coupon's discount or surcharge (only one of them stays above zero); false
    // with "Valor total inválido!" when a discount leaves nothing to pay.
    bool defineDesconto(money::Amount valor);
    bool defineAcrescimo(money::Amount valor);
    // The printer's subtotal of the coupon.
    money::Amount subtotal();

    // -- closing ---------------------------------------------------------------------
    // A payment of the coupon; several of one means add up.
    void paga(MeioPagamento meio, money::Amount valor);
    void limpaPagamentos() { pagamentos_.clear(); }
    const std::map<MeioPagamento, money::Amount>& pagamentos() const { return pagamentos_; }
    money::Amount totalPago() const;

    enum class Desfecho { Concluido, Falhou, Interrompido };
    // Adjustment and payments on the printer, then the coupon stored as paid with its
    // payment rows, its source document marked and the stock taken in one transaction,
    // then the printer coupon closed with its footer. Interrompido: the printer refused
    // the subtotal or a payment (the coupon stays in progress). Falhou: "Operação não
    // concluída! Cupom deve ser cancelado!" was told. Either Concluido or Falhou ends
    // the coupon in progress.
    // `rodape` replaces the footer built from the consumer and the store.
    Desfecho fecha(const ConsumidorCupom& consumidor, const std::optional<QString>& rodape = std::nullopt);
    // The card and cheque of the closing go through this TEF while TEF is on (UsaTEF);
    // without it such a closing is refused. Not owned.
    void defineTEF(PagamentoTEF* tef) { tef_ = tef; }
    PagamentoTEF* tef() const { return tef_; }
    // Writes the header as it stands, with the caller's writes, in one transaction.
    void gravaCabecalhoCom(const std::function<void(db::Transaction& transacao)>& junto);

    // Cancels the coupon open on the printer, or its last one, and reverts in one
    // transaction this printer's last coupon: status "C", its DAV unlinked, its items'
    // stock and the DAV's reserve given back; the document taken by a coupon that never
    // closed is free again. False when the printer refused.
    bool cancelaUltimoCupom();
    // Drops the coupon in progress from memory (the window back to idle).
    void encerra();

    // -- the journal of intent -------------------------------------------------------
    // Every step that changes the printer's fiscal state first records its intent
    // (DiarioECF); a start finds the intent of a step a kill interrupted and compares it
    // with the printer: the step the printer did is stored, one it did not is undone
    // (a header whose coupon the printer never opened is removed and its document freed).
    // A grand total the step explains is recorded and logged. A coupon the printer still
    // holds open is then for the caller to cancel (cancelaUltimoCupom finds it by its COO).
    void reconciliaDiario();

    // -- state -----------------------------------------------------------------------
    bool emAndamento() const { return emAndamento_; }
    bool cupomAbertoECF() const { return cupomAbertoECF_; }
    const CabecalhoCupom& cabecalho() const { return cabecalho_; }
    CabecalhoCupom& cabecalho() { return cabecalho_; }
    const std::vector<ItemCupom>& itens() const { return itens_; }
    bool possuiItemValido() const;
    const ItemCupom* item(int numero) const;
    bool controlaEstoque() const { return estoque_.controlaEstoque(); }
    EstoqueCupom& estoque() { return estoque_; }
    QVariant configuracao(const QString& campo) const {
        return configuracao_ ? configuracao_(campo) : QVariant();
    }

    // Footer texts of the closing: the document the coupon came from, the state's
    // programme line and the consumer's data.
    QString referenciaDocumento;
    QString mensagemPrograma;
    QString dadosConsumidor;

    // The stored columns by name: the header's in PDVCUPOMFISCAL, an item's in
    // PDVCUPOMFISCALITENS.
    static QVariantMap colunas(const CabecalhoCupom& cabecalho);
    static QVariantMap colunas(int codCupom, const ItemCupom& item);

    static const QString mensagemTEFIndisponivel;
    static const QString mensagemOperacaoNaoConcluida;

private:
    bool abreNaImpressora();
    bool reservaDocumento(const Reserva& reserva);
    void leDocumentoDaImpressora();
    bool comandoImpressora(const QString& prefixo, const std::function<void()>& comando);
    void gravaCabecalho(db::Transaction& transacao);
    void gravaValores(db::Transaction& transacao);
    bool registraCancelamentoItem(ItemCupom& vendido);
    void gravaLinha(db::Transaction& transacao, const ItemCupom& item);
    void gravaVenda(db::Transaction& transacao, const ItemCupom& item,
                    std::optional<money::Amount> grandeTotal);
    void gravaCancelamentoItem(db::Transaction& transacao, const ItemCupom& item);
    void recalculaTotal();
    // The adjustment just given and the other one, which drops to zero when both are set.
    bool ajusta(money::Amount& valor, money::Amount novo, money::Amount& outro);
    bool registraFechamentoNaImpressora();
    // The means the closing hands to TEF: the card, else the cheque, while TEF is on.
    std::optional<MeioPagamento> meioViaTEF() const;
    // Undoes the approved transaction left waiting by a closing that failed; true when
    // that cancelled the printer's coupon, whose rows are then reverted.
    bool desfazTEF();
    QString montaRodape(const ConsumidorCupom& consumidor);
    void gravaFechamento(db::Transaction& transacao, const ConsumidorCupom& consumidor);
    void gravaPagamento(db::Transaction& transacao, MeioPagamento meio, money::Amount valor);
    void marcaDocumentoOrigem(db::Transaction& transacao);
    void revertCupom(int codCupom, int coo);
    // This printer's coupon with this COO; null when none is stored.
    QVariant cupomDoCOO(int coo) const;
    void concluiFechamento(const ConsumidorCupom& consumidor);
    // Records the step about to run on the printer with the coupon's code and COO.
    void registraIntencao(const QString& passo, QJsonObject dados);
    QJsonObject intencaoDoItem(const ItemCupom& item);
    QJsonObject intencaoDoFechamento(const ConsumidorCupom& consumidor) const;
    // The stored coupon as the sale keeps it in memory, to finish one of its steps.
    bool retoma(int codCupom);
    void reconciliaAbertura(const QJsonObject& dados);
    void reconciliaItem(const QJsonObject& dados);
    void reconciliaFechamento(const QJsonObject& dados);
    void reconciliaCancelamento(const QJsonObject& dados);
    // The printer's COO and CCF given to a header stored before the printer opened it.
    void numeraCabecalho(int codCupom, int coo);
    bool cfBaixaEstoque() const;

    AppContext& contexto_;
    RotinasECF& rotinas_;
    MessageService& mensagens_;
    Configuracao configuracao_;
    EstoqueCupom estoque_;
    DiarioECF diario_;

    CabecalhoCupom cabecalho_;
    std::vector<ItemCupom> itens_;
    std::map<MeioPagamento, money::Amount> pagamentos_;
    bool emAndamento_ = false;
    bool cupomAbertoECF_ = false;
    PagamentoTEF* tef_ = nullptr;
};

} // namespace mirovex
