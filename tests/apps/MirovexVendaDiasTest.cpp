/*
 * Sells from text scripts through the point-of-sale program on a demo store and then checks what
 * the days left behind: database rows, the virtual printer's paper, and the fiscal files made from
 * them. A script is a list of commands, one per line, in which "dia" sets the date and time,
 * "abre" to "fecha" makes a coupon and "reducao-z" closes the day. Runs within a test share one
 * store, so later scripts must carry dates that follow the documents already issued. Database
 * handles are mostly taken after a run or confined to a block, because the program needs the
 * store's file to itself.
 */
#include "database/Connection.h"
#include "ecf/EmissaoReducaoZ.h"
#include "support/LojaDemoDeVenda.h"
#include "support/OpenSslEad.h"
#include "support/ProgramasConstruidos.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

// A demo store whose workstation sells from scripts.
using MirovexVendaDiasTest = LojaDemoDeVenda;

// Keeps only the owner's read bit and the read and write bits of group and others. A file with
// mode 0600 gives exactly ReadOwner, while 0640 would add ReadGroup and fail the comparison. The
// owner's write bit is left out of the mask, so it does not affect the result.
QFile::Permissions permissoes(const QString& caminho) {
    return QFile::permissions(caminho) &
           (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther | QFile::ReadOwner);
}

} // namespace

TEST_F(MirovexVendaDiasTest, TheFirstPasswordBecomesTheUsersAndAWrongOneSellsNothing) {
    const QString venda = "abre 52998224725\nitem 1 1\npaga dinheiro\nfecha\n";
    const QString fechados = "Select Count(*) From PDVCupomFiscal Where Status = 'P'";
    // The count is taken before the first sale, so the final check does not depend on how many
    // closed coupons the demo store starts with.
    const int antes = banco()->scalar(fechados).toInt();
    Execucao execucao = roteiro(venda);
    ASSERT_EQ(execucao.saida, 0) << execucao.erros.toStdString();
    EXPECT_TRUE(execucao.texto.contains("Senha do usuário CAIXA definida.")) << execucao.texto.toStdString();
    // The same script runs again with the same password, which must now be accepted without being
    // defined a second time.
    execucao = roteiro(venda);
    EXPECT_EQ(execucao.saida, 0) << execucao.erros.toStdString();
    EXPECT_FALSE(execucao.texto.contains("definida"));

    // The variable is set in the test's own environment, which the started program inherits;
    // changing or removing it here therefore decides what the next run sees.
    qputenv("MIROVEX_VENDA_SENHA", "errada");
    execucao = roteiro(venda);
    EXPECT_EQ(execucao.saida, 1);
    EXPECT_EQ(execucao.erros.trimmed(), "Login recusado! Senha inválida!");
    qunsetenv("MIROVEX_VENDA_SENHA");
    execucao = roteiro(venda); // no terminal to ask on
    EXPECT_EQ(execucao.saida, 1);
    EXPECT_EQ(execucao.erros.trimmed(),
              "Informe a senha do usuário caixa na variável de ambiente MIROVEX_VENDA_SENHA.");
    // Four runs used the same script, but only the first two may add a closed coupon; the wrong
    // and the absent password add none.
    EXPECT_EQ(banco()->scalar(fechados).toInt(), antes + 2);

    // The password and the consumers' CPFs are in files of their owner only.
    const QDir dir(pasta.path());
    for (const char* arquivo : {"MirovexPDV.ini", "ecf-virtual/bobina.txt", "ecf-virtual/memoria.json"})
        EXPECT_EQ(permissoes(dir.filePath(QString::fromLatin1(arquivo))), QFile::ReadOwner) << arquivo;
}

