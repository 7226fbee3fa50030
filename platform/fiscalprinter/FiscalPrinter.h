#pragma once

#include "platform/Money.h"
#include "platform/fiscalprinter/FiscalPrinterTypes.h"

#include <optional>

namespace mirovex {

// The fiscal printer (ECF) as the program drives it. Every command the printer
// refuses raises FiscalPrinterError with the printer's message; nothing returns
// an error code. Values are read from the printer at each call; amounts are exact
// (the printer works in cents), quantities have three decimals.
class FiscalPrinter {
public:
    virtual ~FiscalPrinter() = default;

    // Connection. The settings are applied at the next activation.
    virtual FiscalPrinterSettings Configuracao() const = 0;
    virtual void Configura(const FiscalPrinterSettings& configuracao) = 0;
    virtual void Ativar() = 0;
    virtual void Desativar() = 0;
    virtual bool Ativo() const = 0;
    // True when the printer answers within the time-out; never raises.
    virtual bool EmLinha(int timeoutSeconds = 1) = 0;

    // Current values.
    virtual mirovex::Estado Estado() = 0;
    virtual QDateTime DataHora() = 0;
    virtual QDate DataMovimento() = 0; // invalid while the day has no movement
    virtual money::Amount GrandeTotal() = 0;
    virtual QString NumSerie() = 0;
    virtual int NumCupom() = 0; // COO
    virtual int NumCCF() = 0;
    virtual int NumGNF() = 0;
    virtual int NumGRG() = 0;
    virtual int NumCDC() = 0;
    virtual int NumCRZ() = 0;
    virtual int NumCRO() = 0;
    virtual money::Amount Subtotal() = 0;  // total of the open coupon or non-fiscal voucher
    virtual money::Amount TotalPago() = 0; // paid so far on it
    // The number of the open coupon's last item (cancelled ones count); 0 when none is open.
    virtual int NumUltimoItem() = 0;
    // How the printer makes an item's total of quantity × price (its IAT): truncated to
    // cents or rounded (money::itemTotal). Every value the sale stores follows this rule.
    virtual money::Rounding Arredondamento() = 0;
    virtual QString NumVersao() = 0;
    virtual QDateTime DataHoraSB() = 0; // installation of the firmware version
    virtual QString ModeloStr() = 0;
    virtual bool HorarioVerao() = 0;
    virtual DadosReducaoZClass DadosReducaoZ() = 0;
    // The last Z reduction as "key = value" lines (VendaBruta, CRZ, CRO among others).
    virtual QString DadosUltimaReducaoZ() = 0;

    // Programmed tables.
    virtual QList<AliquotaECF> Aliquotas() = 0;
    virtual QList<FormaPagamentoECF> FormasPagamento() = 0;
    virtual QList<RelatorioGerencialECF> RelatoriosGerenciais() = 0;
    // Exact description, case ignored; nothing when the printer has none.
    virtual std::optional<FormaPagamentoECF> AchaFPGDescricao(const QString& descricao) = 0;
    virtual std::optional<RelatorioGerencialECF> AchaRGDescricao(const QString& descricao) = 0;
    virtual FormaPagamentoECF ProgramaFormaPagamento(const QString& descricao,
                                                     bool permiteVinculado = true) = 0;
    virtual AliquotaECF ProgramaAliquota(money::Percent aliquota, QChar tipo = u'T') = 0;
    virtual RelatorioGerencialECF ProgramaRelatorioGerencial(const QString& descricao) = 0;

    // Fiscal coupon.
    virtual void AbreCupom(const QString& cpfCnpj = {}, const QString& nome = {},
                           const QString& endereco = {}) = 0;
    // aliquota: "FF", "II", "NN", a register ("01", "01T", "T01", "S02", "02S") or a rate ("18,00",
    // "18,00T", "5,00S"). The price is taken in cents. valorDesconto is a value when
    // tipoDescontoAcrescimo is "$" and a percentage when it is "%"; descontoAcrescimo "D" or "A".
    virtual void VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                           money::Quantity qtd, money::Amount valorUnitario, money::Amount valorDesconto = {},
                           const QString& unidade = QStringLiteral("UN"),
                           const QString& tipoDescontoAcrescimo = QStringLiteral("%"),
                           const QString& descontoAcrescimo = QStringLiteral("D"),
                           int codDepartamento = -1) = 0;
    virtual void CancelaItemVendido(int numItem) = 0;
    // descontoAcrescimo below zero is a discount, above zero a surcharge.
    virtual void SubtotalizaCupom(money::Amount descontoAcrescimo = {},
                                  const QString& mensagemRodape = {}) = 0;
    virtual void EfetuaPagamento(const QString& codFormaPagto, money::Amount valor,
                                 const QString& observacao = {}, bool imprimeVinculado = false) = 0;
    // Lines of the observation are separated by line breaks or "|".
    virtual void FechaCupom(const QString& observacao = {}) = 0;
    // Cancels the open coupon, or the last coupon when it was the last document.
    virtual void CancelaCupom() = 0;

