/*
 * Checks the import that copies the CONFIG and CONFIGECF rows of a back-office database into the
 * store and printer rows held by the configuration rules. Two databases take part: the demo store
 * being configured and a separate one, built here by script, that serves as the source. The
 * fixture logs the connection attempts and the login requests, so a test can check who was tried,
 * in what order and whether the operator was bothered. An import either brings everything or
 * leaves the rows and their list of changed columns untouched, with a message where there is
 * something to say. Filling empty fields from the settings and reading those settings from the ini
 * file are checked apart from the import.
 */
#include "ecfconfig/ImportacaoRetaguarda.h"
#include "platform/signing/EadSigner.h"
#include "shell/Scrambling.h"
#include "support/TestFiles.h"
#include "tests/ecfconfig/EstacaoConfigFixture.h"

#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;
using ecfconfig::ConfiguracaoRetaguarda;
using ecfconfig::ImportacaoRetaguarda;

namespace {

// The back-office database of the store: its CONFIG and CONFIGECF rows.
class ImportacaoRetaguardaTest : public ::testing::Test {
protected:
    // The settings point at the prepared source database, so a test that passes no opener of its
    // own still reaches it.
    ImportacaoRetaguardaTest() {
        preparaRetaguarda(retaguarda);
        configuracao.conexao = retaguarda.settings();
        // Set after the whole settings object is assigned, which would otherwise overwrite it. The
        // distinct text lets a test recognise the configured password in tentativas.
        configuracao.conexao.password = "senha-configurada";
        configuracao.inscricaoEstadual = "111222333444";
        configuracao.nomeSistema = "MIROVEX-PDV";
        configuracao.numLaudo = "LAUDO042";
        configuracao.md5Laudo = "aabbccddeeff00112233445566778899";
    }

    // Takes the database as a parameter so that a test can prepare a second one and damage it
    // without touching the fixture's own.
    void preparaRetaguarda(TestDatabase& banco) {
        // The missing-column case drops a column from this table, so the list here is what the
        // import finds when nothing is lacking.
        banco.connection().executeScript(
            "CREATE TABLE CONFIG (EmpresaECF VARCHAR(50), CNPJEmpECF VARCHAR(14), Empresa VARCHAR(50), "
            "CNPJ VARCHAR(14), IE VARCHAR(20), InscMun VARCHAR(20), Endereco VARCHAR(40), NumEnd VARCHAR(5), "
            "Bairro VARCHAR(30), CodCidade INTEGER, CEP VARCHAR(8), Telefone VARCHAR(15), Responsavel "
            "VARCHAR(40), "
            "Email VARCHAR(50), Site VARCHAR(50), NomeContador VARCHAR(40), CPFContador VARCHAR(11), "
            "CRCContador VARCHAR(20), CNPJContador VARCHAR(14), EndContador VARCHAR(40), NumEndContador "
            "VARCHAR(5), "
            "ComplEndContador VARCHAR(20), CEPContador VARCHAR(8), BairroContador VARCHAR(30), "
            "CodMunContador INTEGER, TelContador VARCHAR(16), FaxContador VARCHAR(16), EmailContador "
            "VARCHAR(50), "
            "VelocidadeECF INTEGER, ChavePublica VARCHAR(256), ChavePrivada VARCHAR(256));"
            "CREATE TABLE CONFIGECF (CodNacional VARCHAR(20));");
        // The developer's name and CNPJ are stored through Cifra while the store's own fields and
        // both keys go in plain; the import is expected to deliver all of them plain. Columns left
        // out here, such as Telefone and Endereco, stay NULL and the import still succeeds, so not
        // every empty column stops it.
        banco.connection().execute(
            "Insert Into CONFIG (EmpresaECF, CNPJEmpECF, Empresa, CNPJ, IE, CodCidade, NomeContador, "
            "CPFContador, CodMunContador, VelocidadeECF, Email, Site, ChavePublica, ChavePrivada) Values "
            "(:pEmpresaECF, :pCNPJEmpECF, 'LOJA NOVA LTDA', '11444777000161', '123', 2, 'ANA CONTADORA', "
            "'52998224725', 3, 115200, 'contato@lojanova.com.br', 'www.LojaNova.com.br', :pPublica, "
            ":pPrivada)",
            {{"pEmpresaECF", Cifra("DESENVOLVEDORA LTDA")},
             {"pCNPJEmpECF", Cifra("98765432000198")},
             {"pPublica", chaves.publicKey},
             {"pPrivada", chaves.privateKey}});
        // Ciphered like the developer's fields: the printer row must end up with the plain 040506.
        banco.connection().execute("Insert Into CONFIGECF (CodNacional) Values (:p)",
                                   {{"p", Cifra("040506")}});
    }

