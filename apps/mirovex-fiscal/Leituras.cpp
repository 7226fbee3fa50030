// mirovex-fiscal's readings: the files of the fiscal memory (complete or simplified,
// by date or by reduction), the detail memory's mirror and the MFD file, written by
// the program folder's printer, adjusted and signed as the Menu Fiscal does.

#include "Argumentos.h"
#include "Subcomando.h"
#include "ecf/ImpressoraDoPrograma.h"
#include "ecf/LeiturasFiscais.h"
#include "ecf/RotinasECF.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"
#include "shell/AppContext.h"
#include "shell/Scrambling.h"
#include "shell/Session.h"

namespace mirovex::fiscal {

namespace {

// Nobody answers: the offer to open the file is declined; every message is printed,
// errors and warnings on the standard error, where they also fail the reading.
class MensagensDaLeitura : public MessageService {
public:
    void show(MessageKind kind, const QString& text, const QString& = {}) override {
        // Carriage returns become line feeds, since on a terminal a bare one would send the cursor
        // back over the text already printed. The replacement works on a copy because replace()
        // changes its string in place.
        const QString linhas = QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (kind == MessageKind::Error || kind == MessageKind::Warning)
            console::err() << "Erro: " << linhas << "\n";
        else
            console::out() << linhas << "\n";
    }
    bool ask(const QString& text, MessageKind, bool, const QString&) override {
        // The automatic answer is printed after the question, so the output shows that the offer
        // was declined.
        console::out() << QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')) << " Não\n";
        return false;
    }
};

// Points the program folder at --pasta while the computer name stays the real one. The printer is
// therefore the one configured for this computer in that folder's store, wherever the executable
// itself lives.
class PastaDoPrograma : public Environment {
public:
    explicit PastaDoPrograma(QString pasta) : pasta_(std::move(pasta)) {}
    QString computerName() const override { return SystemEnvironment().computerName(); }
    QString programFolder() const override { return pasta_; }

private:
    QString pasta_;
};

using Leitura = std::function<bool(LeiturasFiscais& leituras, const Opcoes& opcoes, const QString& saida)>;

// The printer of the program folder and its readings, as the Menu Fiscal has them.
int executaLeitura(const QStringList& argumentos, const QStringList& faixa, const Leitura& leitura) {
    // `faixa` holds the two names of the range. Both are required with --pasta and --saida, but
    // only their presence is checked here; `leitura` converts their values.
    const Opcoes opcoes(argumentos,
                        QStringList{QStringLiteral("--pasta"), QStringLiteral("--saida")} + faixa);
    const QString pasta = opcoes.texto(QStringLiteral("--pasta"));
    const QString saida = opcoes.texto(QStringLiteral("--saida"));
    const std::unique_ptr<db::Connection> banco = abreBanco(pasta);
    MensagensDaLeitura mensagens;
    SystemClock relogio;
    PastaDoPrograma ambiente(pasta);
    Session sessao;
    // The context holds plain pointers to the locals above and to the connection. They are
    // declared before the routines that use it, so they are destroyed after them.
    AppContext contexto;
    contexto.services = {&mensagens, &relogio, &ambiente};
    contexto.connection = banco.get();
    contexto.session = &sessao;
    // The computer name is compared in its scrambled form, hence Cifra on the parameter. MarcaECF
    // is scrambled too and goes through Decifra below, while TipoECF and VelocidadeECF are used as
    // read. Only the first row counts.
    const db::ResultSet ecf = banco->select(
        QStringLiteral(
            "Select E.CodECF, E.MarcaECF, C.TipoECF, C.VelocidadeECF From PDVConfigECF E, PDVConfig C "
            "Where E.NomeComp = :pNomeComp"),
        {{QStringLiteral("pNomeComp"), Cifra(ambiente.computerName())}});
    if (ecf.isEmpty())
        throw Error(QStringLiteral("Nenhuma impressora fiscal configurada para este computador!"));
    // The session must know the printer's code before the routines and readings that share this
    // context start working.
    sessao.CodECFAtual = int(ecf.first().integer(QStringLiteral("CodECF")));
    const auto impressora = criaImpressoraDoPrograma(relogio, pasta, ambiente.computerName());
    RotinasECF rotinas(contexto, *impressora);
    // The printer is configured with its brand, type and speed before VerificaImpressora talks to
    // it; a refusal there stops the run before any reading is asked for.
    rotinas.ConfiguraImpressora(Decifra(ecf.first().text(QStringLiteral("MarcaECF"))),
                                ecf.first().text(QStringLiteral("TipoECF")),
                                int(ecf.first().integer(QStringLiteral("VelocidadeECF"))));
    if (!rotinas.VerificaImpressora(false))
        throw Error(QStringLiteral("Impressora desligada, sem papel ou sem comunicação!"));
    LeiturasFiscais leituras(contexto, rotinas);
    const bool gravada = leitura(leituras, opcoes, saida);
    // The printer is released whether the reading succeeded or not, so this stands before the test
    // of the result.
    impressora->Desativar();
    // A false result gives exit code 1 with no success line; the reason, if any, has gone out
    // through MensagensDaLeitura.
    if (!gravada)
        return 1;
    console::out() << "Arquivo gravado e assinado: " << saida << "\n";
    return 0;
}

// These lists must stay above the registrations at the end: statics of one source file are
// initialised in order, and memoriaFiscal and detalhe read the lists while the registrations are
// being built.
const QStringList porData{QStringLiteral("--de"), QStringLiteral("--ate")};
const QStringList porReducao{QStringLiteral("--reducao-de"), QStringLiteral("--reducao-ate")};
const QStringList porCoo{QStringLiteral("--coo-de"), QStringLiteral("--coo-ate")};

QDate de(const Opcoes& o) {
    return o.data(QStringLiteral("--de"));
}
QDate ate(const Opcoes& o) {
    return o.data(QStringLiteral("--ate"));
}
// Reads either end of a numeric range, not just the first: the callers pass the "-de" and the
// "-ate" names alike.
int inicial(const Opcoes& o, const char* opcao) {
    return o.inteiro(QLatin1String(opcao));
}

// The question and its title, for the offer to open the file. Put to MensagensDaLeitura, it is
// answered no.
LeiturasFiscais::Oferta oferta(const char* titulo) {
    return {QStringLiteral("Leitura gerada! Deseja abrir o arquivo?"), QLatin1String(titulo)};
}

// The usage lines of a reading: its options (the range's two names and their values) and what it writes.
QString usoDaLeitura(const char* nome, const QStringList& faixa, const QString& valor, const QString& oQue) {
    // %3 stands twice because both ends of the range take the same kind of value. For "lmfc-data"
    // the line reads "--de AAAA-MM-DD --ate AAAA-MM-DD"; for "lmfc-reducao", "--reducao-de CRZ
    // --reducao-ate CRZ".
    return QStringLiteral("  mirovex-fiscal %1 --pasta PASTA %2 %3 %4 %3 --saida ARQUIVO\n      %5\n")
        .arg(QLatin1String(nome), faixa.first(), valor, faixa.last(), oQue);
}

// Builds one fiscal memory subcommand from two switches. The same `reducao` picks the option
// names, the usage text and the call, so the three cannot disagree.
Subcomando memoriaFiscal(const char* nome, bool simplificada, bool reducao) {
    const QString uso = usoDaLeitura(
        nome, reducao ? porReducao : porData, reducao ? QStringLiteral("CRZ") : QStringLiteral("AAAA-MM-DD"),
        QStringLiteral("leitura da memória fiscal %1 %2, gravada e assinada")
            .arg(simplificada ? QStringLiteral("simplificada") : QStringLiteral("completa"),
                 reducao ? QStringLiteral("por redução") : QStringLiteral("por data")));
    // The flags are captured by value because the function is stored in the list of subcommands
    // and runs long after this call has returned.
    return {QLatin1String(nome), uso, [simplificada, reducao](const QStringList& argumentos) {
                return executaLeitura(
                    argumentos, reducao ? porReducao : porData,
                    [=](LeiturasFiscais& l, const Opcoes& o, const QString& saida) {
                        // The type of the bounds picks the overload: whole numbers for reductions,
                        // QDate for days.
                        if (reducao)
                            return l.LeituraMemoriaFiscalArquivo(inicial(o, "--reducao-de"),
                                                                 inicial(o, "--reducao-ate"), simplificada,
                                                                 saida, oferta("Memória fiscal por redução"));
                        return l.LeituraMemoriaFiscalArquivo(de(o), ate(o), simplificada, saida,
                                                             oferta("Leitura memória fiscal"));
                    });
            }};
}

// The counterpart of memoriaFiscal for the detail memory: `espelho` chooses the mirror or the MFD
// file, and `coo` chooses a range of COO numbers or of days.
Subcomando detalhe(const char* nome, bool espelho, bool coo) {
    const QString uso =
        usoDaLeitura(nome, coo ? porCoo : porData, coo ? QStringLiteral("COO") : QStringLiteral("AAAA-MM-DD"),
                     QStringLiteral("%1 %2, gravado e assinado")
                         .arg(espelho ? QStringLiteral("espelho MFD") : QStringLiteral("arquivo MFD"),
                              coo ? QStringLiteral("por COO") : QStringLiteral("por data")));
    return {QLatin1String(nome), uso, [espelho, coo](const QStringList& argumentos) {
                return executaLeitura(argumentos, coo ? porCoo : porData,
                                      [=](LeiturasFiscais& l, const Opcoes& o, const QString& saida) {
                                          if (coo) {
                                              // Reading the bounds into locals fixes their order,
                                              // so when both are malformed it is --coo-de that
                                              // gets reported.
                                              const int a = inicial(o, "--coo-de");
                                              const int b = inicial(o, "--coo-ate");
                                              return espelho ? l.EspelhoMFD(a, b, saida)
                                                             : l.ArquivoMFD(a, b, saida);
                                          }
                                          return espelho ? l.EspelhoMFD(de(o), ate(o), saida)
                                                         : l.ArquivoMFD(de(o), ate(o), saida);
                                      });
            }};
}

// The first flag is `simplificada` and the second `reducao`: "lmfs-data" with true, false is the
// simplified reading by date. The name is only text, so it must be kept in step with its flags by
// hand.
const RegistraSubcomando lmfcData(memoriaFiscal("lmfc-data", false, false));
const RegistraSubcomando lmfcReducao(memoriaFiscal("lmfc-reducao", false, true));
const RegistraSubcomando lmfsData(memoriaFiscal("lmfs-data", true, false));
const RegistraSubcomando lmfsReducao(memoriaFiscal("lmfs-reducao", true, true));
// Here the flags are `espelho` and `coo`: "arquivo-mfd-coo" with false, true calls ArquivoMFD with
// two COO numbers.
const RegistraSubcomando espelhoData(detalhe("espelho-mfd-data", true, false));
const RegistraSubcomando espelhoCoo(detalhe("espelho-mfd-coo", true, true));
const RegistraSubcomando arquivoData(detalhe("arquivo-mfd-data", false, false));
const RegistraSubcomando arquivoCoo(detalhe("arquivo-mfd-coo", false, true));

} // namespace

} // namespace mirovex::fiscal