TEST_F(MirovexVendaDiasTest, TwoDaysOfSalesGiveTwoStoredClosingsWithTheirReadings) {
    // The first day has one paid coupon, one cancelled coupon, an X reading and a Z; the second
    // has one paid coupon and a Z. The checks below count on exactly this mix.
    const Execucao execucao = roteiro("dia 2027-01-04 09:00\n"
                                      "abre\nitem 1 2\npaga dinheiro\nfecha\n"
                                      "abre\nitem 2 1\ncancela-cupom\n"
                                      "leitura-x\n"
                                      "reducao-z\n"
                                      "dia 2027-01-05 09:30\n"
                                      "abre\nitem 3 1\npaga dinheiro\nfecha\n"
                                      "reducao-z\n");
    ASSERT_EQ(execucao.saida, 0) << execucao.erros.toStdString() << execucao.texto.toStdString();

    const auto conexao = banco();
    const db::ResultSet reducoes =
        conexao->select("Select CodReducao, DataMovimento, CRZ From PDVReducaoZ Order By DataMovimento");
    // The store has no closings of its own, so the two rows found here come from the script.
    ASSERT_EQ(reducoes.size(), 2);
    EXPECT_EQ(reducoes.at(0).value("DataMovimento").toDate(), QDate(2027, 1, 4));
    EXPECT_EQ(reducoes.at(1).value("DataMovimento").toDate(), QDate(2027, 1, 5));
    // CRZ must grow by exactly one from one day's closing to the next, with no gap or repeat.
    EXPECT_EQ(reducoes.at(1).integer("CRZ"), reducoes.at(0).integer("CRZ") + 1);
    for (const db::Record& reducao : reducoes) {
        const QVariant itens =
            conexao->scalar("Select Count(*) From PDVReducaoZItens Where CodReducao = :pCod",
                            {{"pCod", reducao.integer("CodReducao")}});
        EXPECT_GT(itens.toInt(), 0) << reducao.value("DataMovimento").toDate().toString().toStdString();
    }
    // the cancelled coupon of the first day is in its closing
    EXPECT_EQ(
        conexao
            ->scalar(
                "Select Count(*) From PDVReducaoZItens Where CodReducao = :pCod And TotParcRedZ = 'Can-T'",
                {{"pCod", reducoes.at(0).integer("CodReducao")}})
            .toInt(),
        1);
    // the X reading and both Z are "NC" documents of their days
    const db::ResultSet r06 =
        conexao->select("Select DataFin From PDVRegistroR06 Where Tipo = 'NC' Order By COO");
    // In COO order these are the first day's X reading, the first day's Z and the second day's Z,
    // which is why the first two dates are equal.
    ASSERT_EQ(r06.size(), 3);
    EXPECT_EQ(r06.at(0).value("DataFin").toDate(), QDate(2027, 1, 4));
    EXPECT_EQ(r06.at(1).value("DataFin").toDate(), QDate(2027, 1, 4));
    EXPECT_EQ(r06.at(2).value("DataFin").toDate(), QDate(2027, 1, 5));
    // each Z wrote its day's Movimento por ECF in the folder
    EXPECT_EQ(QDir(pasta.path()).entryList({"*04012027.txt"}).size(), 1);
    EXPECT_EQ(QDir(pasta.path()).entryList({"*05012027.txt"}).size(), 1);
}

