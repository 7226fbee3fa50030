// mirovex-venda killed (SIGKILL) at each step of a sale, a cancellation, a DAV, a
// pre-sale and the Z, then started again: every start succeeds without touching the
// printer's configuration, and the printer's memory and the database tell one story.
#include "database/Connection.h"
#include "platform/fiscalprinter/VirtualPrinterFiles.h"
#include "support/ProgramasConstruidos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

// The demo store, made once; each case sells on a copy of it.
QString modelo() {
    // The static folder lasts until the test process ends, so every copy can be taken from it and
    // the demo program runs only once, however many cases ask for it.
    static QTemporaryDir loja;
    static bool feito = false;
    if (!feito) {
        feito = true;
        const Execucao demo = executa("mirovex-demo", {"--folder", loja.path(), "--products", "20"});
        if (demo.saida != 0)
            return {};
    }
    return loja.path();
}

// Copies the tree by calling itself for each subfolder and stops at the first failure, leaving a
// partial copy behind. QFile::copy does not overwrite, so the destination must not hold files of
// the same names already.
bool copiaPasta(const QString& de, const QString& para) {
    QDir origem(de);
    QDir().mkpath(para);
    for (const QFileInfo& item : origem.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString destino = QDir(para).filePath(item.fileName());
        if (item.isDir() ? !copiaPasta(item.filePath(), destino) : !QFile::copy(item.filePath(), destino))
            return false;
    }
    return true;
}

