/*
 * Pins how printer text is broken into lines of at most 48 columns, how a label and a value share
 * one line, and how scaled integers and accented text are written.
 */
#include "platform/fiscalprinter/VirtualPrinterText.h"

#include <gtest/gtest.h>

using namespace mirovex::virtualprinter;

TEST(VirtualPrinterText, PrintedTextBreaksAtLineEndsAndBarsAndWrapsAt48Columns) {
    // Shorter than 48 columns, so a line made of blanks must come back whole, neither trimmed nor
    // dropped.
    const QString brancos(44, u' ');
    struct Caso {
        QString texto;
        QStringList linhas;
    };
    const Caso casos[] = {
        {"", {}},
        {"A|B", {"A", "B"}},
        {"A\r\nB\nC\rD", {"A", "B", "C", "D"}},
        {"A\r\n", {"A"}},
        {"A\r\n\r\n", {"A", ""}},
        {"A\r\n" + brancos + "\r\n", {"A", brancos}},
        {"Cliente : JOSE|CPF/CNPJ : 123|", {"Cliente : JOSE", "CPF/CNPJ : 123"}},
        {QString(60, u'X'), {QString(48, u'X'), QString(12, u'X')}},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(texto::quebra(caso.texto), caso.linhas) << caso.texto.toStdString();
}

TEST(VirtualPrinterText, ValuesSitFlushRightAndFilesCarryPlainAscii) {
    // The filler takes what label and value leave free: 48 - 8 - 7 = 33 blanks.
    EXPECT_EQ(texto::ladoALado("TOTAL R$", "1234,50"), "TOTAL R$" + QString(33, u' ') + "1234,50");
    EXPECT_EQ(texto::ladoALado(QString(60, u'D'), "9,99").size(), 48);
    // Values and percentages count hundredths, quantities thousandths: 1256 is 1,256.
    EXPECT_EQ(texto::valor(-5), "-0,05");
    EXPECT_EQ(texto::quantidade(1256), "1,256");
    EXPECT_EQ(texto::percentual(700), "07,00");
    EXPECT_EQ(texto::ascii("REDUÇÃO Z - MEMÓRIA Ñ €"), "REDUCAO Z - MEMORIA N ?");
}
