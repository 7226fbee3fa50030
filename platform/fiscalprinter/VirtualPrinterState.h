#pragma once

#include "platform/fiscalprinter/FiscalPrinterTypes.h"

#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <optional>

// The memory of the virtual fiscal printer: everything it keeps between commands
// and between runs. Amounts are whole cents, quantities thousandths, rates
// hundredths of a percent.
namespace mirovex::virtualprinter {

using Centavos = qint64;

// An amount in the printer's cents (rounded as the printer takes it: 1,005 → 1,01) and back.
inline Centavos centavosDe(money::Amount valor) {
    return money::cents(valor).units() / 100;
}
inline money::Amount reais(Centavos centavos) {
    return money::Amount::fromUnits(centavos * 100);
}

// Who the printer is and whom it belongs to.
struct Identidade {
    QString numSerie;
    QString marca;
    QString modelo;
    QString tipo;
    QString versaoSB;
    QDateTime dataHoraSB;
    QString codNacional;
    int numECF = 1;
    int numLoja = 1;
    int numUsuario = 1;
    QString cnpj;
    QString ie;
    QString im;
    QString razaoSocial;
    QString endereco;
    bool truncaItens = false;   // the item total is quantity × price truncated (T) instead of rounded (A)
    bool exigeLeituraX = false; // the day's first document must be the X reading

    money::Rounding arredondamento() const {
        return truncaItens ? money::Rounding::Truncate : money::Rounding::Round;
    }
    static Identidade padrao(ModeloECF modelo);
    QJsonObject toJson() const;
    static Identidade fromJson(const QJsonObject& json);
};

struct Contadores {
    int coo = 0;
    int ccf = 0;
    int gnf = 0;
    int grg = 0;
    int cdc = 0;
    int crz = 0;
    int cro = 1; // the first user's initialisation
    int cfc = 0; // coupons cancelled
    int ncn = 0; // non-fiscal vouchers cancelled

    QJsonObject toJson() const;
    static Contadores fromJson(const QJsonObject& json);
};

// The day's totalizers, emptied by each Z reduction.
struct TotaisDia {
    Centavos vendaBruta = 0;
    QMap<QString, Centavos> parciais; // by totalizer: rate register ("01"), "FF", "II", "NN"
    Centavos cancelamentoICMS = 0;
    Centavos descontoICMS = 0;
    Centavos acrescimoICMS = 0;
    Centavos cancelamentoISS = 0;
    Centavos descontoISS = 0;
    Centavos acrescimoISS = 0;
    QMap<QString, Centavos> naoFiscais; // by non-fiscal description
    QMap<QString, Centavos> pagamentos; // by payment form register
    Centavos troco = 0;
    int cooInicial = 0;

    Centavos vendaLiquida() const;
    QJsonObject toJson() const;
    static TotaisDia fromJson(const QJsonObject& json);
};

struct AliquotaProgramada {
    QString indice;
    QChar tipo = u'T';
    int centesimos = 0; // 1800 is 18,00 %
};

struct FormaProgramada {
    QString indice;
    QString descricao;
    bool permiteVinculado = false;
};

struct RelatorioProgramado {
    QString indice;
    QString descricao;
    int contador = 0;
};

struct Item {
    int numero = 0;
    QString codigo;
    QString descricao;
    QString unidade;
    QString totalizador;   // rate register ("01"), "FF", "II" or "NN"
    QChar tributo = u'T';  // 'T' ICMS, 'S' ISSQN, 'F', 'I', 'N'
    qint64 quantidade = 0; // thousandths
    Centavos unitario = 0;
    Centavos bruto = 0;
    Centavos desconto = 0;
    Centavos acrescimo = 0;
    bool cancelado = false;

    Centavos liquido() const { return bruto - desconto + acrescimo; }
    bool issqn() const { return tributo == u'S'; }
    bool operator==(const Item&) const = default;
};

struct Pagamento {
    QString forma; // register
    Centavos valor = 0;
    QString observacao;
    bool imprimeVinculado = false;
    Centavos vinculado = 0; // covered by credit/debit vouchers already
};

// A document as printed: the open one, and every closed one in the detail memory.
struct Documento {
    TipoDocumento tipo = docCupomFiscal;
    int coo = 0;
    int ccf = 0;
    int gnf = 0;
    int grg = 0;
    int cdc = 0;
    int crz = 0;
    QDateTime inicio;
    QDateTime fim;
    QString consumidor; // CPF or CNPJ
    QString nome;
    QString endereco;
    QList<Item> itens; // a coupon's items, or a non-fiscal voucher's entries (totalizador = description)
    bool subtotalizado = false;
    Centavos ajuste = 0; // on the subtotal: below zero a discount, above zero a surcharge
    QList<Pagamento> pagamentos;
    bool cancelado = false;
    int cooReferencia = 0; // a voucher's coupon, a cancellation's cancelled document
    QString relatorio;     // a management report's register, a voucher's payment form
    Centavos valor = 0;    // a voucher's or a cancellation's amount
    QString rodape;        // message given with the subtotal, printed at the end when no other is given
    QStringList linhas;

    Centavos totalItens() const; // items not cancelled
    // The subtotal's discount or surcharge shared among the totalizers of the
    // items not cancelled, in proportion to their values.
    QMap<QString, Centavos> ajustePorTotalizador() const;
    // The items not cancelled plus the shared adjustment, by totalizer.
    QMap<QString, Centavos> liquidoPorTotalizador() const;
    Centavos subtotal() const { return totalItens() + ajuste; }
    Centavos totalPago() const;
    Centavos troco() const { return qMax<Centavos>(0, totalPago() - subtotal()); }

    QJsonObject toJson() const;
    static Documento fromJson(const QJsonObject& json);
};

// One record of the fiscal memory.
struct RegistroReducaoZ {
    Contadores contadores; // COO and CRZ: those of the Z document
    QDate dataMovimento;
    QDateTime emissao;
    Centavos grandeTotal = 0;
    TotaisDia totais;
    QList<AliquotaProgramada> aliquotas;
    QList<FormaProgramada> formas;

    QJsonObject toJson() const;
    static RegistroReducaoZ fromJson(const QJsonObject& json);
};

struct EstadoImpressora {
    Identidade identidade;
    Contadores contadores;
    Centavos grandeTotal = 0;
    TotaisDia dia;
    QDate dataMovimento;      // invalid while the day has no movement
    QDate bloqueadaAte;       // the day closed by the last Z, when it closed the printer's current day
    qint64 ajusteRelogio = 0; // seconds between the printer's clock and the computer's
    bool horarioVerao = false;
    QDateTime ultimoDocumento;
    QList<AliquotaProgramada> aliquotas;
    QList<FormaProgramada> formas;
    QList<RelatorioProgramado> relatorios;
    QStringList naoFiscais; // descriptions of the non-fiscal totalizers
    std::optional<Documento> aberto;
    // The last coupon or non-fiscal voucher while only its credit/debit vouchers followed it.
    std::optional<Documento> ultimoCupom;
    QList<RegistroReducaoZ> memoriaFiscal; // kept in a file of its own, not in toJson()

    static EstadoImpressora novo(const Identidade& identidade);
    QJsonObject toJson() const;
    static EstadoImpressora fromJson(const QJsonObject& json);
};

} // namespace mirovex::virtualprinter
