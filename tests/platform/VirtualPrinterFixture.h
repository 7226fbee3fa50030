/*
 * Gives tests of the virtual fiscal printer an activated printer and the means to read back what
 * it wrote. The constructor builds the printer on files in a temporary folder; a test then drives
 * it directly or through the one-item sale and reads the tape or another file as text. Folder and
 * clock are shared by the printers built here, so a second printer made under the same name works
 * on the same files.
 */
#pragma once

#include "platform/fiscalprinter/VirtualFiscalPrinter.h"
#include "support/FakeSystem.h"
#include "support/MoneyLiterals.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace mirovex::testing {

using namespace mirovex::testing::literals;

// A virtual printer in a fresh folder, activated, with its clock fixed at
// 15/12/2026 10:00:00.
class VirtualPrinterTest : public ::testing::Test {
protected:
    VirtualPrinterTest() { impressora = novaImpressora(); }

    std::unique_ptr<VirtualFiscalPrinter> novaImpressora(const QString& nome = QStringLiteral("ecf")) {
        auto nova = std::make_unique<VirtualFiscalPrinter>(relogio, pasta.filePath(nome + ".mem"),
                                                           pasta.filePath(nome + ".bobina.txt"));
        nova->Ativar();
        return nova;
    }

    // Gives an empty string also when the tape cannot be opened, so an empty result does not prove
    // that the file exists.
    QString bobina(const QString& nome = QStringLiteral("ecf")) const {
        QFile arquivo(pasta.filePath(nome + ".bobina.txt"));
        return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
    }

    QStringList linhasDoArquivo(const QString& caminho) const {
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly))
            return {};
        QStringList linhas = QString::fromLatin1(arquivo.readAll()).split(QStringLiteral("\r\n"));
        // A closing CRLF leaves an empty last piece after the split. Dropping that one piece gives
        // two lines for "A\r\nB\r\n" and keeps blank lines inside the file.
        if (!linhas.isEmpty() && linhas.last().isEmpty())
            linhas.removeLast();
        return linhas;
    }

    // A coupon of one item under 18 % paid in cash.
    void vendaSimples(money::Amount valor, VirtualFiscalPrinter& ecf) {
        ecf.AbreCupom();
        ecf.VendeItem("1", "PRODUTO", "18,00", 1_qtd, valor);
        ecf.SubtotalizaCupom();
        ecf.EfetuaPagamento("01", valor);
        ecf.FechaCupom();
    }
    void vendaSimples(money::Amount valor) { vendaSimples(valor, *impressora); }

    QDateTime momento(int dia, int hora, int minuto = 0, int segundo = 0) const {
        return QDateTime(QDate(2026, 12, dia), QTime(hora, minuto, segundo));
    }

    // Folder and clock stand before the printer because members are destroyed in reverse order:
    // the printer goes first.
    QTemporaryDir pasta;
    FixedClock relogio{QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0))};
    std::unique_ptr<VirtualFiscalPrinter> impressora;
};

// The message of the printer's refusal, or "" when the command went through.
template <typename Comando> QString recusa(Comando comando) {
    try {
        comando();
    } catch (const FiscalPrinterError& erro) {
        return erro.message();
    }
    return QString();
}

} // namespace mirovex::testing