// Each case follows one cycle: copy the store and record its counters, run the program until it
// dies, start it again, then compare the printer's files with the database. The comparisons count
// only what was added since the copy, so whatever the demo store already contains does not disturb
// them.
class VendaInterrompidaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The programs are looked for before the demo store is made, since modelo() has to run one
        // of them.
        if (!QFileInfo::exists(programa("mirovex-demo")) || !QFileInfo::exists(programa("mirovex-venda")))
            GTEST_SKIP() << "mirovex-demo and mirovex-venda are not built";
        ASSERT_FALSE(modelo().isEmpty()) << "the demo store was not made";
        preparaCopia();
        // the cashier's password, taken by the account at its first run
        qputenv("MIROVEX_VENDA_SENHA", "segredo1");
    }
    void TearDown() override { qunsetenv("MIROVEX_VENDA_SENHA"); }

    // A fresh copy of the demo store with its own database, and what it holds already.
    void preparaCopia() {
        // Replacing the pointer deletes the previous case's folder, so nothing may still be using
        // it at this point.
        pasta = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(copiaPasta(modelo(), pasta->path()));
        const QString ini = QDir(pasta->path()).filePath("MirovexPDV.ini");
        QFile arquivo(ini);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(u'\n');
        arquivo.close();
        // The second line of the file is the database path. The copied file still has the
        // template's line, so it is pointed at the database inside this copy; otherwise the sales
        // of one case could reach a database shared with the others.
        linhas[1] = QDir(pasta->path()).filePath("demo/mirovex.fdb");
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(linhas.join(u'\n').toUtf8());
        arquivo.close();
        // The baselines are read only after the ini names the copy's database, because banco()
        // connects through that file. They must also precede the first run of the program, or its
        // documents would count as old ones.
        diferencaEstoque_ = diferencasDeEstoque();
        const auto conexao = banco();
        // Max over an empty table is null, so Coalesce turns it into 0 and every later coupon
        // counts as new.
        ultimoCupomAntes_ = conexao->scalar("Select Coalesce(Max(CodCupom), 0) From PDVCupomFiscal").toInt();
        reducoesAntes_ = conexao->scalar("Select Count(*) From PDVReducaoZ").toInt();
        ncAntes_ = conexao->scalar("Select Count(*) From PDVRegistroR06 Where Tipo = 'NC'").toInt();
        const QString ecf = QDir(pasta->path()).filePath("ecf-virtual");
        virtualprinter::VirtualPrinterFiles arquivos(QDir(ecf).filePath("memoria.json"),
                                                     QDir(ecf).filePath("bobina.txt"));
        // The printer's state is read straight from its files, with no program running on them.
        // The COO and CRZ kept here separate earlier documents and Z reductions from those the
        // case produces.
        const virtualprinter::EstadoImpressora impressora = arquivos.carrega();
        cooAntes_ = impressora.contadores.coo;
        crzAntes_ = impressora.contadores.crz;
    }

    // Runs a script; `mataEm` names the step at which the program kills itself.
    Execucao roteiro(const QString& comandos, const QString& mataEm = {}) {
        // The script is rewritten at the same path on each run. An empty one still makes the
        // program start and stop, which is how the tests trigger the recovery alone.
        const QString caminho = QDir(pasta->path()).filePath("roteiro.txt");
        QFile arquivo(caminho);
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(comandos.toUtf8());
        arquivo.close();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The step goes only into the environment of this one child process, so a later call
        // without mataEm starts a program that is not told to kill itself.
        if (!mataEm.isEmpty())
            ambiente.insert("MIROVEX_MATA_EM", mataEm);
        return executa("mirovex-venda",
                       {"--pasta", pasta->path(), "--usuario", "caixa", "--roteiro", caminho}, ambiente);
    }

    // Each call opens a new connection from the copy's ini, and the caller owns it. The checks
    // therefore see what the program really committed, and the connection closes when the pointer
    // goes out of scope.
    std::unique_ptr<db::Connection> banco() {
        return db::Connection::open(
            db::ConnectionSettings::fromIni(QDir(pasta->path()).filePath("MirovexPDV.ini")));
    }

    // Each product's stock less its ledger balance.
    QMap<int, double> diferencasDeEstoque() {
        QMap<int, double> diferencas;
        const auto conexao = banco();
        // The balance is the QtdAtual of the product's latest movement, the one with the highest
        // CodMov. With a stock of 10 and a last balance of 8 the entry is 2.
        for (const db::Record& linha :
             conexao->select("Select P.CodPro, P.Estoque, (Select First 1 M.QtdAtual From ProdutosMov2 M "
                             "Where M.CodPro = "
                             "P.CodPro Order By M.CodMov Desc) As Saldo From Produtos P"))
            diferencas.insert(int(linha.integer("CodPro")), linha.number("Estoque") - linha.number("Saldo"));
        return diferencas;
    }

    // What must hold after any start: every printer coupon stored once with the
    // printer's status and total, nothing stored the printer does not have, nothing
    // left open or half-marked, stock equal to its ledger, one "NC" per Z.
    QStringList desacordos() {
        // Disagreements are collected instead of stopping at the first, so a failed case shows the
        // whole state at once. An empty list means that both sides agree.
        QStringList problemas;
        const QString ecf = QDir(pasta->path()).filePath("ecf-virtual");
        virtualprinter::VirtualPrinterFiles arquivos(QDir(ecf).filePath("memoria.json"),
                                                     QDir(ecf).filePath("bobina.txt"));
        const virtualprinter::EstadoImpressora impressora = arquivos.carrega();
        if (impressora.aberto)
            problemas << QStringLiteral("a impressora tem o documento %1 aberto").arg(impressora.aberto->coo);
        // What the printer holds is the reference: the map is built from its documents first, and
        // the database rows are then measured against it. The subtotal is in hundredths, so 1250
        // becomes 12.50.
        QMap<int, std::pair<QString, double>> cupons; // COO: status, total
        const QList<virtualprinter::Documento> documentos = arquivos.documentos();
        for (const virtualprinter::Documento& documento : documentos) {
            if (documento.tipo == docCupomFiscal && documento.coo > cooAntes_)
                cupons.insert(documento.coo, {documento.cancelado ? "C" : "P", documento.subtotal() / 100.0});
        }
        // A cancellation is a document of its own that points back to its coupon. The contains()
        // test matters because operator[] would add an entry for a coupon older than the baseline,
        // which would then be reported as missing from the database.
        for (const virtualprinter::Documento& documento : documentos) {
            if (documento.tipo == docCancelamento && cupons.contains(documento.cooReferencia))
                cupons[documento.cooReferencia].first = "C";
        }

        const auto conexao = banco();
        QMap<int, int> vezes;
        for (const db::Record& linha : conexao->select(
                 "Select CodCupom, COO, Status, Total From PDVCupomFiscal Where CodCupom > :pAntes "
                 "Order By CodCupom",
                 {{"pAntes", ultimoCupomAntes_}})) {
            const QString status = linha.text("Status");
            // A row without a COO cannot be matched to any printer document, so it is reported and
            // left out of the remaining comparisons.
            if (linha.isNull("COO")) {
                problemas
                    << QStringLiteral("cupom %1 sem COO (%2)").arg(linha.integer("CodCupom")).arg(status);
                continue;
            }
            const int coo = int(linha.integer("COO"));
            // Counted before the lookup, so that the later pass over the printer's coupons can
            // tell a missing row from a repeated one.
            ++vezes[coo];
            if (!cupons.contains(coo)) {
                problemas << QStringLiteral("COO %1 no banco e não na impressora").arg(coo);
                continue;
            }
            if (status != cupons.value(coo).first)
                problemas << QStringLiteral("COO %1: %2 no banco, %3 na impressora")
                                 .arg(coo)
                                 .arg(status, cupons.value(coo).first);
            // Totals are compared only for coupons with status "P". The tolerance is below one
            // cent: it absorbs floating-point noise but still catches a difference of 0.01.
            if (status == "P" && qAbs(linha.number("Total") - cupons.value(coo).second) > 0.001)
                problemas << QStringLiteral("COO %1: total %2 no banco, %3 na impressora")
                                 .arg(coo)
                                 .arg(linha.number("Total"))
                                 .arg(cupons.value(coo).second);
        }
        // The opposite direction: value() gives 0 for a COO that no row had, so both a lost coupon
        // (0) and one stored twice (2) are reported.
        for (auto cupom = cupons.cbegin(); cupom != cupons.cend(); ++cupom) {
            if (vezes.value(cupom.key()) != 1)
                problemas << QStringLiteral("COO %1 gravado %2 vezes")
                                 .arg(cupom.key())
                                 .arg(vezes.value(cupom.key()));
        }
        // A document with a CodCupom but no COO was tied to a coupon and never completed. The
        // table name is inserted as text because SQL cannot bind an identifier as a parameter.
        for (const char* tabela : {"PDVPedVenda", "PDVPreVenda"}) {
            const int presos =
                conexao
                    ->scalar(QStringLiteral(
                                 "Select Count(*) From %1 D Where D.CodCupom Is Not Null And D.COO Is Null")
                                 .arg(QLatin1String(tabela)))
                    .toInt();
            if (presos > 0)
                problemas << QStringLiteral("%1 documentos de %2 presos a um cupom").arg(presos).arg(tabela);
        }
        // The gap is compared with the one recorded at the copy, not with zero. A product that
        // began with a gap of 2 passes if it is still 2, and fails if a sale changed the stock
        // without its movement, or the reverse.
        const QMap<int, double> estoque = diferencasDeEstoque();
        for (auto produto = estoque.cbegin(); produto != estoque.cend(); ++produto) {
            if (qAbs(produto.value() - diferencaEstoque_.value(produto.key())) > 0.0001)
                problemas << QStringLiteral("produto %1: estoque e ledger diferem").arg(produto.key());
        }
        // All three figures are increases since the copy. One Z on the printer needs exactly one
        // PDVReducaoZ row and one "NC" record; counts of 1, 2 and 1 mean that the recovery stored
        // the reduction twice.
        const int crz = impressora.contadores.crz - crzAntes_;
        const int reducoes = conexao->scalar("Select Count(*) From PDVReducaoZ").toInt() - reducoesAntes_;
        const int nc =
            conexao->scalar("Select Count(*) From PDVRegistroR06 Where Tipo = 'NC'").toInt() - ncAntes_;
        if (reducoes != crz || nc != crz)
            problemas << QStringLiteral("%1 reduções Z na impressora, %2 no banco, %3 registros NC")
                             .arg(crz)
                             .arg(reducoes)
                             .arg(nc);
        return problemas;
    }

    // Two starts after the kill (the second finds nothing left to do), then the checks.
    void reiniciaEConfere(const QString& caso) {
        // ASSERT returns only from this helper: after a failed start the comparison is skipped,
        // but the calling test goes on.
        for (int vez = 0; vez < 2; ++vez) {
            const Execucao inicio = roteiro(QString());
            ASSERT_EQ(inicio.saida, 0) << caso.toStdString() << ": " << inicio.erros.toStdString();
        }
        const QStringList problemas = desacordos();
        EXPECT_TRUE(problemas.isEmpty()) << caso.toStdString() << ": " << problemas.join("; ").toStdString();
    }

    std::unique_ptr<QTemporaryDir> pasta;
    // The baselines below are set by preparaCopia() and belong to the current folder, so they must
    // be renewed together with it.
    QMap<int, double> diferencaEstoque_;
    int ultimoCupomAntes_ = 0;
    int reducoesAntes_ = 0;
    int ncAntes_ = 0;
    int cooAntes_ = 0;
    int crzAntes_ = 0;
};