TEST_F(MirovexVendaDiasTest, AnInvalidOrEarlierDayIsRefusedWithAMessage) {
    // The rows run in order on one store, so a case can be affected by the documents of those
    // before it. The first three fail on the date itself: a day that does not exist, a missing
    // time and another format. "Linha 3" counts lines of the script: "dia" is 1, "abre" is 2 and
    // the failing command is 3. The quantity 1.500 is refused for its dot, as decimals are written
    // with a comma.
    const struct {
        const char* linha;
        const char* mensagem;
    } casos[] = {
        {"dia 2027-02-30 09:00\n", "Data e hora inválidas: 2027-02-30 09:00. Use AAAA-MM-DD HH:MM."},
        {"dia 2027-01-04\n", "use \"dia AAAA-MM-DD HH:MM\""},
        {"dia 04/01/2027 09:00\n", "Data e hora inválidas"},
        {"dia 2027-01-04 09:00\nabre\nitem 1 1\npaga dinheiro\nfecha\ndia 2027-01-03 09:00\n",
         "anteriores ao último documento"},
        {"dia 2027-01-04 09:30\nabre\ndia 2027-01-05 09:00\n", "Existe um cupom em andamento!"},
        // each later case an hour on, after the documents of the ones before
        {"dia 2027-01-04 10:00\nabre\npaga dinheiro\n", "Linha 3: Cupom fiscal não possui nenhum item!"},
        {"dia 2027-01-04 11:00\nabre\nitem 1 1.500\n", "Linha 3: Quantidade inválida: 1.500"},
        {"dia 2027-01-04 12:00\nabre\nitem 99999 1\n", "Linha 3: Produto 99999 não cadastrado!"},
        {"dia 2027-01-04 13:00\nabre\nitem 1 1\n", "Linha 3: o roteiro terminou com um cupom em andamento!"},
    };
    for (const auto& caso : casos) {
        // Several cases stop with a coupon still open. The next row begins with its own "dia" and
        // "abre", so its expected message also shows that the leftover coupon did not block the
        // new run.
        const Execucao execucao = roteiro(QString::fromUtf8(caso.linha));
        EXPECT_EQ(execucao.saida, 1) << caso.linha;
        EXPECT_TRUE(execucao.erros.contains(QString::fromUtf8(caso.mensagem)))
            << execucao.erros.toStdString();
    }
}

namespace {

// The file's records without the EAD line.
QStringList registros(const QString& caminho) {
    // Skipping empty parts drops the piece after a final CRLF, which would otherwise add one to
    // the record counts compared below.
    QStringList linhas = QString::fromLatin1(readFile(caminho)).split("\r\n", Qt::SkipEmptyParts);
    if (!linhas.isEmpty() && linhas.last().startsWith("EAD"))
        linhas.removeLast();
    return linhas;
}

} // namespace

