#include "ecfconfig/ConfiguracaoRetaguarda.h"

#include <QDir>
#include <QSettings>

namespace mirovex::ecfconfig {

ConfiguracaoRetaguarda ConfiguracaoRetaguarda::le(const QString& pasta) {
    const QSettings arquivo(QDir(pasta).filePath(nomeArquivo()), QSettings::IniFormat);
    auto valor = [&](const char* chave) { return arquivo.value(QLatin1String(chave)).toString().trimmed(); };
    ConfiguracaoRetaguarda configuracao;
    configuracao.conexao.host = valor("Retaguarda/Servidor");
    configuracao.conexao.database = valor("Retaguarda/Banco");
    configuracao.conexao.user = valor("Retaguarda/Usuario");
    configuracao.conexao.password = qEnvironmentVariable(variavelSenha().toLatin1().constData());
    configuracao.inscricaoEstadual = valor("Desenvolvedora/InscricaoEstadual");
    configuracao.inscricaoMunicipal = valor("Desenvolvedora/InscricaoMunicipal");
    configuracao.versao = valor("Desenvolvedora/Versao");
    configuracao.nomeSistema = valor("Desenvolvedora/NomeSistema");
    configuracao.contato = valor("Desenvolvedora/Contato");
    configuracao.numLaudo = valor("Laudo/Numero");
    configuracao.md5Laudo = valor("Laudo/MD5");
    return configuracao;
}

} // namespace mirovex::ecfconfig
