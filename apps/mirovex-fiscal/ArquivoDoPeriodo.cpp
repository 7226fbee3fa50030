/*
 * Runs a period file from raw arguments to exit code: it parses and checks the options, opens the
 * store's database and lets the caller's `gera` supply the lines of a signed file. Mistakes in the
 * options end in 2 before the database is opened; an exception while opening or writing ends in 1,
 * and success in 0. Messages for both kinds of failure go to the standard error.
 */
#include "ArquivoDoPeriodo.h"

#include "database/Connection.h"
#include "platform/Console.h"
#include "platform/Error.h"

#include <QCommandLineParser>
#include <QDir>

using namespace mirovex;

int geraArquivoDoPeriodo(const QStringList& argumentos, const QString& descricao,
                         const std::function<void(db::Connection&, const fiscalfiles::PeriodoFiscal&,
                                                  const fiscalfiles::SaidaLinhas&)>& gera) {
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(descricao);
    const QCommandLineOption pasta(QStringLiteral("pasta"), QStringLiteral("Pasta do MirovexPDV.ini."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption de(QStringLiteral("de"), QStringLiteral("Primeiro dia."),
                                QStringLiteral("AAAA-MM-DD"));
    const QCommandLineOption ate(QStringLiteral("ate"), QStringLiteral("Último dia."),
                                 QStringLiteral("AAAA-MM-DD"));
    const QCommandLineOption saida(QStringLiteral("saida"), QStringLiteral("Arquivo a gravar."),
                                   QStringLiteral("ARQUIVO"));
    opcoes.addOptions({pasta, de, ate, saida});
    // The first argument must be the subcommand's name: it fills the usage line here, and parse()
    // skips it as a program name.
    const QString uso = QStringLiteral("Uso: mirovex-fiscal %1 --pasta DIR --de AAAA-MM-DD --ate AAAA-MM-DD "
                                       "--saida ARQUIVO\n")
                            .arg(argumentos.value(0));
    // parse() reports a bad option by its result, where process() would end the program itself, so
    // the exit code stays with this function.
    if (!opcoes.parse(argumentos)) {
        console::err() << opcoes.errorText() << '\n' << uso;
        return 2;
    }
    // An option left out reads as an empty value, so this one test covers both the absent and the
    // blank option.
    for (const QCommandLineOption& obrigatoria : {pasta, de, ate, saida})
        if (opcoes.value(obrigatoria).trimmed().isEmpty()) {
            console::err() << "Opção --" << obrigatoria.names().first() << " não informada.\n" << uso;
            return 2;
        }
    const fiscalfiles::PeriodoFiscal periodo{QDate::fromString(opcoes.value(de), Qt::ISODate),
                                             QDate::fromString(opcoes.value(ate), Qt::ISODate)};
    if (!periodo.inicio.isValid() || !periodo.fim.isValid()) {
        console::err() << "Data inválida: use AAAA-MM-DD.\n";
        return 2;
    }
    // Equal dates pass: a period may be a single day.
    if (periodo.fim < periodo.inicio) {
        console::err() << "A data final é anterior à data inicial.\n";
        return 2;
    }
    // Made absolute so that the messages name the full path even when --saida was relative to the
    // current folder.
    const QString arquivo = QDir::current().absoluteFilePath(opcoes.value(saida));
    try {
        const QString ini = QDir(opcoes.value(pasta)).absoluteFilePath(QStringLiteral("MirovexPDV.ini"));
        auto conexao = db::Connection::open(db::ConnectionSettings::fromIni(ini));
        // `gera` runs inside this call, while the connection and the period it borrows by
        // reference are still alive.
        fiscalfiles::GravaArquivoAssinado(*conexao, arquivo, [&](const fiscalfiles::SaidaLinhas& linhas) {
            gera(*conexao, periodo, linhas);
        });
    } catch (const Error& erro) {
        console::err() << "Erro: " << erro.message() << '\n';
        return 1;
    } catch (const std::exception& erro) {
        console::err() << "Erro: " << QString::fromLocal8Bit(erro.what()) << '\n';
        return 1;
    }
    console::out() << "Arquivo gravado e assinado: " << arquivo << '\n';
    return 0;
}
