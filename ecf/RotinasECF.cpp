/*
 * Wraps fiscal printer commands, turning many of their failures into a message or a false result,
 * and checks the printer against what was stored earlier. Coupon, cash and programming commands
 * run through one shared wrapper that shows the refusal, while file exports and management reports
 * fail without a message. Cancelling a coupon or an item also records the new grand total, in the
 * workstation's database row and in ECF.xml. The checks compare that file with the printer, and a
 * differing total is accepted only when the last Z reduction agrees with the database.
 */
#include "ecf/RotinasECF.h"

#include "database/Connection.h"
#include "ecf/ConfiguracaoImpressora.h"
#include "ecf/EcfXml.h"
#include "fiscalfiles/AssinaturaEAD.h"
#include "fiscalfiles/CifraMD5.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "platform/Money.h"
#include "shell/AppContext.h"
#include "shell/ComputerName.h"
#include "shell/NumberRoutines.h"
#include "shell/Scrambling.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace mirovex {

namespace {

// Must stay in capitals, because it is searched for in the printer's message after toUpper.
const QString semPapel = QStringLiteral("SEM PAPEL");

// The value after the first "=" of a "key = value" line.
QString valorDaLinha(const QString& linha) {
    // "A = b = c" gives "b = c"; a line without the sign gives an empty string, which toInt reads
    // as 0.
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    return igual < 0 ? QString() : linha.mid(igual + 1).trimmed();
}

} // namespace

RotinasECF::RotinasECF(AppContext& context, FiscalPrinter& impressora, QObject* parent)
    : QObject(parent), context_(context), impressora_(impressora),
      ecfXml_(QDir(context.services.environment->programFolder()).filePath(EcfXml::fileName())) {
    setObjectName(QStringLiteral("frmRotinasECF"));
}

void RotinasECF::ConfiguraImpressora(const QString& marca, const QString& tipo, int velocidade) {
    configuraImpressora(impressora_, marca, tipo, velocidade);
    marca_ = marca;
}

// With pergunta the loop goes on until the printer answers or the user gives up, with no limit on
// attempts, so the caller gets either true or an Abort. Without it the printer is tested once.
bool RotinasECF::VerificaImpressora(bool pergunta) {
    for (;;) {
        bool emLinha = false;
        try {
            // EmLinha is asked only of an active printer, and an exception from either call counts
            // as offline.
            emLinha = impressora_.Ativo() && impressora_.EmLinha(1);
        } catch (const std::exception&) {
            emLinha = false;
        }
        if (emLinha)
            return true;
        if (!pergunta)
            return false;
        if (!context_.services.messages->ask(
                QStringLiteral("Impressora desligada, sem papel ou sem comunicação! Tentar novamente?")))
            throw Abort();
        try {
            // The connection is dropped and opened again before the next attempt. Failures here
            // are ignored because the next pass tests the printer anyway.
            impressora_.Desativar();
        } catch (const std::exception&) {
        }
        try {
            impressora_.Ativar();
        } catch (const std::exception&) {
        }
        // Handles pending window events between attempts, which this loop would otherwise hold up.
        QCoreApplication::processEvents();
    }
}

bool RotinasECF::CupomAberto(const QString& aviso) {
    // A coupon counts as open both during the sale and during payment; the warning appears only if
    // the caller gave a text.
    const Estado estado = impressora_.Estado();
    if (estado != estVenda && estado != estPagamento)
        return false;
    if (!aviso.isEmpty())
        context_.services.messages->warning(aviso);
    return true;
}

QDate RotinasECF::DataECF() {
    return impressora_.DataHora().date();
}

QTime RotinasECF::HoraECF() {
    return impressora_.DataHora().time();
}

void RotinasECF::EmiteLeituraX() {
    impressora_.LeituraX();
}

// Only a FiscalPrinterError turns into false; other exceptions go on to the caller. The coupon
// commands set regraDoPapel and the cash and programming commands leave it off, so running out of
// paper in one of those does not close the coupon window.
bool RotinasECF::executa(const QString& prefixo, const std::function<void()>& comando, bool regraDoPapel) {
    try {
        comando();
        return true;
    } catch (const FiscalPrinterError& erro) {
        context_.services.messages->show(MessageKind::Plain, prefixo + erro.message());
        // The hook is empty while no coupon window exists, and calling an empty std::function
        // throws, hence the last test.
        if (regraDoPapel && erro.message().toUpper().contains(semPapel) && fechaTelaCupomSemPapel)
            fechaTelaCupomSemPapel();
        return false;
    }
}

bool RotinasECF::AbreCupomFiscal(const QString& cpfCnpj) {
    return executa(
        QStringLiteral("Erro ao abrir cupom fiscal! Erro: \r"), [&] { impressora_.AbreCupom(cpfCnpj); },
        true);
}

bool RotinasECF::CancelaCupomAberto() {
    return executa(
        QStringLiteral("Erro ao abrir cupom fiscal! Erro: \r"),
        [&] {
            impressora_.CancelaCupom();
            // Read after the cancellation, so the value recorded is the one the printer holds once
            // the command has taken effect. If the cancellation throws, nothing is recorded.
            GravaGrandeTotal(impressora_.GrandeTotal());
        },
        true);
}

