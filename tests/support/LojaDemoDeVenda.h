#pragma once

#include "database/Connection.h"
#include "support/ProgramasConstruidos.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace mirovex::testing {

// A demo store's workstation folder made by mirovex-demo, whose cashier sells scripts
// through mirovex-venda (the cashier's password is taken at the first run). The test
// is skipped when a program it runs is not built.
class LojaDemoDeVenda : public ::testing::Test {
protected:
    // `opcoesDemo`: further options of mirovex-demo (--tef); `outrosProgramas`: other
    // programs of build/bin the test runs.
    explicit LojaDemoDeVenda(QStringList opcoesDemo = {}, const QStringList& outrosProgramas = {});

    void SetUp() override;
    void TearDown() override;

    // mirovex-venda's arguments for the script `comandos`, written in the folder.
    QStringList argumentos(const QString& comandos);
    Execucao roteiro(const QString& comandos);
    // A connection of the test's own to the store's database (the embedded database is
    // one program's at a time: close it before running one).
    std::unique_ptr<db::Connection> banco();

    QTemporaryDir pasta;

private:
    QStringList opcoesDemo_;
    QStringList programas_;
};

} // namespace mirovex::testing
