// mirovex-ead: makes EAD key pairs and signs or checks fiscal text files from the
// command line. Keys are never written anywhere but keygen's standard output.

#include "platform/Console.h"
#include "platform/Error.h"
#include "platform/OperatorMessage.h"
#include "platform/signing/EadSigner.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QTextStream>

using namespace mirovex;

namespace {

// Failure covers both a signature that does not match and an error caught in main; UsageError
// means that parse refused the arguments and nothing ran.
constexpr int Success = 0;
constexpr int Failure = 1;
constexpr int UsageError = 2;

const QString Usage =
    QStringLiteral("Uso:\n"
                   "  mirovex-ead keygen\n"
                   "      gera um par de chaves e escreve as linhas ChavePublica=... e ChavePrivada=...\n"
                   "  mirovex-ead sign ARQUIVO --public HEX (--private HEX | --private-file ARQUIVO_CHAVE)\n"
                   "      assina o arquivo, acrescentando (ou substituindo) a linha EAD\n"
                   "  mirovex-ead verify ARQUIVO --public HEX\n"
                   "      confere a assinatura; termina com 0 se for válida e 1 se não for\n"
                   "ARQUIVO_CHAVE contém a chave privada em hexadecimal ou a linha ChavePrivada= do keygen;\n"
                   "prefira-o a --private, que fica visível na lista de processos.\n");

using console::err;
using console::out;

// Filled by parse and read by sign and verify; the option keys keep their leading dashes.
struct Command {
    QString name;
    QString file;
    QMap<QString, QString> options;
};

// The command, its file and its options; false when they do not fit the usage.
bool parse(const QStringList& arguments, Command& command) {
    static const QStringList known = {"--public", "--private", "--private-file"};
    // The first argument is the program's own name, so a command needs at least two.
    if (arguments.size() < 2)
        return false;
    command.name = arguments.at(1);
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // An option takes the next argument as its value, whatever it looks like. In "sign a.txt
        // --public AB", index 3 is the option and ++i consumes AB at 4. A repeated option, or one
        // with no value after it, falls through to the refusal below.
        if (known.contains(argument) && i + 1 < arguments.size() && !command.options.contains(argument))
            command.options.insert(argument, arguments.at(++i));
        else if (!argument.startsWith("--") && command.file.isEmpty())
            command.file = argument;
        else
            return false;
    }
    if (command.name == "keygen")
        return command.file.isEmpty() && command.options.isEmpty();
    // Equality with the one-key list refuses a private key given to verify as well as a missing
    // public one.
    if (command.name == "verify")
        return !command.file.isEmpty() && command.options.keys() == QStringList{"--public"};
    if (command.name == "sign")
        return !command.file.isEmpty() && command.options.contains("--public") &&
               command.options.contains("--private") != command.options.contains("--private-file") &&
               command.options.size() == 2;
    return false;
}

// The private key held in a file: bare hexadecimal digits or keygen's line.
QString privateKeyFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Não foi possível ler o arquivo da chave privada %1.").arg(path));
    // At most 65536 bytes are read, whatever the size of the file.
    const QString content = QString::fromLatin1(file.read(64 * 1024));
    // The first line with the prefix wins, so keygen's whole output can serve as the key file: its
    // ChavePublica= line is passed over. From "ChavePrivada=AB" the 13 characters of the prefix
    // are dropped and AB is left.
    for (const QString& line : content.split('\n')) {
        if (line.trimmed().startsWith(QLatin1String("ChavePrivada=")))
            return line.trimmed().mid(int(qstrlen("ChavePrivada=")));
    }
    // Without that line the whole content is the key, not checked here; an empty file gives an
    // empty key.
    return content.trimmed();
}

int keygen() {
    const signing::KeyPair pair = signing::generateKeyPair();
    out() << "ChavePublica=" << pair.publicKey << "\n"
          << "ChavePrivada=" << pair.privateKey << "\n";
    return Success;
}

int sign(const Command& command) {
    const QString privateKey = command.options.contains("--private")
                                   ? command.options.value("--private")
                                   : privateKeyFromFile(command.options.value("--private-file"));
    // An exception here skips the success message, and main answers with Failure.
    signing::generateEAD(command.file, command.options.value("--public"), privateKey);
    out() << "Arquivo assinado: " << command.file << "\n";
    return Success;
}

int verify(const Command& command) {
    // A false result becomes exit code 1, so a script can tell the outcome without reading the
    // text.
    if (!signing::validateFile(command.file, command.options.value("--public"))) {
        err() << "Assinatura digital inválida ou ausente no arquivo " << command.file << ".\n";
        return Failure;
    }
    out() << "Assinatura digital válida: " << command.file << "\n";
    return Success;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Command command;
    if (!parse(app.arguments(), command)) {
        err() << Usage;
        return UsageError;
    }
    try {
        if (command.name == "keygen")
            return keygen();
        if (command.name == "sign")
            return sign(command);
        // parse lets only three names through, so verify is what remains.
        return verify(command);
    } catch (const std::exception& error) {
        err() << OperatorMessage::of(error) << "\n";
        return Failure;
    }
}