    // Non-fiscal vouchers.
    virtual void Sangria(money::Amount valor, const QString& observacao = {},
                         const QString& descricaoCNF = QStringLiteral("SANGRIA"),
                         const QString& descricaoFPG = QStringLiteral("DINHEIRO")) = 0;
    virtual void Suprimento(money::Amount valor, const QString& observacao = {},
                            const QString& descricaoCNF = QStringLiteral("SUPRIMENTO"),
                            const QString& descricaoFPG = QStringLiteral("DINHEIRO")) = 0;
    virtual void AbreNaoFiscal(const QString& cpfCnpj = {}, const QString& nome = {},
                               const QString& endereco = {}) = 0;
    virtual void RegistraItemNaoFiscal(const QString& descricaoCNF, money::Amount valor,
                                       const QString& observacao = {}) = 0;
    virtual void EfetuaPagamentoNaoFiscal(const QString& codFormaPagto, money::Amount valor,
                                          const QString& observacao = {}, bool imprimeVinculado = false) = 0;
    virtual void FechaNaoFiscal(const QString& observacao = {}) = 0;
    virtual void CancelaNaoFiscal() = 0;

    // Management reports and credit/debit vouchers. Index 0 opens the first report.
    virtual void AbreRelatorioGerencial(int indice = 0) = 0;
    virtual void LinhaRelatorioGerencial(const QString& linhas) = 0;
    virtual void AbreCupomVinculado(int coo, const QString& codFormaPagto, money::Amount valor) = 0;
    virtual void LinhaCupomVinculado(const QString& linhas) = 0;
    // Closes the open report or voucher; does nothing when none is open.
    virtual void FechaRelatorio() = 0;

    // Leaves any open document (and runs the pending Z when asked) so that the printer is free.
    virtual void CorrigeEstadoErro(bool reducaoZ = true) = 0;
    virtual void PulaLinhas(int linhas = 1) = 0;
    virtual void CortaPapel(bool corteParcial = false) = 0;
    virtual void AbreGaveta() = 0;

    // Readings and the day closing.
    virtual void LeituraX() = 0;
    virtual void MudaHorarioVerao() = 0;
    // An invalid date-time leaves the clock; otherwise it is set, moving it at most five minutes.
    virtual void ReducaoZ(const QDateTime& novaDataHora = {}) = 0;
    virtual void LeituraMemoriaFiscal(const QDate& dataInicial, const QDate& dataFinal,
                                      bool simplificada = false) = 0;
    virtual void LeituraMemoriaFiscal(int reducaoInicial, int reducaoFinal, bool simplificada = false) = 0;
    virtual void LeituraMemoriaFiscalSerial(const QDate& dataInicial, const QDate& dataFinal,
                                            const QString& arquivo, bool simplificada = false) = 0;
    virtual void LeituraMemoriaFiscalSerial(int reducaoInicial, int reducaoFinal, const QString& arquivo,
                                            bool simplificada = false) = 0;
    // The text of the documents of the period; no file is left when none was issued in it.
    virtual void EspelhoMFD_DLL(const QDate& dataInicial, const QDate& dataFinal, const QString& arquivo,
                                int documentos = docTodos) = 0;
    virtual void EspelhoMFD_DLL(int cooInicial, int cooFinal, const QString& arquivo,
                                int documentos = docTodos) = 0;
    // The Ato COTEPE 17/04 file. By date it is the full download, whose first line names it "TDM".
    virtual void ArquivoMFD_DLL(const QDate& dataInicial, const QDate& dataFinal, const QString& arquivo,
                                int documentos = docTodos, TipoArquivoMFD tipo = tamMFD) = 0;
    virtual void ArquivoMFD_DLL(int cooInicial, int cooFinal, const QString& arquivo,
                                int documentos = docTodos, TipoArquivoMFD tipo = tamMFD) = 0;
};

} // namespace mirovex