struct Interrupcao {
    const char* roteiro;
    const char* passo;
};

// Three items and the cancellation of one give the item steps and the cancel-item steps a place to
// occur before payment and closing.
const char* const venda = "abre\nitem 1 2\nitem 2 1,5\ncancela-item 1\nitem 3 1\npaga dinheiro\nfecha\n";
const char* const cancelamento = "abre\nitem 3 1\npaga dinheiro\nfecha\ncancela-cupom\n";
// Here the coupon is cancelled while still open, with no payment; the script above cancels one
// already closed.
const char* const cancelamentoAberto = "abre\nitem 3 1\ncancela-cupom\n";
const char* const orcamento = "dav 2\npaga dinheiro\nfecha\n";
const char* const preVenda = "prevenda 1\npaga dinheiro\nfecha\n";
const char* const reducao = "abre\nitem 1 1\npaga dinheiro\nfecha\nreducao-z\n";

// A new pair needs a script that really reaches its step, or the case fails. Names beginning with
// "z-" also have a meaning in the test below: no further sale is tried after them.
const Interrupcao interrupcoes[] = {
    {venda, "abre-antes"},
    {venda, "abre-depois"},
    {venda, "item-antes"},
    {venda, "item-depois"},
    {venda, "item-depois:2"},
    {venda, "cancela-item-antes"},
    {venda, "cancela-item-depois"},
    {venda, "subtotal-depois"},
    {venda, "pagamento-depois"},
    {venda, "fecha-antes"},
    {venda, "fecha-depois"},
    {cancelamento, "cancela-antes"},
    {cancelamento, "cancela-depois"},
    {cancelamentoAberto, "cancela-depois"},
    {orcamento, "abre-depois"},
    {orcamento, "item-depois:2"},
    {orcamento, "fecha-depois"},
    {preVenda, "abre-antes"},
    {preVenda, "item-depois"},
    {preVenda, "fecha-depois"},
    // the Z converts the demo's pending pre-sales first
    {reducao, "item-depois:3"},
    {reducao, "cancela-depois:2"},
    {reducao, "z-antes"},
    {reducao, "z-depois"},
    {reducao, "z-fim"},
};

} // namespace

