#pragma once

#include "database/Connection.h"
#include "ecfconfig/LinhaConfiguracao.h"

#include <QString>

namespace mirovex::ecfconfig {

// The settings of the import from the back-office database ("Dados Vemba PDV"),
// kept in ecfconfig.ini beside the tool:
//
//   [Retaguarda]              where the back-office database is and who opens it
//   Servidor=                 empty: the file is opened directly
//   Banco=/dados/vemba.fdb
//   Usuario=SYSDBA
//   [Desenvolvedora]          the developer's fixed values
//   InscricaoEstadual=  InscricaoMunicipal=  Versao=  NomeSistema=  Contato=
//   [Laudo]                   the certification report
//   Numero=  MD5=
//   [ECF]                     the national code of the printer's model
//   CodNacional=
//
// The administrator's password is never written in a file: it comes from the
// environment variable MIROVEX_RETAGUARDA_SENHA; without it, or when it is refused,
// the tool asks the operator for the login.
struct ConfiguracaoRetaguarda {
    db::ConnectionSettings conexao;
    QString inscricaoEstadual;
    QString inscricaoMunicipal;
    QString versao;
    QString nomeSistema;
    QString contato;
    QString numLaudo;
    QString md5Laudo;
    QString codNacional;

    bool temRetaguarda() const { return !conexao.database.isEmpty(); }
    // Why "Dados Vemba PDV" cannot run without the settings, in one sentence.
    static QString explicacaoSemRetaguarda();
    // Puts the developer's values and the certification report into the rows: over what
    // they hold (the import) or only into empty fields (loading). The national code only
    // fills an empty field; an empty setting changes nothing.
    void preencheDesenvolvedoraELaudo(LinhaConfiguracao& loja, LinhaConfiguracao& ecf, bool sobrepoe) const;
    // The settings the demo store's computers are set up with.
    static ConfiguracaoRetaguarda demo();
    // Writes the settings (never a password) as `le` reads them.
    void grava(const QString& pasta) const;

    static QString nomeArquivo() { return QStringLiteral("ecfconfig.ini"); }
    static QString variavelSenha() { return QStringLiteral("MIROVEX_RETAGUARDA_SENHA"); }
    // A missing file gives empty settings.
    static ConfiguracaoRetaguarda le(const QString& pasta);
};

} // namespace mirovex::ecfconfig
