#pragma once

#include <QStringList>

// The subcommands of mirovex-fiscal: each takes the arguments after its name and
// answers the program's exit code.
int executaSintegra(const QStringList& argumentos);
int executaSped(const QStringList& argumentos);