// Each pair goes through the kill, two clean starts and the comparison, and then, where the day is
// still open, one more sale.
TEST_F(VendaInterrompidaTest, AKillAtAnyStepIsReconciledAtTheNextStart) {
    for (const Interrupcao& interrupcao : interrupcoes) {
        const QString caso =
            QStringLiteral("%1 em \"%2\"")
                .arg(interrupcao.passo, QString::fromLatin1(interrupcao.roteiro).replace(u'\n', u'|'));
        SCOPED_TRACE(caso.toStdString());
        preparaCopia(); // each case on a fresh copy of the store
        const Execucao morta = roteiro(QString::fromLatin1(interrupcao.roteiro), interrupcao.passo);
        // The exit code is -1 when the program was killed. A script that ran to its end or stopped
        // with an error gives another code, which shows that this case tested nothing.
        EXPECT_EQ(morta.saida, -1) << "the step was not reached: " << morta.erros.toStdString();
        reiniciaEConfere(caso);
        // the workstation sells again, unless the Z closed its day
        if (QString::fromLatin1(interrupcao.passo).startsWith("z-"))
            continue;
        // The baselines are not renewed before this sale, so the second comparison covers the
        // recovered documents and the new coupon together.
        const Execucao depois = roteiro("abre\nitem 4 1\npaga dinheiro\nfecha\n");
        EXPECT_EQ(depois.saida, 0) << depois.erros.toStdString();
        EXPECT_TRUE(desacordos().isEmpty()) << desacordos().join("; ").toStdString();
    }
}