TEST_F(MirovexVendaDiasTest, AMonthOfDaysGivesSintegraAndSpedWhoseCountersAddUp) {
    QString comandos;
    // Six days, 4 to 9 January, each with one cash coupon, one card coupon and a Z. The day is
    // padded to two digits, so 4 gives "2027-01-04".
    for (int dia = 4; dia <= 9; ++dia) {
        comandos += QStringLiteral("dia 2027-01-%1 08:30\n").arg(dia, 2, 10, QLatin1Char('0'));
        // The products change with the day: day 4 sells one of product 4 and two of product 9, and
        // day 9 sells one of 9 and two of 14. The files thus have to report several products, not
        // the same one repeated.
        comandos +=
            QStringLiteral("abre\nitem %1 1\nitem %2 2\npaga dinheiro\nfecha\n").arg(dia).arg(dia + 5);
        comandos += QStringLiteral("abre\nitem 1 1\npaga cartao\nfecha\nreducao-z\n");
    }
    const Execucao vendas = roteiro(comandos);
    ASSERT_EQ(vendas.saida, 0) << vendas.erros.toStdString();
    EXPECT_EQ(banco()->scalar("Select Count(*) From PDVReducaoZ").toInt(), 6);

    const QString publica = banco()->scalar("Select ChavePublica From PDVConfig").toString();
    QTemporaryDir trabalho;
    const QString sintegra = QDir(pasta.path()).filePath("sintegra.txt");
    const QString sped = QDir(pasta.path()).filePath("sped.txt");
    // Both files are made for the whole of January and must carry a signature that OpenSSL accepts
    // with the store's public key.
    for (const auto& [subcomando, saida] :
         {std::pair{QStringLiteral("sintegra"), sintegra}, std::pair{QStringLiteral("sped"), sped}}) {
        const Execucao execucao =
            executa("mirovex-fiscal", {subcomando, "--pasta", pasta.path(), "--de", "2027-01-01", "--ate",
                                       "2027-01-31", "--saida", saida});
        ASSERT_EQ(execucao.saida, 0) << execucao.erros.toStdString();
        EXPECT_TRUE(eadConfereComOpenSsl(saida, publica, trabalho.path())) << subcomando.toStdString();
    }

    // Sintegra: the 90 record counts each type (by its first two digits) and, under 99, every record.
    const QStringList linhasSintegra = registros(sintegra);
    QMap<QString, int> porTipo;
    for (const QString& linha : linhasSintegra)
        ++porTipo[linha.left(2)];
    // A lower bound of 24 is used because the number of lines per day also depends on how many
    // items and totals that day has.
    EXPECT_GE(porTipo.value("60"), 6 * 4) << "60M, 60A, 60D and 60I of six days at least";
    const QStringList noventa = linhasSintegra.filter(QRegularExpression("^90"));
    ASSERT_EQ(noventa.size(), 1);
    // The totals start at offset 30 and fill at most 95 characters, padded with blanks that the
    // trim removes. What is left must divide into blocks of ten: two digits of type and eight of
    // count. A block "6000000024" would declare 24 records of type 60.
    const QString totais = noventa.first().mid(30, 95).trimmed();
    ASSERT_EQ(totais.size() % 10, 0) << totais.toStdString();
    for (int posicao = 0; posicao < totais.size(); posicao += 10) {
        const QString tipo = totais.mid(posicao, 2);
        const int contagem = totais.mid(posicao + 2, 8).toInt();
        // A type declared in the totals but absent from the file reads as 0 from the map, so its
        // declared count would have to be 0 too.
        EXPECT_EQ(contagem, tipo == "99" ? linhasSintegra.size() : porTipo.value(tipo)) << tipo.toStdString();
    }
    // The last character of the record gives the number of 90 records. As exactly one was found
    // above, it must be 1.
    EXPECT_EQ(noventa.first().right(1).toInt(), porTipo.value("90"));

    // SPED: one 9900 per register with its count, 9990 the block 9's lines, 9999 all of them.
    const QStringList linhasSped = registros(sped);
    QMap<QString, int> porRegistro;
    // Each line starts with a bar, so field 0 is empty and the register's name is field 1.
    for (const QString& linha : linhasSped)
        ++porRegistro[linha.section('|', 1, 1)];
    // In "|9900|C405|6|" field 2 is the register and field 3 its count, which gives C405 = 6.
    // Comparing whole maps fails on a wrong count, on a register left undeclared and on one
    // declared but not present, the 9900 lines themselves included.
    QMap<QString, int> declarados;
    for (const QString& linha : linhasSped.filter(QRegularExpression("^\\|9900\\|")))
        declarados.insert(linha.section('|', 2, 2), linha.section('|', 3, 3).toInt());
    EXPECT_EQ(declarados, porRegistro);
    // Block 9 is every line whose register begins with 9, so the 9990 and 9999 lines count
    // themselves. If there is no 9990 line, value(0) gives an empty string that reads as 0, and
    // the check fails without an out-of-range access.
    EXPECT_EQ(linhasSped.filter(QRegularExpression("^\\|9990\\|")).value(0).section('|', 2, 2).toInt(),
              linhasSped.filter(QRegularExpression("^\\|9")).size());
    // The total includes the last line itself but not the EAD line, which registros has already
    // removed.
    EXPECT_EQ(linhasSped.last().section('|', 2, 2).toInt(), linhasSped.size());
    // One C405 is expected for each of the six Z closings.
    EXPECT_EQ(porRegistro.value("C405"), 6);
}

