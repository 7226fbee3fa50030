/*
 * Loads, saves and applies the settings that say where the back-office database is and which fixed
 * texts belong in the configuration rows. A table ties the plain text settings to their ini keys,
 * and reading and writing both walk it, so they stay symmetrical. The connection is handled apart,
 * since it is a nested struct whose password is not saved. Filling the rows uses only values
 * already in memory.
 */
#include "ecfconfig/ConfiguracaoRetaguarda.h"

#include "platform/Error.h"
#include "platform/PrivateFile.h"

#include <QDir>
#include <QSettings>

namespace mirovex::ecfconfig {

namespace {

// Each setting: its key in the file and its member.
struct Chave {
    const char* nome;
    // A pointer to member, so one loop can reach the same field in whichever object is being read
    // or written.
    QString ConfiguracaoRetaguarda::*membro;
};

// An entry added here is both read and saved, but it reaches a row only when
// preencheDesenvolvedoraELaudo names its column too.
const Chave chaves[] = {
    {"Desenvolvedora/InscricaoEstadual", &ConfiguracaoRetaguarda::inscricaoEstadual},
    {"Desenvolvedora/InscricaoMunicipal", &ConfiguracaoRetaguarda::inscricaoMunicipal},
    {"Desenvolvedora/Versao", &ConfiguracaoRetaguarda::versao},
    {"Desenvolvedora/NomeSistema", &ConfiguracaoRetaguarda::nomeSistema},
    {"Desenvolvedora/Contato", &ConfiguracaoRetaguarda::contato},
    {"Laudo/Numero", &ConfiguracaoRetaguarda::numLaudo},
    {"Laudo/MD5", &ConfiguracaoRetaguarda::md5Laudo},
    {"ECF/CodNacional", &ConfiguracaoRetaguarda::codNacional},
};

} // namespace

ConfiguracaoRetaguarda ConfiguracaoRetaguarda::le(const QString& pasta) {
    const QSettings arquivo(QDir(pasta).filePath(nomeArquivo()), QSettings::IniFormat);
    auto valor = [&](const char* chave) { return arquivo.value(QLatin1String(chave)).toString().trimmed(); };
    ConfiguracaoRetaguarda configuracao;
    configuracao.conexao.host = valor("Retaguarda/Servidor");
    configuracao.conexao.database = valor("Retaguarda/Banco");
    configuracao.conexao.user = valor("Retaguarda/Usuario");
    // An unset variable leaves the password empty; the ini file is not consulted for it.
    configuracao.conexao.password = qEnvironmentVariable(variavelSenha().toLatin1().constData());
    for (const Chave& chave : chaves)
        configuracao.*chave.membro = valor(chave.nome);
    return configuracao;
}

void ConfiguracaoRetaguarda::grava(const QString& pasta) const {
    const QString caminho = QDir(pasta).filePath(nomeArquivo());
    {
        // The inner block destroys this object before makePrivate runs, because the QSettings
        // destructor may still write to the file.
        QSettings arquivo(caminho, QSettings::IniFormat);
        // Drops every key already in the file, including those this class does not know.
        arquivo.clear();
        arquivo.setValue(QStringLiteral("Retaguarda/Servidor"), conexao.host);
        arquivo.setValue(QStringLiteral("Retaguarda/Banco"), conexao.database);
        arquivo.setValue(QStringLiteral("Retaguarda/Usuario"), conexao.user);
        for (const Chave& chave : chaves)
            arquivo.setValue(QLatin1String(chave.nome), this->*chave.membro);
        // QSettings delays its writes, so without sync the status below could not yet tell of a
        // failed one.
        arquivo.sync();
        if (arquivo.status() != QSettings::NoError)
            throw Error(QStringLiteral("Não foi possível gravar %1.").arg(caminho));
    }
    if (!makePrivate(caminho))
        throw Error(QStringLiteral("Não foi possível proteger %1: %2").arg(caminho, privateFileError()));
}

QString ConfiguracaoRetaguarda::explicacaoSemRetaguarda() {
    return QStringLiteral(
        "Para importar do Vemba PDV, crie ao lado do ecfconfig o arquivo ecfconfig.ini com o "
        "banco da retaguarda ([Retaguarda] Servidor, Banco e Usuario; a senha vem de "
        "MIROVEX_RETAGUARDA_SENHA ou é pedida).");
}

void ConfiguracaoRetaguarda::preencheDesenvolvedoraELaudo(LinhaConfiguracao& loja, LinhaConfiguracao& ecf,
                                                          bool sobrepoe) const {
    // With "3.0" as the setting and "2.1" in the row, sobre true gives "3.0" and sobre false keeps
    // "2.1". An empty setting returns before the row is asked about the column, so a column the
    // table lacks raises an Error only when there is a value to put in it.
    auto preenche = [](LinhaConfiguracao& linha, const char* coluna, const QString& valor, bool sobre) {
        if (!valor.isEmpty() && (sobre || linha.vazio(QLatin1String(coluna))))
            linha.define(QLatin1String(coluna), valor);
    };
    preenche(loja, "IEEmpECF", inscricaoEstadual, sobrepoe);
    preenche(loja, "InscMunEmpECF", inscricaoMunicipal, sobrepoe);
    preenche(loja, "VersaoECF", versao, sobrepoe);
    preenche(loja, "NomeSistemaECF", nomeSistema, sobrepoe);
    preenche(loja, "ContatoEmpECF", contato, sobrepoe);
    preenche(ecf, "NumLaudo", numLaudo, sobrepoe);
    preenche(ecf, "CodMD5", md5Laudo, sobrepoe);
    // Fixed to false whatever the caller asks, so a code the import has just taken from CONFIGECF
    // is not replaced by the one in the settings.
    preenche(ecf, "CodNacional", codNacional, false);
}

ConfiguracaoRetaguarda ConfiguracaoRetaguarda::demo() {
    ConfiguracaoRetaguarda demo;
    demo.inscricaoEstadual = QStringLiteral("111222333444");
    demo.inscricaoMunicipal = QStringLiteral("98765432");
    demo.versao = QStringLiteral("3.0");
    demo.nomeSistema = QStringLiteral("MIROVEX-PDV");
    demo.contato = QStringLiteral("SUPORTE MIROVEX");
    demo.numLaudo = QStringLiteral("MVX0012026");
    demo.md5Laudo = QStringLiteral("00000000000000000000000000000000");
    demo.codNacional = QStringLiteral("000000");
    return demo;
}

} // namespace mirovex::ecfconfig
