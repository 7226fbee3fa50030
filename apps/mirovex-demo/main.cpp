// Prepares a folder to run the point of sale against a demo store: a new embedded
// database with the schema and the demo rows, the MirovexPDV.ini that points to it and
// the ecfconfig.ini with the demo's developer and certification data. A folder that
// already has its MirovexPDV.ini is left as it is. The TEF settings (TEF.ini) point to
// the exchange folders tef/req and tef/resp beside it, where mirovex-tefsim --pasta
// answers; --tef turns TEF on in the store.
// With --estacao, sets this computer up as a till of the store that the folder's
// MirovexPDV.ini names (a store on a server, for instance), as ecfconfig does.

#include "database/Connection.h"
#include "database/DemoStore.h"
#include "database/Schema.h"
#include "ecf/ImpressoraDoPrograma.h"
#include "ecfconfig/ConfiguracaoRetaguarda.h"
#include "ecfconfig/EstacaoDemo.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Environment.h"
#include "platform/OperatorMessage.h"
#include "platform/PrivateFile.h"
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"
#include "platform/tef/ConfiguracaoTEF.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

using namespace mirovex;

namespace {

using console::err;
using console::out;

// The four lines the programs read: host (empty: the file is opened directly),
// database, user, password (the embedded engine asks for none).
void writeIni(const QString& iniPath, const db::ConnectionSettings& settings) {
    QSaveFile file(iniPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw Error(QStringLiteral("Não foi possível gravar %1: %2").arg(iniPath, file.errorString()));
    if (!makePrivate(file))
        throw Error(QStringLiteral("Não foi possível gravar %1: %2").arg(iniPath, privateFileError()));
    QTextStream stream(&file);
    stream << settings.host << '\n'
           << settings.database << '\n'
           << settings.user << '\n'
           << settings.password << '\n';
    stream.flush();
    if (!file.commit())
        throw Error(QStringLiteral("Não foi possível gravar %1: %2").arg(iniPath, file.errorString()));
}

// Creates and fills the database, and makes this computer ready to sell on the
// virtual fiscal printer of the folder; a database left half-made by an error is removed.
void createDemoStore(const QString& folder, const db::ConnectionSettings& settings,
                     const db::DemoStore::Options& options, bool usaTef) {
    try {
        auto connection = db::Connection::create(settings, db::schemaScript());
        db::DemoStore::populate(*connection, options);
        if (usaTef)
            connection->execute(QStringLiteral("Update PDVConfig Set TEF = 'S'"));
        SystemClock clock;
        const QString computerName = SystemEnvironment().computerName();
        auto printer = criaImpressoraDoPrograma(clock, folder, computerName);
        printer->Ativar();
        EstacaoDemo::prepara(*connection, *printer, folder, computerName);
        printer->Desativar();
    } catch (...) {
        QFile::remove(settings.database);
        throw;
    }
}

// The tool's settings with the demo's values, unless the folder has its own.
void writeToolSettings(const QString& folder) {
    if (!QFile::exists(QDir(folder).filePath(ecfconfig::ConfiguracaoRetaguarda::nomeArquivo())))
        ecfconfig::ConfiguracaoRetaguarda::demo().grava(folder);
}

// This computer's till on the store of the folder's MirovexPDV.ini: its printer row,
// the printer's identification and the ECF.xml of the folder.
int prepareTill(const QString& folder) {
    const QString iniPath = QDir(folder).absoluteFilePath(QStringLiteral("MirovexPDV.ini"));
    if (!QFile::exists(iniPath)) {
        err() << "Arquivo " << iniPath << " não encontrado!\n";
        return 1;
    }
    writeToolSettings(folder);
    auto connection = db::Connection::open(db::ConnectionSettings::fromIni(iniPath));
    SystemClock clock;
    const QString computerName = SystemEnvironment().computerName();
    auto printer = criaImpressoraDoPrograma(clock, folder, computerName);
    printer->Ativar();
    const int codECF = EstacaoDemo::prepara(*connection, *printer, QDir(folder).absolutePath(), computerName);
    out() << "Caixa " << computerName << ": ECF " << codECF << ", impressora fiscal de série "
          << printer->NumSerie() << ".\n";
    printer->Desativar();
    return 0;
}

int run(const QString& folder, int products, bool usaTef) {
    const QDir dir(folder);
    const QString iniPath = dir.absoluteFilePath(QStringLiteral("MirovexPDV.ini"));
    if (QFile::exists(iniPath)) {
        out() << "O arquivo " << iniPath << " já existe; nada foi alterado.\n";
        return 0;
    }

    db::ConnectionSettings settings;
    settings.database = dir.absoluteFilePath(QStringLiteral("demo/mirovex.fdb"));
    settings.user = QStringLiteral("SYSDBA");
    if (QFile::exists(settings.database)) {
        err() << "O banco de dados " << settings.database << " já existe, mas o arquivo MirovexPDV.ini não. "
              << "Remova o banco de dados ou crie o arquivo.\n";
        return 1;
    }
    if (!dir.mkpath(QStringLiteral("demo"))) {
        err() << "Não foi possível criar a pasta " << dir.absoluteFilePath(QStringLiteral("demo")) << ".\n";
        return 1;
    }

    out() << "Criando a loja de demonstração em " << settings.database << " (" << products
          << " produtos)...\n";
    out().flush();
    db::DemoStore::Options options;
    options.products = products;
    createDemoStore(dir.absolutePath(), settings, options, usaTef);
    tef::ConfiguracaoTEF::grava(dir.absolutePath(), dir.absoluteFilePath(QStringLiteral("tef/req")),
                                dir.absoluteFilePath(QStringLiteral("tef/resp")));
    writeIni(iniPath, settings);
    writeToolSettings(dir.absolutePath());
    out() << "Loja de demonstração criada. Configuração gravada em " << iniPath << ".\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mirovex-demo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Cria uma loja de demonstração e o arquivo MirovexPDV.ini."));
    parser.addHelpOption();
    const QCommandLineOption folderOption(
        QStringLiteral("folder"), QStringLiteral("Pasta do MirovexPDV.ini."), QStringLiteral("pasta"));
    const QCommandLineOption productsOption(QStringLiteral("products"),
                                            QStringLiteral("Quantidade de produtos."), QStringLiteral("n"),
                                            QStringLiteral("300"));
    const QCommandLineOption tefOption(
        QStringLiteral("tef"), QStringLiteral("Cartão e cheque via TEF (com mirovex-tefsim --pasta PASTA)."));
    const QCommandLineOption tillOption(
        QStringLiteral("estacao"),
        QStringLiteral("Configura este computador como caixa da loja do MirovexPDV.ini da pasta."));
    parser.addOption(folderOption);
    parser.addOption(productsOption);
    parser.addOption(tefOption);
    parser.addOption(tillOption);
    parser.process(app);

    bool valid = false;
    const int products = parser.value(productsOption).toInt(&valid);
    if (!parser.isSet(folderOption) || parser.value(folderOption).isEmpty() || !valid || products < 0) {
        err() << "Uso: mirovex-demo --folder PASTA [--products N] [--tef] | --folder PASTA --estacao\n";
        return 2;
    }
    try {
        if (parser.isSet(tillOption))
            return prepareTill(parser.value(folderOption));
        return run(parser.value(folderOption), products, parser.isSet(tefOption));
    } catch (const std::exception& error) {
        err() << "Erro: " << OperatorMessage::of(error) << '\n';
        return 1;
    }
}
