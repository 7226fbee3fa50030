#pragma once

#include "ecfconfig/ConfiguracaoRetaguarda.h"

#include <functional>
#include <memory>
#include <optional>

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

    // True when the rows were filled.
    bool importa(ConfiguracaoECF& destino);

private:
    std::unique_ptr<db::Connection> abre();

    ConfiguracaoRetaguarda configuracao_;
    MessageService& mensagens_;
    PedeLogin pedeLogin_;
    AbreBanco abreBanco_;
};

} // namespace mirovex::ecfconfig
