#pragma once

#include "database/Connection.h"

#include <functional>

namespace mirovex::registration {

// Keys taken as the table's highest key plus one just before writing (1 on an empty
// table). Two workstations may take the same number at the same moment: the one whose
// write the database refuses for the duplicate key takes the next number and writes
// again, so no record is lost.
class ChaveSequencial {
public:
    // How many numbers are tried before the refusal is passed on.
    static constexpr int Tentativas = 20;

    // Table and field are names the program gives; anything else raises an Error.
    ChaveSequencial(db::Connection& connection, const QString& tabela, const QString& campo);

    // "SELECT MAX(<field>) AS MAIOR FROM <table>" plus one.
    int proxima() const;
    // Runs the write with a key from proxima(); when the database refuses it for a
    // duplicate key, runs it again with the next one. The write must leave nothing
    // behind when it fails (one transaction).
    void grava(const std::function<void(int chave)>& escrita) const;
    // Runs between taking a key and writing it: another workstation may write then.
    std::function<void(int chave)> depoisDeTomar;

    // The database refused a row for a key that already exists.
    static bool chaveDuplicada(const std::exception& erro);

private:
    db::Connection& connection_;
    QString tabela_;
    QString campo_;
};

} // namespace mirovex::registration
