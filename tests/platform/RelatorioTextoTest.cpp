/*
 * Drives a text report from opening to closing and reads its pages back as grids of lines and
 * columns counted from 1. The fixture gives the report a page of 5 lines by 20 columns and a
 * message service that records what is shown, so misuse is checked by message text and not by
 * exceptions. Texts are taken between Abrir and Fechar, and by the time the report is closed the
 * preview callback has run once.
 */
#include "platform/reports/RelatorioTexto.h"
#include "support/ScriptedMessageService.h"

#include <gtest/gtest.h>

namespace mirovex::testing {
namespace {

using reports::RelatorioTexto;

class RelatorioTextoTest : public ::testing::Test {
protected:
    RelatorioTextoTest() : relatorio(mensagens, configuracao()) {
        relatorio.setVisualizacao([this](const RelatorioTexto&) { ++visualizacoes; });
    }

    static reports::ConfiguracaoRelatorio configuracao() {
        reports::ConfiguracaoRelatorio config;
        config.TamanhoQteLinhas = 5;
        config.TamanhoQteColunas = 20;
        return config;
    }

    ScriptedMessageService mensagens;
    // Stays below mensagens: members are built in declaration order and the report takes the
    // message service in its constructor.
    RelatorioTexto relatorio;
    int visualizacoes = 0;
};

TEST_F(RelatorioTextoTest, TextsFillTheGridOfThePageWithTheirStyles) {
    relatorio.Abrir();
    relatorio.Imp(1, 3, QStringLiteral("TITULO"));
    relatorio.ImpF(2, 1, QStringLiteral("AVISO"), reports::Negrito | reports::Comprimido12);
    relatorio.Imp(2, 3, QStringLiteral("X"));
    // Columns 18, 19 and 20 are what is left of a 20-column line, so three letters fit after 17
    // blanks.
    relatorio.Imp(3, 18, QStringLiteral("CORTADO"));
    relatorio.Novapagina();
    relatorio.Imp(1, 1, QStringLiteral("PAGINA 2"));
    relatorio.Fechar();

    ASSERT_EQ(relatorio.paginas().size(), 2u);
    const reports::PaginaRelatorio& primeira = relatorio.paginas().front();
    EXPECT_EQ(primeira.linha(1), QStringLiteral("  TITULO"));
    EXPECT_EQ(primeira.linha(2), QStringLiteral("AVXSO")) << "a later text covers an earlier one";
    EXPECT_EQ(primeira.linha(3), QStringLiteral("                 COR")) << "cut at the last column";
    EXPECT_EQ(primeira.estilo(2, 1), 33u);
    EXPECT_EQ(primeira.estilo(2, 3), 0u);
    EXPECT_EQ(relatorio.paginas().back().linha(1), QStringLiteral("PAGINA 2"));
    EXPECT_EQ(visualizacoes, 1);
    EXPECT_TRUE(mensagens.shown().isEmpty());
}

TEST_F(RelatorioTextoTest, MisuseIsToldAndChangesNothing) {
    relatorio.Imp(1, 1, QStringLiteral("ANTES"));
    EXPECT_EQ(mensagens.last(), QStringLiteral("Erro #06 - (IMP/IMPF) Relatório não foi aberto..."));
    relatorio.Abrir();
    relatorio.Abrir();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Erro #01 - (ABRIR) Relatório já foi aberto..."));
    struct Caso {
        int linha, coluna;
        const char* mensagem;
    };
    for (const Caso& caso :
         {Caso{0, 1, "> 0"}, Caso{1, -2, "> 0"}, Caso{1000, 1, "< 1000"}, Caso{3, 1000, "< 1000"}}) {
        // Emptied before each case so that the count of 1 proves this very call gave a message.
        mensagens.clear();
        relatorio.Imp(caso.linha, caso.coluna, QStringLiteral("FORA"));
        ASSERT_EQ(mensagens.shown().size(), 1);
        EXPECT_TRUE(mensagens.last().startsWith(
            QStringLiteral("RDPRINT: Posição de Impressão inválida, Linha/Coluna")));
        EXPECT_TRUE(mensagens.last().endsWith(QLatin1String(caso.mensagem)))
            << caso.linha << "," << caso.coluna;
    }
    // 999 is the highest position accepted on both axes. The single trecho found afterwards is
    // this text, which shows that ANTES and the FORA calls stored nothing.
    relatorio.Imp(999, 999, QStringLiteral("LONGE"));
    relatorio.Fechar();
    ASSERT_EQ(relatorio.paginas().size(), 1u);
    EXPECT_EQ(relatorio.paginas().front().trechos().size(), 1u);
    EXPECT_EQ(relatorio.paginas().front().linhas(), 999) << "a text further down lengthens the page";
}

TEST_F(RelatorioTextoTest, TransliterationWritesPlainLetters) {
    relatorio.configuracao().acentuacao = reports::Acentuacao::Transliterar;
    relatorio.Abrir();
    relatorio.Imp(1, 1, QStringLiteral("NÃO É Nº AÇÃO"));
    EXPECT_EQ(relatorio.paginas().front().linha(1), QStringLiteral("NAO E No ACAO"));
}

} // namespace
} // namespace mirovex::testing