bool RotinasECF::CancelaItemCupom(int item) {
    return executa(
        QStringLiteral("Erro ao cancelar item! Erro: \r"),
        [&] {
            impressora_.CancelaItemVendido(item);
            GravaGrandeTotal(impressora_.GrandeTotal());
        },
        true);
}

bool RotinasECF::FechaCupomFiscal(const QString& mensagem) {
    return executa(
        QStringLiteral("Erro ao realizar fechamento do cupom! Erro: \r"),
        [&] {
            impressora_.FechaCupom(mensagem);
            // Reached only once the coupon has closed, so a refused closing does not open the
            // drawer.
            impressora_.AbreGaveta();
        },
        true);
}

bool RotinasECF::EfetuaSangria(money::Amount valor) {
    return executa(QStringLiteral("Erro ao realizar sangria! Erro: \r"), [&] {
        impressora_.Sangria(valor, {}, QStringLiteral("SANGRIA"), QStringLiteral("DINHEIRO"));
    });
}

bool RotinasECF::EfetuaSuprimento(money::Amount valor) {
    return executa(QStringLiteral("Erro ao realizar suprimento! Erro: \r"), [&] {
        impressora_.Suprimento(valor, {}, QStringLiteral("SUPRIMENTO"), QStringLiteral("DINHEIRO"));
    });
}

bool RotinasECF::ProgramaFormaPagto(const QString& descricao, bool vinculado) {
    return executa(QStringLiteral("Erro ao programar forma de pagamento! Erro: \r"),
                   [&] { impressora_.ProgramaFormaPagamento(descricao, vinculado); });
}

bool RotinasECF::ProgramaAliquotaICMS(money::Percent aliquota) {
    return executa(QStringLiteral("Erro ao programar aliquota! Erro: \r"),
                   [&] { impressora_.ProgramaAliquota(aliquota, u'T'); });
}

bool RotinasECF::ProgramaHorarioVerao() {
    return executa(QStringLiteral("Erro ao Entrar/Sair do horário de verão! Erro: \r"),
                   [&] { impressora_.MudaHorarioVerao(); });
}