// The demo store's closed DAVs become coupons from a script; a DAV already in a coupon
// is refused; a pre-sale left from an earlier day is issued and cancelled by the Z.
TEST_F(MirovexVendaDiasTest, DavsAndPreSalesBecomeCouponsFromTheScript) {
    {
        // The handle lives only in this block, so it is gone before the script starts the program
        // on the same database.
        const auto conexao = banco();
        // Pre-sale 7 is dated 2 January, two days before the script's day, and no command of the
        // script names it. Only the Z can therefore turn it into a coupon.
        conexao->execute(
            "INSERT INTO PDVPreVenda (CodPreVenda, CodCliente, CodUsuario, Data, Desconto, Acrescimo, "
            "Status) VALUES (7, 0, 3, '2027-01-02 10:00', 0, 0, 'F')");
        // The item is copied from product 1 with quantity 2 and a total of twice its price, so the
        // pre-sale agrees with the store's own product record.
        conexao->execute(
            "INSERT INTO PDVPreVendaItens (CodPreVenda, Item, CodPro, Ordem, Qtd, PrecoInf, PreVenda, "
            "Desconto, TotalItem, PreCus, Cancelado, CodSitTrib, PercICMS) SELECT 7, 1, CodPro, 1, 2, "
            "PreVenda, PreVenda, 0, 2 * PreVenda, PreCus, 'N', '000', PerICMS FROM Produtos "
            "WHERE CodPro = 1");
    }
    const Execucao execucao = roteiro("dia 2027-01-04 09:00\n"
                                      "dav 2\npaga dinheiro\nfecha\n"
                                      "dav 3\npaga dinheiro 110\nfecha\n"
                                      "abre\nitem 1 1\npaga dinheiro\nfecha\n"
                                      "reducao-z\n");
    ASSERT_EQ(execucao.saida, 0) << execucao.erros.toStdString() << execucao.texto.toStdString();
    // The three are the coupons of DAV 2, DAV 3 and the manual sale; the coupon that the Z issues
    // for the pre-sale does not add to this count.
    EXPECT_EQ(execucao.texto.count("COO "), 3) << execucao.texto.toStdString();
    EXPECT_TRUE(execucao.texto.contains("TOTAL 117,84")) << execucao.texto.toStdString();
    // the manual coupon after the DAV's names no document in its footer
    QFile bobina(QDir(pasta.path()).filePath("ecf-virtual/bobina.txt"));
    ASSERT_TRUE(bobina.open(QIODevice::ReadOnly));
    // The number may appear once on the whole paper, in the coupon of DAV 3. A second match would
    // mean that the following coupon had inherited the document's name.
    EXPECT_EQ(QString::fromUtf8(bobina.readAll()).count("DAV0000000003"), 1);

    {
        const auto conexao = banco();
        for (const int dav : {2, 3})
            EXPECT_FALSE(
                conexao->scalar("Select CodCupom From PDVPedVenda Where CodPed = :p", {{"p", dav}}).isNull());
        const db::Record preVenda =
            conexao->select("Select Status, CodCupom From PDVPreVenda Where CodPreVenda = 7").first();
        EXPECT_EQ(preVenda.text("Status"), "C");
        // The pre-sale and the coupon made from it must both end as "C", linked through CodCupom.
        EXPECT_EQ(conexao
                      ->scalar("Select Status From PDVCupomFiscal Where CodCupom = :c",
                               {{"c", preVenda.integer("CodCupom")}})
                      .toString(),
                  "C");
        // the Z tells how many it converted
        const int convertidas =
            conexao->scalar("Select Count(*) From PDVPreVenda Where Status = 'C'").toInt();
        EXPECT_TRUE(execucao.texto.contains(EmissaoReducaoZ::mensagemPreVendasConvertidas(convertidas)))
            << execucao.texto.toStdString();
    }
    const Execucao denovo = roteiro("dav 2\n");
    EXPECT_EQ(denovo.saida, 1);
    EXPECT_TRUE(denovo.erros.contains("Orçamento não encontrado!")) << denovo.erros.toStdString();
}

