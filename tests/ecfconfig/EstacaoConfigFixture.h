#pragma once

#include "database/Connection.h"
#include "ecf/ConfiguracaoImpressora.h"
#include "ecf/ImpressoraDoPrograma.h"
#include "ecfconfig/ConfiguracaoECF.h"
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"
#include "support/FakeSystem.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <memory>

namespace mirovex::testing {

// A computer being set up on the demo store's database: its own program folder,
// its virtual fiscal printer there, and the tool's rules for it.
struct EstacaoEmConfiguracao {
    explicit EstacaoEmConfiguracao(db::Connection& conexao, const QString& nome = QStringLiteral("CAIXA02")) {
        system.environment.name = nome;
        impressora = std::make_unique<VirtualFiscalPrinter>(
            system.clock, pasta().filePath("ecf-memoria.json"), pasta().filePath("bobina.txt"));
        impressora->defineNumSerieInicial(numSerieDoComputador(nome));
        regras = std::make_unique<ecfconfig::ConfiguracaoECF>(conexao, system.messages, nome);
        regras->carrega();
    }
    ~EstacaoEmConfiguracao() {
        if (impressora->Ativo())
            impressora->Desativar();
    }

    QDir pasta() const { return QDir(system.environment.programFolder()); }
    ecfconfig::ConfiguracaoECF::Configuradora configuradora() {
        return [this](const QString& marca, const QString& tipo, int velocidade) {
            configuraImpressora(*impressora, marca, tipo, velocidade);
        };
    }
    // What a technician types on the printer tab before capturing.
    void preencheLaudo() {
        ecfconfig::LinhaConfiguracao& ecf = regras->ecf();
        ecf.define("MarcaECF", "BEMATECH");
        ecf.define("TipoECF", "ECF-IF");
        ecf.define("CodNacional", "123456");
        ecf.define("NumLaudo", "MVX0012026");
        ecf.define("CodMD5", "0123456789abcdef0123456789abcdef");
    }
    // Fills, captures and confirms into the own program folder.
    ecfconfig::ConfiguracaoECF::Confirmacao configuraTudo() {
        preencheLaudo();
        if (!regras->capturaDadosECF(*impressora, configuradora()))
            return ecfconfig::ConfiguracaoECF::Confirmacao::Incompleta;
        regras->pathExe = pasta().path();
        return regras->confirma();
    }

    FakeSystem system;
    std::unique_ptr<VirtualFiscalPrinter> impressora;
    std::unique_ptr<ecfconfig::ConfiguracaoECF> regras;
};

} // namespace mirovex::testing
