#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace mirovex::fiscal {

// A subcommand of mirovex-fiscal: its name, its usage lines and what runs it with
// the arguments after the name. It answers the program's exit code.
struct Subcomando {
    QString nome;
    QString uso;
    std::function<int(const QStringList& argumentos)> executa;
};

// Every subcommand, in the order their source files registered them.
QList<Subcomando>& subcomandos();

// Each subcommand's source file registers it with a static object of this kind.
struct RegistraSubcomando {
    explicit RegistraSubcomando(Subcomando subcomando) { subcomandos().append(std::move(subcomando)); }
};

} // namespace mirovex::fiscal
