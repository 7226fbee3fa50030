#include "fiscalfiles/ConferenciaArquivo.h"
#include "ArquivosFiscaisFixture.h"
#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/ArquivoMovimentoPorECF.h"
#include "fiscalfiles/GeradorSintegra.h"
#include "fiscalfiles/GeradorSped.h"
#include "platform/signing/EadSigner.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

namespace mirovex::testing {
namespace {

// The files of a day with a discount, a surcharge and cancellations, written and
// signed as the program writes them, then read back by the check.
class ConferenciaArquivoTest : public ArquivosFiscaisTest {
protected:
    void SetUp() override {
        conexao().execute("Update PDVConfig Set ChavePublica = :pPublica, ChavePrivada = :pPrivada",
                          {{"pPublica", chaves.publicKey}, {"pPrivada", chaves.privateKey}});
        diaComDescontoEAcrescimo();
    }

    QString grava(const QString& nome) {
        const QString caminho = pasta.filePath(nome);
        if (nome == "movimento.txt") {
            fiscalfiles::ArquivoMovimentoPorECF(conexao(), CodECF, DiaAjustado, DiaAjustado).grava(caminho);
            return caminho;
        }
        fiscalfiles::GravaArquivoAssinado(conexao(), caminho, [&](fiscalfiles::LinhasArquivo& linhas) {
            if (nome == "sped.txt")
                fiscalfiles::GeraSpedFiscal(conexao(), marco, linhas.saida());
            else
                fiscalfiles::GeraSintegra(conexao(), marco, linhas.saida());
        });
        return caminho;
    }

    QStringList confere(const QString& caminho) const {
        return fiscalfiles::ConferenciaArquivo(chaves.publicKey).confere(caminho);
    }

    // The file's records without the EAD line.
    static QStringList registros(const QString& caminho) {
        QStringList linhas = QString::fromLatin1(readFile(caminho)).split("\r\n", Qt::SkipEmptyParts);
        if (!linhas.isEmpty() && linhas.last().startsWith("EAD"))
            linhas.removeLast();
        return linhas;
    }

    // A copy with other records, signed again with the store's keys: only the check of
    // the records can tell it.
    QString copiaAssinada(const QStringList& linhas) {
        const QString copia = pasta.filePath("copia.txt");
        writeFile(copia, (linhas.join("\r\n") + "\r\n").toLatin1());
        signing::generateEAD(copia, chaves.publicKey, chaves.privateKey);
        return copia;
    }

    signing::KeyPair chaves = signing::generateKeyPair();
    QTemporaryDir pasta;
};

TEST_F(ConferenciaArquivoTest, EveryFileTheProgramWritesPasses) {
    for (const char* nome : {"sped.txt", "sintegra.txt", "movimento.txt"})
        EXPECT_EQ(confere(grava(nome)), QStringList()) << nome;
}

TEST_F(ConferenciaArquivoTest, AChangedTotalARemovedRecordOrAChangedByteIsFound) {
    struct Caso {
        const char* arquivo;
        std::function<QStringList(QStringList)> muda;
        const char* problema;
    };
    const auto trocaNa = [](const QString& inicio, const QString& de, const QString& para) {
        return [=](QStringList linhas) {
            for (QString& linha : linhas)
                if (linha.startsWith(inicio)) {
                    linha.replace(de, para);
                    break;
                }
            return linhas;
        };
    };
    const auto semA = [](const QString& inicio) {
        return [=](QStringList linhas) {
            for (qsizetype i = 0; i < linhas.size(); ++i)
                if (linhas[i].startsWith(inicio)) {
                    linhas.removeAt(i);
                    break;
                }
            return linhas;
        };
    };
    const QList<Caso> casos{
        {"sped.txt", trocaNa("|C460|2D|00|201|", "30,90", "30,80"), "C460 de 30,80 e seus C470 somam 30,90"},
        {"sped.txt", trocaNa("|C420|01T1800|", "18,78", "18,79"),
         "C405 com venda bruta de 80,23 e seus C420 somam 80,24"},
        {"sped.txt", semA("|C470|"), "C460 de 30,90 e seus C470 somam 12,12"},
        {"sped.txt", semA("|0200|"), "0990 conta"},
        {"sintegra.txt", trocaNa("60A", "000000001878", "000000001877"),
         "60M com venda bruta de 8023 centavos e seus 60A somam 8022"},
        {"sintegra.txt", semA("75"), "o registro 90 conta"},
        {"movimento.txt", trocaNa("R05", "00000000002000", "00000000002001"),
         "R04 com subtotal de 3290 centavos e seus R05 somam 3291"},
    };
    for (const Caso& caso : casos) {
        const QStringList problemas = confere(copiaAssinada(caso.muda(registros(grava(caso.arquivo)))));
        ASSERT_FALSE(problemas.isEmpty()) << caso.problema;
        EXPECT_TRUE(problemas.join('\n').contains(caso.problema)) << problemas.join('\n').toStdString();
    }

    // one byte changed before the signature
    const QString caminho = grava("sped.txt");
    QByteArray bytes = readFile(caminho);
    bytes[bytes.indexOf("|C460|2D|00|201|") + 30] = '9';
    writeFile(caminho, bytes);
    EXPECT_EQ(confere(caminho).value(0), "Assinatura digital (EAD) não confere com a chave pública da loja.");
}

TEST_F(ConferenciaArquivoTest, AnUnsoundFileIsNeverNamed) {
    // a Z whose totalizers do not make its gross sale: the file is refused with its problem
    conexao().execute("Update PDVReducaoZItens Set Valor = 18.79 Where TotParcRedZ = '00T18'");
    try {
        grava("sped.txt");
        ADD_FAILURE() << "the file was named";
    } catch (const Error& erro) {
        EXPECT_TRUE(
            erro.message().startsWith("O arquivo gerado não passou na conferência e não foi gravado:\n"))
            << erro.message().toStdString();
        EXPECT_TRUE(erro.message().contains("C420 de 18,00 % soma 18,79 e os C490 da alíquota somam 18,78"))
            << erro.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(pasta.filePath("sped.txt")));
}

TEST(CaminhoLivre, AnExistingFileIsKeptAndTheNewOneNumbered) {
    QTemporaryDir pasta;
    const QString z = pasta.filePath("123456MV01234567890712202026.txt");
    EXPECT_EQ(fiscalfiles::CaminhoLivre(z), z);
    writeFile(z, "pendente\r\n");
    EXPECT_EQ(fiscalfiles::CaminhoLivre(z), pasta.filePath("123456MV01234567890712202026_2.txt"));
    writeFile(pasta.filePath("123456MV01234567890712202026_2.txt"), "outra\r\n");
    EXPECT_EQ(fiscalfiles::CaminhoLivre(z), pasta.filePath("123456MV01234567890712202026_3.txt"));
}

} // namespace
} // namespace mirovex::testing
