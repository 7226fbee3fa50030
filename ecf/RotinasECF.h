#pragma once

#include "ecf/EcfXmlFile.h"
#include "platform/fiscalprinter/FiscalPrinter.h"

#include <QObject>
#include <QStringList>
#include <functional>

namespace mirovex {

namespace db {
class Transaction;
} // namespace db

struct AppContext;

// The one place through which the point of sale talks to its fiscal printer: each
// routine wraps one printer command with the program's messages and side effects
// (recording the grand total, closing the coupon window when the paper runs out),
// plus the checks made when the printer is opened. It keeps ECF.xml, the printer
// state file of the program folder.
class RotinasECF : public QObject {
    Q_OBJECT

public:
    RotinasECF(AppContext& context, FiscalPrinter& impressora, QObject* parent = nullptr);

    FiscalPrinter& Impressora() { return impressora_; }
    // The serial number last read from the printer.
    const QString& SerieLida() const { return serieLida_; }
    const QString& caminhoEcfXml() const { return ecfXml_.path(); }

    // Set by the main window: disables the printer-dependent items of the fiscal menus.
    std::function<void()> desabilitaMenuFiscal;
    // Set by the coupon window while it exists: marks it closing for lack of paper and closes it.
    std::function<void()> fechaTelaCupomSemPapel;

    void ConfiguraImpressora(const QString& marca, const QString& tipo, int velocidade);
    // True when the printer answers. When it does not and pergunta is set, asks to
    // try again; "Não" abandons the calling action silently (Abort).
    bool VerificaImpressora(bool pergunta);
    bool CupomAberto(const QString& aviso = {});
    QDate DataECF();
    QTime HoraECF();
    void EmiteLeituraX();

    bool AbreCupomFiscal(const QString& cpfCnpj);
    bool CancelaCupomAberto();
    bool CancelaItemCupom(int item);
    bool FechaCupomFiscal(const QString& mensagem);
    bool EfetuaSangria(money::Amount valor);
    bool EfetuaSuprimento(money::Amount valor);
    bool ProgramaFormaPagto(const QString& descricao, bool vinculado);
    bool ProgramaAliquotaICMS(money::Percent aliquota);
    bool ProgramaHorarioVerao();
    // Sends the lines in blocks of four; false on any error, without a message.
    bool ImprimeGerencial(const QStringList& linhas, int indice);
    bool EspelhoMFDPorData(const QDate& inicio, const QDate& fim, const QString& arquivo);
    bool EspelhoMFDPorCOO(int inicio, int fim, const QString& arquivo);
    bool ArquivoMFDPorData(const QDate& inicio, const QDate& fim, const QString& arquivo);
    bool ArquivoMFDPorCOO(int inicio, int fim, const QString& arquivo);

    // Records the grand total in ECF.xml and in this workstation's PDVConfigECF row
    // (in the given transaction, which the caller commits).
    void GravaGrandeTotal(money::Amount valor);
    void GravaGrandeTotal(money::Amount valor, db::Transaction& transacao);
    bool ConfereSerieECF();
    bool ConfereGrandeTotal();
    bool ConfereUltimaReducao();
    // Stores the MD5 of the MD5 list in ECF.xml and answers it.
    QString GravaMD5Relacao();

private:
    // ECF.xml's GRANDETOTAL, written when it differs.
    void gravaGrandeTotalNoArquivo(const QString& texto);
    // Runs a printer command; a refusal shows the prefix and the printer's text and answers false.
    bool executa(const QString& prefixo, const std::function<void()>& comando, bool regraDoPapel = false);

    AppContext& context_;
    FiscalPrinter& impressora_;
    QString serieLida_;
    QString marca_;
    EcfXmlFile ecfXml_;
    QString grandeTotalGravado_; // the GRANDETOTAL of this workstation's row as last committed
};

} // namespace mirovex
