#pragma once

#include "platform/Clock.h"
#include "platform/fiscalprinter/FiscalPrinter.h"
#include "platform/fiscalprinter/VirtualPrinterFiles.h"

#include <functional>

namespace mirovex {

// The program's own fiscal printer: a device kept in a memory file that
// behaves as a real printer does. It counts documents, totals the day, closes
// it with the Z reduction, keeps the fiscal memory and the detail memory,
// prints every document on a paper roll (a text file) and writes the readings
// and the Ato COTEPE 17/04 file. Its clock runs at an offset from the
// computer's. Only one program at a time may activate it.
//
// For tests and training it can be switched offline, run out of paper or
// refuse a command.
class VirtualFiscalPrinter : public FiscalPrinter {
public:
    // The memory is created at the first activation when the file does not
    // exist; the paper roll defaults to a file beside it.
    VirtualFiscalPrinter(const Clock& relogio, const QString& caminhoMemoria,
                         const QString& caminhoBobina = {});
    ~VirtualFiscalPrinter() override;

    // The identity a new memory starts with (by default a deterministic one
    // of the configured brand).
    void defineIdentidadeInicial(const virtualprinter::Identidade& identidade);
    // The serial number a new memory is given in place of the initial identity's,
    // so that the printers of a store's tills are told apart.
    void defineNumSerieInicial(const QString& numSerie) { numSerieInicial_ = numSerie; }
    virtualprinter::Identidade identidade();
    // A technical intervention: the user or the device's data change, CRO + 1.
    // Only without movement in the day.
    void intervencaoTecnica(const virtualprinter::Identidade& identidade);
    // The user's registration of a printer that has issued no document yet, as the
    // technician makes it when installing the printer in the store: the header
    // changes without counting a restart of operation (CRO).
    void programaUsuarioInicial(const virtualprinter::Identidade& identidade);
    QString caminhoBobina() const { return arquivos_.caminhoBobina(); }

    // Faults.
    void simulaDesligada(bool desligada);
    // The paper ends at the nth printing command from now (1: the next one) and
    // stays out until replaced.
    void simulaFimDePapel(int aposComandos);
    void repoePapel();
    // The next command is refused with this message.
    void recusaProximoComando(const QString& mensagem);
    // The next write to the file whose name ends so (".mf", ".mfd", ".aberto",
    // "bobina.txt", or the memory's name) stops half-way, as on a full disk.
    void simulaFalhaDeGravacao(const QString& finalDoNome) { arquivos_.simulaFalhaDeGravacao(finalDoNome); }
    // For training: the clock is set to `momento`, never before the last document.
    void acertaRelogio(const QDateTime& momento);

    FiscalPrinterSettings Configuracao() const override { return configuracao_; }
    void Configura(const FiscalPrinterSettings& configuracao) override;
    void Ativar() override;
    void Desativar() override;
    bool Ativo() const override { return ativo_; }
    bool EmLinha(int timeoutSeconds = 1) override;

    mirovex::Estado Estado() override;
    QDateTime DataHora() override;
    QDate DataMovimento() override;
    money::Amount GrandeTotal() override;
    QString NumSerie() override;
    int NumCupom() override;
    int NumCCF() override;
    int NumGNF() override;
    int NumGRG() override;
    int NumCDC() override;
    int NumCRZ() override;
    int NumCRO() override;
    money::Amount Subtotal() override;
    money::Amount TotalPago() override;
    int NumUltimoItem() override;
    money::Rounding Arredondamento() override;
    QString NumVersao() override;
    QDateTime DataHoraSB() override;
    QString ModeloStr() override;
    bool HorarioVerao() override;
    DadosReducaoZClass DadosReducaoZ() override;
    QString DadosUltimaReducaoZ() override;