// Kills at random moments of random sales (MIROVEX_MORTES_AO_ACASO of them; skipped
// without it): prints how many starts failed and how many disagreements were found.
TEST_F(VendaInterrompidaTest, KillsAtRandomMoments) {
    // A variable that is unset or not a number reads as 0, so the test is skipped.
    const int mortes = qEnvironmentVariableIntValue("MIROVEX_MORTES_AO_ACASO");
    if (mortes <= 0)
        GTEST_SKIP() << "set MIROVEX_MORTES_AO_ACASO to the number of kills";
    int falhas = 0;
    int comDesacordo = 0;
    // The fixed seed repeats the same series of delays on each run, although the step that each
    // kill hits still depends on the machine's speed.
    QRandomGenerator sorte(21);
    // Unlike the table of steps, all the kills hit the same copy of the store and are measured
    // against the baseline from SetUp(). Damage therefore accumulates, and one lasting
    // disagreement is counted again in later rounds.
    for (int morte = 0; morte < mortes; ++morte) {
        QProcess processo;
        processo.start(programa("mirovex-venda"),
                       {"--pasta", pasta->path(), "--usuario", "caixa", "--cupons", "40"});
        ASSERT_TRUE(processo.waitForStarted());
        // The delay is from 300 to 2799 ms, since bounded(2500) gives 0 to 2499.
        QThread::msleep(300 + sorte.bounded(2500));
        processo.kill();
        // The killed process must be gone before the next start opens the same database and
        // printer files.
        processo.waitForFinished();
        const Execucao inicio = roteiro(QString());
        // A failed start is counted and its comparison skipped, so one round never adds to both
        // counters.
        if (inicio.saida != 0) {
            ++falhas;
            std::cout << "start " << morte << " failed: " << inicio.erros.toStdString() << std::endl;
            continue;
        }
        const QStringList problemas = desacordos();
        if (!problemas.isEmpty()) {
            ++comDesacordo;
            std::cout << "kill " << morte << ": " << problemas.join("; ").toStdString() << std::endl;
        }
    }
    std::cout << mortes << " kills, " << falhas << " failed starts, " << comDesacordo << " with disagreements"
              << std::endl;
    // The checks wait until the end, so the summary is printed even when some rounds failed.
    EXPECT_EQ(falhas, 0);
    EXPECT_EQ(comDesacordo, 0);
}
