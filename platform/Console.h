#pragma once

#include <QTextStream>

namespace mirovex::console {

// The standard output and error of the command-line tools, as text streams.
inline QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

inline QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

} // namespace mirovex::console
