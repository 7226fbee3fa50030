/*
 * Checks that NomeComputador keeps at most the first 15 characters of the environment's name:
 * 20-character CAIXA-LOJA-CENTRO-01 becomes CAIXA-LOJA-CENT, and an empty name stays empty.
 */
#include "shell/ComputerName.h"
#include "support/FakeSystem.h"

#include <gtest/gtest.h>

using namespace mirovex;

TEST(NomeComputador, AtMostFifteenCharacters) {
    mirovex::testing::FakeEnvironment environment;
    EXPECT_EQ(NomeComputador(environment), QStringLiteral("CAIXA01"));
    environment.name = QStringLiteral("CAIXA-LOJA-CENTRO-01");
    EXPECT_EQ(NomeComputador(environment), QStringLiteral("CAIXA-LOJA-CENT"));
    environment.name.clear();
    EXPECT_EQ(NomeComputador(environment), QString());
}
