#pragma once

#include <QString>
#include <QVariant>

namespace mirovex {

struct AppContext;
class TfrmRotinasECF;

namespace db {
class RecordTable;
class Transaction;
} // namespace db

// What the coupon's closing and the document flows need of the coupon window: its
// three record lists, its private values and a few of its operations. The coupon
// window implements it; the closing works through it alone.
class TelaCupomFiscal {
public:
    virtual ~TelaCupomFiscal() = default;

    virtual AppContext& contexto() = 0;
    virtual TfrmRotinasECF& rotinasECF() = 0;
    // A column of the store configuration record (UF, CNPJ, IE, DATA, CF, NOMECLI, CODCLIENTE, ...).
    virtual QVariant configuracao(const QString& campo) const = 0;

    // The coupon header (cdsCupomFiscal), its item lines (cdsCupomFiscalItem) and the
    // working items shown in the grid (cdsItensAux).
    virtual db::RecordTable& cdsCupomFiscal() = 0;
    virtual db::RecordTable& cdsCupomFiscalItem() = 0;
    virtual db::RecordTable& cdsItensAux() = 0;

    // A coupon is open on the printer for the current header.
    virtual bool CupomAbertoECF() const = 0;
    virtual void setCupomAbertoECF(bool aberto) = 0;
    // The printer's GNF read when the coupon was opened.
    virtual int GNFCupom() const = 0;
    // Footer texts of the closing.
    virtual QString& ReferenciaDocumento() = 0;
    virtual QString& MensagemPrograma() = 0;
    virtual QString& DadosConsumidor() = 0;

    virtual void ConfiguraTela(bool emAndamento) = 0;
    // Raises the silent abort after telling which required header field is empty.
    virtual void ConfereObrigatorios() = 0;
    // The status panel's text (empty clears it).
    virtual void mostraStatus(const QString& texto) = 0;
    // The texts of the header's discount and surcharge boxes, as shown ("0,00").
    virtual QString textoDesconto() const = 0;
    virtual QString textoAcrescimo() const = 0;
    // Set by the document flows to close without asking "Deseja fechar o cupom?"; the
    // closing clears it.
    virtual bool& pulaPerguntaFechamento() = 0;
    // Writes the header's pending changes (PDVCUPOMFISCAL, by CODCUPOM) inside the
    // transaction; a refusal raises an error whose "EXCEPTION" prefix is dropped.
    virtual void gravaCabecalho(db::Transaction& transacao) = 0;
    // Sends the main window behind and brings the coupon window to the front.
    virtual void trazParaFrente() = 0;
};

} // namespace mirovex
