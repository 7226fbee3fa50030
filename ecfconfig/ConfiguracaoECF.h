#pragma once

#include "ecfconfig/CamposConfiguracao.h"
#include "ecfconfig/LinhaConfiguracao.h"

#include <QString>
#include <functional>
#include <optional>

namespace mirovex {
class FiscalPrinter;
class MessageService;
namespace db {
class Connection;
}
} // namespace mirovex

namespace mirovex::ecfconfig {

// What the configuration tool does with the store's row (PDVConfig) and this
// computer's printer row (PDVConfigECF): loads them with the protected columns
// (serial number and grand total among them) unscrambled, fills the printer's identification from the
// printer, and on confirmation scrambles them back, saves both rows in one transaction and writes ECF.xml
// into the folder of the point of sale. The window and mirovex-demo drive it.
class ConfiguracaoECF {
public:
    // Sets up and activates the printer for a brand, the store's printer type and a speed.
    using Configuradora = std::function<void(const QString& marca, const QString& tipo, int velocidade)>;

    ConfiguracaoECF(db::Connection& conexao, MessageService& mensagens, QString nomeComputador);

    // Reads both rows. A computer without a printer row gets a new one with the next
    // CodECF and its scrambled name.
    void carrega();

    LinhaConfiguracao& loja() { return loja_; }
    LinhaConfiguracao& ecf() { return ecf_; }
    const LinhaConfiguracao& loja() const { return loja_; }
    const LinhaConfiguracao& ecf() const { return ecf_; }
    LinhaConfiguracao& linha(Tabela tabela) { return tabela == Tabela::Loja ? loja_ : ecf_; }
    int codECF() const { return ecf_.valor(QStringLiteral("CodECF")).toInt(); }

    // The folder of the point of sale's executable, where ECF.xml goes.
    QString pathExe;

    // "Capturar dados ECF": false, after a warning, without a brand or a speed.
    // Printer errors pass to the caller.
    bool capturaDadosECF(FiscalPrinter& impressora, const Configuradora& configura);

    enum class Confirmacao { Incompleta, Gravada, Recusada };
    // "Confirmar": Incompleta (nothing written) after the required-field warnings,
    // "Informe o path do exe!" or the warning that another till's printer has this
    // serial number; otherwise saves both rows and writes ECF.xml, which is
    // written even when the database refused the save (Recusada, its message shown).
    // The first empty required field is given in faltando.
    Confirmacao confirma(QString* faltando = nullptr);

    // "GT": the grand total of the ECF.xml of the folder, then the one of the printer row.
    void mostraGrandeTotal(const QString& pasta);

    // How many times a save is tried again when another workstation wrote the same
    // rows or took the same CodECF at the same moment.
    static constexpr int TentativasDeGravacao = 5;

private:
    void cifraProtegidas(LinhaConfiguracao& loja, LinhaConfiguracao& ecf) const;
    void decifraProtegidas();
    bool camposObrigatoriosInformados(QString* faltando);
    // False, after a warning naming it, when another till has a printer of this serial number.
    bool serieSoDesteCaixa();
    // Saves both rows in one transaction; the database's message when it refused.
    std::optional<QString> grava(const LinhaConfiguracao& loja, LinhaConfiguracao& ecf);
    void gravaEcfXml(const LinhaConfiguracao& ecf) const;

    db::Connection& conexao_;
    MessageService& mensagens_;
    QString nomeComputador_;
    LinhaConfiguracao loja_;
    LinhaConfiguracao ecf_;
};

} // namespace mirovex::ecfconfig
