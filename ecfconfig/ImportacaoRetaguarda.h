#pragma once

#include "ecfconfig/ConfiguracaoRetaguarda.h"
#include "ecfconfig/LinhaConfiguracao.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace mirovex {
class MessageService;
}

namespace mirovex::ecfconfig {

class ConfiguracaoECF;

// "Dados Vemba PDV": copies the developer, store and accountant data, the printer
// speed and the signing keys from the back-office database (tables CONFIG and
// CONFIGECF) into the rows being edited, and fills the developer's fixed values and
// the certification report from the settings. The database is opened with the
// configured administrator login and, when that fails, once more with a login the
// operator types; when that fails too the error is shown and nothing changes.
//
// The import is one step: everything is read and checked first (every column there,
// a row in each table, the store's and developer's names and CNPJs, the national code
// and both keys filled, the key pair signing a test block that its public key
// verifies), and only then do the rows change, all together. Otherwise a warning says
// exactly what is missing and the rows stay as they were.
class ImportacaoRetaguarda {
public:
    struct Login {
        QString usuario;
        QString senha;
    };
    using AbreBanco = std::function<std::unique_ptr<db::Connection>(const db::ConnectionSettings&)>;
    // The operator's login; none when the operator gives up.
    using PedeLogin = std::function<std::optional<Login>(const QString& usuarioSugerido)>;

    ImportacaoRetaguarda(ConfiguracaoRetaguarda configuracao, MessageService& mensagens, PedeLogin pedeLogin,
                         AbreBanco abreBanco = &db::Connection::open);

    // True when the rows were filled. Without a back-office database in the settings a
    // warning says in one sentence what to set up.
    bool importa(ConfiguracaoECF& destino);
    // The developer's values and the certification report of the settings into the
    // fields still empty, as the tool opens.
    void preencheVazios(ConfiguracaoECF& destino) const;

private:
    std::unique_ptr<db::Connection> abre();
    // The store's and the printer's rows with the back office's values, or what is wrong.
    std::variant<std::pair<LinhaConfiguracao, LinhaConfiguracao>, QString>
    le(db::Connection& retaguarda, const ConfiguracaoECF& destino) const;

    ConfiguracaoRetaguarda configuracao_;
    MessageService& mensagens_;
    PedeLogin pedeLogin_;
    AbreBanco abreBanco_;
};

} // namespace mirovex::ecfconfig