    QList<AliquotaECF> Aliquotas() override;
    QList<FormaPagamentoECF> FormasPagamento() override;
    QList<RelatorioGerencialECF> RelatoriosGerenciais() override;
    std::optional<FormaPagamentoECF> AchaFPGDescricao(const QString& descricao) override;
    std::optional<RelatorioGerencialECF> AchaRGDescricao(const QString& descricao) override;
    FormaPagamentoECF ProgramaFormaPagamento(const QString& descricao, bool permiteVinculado = true) override;
    AliquotaECF ProgramaAliquota(money::Percent aliquota, QChar tipo = u'T') override;
    RelatorioGerencialECF ProgramaRelatorioGerencial(const QString& descricao) override;

    void AbreCupom(const QString& cpfCnpj = {}, const QString& nome = {},
                   const QString& endereco = {}) override;
    void VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                   money::Quantity qtd, money::Amount valorUnitario, money::Amount valorDesconto = {},
                   const QString& unidade = QStringLiteral("UN"),
                   const QString& tipoDescontoAcrescimo = QStringLiteral("%"),
                   const QString& descontoAcrescimo = QStringLiteral("D"), int codDepartamento = -1) override;
    void CancelaItemVendido(int numItem) override;
    void SubtotalizaCupom(money::Amount descontoAcrescimo = {}, const QString& mensagemRodape = {}) override;
    void EfetuaPagamento(const QString& codFormaPagto, money::Amount valor, const QString& observacao = {},
                         bool imprimeVinculado = false) override;
    void FechaCupom(const QString& observacao = {}) override;
    void CancelaCupom() override;

    void Sangria(money::Amount valor, const QString& observacao = {},
                 const QString& descricaoCNF = QStringLiteral("SANGRIA"),
                 const QString& descricaoFPG = QStringLiteral("DINHEIRO")) override;
    void Suprimento(money::Amount valor, const QString& observacao = {},
                    const QString& descricaoCNF = QStringLiteral("SUPRIMENTO"),
                    const QString& descricaoFPG = QStringLiteral("DINHEIRO")) override;
    void AbreNaoFiscal(const QString& cpfCnpj = {}, const QString& nome = {},
                       const QString& endereco = {}) override;
    void RegistraItemNaoFiscal(const QString& descricaoCNF, money::Amount valor,
                               const QString& observacao = {}) override;
    void EfetuaPagamentoNaoFiscal(const QString& codFormaPagto, money::Amount valor,
                                  const QString& observacao = {}, bool imprimeVinculado = false) override;
    void FechaNaoFiscal(const QString& observacao = {}) override;
    void CancelaNaoFiscal() override;

    void AbreRelatorioGerencial(int indice = 0) override;
    void LinhaRelatorioGerencial(const QString& linhas) override;
    void AbreCupomVinculado(int coo, const QString& codFormaPagto, money::Amount valor) override;
    void LinhaCupomVinculado(const QString& linhas) override;
    void FechaRelatorio() override;

    void CorrigeEstadoErro(bool reducaoZ = true) override;
    void PulaLinhas(int linhas = 1) override;
    void CortaPapel(bool corteParcial = false) override;
    void AbreGaveta() override;

    void LeituraX() override;
    void MudaHorarioVerao() override;
    void ReducaoZ(const QDateTime& novaDataHora = {}) override;
    void LeituraMemoriaFiscal(const QDate& dataInicial, const QDate& dataFinal,
                              bool simplificada = false) override;
    void LeituraMemoriaFiscal(int reducaoInicial, int reducaoFinal, bool simplificada = false) override;
    void LeituraMemoriaFiscalSerial(const QDate& dataInicial, const QDate& dataFinal, const QString& arquivo,
                                    bool simplificada = false) override;
    void LeituraMemoriaFiscalSerial(int reducaoInicial, int reducaoFinal, const QString& arquivo,
                                    bool simplificada = false) override;
    void EspelhoMFD_DLL(const QDate& dataInicial, const QDate& dataFinal, const QString& arquivo,
                        int documentos = docTodos) override;
    void EspelhoMFD_DLL(int cooInicial, int cooFinal, const QString& arquivo,
                        int documentos = docTodos) override;
    void ArquivoMFD_DLL(const QDate& dataInicial, const QDate& dataFinal, const QString& arquivo,
                        int documentos = docTodos, TipoArquivoMFD tipo = tamMFD) override;
    void ArquivoMFD_DLL(int cooInicial, int cooFinal, const QString& arquivo, int documentos = docTodos,
                        TipoArquivoMFD tipo = tamMFD) override;

private:
    using Documento = virtualprinter::Documento;
    using Centavos = virtualprinter::Centavos;
    enum class Impressao { Imprime, NaoImprime };

