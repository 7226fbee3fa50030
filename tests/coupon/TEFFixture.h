#pragma once

#include "coupon/EventosTEFCupom.h"
#include "coupon/FechamentoTelaFalsa.h"
#include "coupon/TEFDoCupom.h"
#include "coupon/ui/FechamentoCupom.h"
#include "coupon/ui/TfrmPagamentoCupom.h"
#include "platform/tef/GerenciadorSimulado.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace mirovex::testing {

// The screen of the TEF handlers, remembering what they did to it.
class TelaTEFFalsa : public TelaTEF {
public:
    QString status() const override { return status_; }
    void mostraStatus(const QString& texto) override {
        status_ = texto;
        statusMostrados.append(texto);
    }
    void habilita(bool habilitada) override { habilitacoes.append(habilitada); }
    void trazParaFrente() override { ++vezesNaFrente; }
    void processaEventos() override { ++vezesEventos; }
    void espera(int milissegundos) override { esperas.append(milissegundos); }

    QStringList statusMostrados;
    QList<bool> habilitacoes;
    QList<int> esperas;
    int vezesNaFrente = 0;
    int vezesEventos = 0;

private:
    QString status_;
};

// The exchange folders req/ and resp/ of `pasta`, where GerenciadorEmThread answers, and
// the pending transaction and the log there too.
inline tef::ConfiguracaoTEF configuracaoDeTeste(const QString& pasta, int esperaSTS = 3) {
    tef::ConfiguracaoTEF c = tef::ConfiguracaoTEF::padrao(pasta);
    const QDir troca(pasta);
    c.ArqTemp = troca.filePath(QStringLiteral("req/intpos.tmp"));
    c.ArqReq = troca.filePath(QStringLiteral("req/intpos.001"));
    c.ArqSTS = troca.filePath(QStringLiteral("resp/intpos.sts"));
    c.ArqResp = troca.filePath(QStringLiteral("resp/intpos.001"));
    c.ArqPendente = troca.filePath(QStringLiteral("pendente.txt"));
    c.EsperaSTS = esperaSTS;
    c.IntervaloMs = 50;
    return c;
}

// The simulated payment manager answering in a thread of the test.
class GerenciadorEmThread {
public:
    GerenciadorEmThread(const QString& pasta, const tef::RegrasSimulador& regras)
        : log(QDir(pasta).filePath(QStringLiteral("tefsim.log"))),
          gerenciador_(QDir(pasta).filePath(QStringLiteral("req")),
                       QDir(pasta).filePath(QStringLiteral("resp")), regras, log),
          thread_([this] { gerenciador_.executa(parar_); }) {}
    ~GerenciadorEmThread() {
        parar_ = true;
        thread_.join();
    }

    // The lines it logged (answers, CNF, NCN).
    QStringList linhas() const {
        QFile arquivo(log);
        if (!arquivo.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(arquivo.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    const QString log;

private:
    std::atomic<bool> parar_{false};
    tef::GerenciadorSimulado gerenciador_;
    std::thread thread_;
};

// A coupon screen without a screen whose closing goes through TEF, with the
// exchange folders in a temporary folder.
class TEFTest : public ::testing::Test {
protected:
    TEFTest() {
        tela.sessao.UsaTEF = true;
        criaTEF();
    }

    tef::ConfiguracaoTEF configuracao() const { return configuracaoDeTeste(troca.path(), esperaSTS); }

    // A new TEF as a new run of the program makes it.
    void criaTEF() {
        tela.venda().defineTEF(nullptr);
        tef = std::make_unique<TEFDoCupom>(tela.contexto(), *tela.rotinas, tela.venda(), telaTEF,
                                           configuracao());
        tela.venda().defineTEF(tef.get());
    }

    void ligaGerenciador(const tef::RegrasSimulador& regras = {}) {
        gerenciador.reset();
        gerenciador = std::make_unique<GerenciadorEmThread>(troca.path(), regras);
    }

    // F8 with these boxes typed, answering Yes to closing and then the answers given.
    void fecha(const std::vector<std::pair<RegrasPagamento::Caixa, QString>>& pagamentos,
               std::initializer_list<bool> respostas = {}) {
        tela.sistema.messages.answer(true);
        tela.sistema.messages.answer(respostas);
        tela.noDialogo([pagamentos](TfrmPagamentoCupom& dialogo) {
            for (const auto& [caixa, valor] : pagamentos)
                TelaCupomFalsa::paga(dialogo, caixa, valor);
        });
        FechamentoCupom(tela).executa();
    }

    int linhasPagamento() {
        return tela.banco.connection()
            .scalar(QStringLiteral("Select Count(*) From PDVCupomFiscalFP Where CodCupom = :p"),
                    {{QStringLiteral("p"), tela.codCupom()}})
            .toInt();
    }

    bool pendenteNoDisco() const { return QFile::exists(configuracao().ArqPendente); }

    int esperaSTS = 3;
    TelaCupomFalsa tela;
    QTemporaryDir troca;
    TelaTEFFalsa telaTEF;
    std::unique_ptr<TEFDoCupom> tef;
    std::unique_ptr<GerenciadorEmThread> gerenciador;
};

} // namespace mirovex::testing
