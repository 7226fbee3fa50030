/*
 * Sets up a test workstation in dependency order: demo store, active virtual printer, station
 * data, session and finally the printer routines.
 */
#include "support/EstacaoDeTeste.h"

#include "ecfconfig/EstacaoDemo.h"
#include "support/TestFiles.h"

#include <QDir>

namespace mirovex::testing {

// The context keeps the addresses of the connection and the session, so both must live as long as
// it does.
EstacaoDeTeste::EstacaoDeTeste(TestDatabase::Writes escrita)
    : db(TestDatabase::Content::DemoStore, {}, escrita), context{system.services(), &db.connection(),
                                                                 &session} {
    impressora = std::make_unique<VirtualFiscalPrinter>(
        system.clock, QDir(pasta()).filePath("ecf-memoria.json"), QDir(pasta()).filePath("bobina.txt"));
    impressora->Ativar();
    session.CodECFAtual =
        EstacaoDemo::prepara(db.connection(), *impressora, pasta(), system.environment.computerName());
    session.UsuarioLogado = QStringLiteral("CAIXA");
    session.CodUsuarioLogado = 2;
    session.NomeUsuarioLogado = QStringLiteral("CAIXA");
    rotinas = std::make_unique<RotinasECF>(context, *impressora);
}

EstacaoDeTeste::~EstacaoDeTeste() {
    // The routines were built on the printer, so they go before it is deactivated.
    rotinas.reset();
    if (impressora->Ativo())
        impressora->Desativar();
}

QString EstacaoDeTeste::bobina() const {
    return QString::fromUtf8(readFile(impressora->caminhoBobina()));
}

} // namespace mirovex::testing