    // Runs a command: checks the connection and the faults, restores the memory
    // when the command is refused or its files could not be written whole, and
    // otherwise writes it with its printed lines and closed documents.
    void comando(Impressao impressao, const std::function<void()>& acao);
    // The memory, for reading a value; raises when the printer is not reachable.
    const virtualprinter::EstadoImpressora& memoria();
    void exigeConexao() const;

    QDateTime agora() const;
    mirovex::Estado estadoAtual() const;
    // Refuses a new document unless the printer is free (or, for the X reading, asks for it).
    void exigeLivre(bool aceitaRequerX = false) const;
    void exigeNenhumDocumentoAberto() const;
    Documento& documentoAberto(int tipos, const QString& mensagem);
    // Gives the document its counters and date, makes it the open document and prints its header.
    Documento& abreDocumento(Documento documento);
    Documento& abreDocumento(TipoDocumento tipo);
    void encerraDocumento();
    void imprime(const QStringList& linhas);

    void adicionaItem(Documento& cupom, const virtualprinter::Item& item);
    bool totalizadorISSQN(const QString& totalizador) const;
    // Moves a cancelled document's amounts out of the day's totals (into the cancellations).
    void estornaTotais(const Documento& documento);
    // The open coupon or non-fiscal voucher, or else the last one.
    void cancelaDocumento(TipoDocumento tipo);
    void cancelaDocumentoAberto();
    // The cancellation document of the last coupon or non-fiscal voucher.
    void cancelaUltimoDocumento(TipoDocumento tipo);
    void registraPagamento(Documento& documento, const QString& codFormaPagto, money::Amount valor,
                           const QString& observacao, bool imprimeVinculado);
    void fechaDocumentoPago(const QString& observacao);
    void registraItemNaoFiscal(Documento& documento, const QString& descricaoCNF, money::Amount valor,
                               const QString& observacao);
    // A complete non-fiscal voucher of one entry paid in one form; sinal -1 takes the money out.
    void emiteNaoFiscal(money::Amount valor, const QString& observacao, const QString& descricaoCNF,
                        const QString& descricaoFPG, int sinal);
    void emiteLeituraX();
    void emiteReducaoZ(const QDateTime& novaDataHora);
    virtualprinter::RegistroReducaoZ retratoDoDia() const;
    void emiteLeituraMemoriaFiscal(const QList<virtualprinter::RegistroReducaoZ>& reducoes,
                                   const QString& intervalo, bool simplificada);
    void gravaLeituraMemoriaFiscal(const QList<virtualprinter::RegistroReducaoZ>& reducoes,
                                   const QString& intervalo, const QString& arquivo, bool simplificada);
    void gravaEspelho(const QList<Documento>& documentos, const QString& intervalo, const QString& arquivo);
    QString formaPorCodigo(const QString& codFormaPagto) const;
    QString formaPorDescricao(const QString& descricao) const;
    QString naoFiscalPorDescricao(const QString& descricao) const;

    const Clock& relogio_;
    virtualprinter::VirtualPrinterFiles arquivos_;
    FiscalPrinterSettings configuracao_;
    std::optional<virtualprinter::Identidade> identidadeInicial_;
    QString numSerieInicial_;
    bool ativo_ = false;
    virtualprinter::EstadoImpressora estado_;

    // Lines printed and documents closed by the command running now.
    QStringList impressas_;
    QList<Documento> encerrados_;

    bool desligada_ = false;
    int comandosAteFimDePapel_ = 0;
    bool semPapel_ = false;
    QString recusa_;
};

} // namespace mirovex
