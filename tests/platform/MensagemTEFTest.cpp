/*
 * Checks the text messages of the TEF file exchange and the settings that say where the files lie.
 * A message is filled with define and defineComprovante, turned into bytes by texto and read back
 * by MensagemTEF::le, which gives no value for an incomplete text. ConfiguracaoTEF::grava stores
 * the two exchange folders, from which ConfiguracaoTEF::le builds the file paths.
 */
#include "platform/tef/MensagemTEF.h"
#include "platform/tef/ConfiguracaoTEF.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mirovex::tef {
namespace {

TEST(MensagemTEFTest, LinhasDoArquivoDeTroca) {
    MensagemTEF requisicao(QStringLiteral("CRT"), QStringLiteral("1234567890"));
    requisicao.define(3, QStringLiteral("2490"));
    requisicao.define(30, QStringLiteral("Transação não autorizada"));
    requisicao.defineComprovante({QStringLiteral("REDE DEMO"), QStringLiteral("NSU: 1")});
    EXPECT_EQ(requisicao.texto(), QByteArray("000-000 = CRT\r\n"
                                             "001-000 = 1234567890\r\n"
                                             "003-000 = 2490\r\n"
                                             "030-000 = Transacao nao autorizada\r\n"
                                             "028-000 = 2\r\n"
                                             "029-001 = \"REDE DEMO\"\r\n"
                                             "029-002 = \"NSU: 1\"\r\n"
                                             "999-999 = 0\r\n"));

    const std::optional<MensagemTEF> lida = MensagemTEF::le(requisicao.texto());
    ASSERT_TRUE(lida);
    EXPECT_EQ(lida->comando(), QStringLiteral("CRT"));
    EXPECT_EQ(lida->identificacao(), QStringLiteral("1234567890"));
    EXPECT_EQ(lida->centavos(), 2490);
    // The quotes belong to the form of the file and are gone after reading.
    EXPECT_EQ(lida->comprovante(), (QStringList{QStringLiteral("REDE DEMO"), QStringLiteral("NSU: 1")}));
    // Approval needs a field 009-000 holding 0, and this message has no such field.
    EXPECT_FALSE(lida->aprovada());
}

TEST(MensagemTEFTest, LeituraDeRespostas) {
    // Without the 999-999 line there is no message, so a file caught half written is not taken for
    // an answer. Unknown fields and lines of another form are skipped and do not spoil the rest.
    const struct {
        const char* texto;
        bool completa;
        bool aprovada;
    } casos[] = {
        {"000-000 = CRT\r\n009-000 = 0\r\n999-999 = 0\r\n", true, true},
        {"000-000 = CRT\n009-000 = 0\n999-999 = 0\n", true, true}, // line feeds alone
        {"000-000 = CRT\r\n009-000 = 5\r\n999-999 = 0\r\n", true, false},
        {"000-000 = CRT\r\n009-000 = 0\r\n", false, false}, // still being written
        {"000-000 = CRT\r\n123-456 = DESCONHECIDO\r\nlixo\r\n009-000 = 0\r\n999-999 = 0\r\n", true, true},
    };
    for (const auto& caso : casos) {
        const std::optional<MensagemTEF> lida = MensagemTEF::le(QByteArray(caso.texto));
        ASSERT_EQ(lida.has_value(), caso.completa) << caso.texto;
        if (lida) {
            EXPECT_EQ(lida->aprovada(), caso.aprovada) << caso.texto;
        }
    }
}

TEST(ConfiguracaoTEFTest, PastasConfiguraveis) {
    QTemporaryDir pasta;
    // Nothing has been saved in this folder yet, so these are the defaults.
    const ConfiguracaoTEF padrao = ConfiguracaoTEF::le(pasta.path());
    EXPECT_EQ(padrao.EsperaSTS, 7);
    EXPECT_TRUE(padrao.ArqReq.endsWith(QStringLiteral("TEF_DIAL/req/intpos.001")))
        << padrao.ArqReq.toStdString();
    EXPECT_TRUE(padrao.ArqSTS.endsWith(QStringLiteral("TEF_DIAL/resp/intpos.sts")));
    EXPECT_EQ(padrao.ArqPendente, QDir(pasta.path()).filePath(QStringLiteral("TEF_PENDENTE.txt")));

    ConfiguracaoTEF::grava(pasta.path(), QStringLiteral("/troca/req"), QStringLiteral("/troca/resp"));
    const ConfiguracaoTEF gravada = ConfiguracaoTEF::le(pasta.path());
    // The temporary file lies in the same folder as the request, and the status file in the same
    // folder as the response.
    EXPECT_EQ(gravada.ArqTemp, QStringLiteral("/troca/req/intpos.tmp"));
    EXPECT_EQ(gravada.ArqReq, QStringLiteral("/troca/req/intpos.001"));
    EXPECT_EQ(gravada.ArqSTS, QStringLiteral("/troca/resp/intpos.sts"));
    EXPECT_EQ(gravada.ArqResp, QStringLiteral("/troca/resp/intpos.001"));
    // grava is given the folders alone, so the wait keeps its default.
    EXPECT_EQ(gravada.EsperaSTS, 7);
}

} // namespace
} // namespace mirovex::tef