TEST_F(MirovexVendaDiasTest, AManualInvoiceAfterTheZDecreasesTheStockAndItsNumberIsNotTakenAgain) {
    // Takes a handle for each reading and keeps none, so the stock can be read between runs of the
    // program.
    const auto estoque = [this](int codPro) {
        return banco()->scalar("Select Estoque From Produtos Where CodPro = :p", {{"p", codPro}}).toDouble();
    };
    const double antes5 = estoque(5);
    const double antes6 = estoque(6);
    // No Z has been made for this day yet, so the manual invoice must be refused at its first
    // command.
    const Execucao recusada = roteiro("dia 2027-01-04 09:00\nnota 900 D 1\n");
    EXPECT_EQ(recusada.saida, 1);
    EXPECT_TRUE(recusada.erros.contains("Não é possível abrir nota fiscal manual!"))
        << recusada.erros.toStdString();

    // The coupon sells product 1 only, leaving the invoice as the sole cause of any change in the
    // stock of products 5 and 6. The series is typed in lower case and must come out as D.
    const Execucao execucao = roteiro("dia 2027-01-04 09:00\n"
                                      "abre\nitem 1 1\npaga dinheiro\nfecha\n"
                                      "reducao-z\n"
                                      "nota 900 d 6\n"
                                      "nota-item 5 2\n"
                                      "nota-item 6 1,5 9,90\n"
                                      "nota-fecha\n");
    ASSERT_EQ(execucao.saida, 0) << execucao.erros.toStdString() << execucao.texto.toStdString();
    EXPECT_TRUE(execucao.texto.contains(QRegularExpression("NOTA 900 SERIE D TOTAL \\d+,\\d\\d")))
        << execucao.texto.toStdString();
    // the same number again is refused before anything is written (the program alone
    // opens the store's file meanwhile)
    const Execucao repetida = roteiro("dia 2027-01-04 09:30\nnota 900 D 1\n");
    EXPECT_EQ(repetida.saida, 1);
    EXPECT_TRUE(repetida.erros.contains("Nota fiscal nº 900 série D já cadastrada!"))
        << repetida.erros.toStdString();

    const auto conexao = banco();
    EXPECT_EQ(conexao->scalar("Select Status From PDVNFManual Where NumNF = 900").toInt(), -1);
    EXPECT_EQ(conexao->scalar("Select Cast(DataEmi As Date) From PDVNFManual Where NumNF = 900").toDate(),
              QDate(2027, 1, 4));
    // The optional third value of "nota-item" is the unit price: 1,5 at 9,90 gives 14,85.
    EXPECT_NEAR(
        conexao->scalar("Select TotalItem From PDVNFManualItens Where NumNF = 900 And CodPro = 6").toDouble(),
        14.85, 0.001);
    // Product 5 falls by 2 and product 6 by 1,5, once each; the refused attempts before and after
    // take nothing.
    EXPECT_DOUBLE_EQ(estoque(5), antes5 - 2);
    EXPECT_DOUBLE_EQ(estoque(6), antes6 - 1.5);
}

// SIGTERM ends the run between two steps, as it ends the point of sale: exit 0, and the
// next start takes over whatever was in progress.
TEST_F(MirovexVendaDiasTest, SigtermEndsTheRunBetweenTwoSteps) {
    QProcess processo;
    // The program is started directly, not through roteiro, because the signal has to reach it
    // while it is still selling. The 500 coupons give it enough work not to finish first.
    processo.start(programa("mirovex-venda"),
                   {"--pasta", pasta.path(), "--usuario", "caixa", "--cupons", "500"});
    ASSERT_TRUE(processo.waitForStarted());
    processo.waitForReadyRead(30000); // the first coupon closed
    processo.terminate();
    ASSERT_TRUE(processo.waitForFinished(30000));
    // A process ended by a signal it does not handle is reported as CrashExit, so NormalExit shows
    // that the program closed itself.
    EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
    // Fewer than 500 coupons shows that the signal, and not the end of the work, stopped the run.
    EXPECT_LT(QString::fromUtf8(processo.readAllStandardOutput()).count("COO "), 500);
    const Execucao depois = roteiro("abre\nitem 1 1\npaga dinheiro\nfecha\n");
    EXPECT_EQ(depois.saida, 0) << depois.erros.toStdString();
}