    // Opens the back-office database only for the given user.
    ImportacaoRetaguarda::AbreBanco aceitaSo(const QString& usuario) {
        // The lambda keeps its own copy of the user name but reaches tentativas and retaguarda
        // through the fixture, so it must not outlive the test.
        return [usuario, this](const db::ConnectionSettings& conexao) {
            // Logged before the check, so a refused attempt counts too.
            tentativas.append(conexao.user + "/" + conexao.password);
            // Only the user name decides; the password is merely recorded.
            if (conexao.user != usuario)
                throw db::DatabaseError("Your user name and password are not defined.");
            return retaguarda.connectAgain(); // the embedded engine checks no password
        };
    }

    // Initialised before the constructor body runs, which stores both halves in the source
    // database. It has to be a real pair, because the import tests that the two keys belong
    // together.
    const signing::KeyPair chaves = signing::generateKeyPair();
    TestDatabase loja{TestDatabase::Content::DemoStore};
    TestDatabase retaguarda{TestDatabase::Content::Empty};
    // Declared after loja because it is built on that connection and loads its rows at once; being
    // destroyed first, it also never outlives the connection.
    EstacaoEmConfiguracao estacao{loja.connection()};
    ConfiguracaoRetaguarda configuracao;
    QStringList tentativas;
    QStringList loginsPedidos;
    // Stands in for the login dialog: it notes the user name suggested to it and answers with a
    // fixed login. An empty loginsPedidos therefore means that the operator was never asked.
    ImportacaoRetaguarda::PedeLogin operador = [this](const QString& sugerido) {
        loginsPedidos.append(sugerido);
        return std::optional<ImportacaoRetaguarda::Login>({"OPERADOR", "digitada"});
    };
};

TEST_F(ImportacaoRetaguardaTest, CopiesTheBackOfficeRowsAndTheDevelopersSettings) {
    // No opener is passed, so the import connects by its default way with the configured settings.
    ImportacaoRetaguarda importacao(configuracao, estacao.system.messages, operador);
    ASSERT_TRUE(importacao.importa(*estacao.regras));
    EXPECT_TRUE(loginsPedidos.isEmpty());

    // This local row hides the fixture's database of the same name for the rest of the test.
    const ecfconfig::LinhaConfiguracao& loja = estacao.regras->loja();
    EXPECT_EQ(loja.texto("EmpresaECF"), "DESENVOLVEDORA LTDA");
    EXPECT_EQ(loja.texto("CNPJEmpECF"), "98765432000198");
    EXPECT_EQ(loja.texto("Empresa"), "LOJA NOVA LTDA");
    EXPECT_EQ(loja.valor("CodCidade").toInt(), 2);
    EXPECT_EQ(loja.texto("CPFContador"), "52998224725");
    EXPECT_EQ(loja.valor("VelocidadeECF").toInt(), 115200);
    EXPECT_EQ(loja.texto("ChavePublica"), chaves.publicKey);
    EXPECT_EQ(loja.texto("ChavePrivada"), chaves.privateKey);
    // E-mail and site keep the case they have in the source; the site has capitals in the middle
    // to show it.
    EXPECT_EQ(loja.texto("Email"), "contato@lojanova.com.br");
    EXPECT_EQ(loja.texto("Site"), "www.LojaNova.com.br");
    // Comes from the settings and not from CONFIG.IE, which holds 123 in the prepared row.
    EXPECT_EQ(loja.texto("IEEmpECF"), "111222333444");
    EXPECT_EQ(loja.texto("NomeSistemaECF"), "MIROVEX-PDV");
    EXPECT_EQ(estacao.regras->ecf().texto("CodNacional"), "040506");
    EXPECT_EQ(estacao.regras->ecf().texto("NumLaudo"), "LAUDO042");
    EXPECT_EQ(estacao.regras->ecf().texto("CodMD5"), "aabbccddeeff00112233445566778899");
}

// Whatever the back office lacks, the rows stay as they were and one warning says what.
TEST_F(ImportacaoRetaguardaTest, AnIncompleteBackOfficeChangesNothingAndSaysWhatIsMissing) {
    // The private half of another pair: valid as a key, but it cannot match the ChavePublica
    // stored by preparaRetaguarda.
    const QString outraChave = signing::generateKeyPair().privateKey;
    // Each case gives a label for the trace, one statement that damages the prepared source, and
    // the exact warning expected. The empty-values case sets one column to NULL and another to an
    // empty string, and both must be named in the same message.
    const struct {
        const char* caso;
        QString preparo;
        QString aviso;
    } casos[] = {
        {"missing column", "ALTER TABLE CONFIG DROP ChavePrivada",
         "Faltam colunas na tabela CONFIG do Vemba PDV: ChavePrivada. Nada foi importado."},
        {"empty table", "DELETE FROM CONFIG", "A tabela CONFIG do Vemba PDV está vazia. Nada foi importado."},
        {"empty printer table", "DELETE FROM CONFIGECF",
         "A tabela CONFIGECF do Vemba PDV está vazia. Nada foi importado."},
        {"empty values", "UPDATE CONFIG SET CNPJ = NULL, ChavePublica = ''",
         "Valores vazios no Vemba PDV: CONFIG.CNPJ, CONFIG.ChavePublica. Nada foi importado."},
        {"mismatched key pair", "UPDATE CONFIG SET ChavePrivada = '" + outraChave + "'",
         "As chaves ChavePublica e ChavePrivada da tabela CONFIG do Vemba PDV não formam um par que assina e "
         "confere: a chave privada não corresponde à pública. Nada foi importado."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The damage is permanent for a database, so each case starts from a fresh one.
        TestDatabase banco{TestDatabase::Content::Empty};
        preparaRetaguarda(banco);
        banco.connection().execute(caso.preparo);
        // Hides the fixture's station: with new rules and a new message list per case, the
        // comparison below can demand exactly one message.
        EstacaoEmConfiguracao estacao{loja.connection()};
        ImportacaoRetaguarda importacao(configuracao, estacao.system.messages, operador,
                                        [&](const db::ConnectionSettings&) { return banco.connectAgain(); });
        // A copy, not a reference, so that it keeps the state from before the import.
        const ecfconfig::LinhaConfiguracao lojaAntes = estacao.regras->loja();
        EXPECT_FALSE(importacao.importa(*estacao.regras));
        EXPECT_EQ(estacao.system.messages.texts(), QStringList{caso.aviso});
        EXPECT_EQ(estacao.system.messages.shown().last().kind, MessageKind::Warning);
        EXPECT_EQ(estacao.regras->loja().alteradas(), lojaAntes.alteradas());
        // The demo store's own name, where a partial import would have left LOJA NOVA LTDA.
        EXPECT_EQ(estacao.regras->loja().texto("Empresa"), "MERCADINHO MIROVEX LTDA");
        EXPECT_TRUE(estacao.regras->ecf().vazio("CodNacional"));
    }
}

TEST_F(ImportacaoRetaguardaTest, WithoutBackOfficeSettingsOneSentenceSaysWhatToSetUp) {
    // Without a database path the import stops before any login is requested, and the explanation
    // is the single message shown.
    configuracao.conexao.database.clear();
    ImportacaoRetaguarda importacao(configuracao, estacao.system.messages, operador);
    EXPECT_FALSE(importacao.importa(*estacao.regras));
    EXPECT_TRUE(loginsPedidos.isEmpty());
    EXPECT_EQ(estacao.system.messages.texts(),
              QStringList{ConfiguracaoRetaguarda::explicacaoSemRetaguarda()});
    EXPECT_TRUE(
        estacao.system.messages.last().startsWith("Para importar do Vemba PDV, crie ao lado do ecfconfig "
                                                  "o arquivo ecfconfig.ini"));
}

TEST_F(ImportacaoRetaguardaTest, OpeningFillsOnlyTheEmptyFieldsFromTheSettings) {
    // Differs from the 111222333444 already in the store, so overwriting a filled field would
    // show.
    configuracao.inscricaoEstadual = "999";
    // The new station's printer row has no CodNacional yet, so this value is taken.
    configuracao.codNacional = "000000";
    ImportacaoRetaguarda(configuracao, estacao.system.messages, operador).preencheVazios(*estacao.regras);
    EXPECT_EQ(estacao.regras->loja().texto("IEEmpECF"), "111222333444"); // the store's own stays
    EXPECT_EQ(estacao.regras->loja().texto("NomeSistemaECF"), "MIROVEX-PDV");
    EXPECT_EQ(estacao.regras->ecf().texto("NumLaudo"), "LAUDO042");
    EXPECT_EQ(estacao.regras->ecf().texto("CodMD5"), "aabbccddeeff00112233445566778899");
    EXPECT_EQ(estacao.regras->ecf().texto("CodNacional"), "000000");
}

// The configured login is tried first; when it is refused, its user name is offered to the
// operator and the typed login is tried. Success on the second attempt leaves no trace of the
// first refusal among the messages.
TEST_F(ImportacaoRetaguardaTest, ARefusedConfiguredLoginAsksTheOperator) {
    configuracao.conexao.user = "SYSDBA";
    ImportacaoRetaguarda importacao(configuracao, estacao.system.messages, operador, aceitaSo("OPERADOR"));
    ASSERT_TRUE(importacao.importa(*estacao.regras));
    EXPECT_EQ(tentativas, QStringList({"SYSDBA/senha-configurada", "OPERADOR/digitada"}));
    EXPECT_EQ(loginsPedidos, QStringList({"SYSDBA"}));
    EXPECT_EQ(estacao.regras->loja().texto("Empresa"), "LOJA NOVA LTDA");
    EXPECT_TRUE(estacao.system.messages.shown().isEmpty());
}

TEST_F(ImportacaoRetaguardaTest, ALoginRefusedTwiceShowsTheErrorAndChangesNothing) {
    ImportacaoRetaguarda importacao(configuracao, estacao.system.messages, operador, aceitaSo("NINGUEM"));
    const QStringList alteradasAntes = estacao.regras->loja().alteradas();
    EXPECT_FALSE(importacao.importa(*estacao.regras));
    // One attempt with the configured login and one with the operator's; there is no third.
    EXPECT_EQ(tentativas.size(), 2);
    ASSERT_EQ(estacao.system.messages.shown().size(), 1);
    EXPECT_EQ(estacao.system.messages.shown().first().kind, MessageKind::Error);
    // The database's own text reaches the user unchanged.
    EXPECT_EQ(estacao.system.messages.last(), "Your user name and password are not defined.");
    EXPECT_EQ(estacao.regras->loja().texto("Empresa"), "MERCADINHO MIROVEX LTDA");
    EXPECT_EQ(estacao.regras->loja().alteradas(), alteradasAntes);
    EXPECT_TRUE(estacao.regras->ecf().vazio("CodNacional"));

    // The operator giving up the login asks nothing more and shows nothing.
    estacao.system.messages.clear();
    // An empty optional is how the login callback reports that the operator gave up.
    ImportacaoRetaguarda desistencia(
        configuracao, estacao.system.messages,
        [](const QString&) { return std::optional<ImportacaoRetaguarda::Login>(); }, aceitaSo("NINGUEM"));
    EXPECT_FALSE(desistencia.importa(*estacao.regras));
    EXPECT_TRUE(estacao.system.messages.shown().isEmpty());
}

TEST_F(ImportacaoRetaguardaTest, SettingsComeFromTheIniAndThePasswordFromTheEnvironment) {
    const QString pasta = estacao.pasta().path();
    // The Senha entry is there to show that a password written in the file has no effect.
    writeFile(estacao.pasta().filePath("ecfconfig.ini"),
              "[Retaguarda]\nServidor=localhost\nBanco=/dados/vemba.fdb\nUsuario=SYSDBA\nSenha=ignorada\n"
              "[Desenvolvedora]\nInscricaoEstadual=111\nVersao=3.0\n[Laudo]\nNumero=L1\nMD5=abc\n");
    qputenv("MIROVEX_RETAGUARDA_SENHA", "do-ambiente");
    const ConfiguracaoRetaguarda lida = ConfiguracaoRetaguarda::le(pasta);
    // Removed straight after reading, so that later tests in the same process do not inherit it.
    qunsetenv("MIROVEX_RETAGUARDA_SENHA");
    EXPECT_EQ(lida.conexao.host, "localhost");
    EXPECT_EQ(lida.conexao.database, "/dados/vemba.fdb");
    EXPECT_EQ(lida.conexao.user, "SYSDBA");
    EXPECT_EQ(lida.conexao.password, "do-ambiente");
    EXPECT_EQ(lida.inscricaoEstadual, "111");
    EXPECT_EQ(lida.versao, "3.0");
    EXPECT_EQ(lida.numLaudo, "L1");
    EXPECT_EQ(lida.md5Laudo, "abc");
}

} // namespace
