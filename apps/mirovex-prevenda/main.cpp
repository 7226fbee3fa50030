// Writes a pre-sale into the store of a workstation folder, as the store's pre-sale
// terminal does, for demonstrations and training: the cashier then turns it into a
// coupon. Prints the pre-sale's number; a refusal is a message on the standard error
// and a non-zero exit, with nothing written.

#include "database/Connection.h"
#include "documents/GravacaoPreVenda.h"
#include "platform/Console.h"
#include "platform/OperatorMessage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

using namespace mirovex;
using console::err;
using console::out;

namespace {

// Distinct from ErroDeUso, so a calling script can tell a pre-sale that was refused from a command
// line that was incomplete.
constexpr int Recusa = 1;
constexpr int ErroDeUso = 2;

const QString Uso = QStringLiteral(
    "Uso: mirovex-prevenda --pasta DIR --cliente CODCLI [--data \"AAAA-MM-DD HH:MM\"] CODPRO:QTD...\n");

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication aplicacao(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral("Grava uma pré-venda na loja de uma pasta de estação."));
    opcoes.addHelpOption();
    const QCommandLineOption pasta(
        QStringLiteral("pasta"), QStringLiteral("Pasta da estação (MirovexPDV.ini)."), QStringLiteral("DIR"));
    const QCommandLineOption cliente(QStringLiteral("cliente"), QStringLiteral("Código do cliente."),
                                     QStringLiteral("CODCLI"));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("Momento da pré-venda (sem ela: agora)."),
                                  QStringLiteral("AAAA-MM-DD HH:MM"));
    opcoes.addOptions({pasta, cliente, data});
    opcoes.addPositionalArgument(QStringLiteral("CODPRO:QTD"),
                                 QStringLiteral("Produto e quantidade, com vírgula decimal (12:1,5)."));
    // process() answers --help and unknown options by itself and ends the program there, so the
    // checks below see only options it knows.
    opcoes.process(aplicacao);

    // Stays false both when --cliente is missing, since its value is then empty, and when it is
    // not a whole number. Whether the customer exists is not checked here.
    bool numero = false;
    const int codCliente = opcoes.value(cliente).toInt(&numero);
    // The pattern has a space between day and hour, which is why the usage shows the value in
    // quotes. A malformed moment comes out invalid and is caught below; it does not fall back to
    // the current time.
    const QDateTime momento =
        opcoes.isSet(data) ? QDateTime::fromString(opcoes.value(data), QStringLiteral("yyyy-MM-dd HH:mm"))
                           : QDateTime::currentDateTime();
    // Everything that can be judged without the store is tested together, before any connection is
    // made.
    if (!opcoes.isSet(pasta) || !numero || !momento.isValid() || opcoes.positionalArguments().isEmpty()) {
        err() << Uso;
        return ErroDeUso;
    }
    try {
        QList<documents::ItemPreVenda> itens;
        // All the items are read before the store is opened, so an exception from any of them ends
        // the run with nothing written. In "12:1,5" the product is 12 and the quantity 1,5.
        for (const QString& texto : opcoes.positionalArguments())
            itens.append(documents::ItemPreVenda::deTexto(texto));
        const auto loja = db::Connection::open(db::ConnectionSettings::fromIni(
            QDir(opcoes.value(pasta)).filePath(QStringLiteral("MirovexPDV.ini"))));
        // One call takes the customer, all the items and the moment, and its result supplies the
        // number, name, count and total printed below, so the message shows what was recorded and
        // not what was typed.
        const documents::PreVendaGravada gravada =
            documents::GravacaoPreVenda(*loja).grava(codCliente, itens, momento);
        out() << "Pré-venda " << gravada.codPreVenda << " gravada: cliente " << codCliente << " "
              << gravada.nomeCliente << ", " << gravada.itens << (gravada.itens == 1 ? " item" : " itens")
              << ", total " << gravada.total.format() << Qt::endl;
        return 0;
    } catch (const std::exception& erro) {
        // Failures in reading the items, opening the store and writing the pre-sale all end here,
        // with the operator's wording of the error and exit code 1.
        err() << OperatorMessage::of(erro) << Qt::endl;
        return Recusa;
    }
}
