/*
 * Prepares a workstation by running the configuration rules without a window. The keys are made
 * first, then the rows are loaded, their gaps filled, the printer's data captured and everything
 * confirmed; a failed step ends the sequence with an Error. The overload without a message service
 * collects the messages of the other one and turns them into the text of that Error.
 */
#include "ecfconfig/EstacaoDemo.h"

#include "database/Connection.h"
#include "ecf/ConfiguracaoImpressora.h"
#include "ecfconfig/ConfiguracaoECF.h"
#include "ecfconfig/ConfiguracaoRetaguarda.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/fiscalprinter/FiscalPrinter.h"
#include "platform/signing/EadSigner.h"

namespace mirovex {

namespace {

// Keeps what the tool would show, to raise it as one error when the set-up fails.
class MensagensGuardadas : public MessageService {
public:
    void show(MessageKind, const QString& text, const QString&) override { textos.append(text); }
    // Nobody is there to answer, so each question is recorded and answered with no.
    bool ask(const QString& text, MessageKind, bool, const QString&) override {
        textos.append(text);
        return false;
    }
    QStringList textos;
};

void geraChavesSeNaoHouver(db::Connection& connection) {
    const db::Record chaves = connection.select(QStringLiteral("Select ChavePublica From PDVConfig")).first();
    // Only the public key decides: a store that has one keeps its keys. Replacing them would leave
    // earlier signatures unverifiable with the stored key.
    if (!chaves.text(QStringLiteral("ChavePublica")).isEmpty())
        return;
    const signing::KeyPair par = signing::generateKeyPair();
    connection.execute(
        QStringLiteral("Update PDVConfig Set ChavePublica = :pPublica, ChavePrivada = :pPrivada"),
        {{QStringLiteral("pPublica"), par.publicKey}, {QStringLiteral("pPrivada"), par.privateKey}});
}

} // namespace

int EstacaoDemo::prepara(db::Connection& connection, FiscalPrinter& impressora, const QString& pastaPrograma,
                         const QString& nomeComputador) {
    MensagensGuardadas mensagens;
    try {
        return prepara(connection, impressora, pastaPrograma, nomeComputador, mensagens);
    } catch (const Error&) {
        // With no message collected, the original exception is the only explanation and goes on
        // unchanged. Otherwise the collected texts replace its own, one per line. After a success
        // they are simply dropped.
        if (mensagens.textos.isEmpty())
            throw;
    }
    throw Error(mensagens.textos.join(QLatin1Char('\n')));
}

int EstacaoDemo::prepara(db::Connection& connection, FiscalPrinter& impressora, const QString& pastaPrograma,
                         const QString& nomeComputador, MessageService& mensagens) {
    // Runs before carrega, so that rows read from PDVConfig already hold the keys.
    geraChavesSeNaoHouver(connection);
    ecfconfig::ConfiguracaoECF configuracao(connection, mensagens, nomeComputador);
    configuracao.carrega();
    ecfconfig::LinhaConfiguracao& ecf = configuracao.ecf();
    if (ecf.vazio(QStringLiteral("MarcaECF")))
        ecf.define(QStringLiteral("MarcaECF"), marcaDoModelo(impressora.Configuracao().Modelo));
    if (ecf.vazio(QStringLiteral("TipoECF")))
        ecf.define(QStringLiteral("TipoECF"), QStringLiteral("ECF-IF"));
    // Passing false keeps whatever the rows already have, so preparing a configured computer again
    // does not undo its values.
    ecfconfig::ConfiguracaoRetaguarda::demo().preencheDesenvolvedoraELaudo(configuracao.loja(), ecf, false);
    if (!configuracao.capturaDadosECF(impressora,
                                      [&](const QString& marca, const QString& tipo, int velocidade) {
                                          // Lets the capture set the printer up again for a given
                                          // brand, type and speed.
                                          configuraImpressora(impressora, marca, tipo, velocidade);
                                      }))
        throw Error(QStringLiteral("Não foi possível capturar os dados do ECF."));
    configuracao.pathExe = pastaPrograma;
    // Any answer other than Gravada is a failure here, so the CodECF is returned only for a saved
    // configuration.
    if (configuracao.confirma() != ecfconfig::ConfiguracaoECF::Confirmacao::Gravada)
        throw Error(QStringLiteral("A configuração da estação não foi gravada."));
    return configuracao.codECF();
}

} // namespace mirovex