bool RotinasECF::ImprimeGerencial(const QStringList& linhas, int indice) {
    try {
        try {
            // Closes a report that an earlier print may have left open. A refusal here must not
            // reach the outer try, which would end this print with false.
            impressora_.FechaRelatorio();
        } catch (const std::exception&) {
        }
        impressora_.AbreRelatorioGerencial(indice);
        // Nine lines go out as 4, 4 and 1, each line ended by CR LF.
        for (qsizetype inicio = 0; inicio < linhas.size(); inicio += 4) {
            QString bloco;
            for (const QString& linha : linhas.mid(inicio, 4))
                bloco += linha + QStringLiteral("\r\n");
            impressora_.LinhaRelatorioGerencial(bloco);
        }
        impressora_.FechaRelatorio();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// Unlike executa, this catches any std::exception and shows nothing, so reporting the failure is
// left to the caller.
bool semMensagem(const std::function<void()>& comando) {
    try {
        comando();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool RotinasECF::EspelhoMFDPorData(const QDate& inicio, const QDate& fim, const QString& arquivo) {
    return semMensagem([&] { impressora_.EspelhoMFD_DLL(inicio, fim, arquivo, docTodos); });
}

bool RotinasECF::EspelhoMFDPorCOO(int inicio, int fim, const QString& arquivo) {
    // The argument types pick the overload: integers select by COO, where the method above passes
    // dates.
    return semMensagem([&] { impressora_.EspelhoMFD_DLL(inicio, fim, arquivo, docTodos); });
}

bool RotinasECF::ArquivoMFDPorData(const QDate& inicio, const QDate& fim, const QString& arquivo) {
    return semMensagem([&] { impressora_.ArquivoMFD_DLL(inicio, fim, arquivo, docTodos, tamMFD); });
}

bool RotinasECF::ArquivoMFDPorCOO(int inicio, int fim, const QString& arquivo) {
    return semMensagem([&] { impressora_.ArquivoMFD_DLL(inicio, fim, arquivo, docTodos, tamMFD); });
}

void RotinasECF::GravaGrandeTotal(money::Amount valor) {
    // a total the row already holds needs no transaction (closing a coupon records the
    // total its last item reached)
    if (Cifra(valor.format()) == grandeTotalGravado_) {
        // The file is still checked, since it may hold another total even when the row is up to
        // date.
        gravaGrandeTotalNoArquivo(grandeTotalGravado_);
        return;
    }
    // For callers without a transaction of their own; the other overload does the update and
    // leaves the commit to whoever opened the transaction.
    db::Transaction transacao = context_.connection->transaction();
    GravaGrandeTotal(valor, transacao);
    transacao.commit();
}

void RotinasECF::GravaGrandeTotal(money::Amount valor, db::Transaction& transacao) {
    // Totals are compared in the form Cifra gives them, so it has to return the same text for the
    // same amount.
    const QString texto = Cifra(valor.format());
    // Closing a coupon records the total its items already reached: a value this
    // program already committed, or the file already holds, is not written again.
    if (texto != grandeTotalGravado_) {
        transacao.execute(
            QStringLiteral("Update PDVConfigEcf Set GrandeTotal = :pGrandeTotal Where NomeComp = :pNomeComp"),
            {{QStringLiteral("pGrandeTotal"), texto},
             {QStringLiteral("pNomeComp"), Cifra(NomeComputador(*context_.services.environment))}});
        // The remembered value changes only on commit. After a rollback the row keeps its old
        // total, and the next call must write again instead of taking the value as stored.
        transacao.onCommit([this, texto] { grandeTotalGravado_ = texto; });
    }
    gravaGrandeTotalNoArquivo(texto);
}

void RotinasECF::gravaGrandeTotalNoArquivo(const QString& texto) {
    // The whole row is read and written back, so that the serial number and the MD5 it also holds
    // are kept.
    EcfXmlRow linha = ecfXml_.read();
    if (linha.GRANDETOTAL == texto)
        return;
    linha.GRANDETOTAL = texto;
    ecfXml_.write(linha);
}

bool RotinasECF::ConfereSerieECF() {
    const EcfXmlRow linha = ecfXml_.read();
    // Stored before the comparison, so SerieLida answers the connected printer's number even when
    // the check fails.
    serieLida_ = impressora_.NumSerie();
    if (Decifra(linha.SERIE) == serieLida_)
        return true;
    context_.services.messages->error(QStringLiteral("Erro no número de série do ECF!"));
    return false;
}

// Ends in true or in an Abort, never in false. Equal totals pass at once; a difference is
// tolerated when the last Z reduction still matches the database, and the printer's total then
// replaces the stored one.
bool RotinasECF::ConfereGrandeTotal() {
    const money::Amount totalImpressora = impressora_.GrandeTotal();
    const EcfXmlRow linha = ecfXml_.read();
    // A stored total that cannot be read becomes a default Amount instead of an error.
    const money::Amount totalGravado = TextoParaValor(Decifra(linha.GRANDETOTAL)).value_or(money::Amount());
    // The formatted texts are compared, so a difference that the format does not show does not
    // count.
    if (totalImpressora.format() == totalGravado.format()) {
        serieLida_ = impressora_.NumSerie();
        return true;
    }
    if (!ConfereUltimaReducao()) {
        context_.services.messages->error(
            QStringLiteral("Erro! Grande total, CRO, CRZ ou Venda bruta foram alterados!"));
        throw Abort();
    }
    context_.services.messages->show(MessageKind::Plain,
                                     QStringLiteral("Grande total foi alterado e será recomposto!"));
    GravaGrandeTotal(totalImpressora);
    return true;
}

bool RotinasECF::ConfereUltimaReducao() {
    money::Amount vendaBruta;
    int crz = 0;
    int cro = 0;
    const QStringList linhas =
        impressora_.DadosUltimaReducaoZ().split(QRegularExpression(QStringLiteral("\r?\n")));
    for (const QString& linha : linhas) {
        // The search ignores case and sections and looks at the entire line. "CRZ = 120" gives
        // 120; a name found on several lines keeps the last value, and one that is not found
        // leaves the initial value.
        const QString maiuscula = linha.toUpper();
        if (maiuscula.contains(QLatin1String("VENDABRUTA")))
            vendaBruta = TextoParaValor(valorDaLinha(linha)).value_or(money::Amount());
        if (maiuscula.contains(QLatin1String("CRZ")))
            crz = valorDaLinha(linha).toInt();
        if (maiuscula.contains(QLatin1String("CRO")))
            cro = valorDaLinha(linha).toInt();
    }
    // The highest CodReducao stands for the latest reduction stored.
    const db::Record ultima =
        context_.connection
            ->select(QStringLiteral("Select VlrTotal, CRO, CRZ from ReducaoZ Where CodReducao = "
                                    "(Select Max(CodReducao) from ReducaoZ)"))
            .first();
    const bool confere = ultima.amount(QStringLiteral("VlrTotal")).format() == vendaBruta.format() &&
                         ultima.integer(QStringLiteral("CRZ")) == crz &&
                         ultima.integer(QStringLiteral("CRO")) == cro;
    // A mismatch also disables the printer-dependent menu items, before ConfereGrandeTotal shows
    // its error. The main window may not have set the hook, so it is tested first.
    if (!confere && desabilitaMenuFiscal)
        desabilitaMenuFiscal();
    return confere;
}

QString RotinasECF::GravaMD5Relacao() {
    const QString md5 = fiscalfiles::CalculaMD5(
        QDir(context_.services.environment->programFolder()).filePath(QStringLiteral("RelacaoMD5.txt")));
    EcfXmlRow linha = ecfXml_.read();
    // The file keeps the result of CifraMD5, while the caller receives the MD5 as calculated.
    linha.MD5 = fiscalfiles::CifraMD5(md5);
    ecfXml_.write(linha);
    return md5;
}

} // namespace mirovex
