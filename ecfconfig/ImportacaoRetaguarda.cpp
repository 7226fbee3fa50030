#include "ecfconfig/ImportacaoRetaguarda.h"

#include "ecfconfig/ConfiguracaoECF.h"
#include "platform/MessageService.h"
#include "shell/Scrambling.h"

namespace mirovex::ecfconfig {

namespace {

// Columns of the back-office CONFIG copied as they are into the same column of PDVConfig.
const QStringList colunasCopiadas{QStringLiteral("Empresa"),
                                  QStringLiteral("CNPJ"),
                                  QStringLiteral("IE"),
                                  QStringLiteral("InscMun"),
                                  QStringLiteral("Endereco"),
                                  QStringLiteral("NumEnd"),
                                  QStringLiteral("Bairro"),
                                  QStringLiteral("CodCidade"),
                                  QStringLiteral("CEP"),
                                  QStringLiteral("Telefone"),
                                  QStringLiteral("Responsavel"),
                                  QStringLiteral("Email"),
                                  QStringLiteral("Site"),
                                  QStringLiteral("NomeContador"),
                                  QStringLiteral("CPFContador"),
                                  QStringLiteral("CRCContador"),
                                  QStringLiteral("CNPJContador"),
                                  QStringLiteral("EndContador"),
                                  QStringLiteral("NumEndContador"),
                                  QStringLiteral("ComplEndContador"),
                                  QStringLiteral("CEPContador"),
                                  QStringLiteral("BairroContador"),
                                  QStringLiteral("CodMunContador"),
                                  QStringLiteral("TelContador"),
                                  QStringLiteral("FaxContador"),
                                  QStringLiteral("EmailContador"),
                                  QStringLiteral("VelocidadeECF"),
                                  QStringLiteral("ChavePublica"),
                                  QStringLiteral("ChavePrivada")};

} // namespace

ImportacaoRetaguarda::ImportacaoRetaguarda(ConfiguracaoRetaguarda configuracao, MessageService& mensagens,
                                           PedeLogin pedeLogin, AbreBanco abreBanco)
    : configuracao_(std::move(configuracao)), mensagens_(mensagens), pedeLogin_(std::move(pedeLogin)),
      abreBanco_(std::move(abreBanco)) {}

std::unique_ptr<db::Connection> ImportacaoRetaguarda::abre() {
    try {
        return abreBanco_(configuracao_.conexao);
    } catch (const db::DatabaseError&) {
        // The configured login was refused (or none is configured): the operator types one.
    }
    const std::optional<Login> login = pedeLogin_(configuracao_.conexao.user);
    if (!login)
        return nullptr;
    db::ConnectionSettings conexao = configuracao_.conexao;
    conexao.user = login->usuario;
    conexao.password = login->senha;
    try {
        return abreBanco_(conexao);
    } catch (const db::DatabaseError& erro) {
        mensagens_.error(erro.message());
        return nullptr;
    }
}

bool ImportacaoRetaguarda::importa(ConfiguracaoECF& destino) {
    const std::unique_ptr<db::Connection> retaguarda = abre();
    if (!retaguarda)
        return false;
    const db::Record config = retaguarda->select(QStringLiteral("Select * From CONFIG")).first();
    const db::Record configECF =
        retaguarda->select(QStringLiteral("Select CodNacional From CONFIGECF")).first();

    LinhaConfiguracao& loja = destino.loja();
    loja.define(QStringLiteral("EmpresaECF"), Decifra(config.text(QStringLiteral("EmpresaECF"))));
    loja.define(QStringLiteral("CNPJEmpECF"), Decifra(config.text(QStringLiteral("CNPJEmpECF"))));
    for (const QString& coluna : colunasCopiadas)
        loja.define(coluna, config.value(coluna));
    loja.define(QStringLiteral("IEEmpECF"), configuracao_.inscricaoEstadual);
    loja.define(QStringLiteral("InscMunEmpECF"), configuracao_.inscricaoMunicipal);
    loja.define(QStringLiteral("VersaoECF"), configuracao_.versao);
    loja.define(QStringLiteral("NomeSistemaECF"), configuracao_.nomeSistema);
    loja.define(QStringLiteral("ContatoEmpECF"), configuracao_.contato);

    LinhaConfiguracao& ecf = destino.ecf();
    ecf.define(QStringLiteral("CodNacional"), Decifra(configECF.text(QStringLiteral("CodNacional"))));
    ecf.define(QStringLiteral("NumLaudo"), configuracao_.numLaudo);
    ecf.define(QStringLiteral("CodMD5"), configuracao_.md5Laudo);
    return true;
}

} // namespace mirovex::ecfconfig
