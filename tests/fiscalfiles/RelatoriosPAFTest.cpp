/*
 * Checks two report texts of the fiscal menu: the configuration parameters, whose last block
 * depends on the store's state, and the identification of the program, which mixes database fields
 * with digests of files in the program folder. The first is a plain function of the state code.
 * The second needs the fixture, which fills a temporary folder and two printer rows before the
 * lines are requested. Whole blocks are compared, so wording, spacing and order count.
 */
#include "fiscalfiles/RelatoriosPAF.h"
#include "fiscalfiles/ArquivosFiscaisFixture.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

using namespace mirovex;
using namespace mirovex::testing;

TEST(ParametrosConfiguracaoTest, TheStatesProgrammeLinesFollowTheStoresState) {
    struct Caso {
        const char* uf;
        QStringList linhas;
    };
    const QString nota = "Nota Legal: Item 2B                     NAO";
    // RJ, MG and PB each turn one line to SIM. SC stands for a state without a programme, where
    // the four lines stay at NAO, and Nota Legal is NAO in all these cases.
    const QList<Caso> casos = {
        {"RJ",
         {"Minas Legal: Item 2                    NAO", "Cupom Mania: Item 2A                    SIM", nota,
          "Paraiba Legal: Item 2C                  NAO"}},
        {"MG",
         {"Minas Legal: Item 2                    SIM", "Cupom Mania: Item 2A                    NAO", nota,
          "Paraiba Legal: Item 2C                  NAO"}},
        {"PB",
         {"Minas Legal: Item 2                    NAO", "Cupom Mania: Item 2A                    NAO", nota,
          "Paraiba Legal: Item 2C                  SIM"}},
        {"SC",
         {"Minas Legal: Item 2                    NAO", "Cupom Mania: Item 2A                    NAO", nota,
          "Paraiba Legal: Item 2C                  NAO"}},
    };
    for (const Caso& caso : casos) {
        const QList<QStringList> blocos = fiscalfiles::BlocosParametrosConfiguracao(caso.uf);
        ASSERT_EQ(blocos.size(), 4);
        // The state's lines follow the heading of the fourth block, in the same order for each
        // state.
        EXPECT_EQ(blocos.at(3), QStringList{"Requisito VIII-A Imp. Codigo Cupom Fiscal"} + caso.linhas)
            << caso.uf;
    }
    const QList<QStringList> blocos = fiscalfiles::BlocosParametrosConfiguracao("SC");
    EXPECT_EQ(blocos.at(0).first(), QString(34, '='));
    EXPECT_EQ(blocos.at(1).first(), "Requisito VII - Item 20");
    EXPECT_EQ(blocos.at(2).last(), QString(44, '-'));
}

namespace {

// The program folder of a workstation: the point of sale, no pre-sale program,
// the MD5 list; the developer and a second printer in the database.
class IdentificacaoPAFTest : public ArquivosFiscaisTest {
protected:
    // The base class is already constructed here, so conexao() can be used. The contents abc and x
    // were chosen with fixed digests that the expected lines spell out.
    IdentificacaoPAFTest() {
        writeFile(pasta.filePath("MirovexPDV"), "abc");
        writeFile(pasta.filePath("RelacaoMD5.txt"), "x");
        conexao().execute("Update PDVConfig Set EmpresaECF = :e, CNPJEmpECF = :c, ContatoEmpECF = 'FULANO'",
                          {{"e", Cifra("MIROVEX SISTEMAS")}, {"c", Cifra("12345678000195")}});
        // Copies the first printer's row and replaces its code, name and serial. The select has no
        // column list on the insert side, so its order must match the table's columns.
        conexao().execute(
            "Insert Into PDVConfigECF Select 2, :n, MarcaECF, ModeloECF, TipoECF, :s, CodNacional, "
            "MFAdicional, VersaoSB, DataSB, HoraSB, GrandeTotal, NumLaudo, DescontoISS, ImpMatr, CodMD5 "
            "From PDVConfigECF Where CodECF = 1",
            {{"n", Cifra("CAIXA02")}, {"s", Cifra("SERIE-DOIS")}});
    }

    QStringList linhas() { return fiscalfiles::LinhasIdentificacaoPAF(conexao(), "CAIXA01", pasta.path()); }

    QTemporaryDir pasta;
};

} // namespace

TEST_F(IdentificacaoPAFTest, ListsTheDeveloperTheDigestsAndEveryPrintersSerial) {
    // The address lines are compared with the defaults of this type, so a change of address needs
    // no change here.
    const fiscalfiles::EnderecoDesenvolvedora endereco;
    const QString semArquivo(32, ' ');
    // The digest of MirovexPDV appears twice, as main program and in the EXE list. The CNPJ is
    // stored as bare digits and shown with its punctuation. The pre-sale program is absent and
    // shows 32 blanks, and both printers are listed although the report is requested for CAIXA01.
    const QStringList esperado = {
        "Numero do laudo: MVX0012026",
        "Identificação empresa desenvolvedora:",
        "Nome:MIROVEX SISTEMAS",
        "CNPJ:12.345.678/0001-95",
        endereco.endereco,
        endereco.bairro,
        endereco.cepCidade,
        endereco.telefone,
        "Contato:FULANO",
        " ",
        "Identificação do PAF-ECF",
        "Nome comercial: MIROVEX-PDV",
        "Versão: 3.0",
        "Exe principal: MIROVEXPDV.EXE",
        "Cód.MD-5:900150983CD24FB0D6963F7D28E17F72",
        "",
        "EXE: MIROVEXPDV.EXE",
        "Cód.MD-5:900150983CD24FB0D6963F7D28E17F72",
        "EXE: DUDIVIDED.EXE",
        "Cód.MD-5:" + semArquivo,
        "",
        "RELAçãO MD5: RELACAOMD5.TXT",
        "9DD4E461268C8034F5C8564E155C67A6",
        "",
        "Versao ER PAF-ECF: 0113",
        "",
        "N. serie ECF instalados:",
        SerieECF,
        "SERIE-DOIS",
    };
    EXPECT_EQ(linhas(), esperado);
}

TEST_F(IdentificacaoPAFTest, EachLibraryOfTheFolderGetsItsNameAndDigest) {
    writeFile(pasta.filePath("libmirovex.so.1"), "abc");
    const QStringList texto = linhas();
    const qsizetype dll = texto.indexOf("Dll : LIBMIROVEX.SO.1");
    // indexOf gives -1 for a missing line. Stopping here keeps the reads at dll + 1 and dll + 2
    // inside the list.
    ASSERT_GT(dll, 0);
    EXPECT_EQ(texto.at(dll + 1), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(texto.at(dll + 2), "");
}
