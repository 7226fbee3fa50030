/*
 * Checks card sales through an electronic payment manager, with mirovex-tefsim running beside the
 * point of sale and the two programs exchanging files in the store's folder. Tests that use a card
 * start the simulator first, sell from a script, and then compare the simulator's log, the printed
 * paper and the database. They cover an approved payment, a refused one, and one cut off after
 * approval that the next start must undo. The last test covers cash movements and needs no
 * simulator.
 */
#include "database/Connection.h"
#include "support/LojaDemoDeVenda.h"
#include "support/ProgramasConstruidos.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

// A demo store with TEF on, its simulated payment manager (mirovex-tefsim) answering
// in the store's exchange folders, and scripts sold through mirovex-venda.
class MirovexVendaTEFTest : public LojaDemoDeVenda {
protected:
    MirovexVendaTEFTest() : LojaDemoDeVenda({QStringLiteral("--tef")}, {QStringLiteral("mirovex-tefsim")}) {}

    // The simulator is stopped here if a test started it, so that it does not outlive the test and
    // keep working in a folder about to be removed.
    void TearDown() override {
        LojaDemoDeVenda::TearDown();
        if (gerenciador.state() != QProcess::NotRunning) {
            gerenciador.terminate();
            gerenciador.waitForFinished(10000);
        }
    }

    // Must come before a script that pays by card. With no rules the simulator approves; regras
    // adds options to its command line, such as a refusal rate.
    void ligaGerenciador(const QStringList& regras = {}) {
        gerenciador.start(programa("mirovex-tefsim"),
                          QStringList{"--pasta", pasta.path(), "--log", log()} + regras);
        ASSERT_TRUE(gerenciador.waitForStarted(10000));
    }

    QString log() const { return QDir(pasta.path()).filePath("tefsim.log"); }
    QStringList linhasDoGerenciador() const {
        return QString::fromUtf8(readFile(log())).split(u'\n', Qt::SkipEmptyParts);
    }
    QString bobina() const {
        return QString::fromUtf8(readFile(QDir(pasta.path()).filePath("ecf-virtual/bobina.txt")));
    }

    QProcess gerenciador;
};

} // namespace

TEST_F(MirovexVendaTEFTest, CartaoPeloTEFImprimeOComprovanteEConfirma) {
    ligaGerenciador();
    const Execucao venda = roteiro("abre\nitem 1 1\npaga cartao\nfecha\n");
    ASSERT_EQ(venda.saida, 0) << venda.erros.toStdString() << venda.texto.toStdString();
    EXPECT_TRUE(venda.texto.contains("COO ")) << venda.texto.toStdString();

    // The voucher is printed in two copies, so its title appears twice on the paper.
    EXPECT_EQ(bobina().count("COMPROVANTE DE VENDA - CARTAO"), 2) << bobina().toStdString();
    const QStringList linhas = linhasDoGerenciador();
    // The log must hold just the approved request and then its confirmation, in that order. A
    // third line would mean a repeated or undone transaction.
    ASSERT_EQ(linhas.size(), 2) << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.at(0).startsWith("CRT APROVADA"));
    EXPECT_TRUE(linhas.at(1).startsWith("CNF REDE=REDE DEMO"));
    // The pending file marks a transaction not yet settled, so it must be gone once the
    // confirmation is sent.
    EXPECT_FALSE(QFile::exists(QDir(pasta.path()).filePath("TEF_PENDENTE.txt")));
    const auto conexao = banco();
    EXPECT_EQ(conexao->scalar("Select Count(*) From PDVCupomFiscalFP Where CodFormaPag = 3").toInt(), 1);
}

TEST_F(MirovexVendaTEFTest, RecusaDeixaOCupomAbertoENadaPago) {
    // One refusal in every 1 transaction means that each request is denied.
    ligaGerenciador({"--recusa-cada", "1"});
    const Execucao venda = roteiro("abre\nitem 1 1\npaga cartao\nfecha\n");
    EXPECT_EQ(venda.saida, 1) << venda.texto.toStdString();
    EXPECT_TRUE(venda.texto.contains("TRANSACAO NEGADA")) << venda.texto.toStdString();
    const auto conexao = banco();
    // The newest coupon must still be open ("O"), with no payment row recorded, since the refusal
    // stops the script before "fecha".
    EXPECT_EQ(conexao->scalar("Select Status From PDVCupomFiscal Order By CodCupom Desc Rows 1").toString(),
              "O");
    EXPECT_EQ(conexao->scalar("Select Count(*) From PDVCupomFiscalFP").toInt(), 0);
}

TEST_F(MirovexVendaTEFTest, MortoAposAAprovacaoDesfazNoProximoInicio) {
    ligaGerenciador();
    const QString pendente = QDir(pasta.path()).filePath("TEF_PENDENTE.txt");
    QProcess venda;
    venda.start(programa("mirovex-venda"), argumentos("abre\nitem 1 1\npaga cartao\nfecha\n"));
    ASSERT_TRUE(venda.waitForStarted(10000));
    QElapsedTimer tempo;
    tempo.start();
    // The file exists only between approval and confirmation, so it is polled every 5 ms to catch
    // the program inside that interval. The loop also ends if the program exits or after 60
    // seconds, and the ASSERT below then reports the failure.
    while (!QFile::exists(pendente) && venda.state() != QProcess::NotRunning && tempo.elapsed() < 60000)
        QThread::msleep(5);
    ASSERT_TRUE(QFile::exists(pendente)) << venda.readAllStandardError().toStdString();
    // Unlike terminate, kill gives the program no chance to settle the payment or remove the file.
    venda.kill(); // a power cut
    venda.waitForFinished(10000);

    // The script has no card payment, so the cancellation must come from the start-up itself. The
    // same simulator is still running to receive it.
    const Execucao proximo = roteiro("suprimento 10\n");
    EXPECT_EQ(proximo.saida, 0) << proximo.erros.toStdString();
    EXPECT_TRUE(proximo.texto.contains("A transação TEF pendente foi cancelada!"))
        << proximo.texto.toStdString();
    EXPECT_FALSE(QFile::exists(pendente));
    const QStringList linhas = linhasDoGerenciador();
    ASSERT_FALSE(linhas.isEmpty());
    // NCN as the last entry shows that the manager was told to undo the sale, not only that the
    // local file was deleted.
    EXPECT_TRUE(linhas.last().startsWith("NCN REDE=REDE DEMO")) << linhas.join('\n').toStdString();
}

TEST_F(MirovexVendaTEFTest, SuprimentoESangriaNaLeituraX) {
    const Execucao caixa = roteiro("suprimento 200\nsangria 50,5\nleitura-x\n");
    ASSERT_EQ(caixa.saida, 0) << caixa.erros.toStdString();
    // One "CN" record is expected for each of the two cash movements; the X reading does not count
    // among them.
    EXPECT_EQ(banco()->scalar("Select Count(*) From PDVRegistroR06 Where Tipo = 'CN'").toInt(), 2);
    const QString papel = bobina();
    // Amounts are printed with two decimals, so the 50,5 of the script must appear as 50,50.
    EXPECT_TRUE(papel.contains(QRegularExpression("SUPRIMENTO\\s+200,00"))) << papel.toStdString();
    EXPECT_TRUE(papel.contains(QRegularExpression("SANGRIA\\s+50,50"))) << papel.toStdString();

    const Execucao recusa = roteiro("suprimento 0\n");
    EXPECT_EQ(recusa.saida, 1);
    EXPECT_TRUE(recusa.erros.contains("Valor inválido!")) << recusa.erros.toStdString();
}
