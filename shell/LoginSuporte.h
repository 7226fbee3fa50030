#pragma once

#include <QString>
#include <optional>

namespace mirovex {

// The support account the login fills in by itself while the program runs under
// a debugger. Its password is never built in: it comes from the setting
// MIROVEX_SUPORTE_SENHA, and without it nothing is filled in.
class LoginSuporte {
public:
    static inline const QString Usuario = QStringLiteral("SUPORTE");
    static inline const char* const SenhaSetting = "MIROVEX_SUPORTE_SENHA";

    // True when a debugger is attached to this process.
    static bool sobDepurador();
    // The password to fill in: only under a debugger and when the setting holds one.
    static std::optional<QString> senhaAutomatica();
};

} // namespace mirovex
