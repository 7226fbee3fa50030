#include "ecf/DiarioECF.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mirovex {
namespace {

class DiarioECFTest : public ::testing::Test {
protected:
    QByteArray conteudo() const {
        QFile arquivo(diario.caminho());
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }
    void substitui(const QByteArray& bytes) {
        QFile arquivo(diario.caminho());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(bytes);
    }

    QTemporaryDir pasta;
    DiarioECF diario{pasta.path()};
};

// A longer intent followed by a shorter one, written over it: the second is pending,
// whole; once concluded nothing is.
TEST_F(DiarioECFTest, EachIntentReplacesTheLastAndTheConclusionLeavesNonePending) {
    diario.registra(QStringLiteral("fecha"), {{QStringLiteral("consumidor"), QString(300, u'X')}});
    diario.registra(QStringLiteral("item"), {{QStringLiteral("numero"), 7}});
    const std::optional<DiarioECF::Intencao> pendente = diario.pendente();
    ASSERT_TRUE(pendente);
    EXPECT_EQ(pendente->passo, QStringLiteral("item"));
    EXPECT_EQ(pendente->dados, (QJsonObject{{QStringLiteral("numero"), 7}}));
    diario.conclui();
    EXPECT_FALSE(diario.pendente());
}

// A crash while the intent was being written leaves a record whose checksum fails: its
// command never ran, so nothing is pending. A file written whole by an earlier version
// is still read.
TEST_F(DiarioECFTest, ACutRecordIsNotPendingAndAnEarlierWholeFileIs) {
    diario.registra(QStringLiteral("item"), {{QStringLiteral("numero"), 7}});
    QByteArray cortado = conteudo();
    cortado.replace("7", "8");
    substitui(cortado);
    EXPECT_FALSE(diario.pendente());

    substitui(R"({"passo":"abre","cooAntes":12})");
    const std::optional<DiarioECF::Intencao> antigo = diario.pendente();
    ASSERT_TRUE(antigo);
    EXPECT_EQ(antigo->passo, QStringLiteral("abre"));
}

} // namespace
} // namespace mirovex
