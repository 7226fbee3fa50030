#!/usr/bin/env bash
# Configures and builds everything into build/ (executables in build/bin/);
# MIROVEX_WERROR=ON makes every compiler warning an error (CI).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMIROVEX_WARNINGS_AS_ERRORS="${MIROVEX_WERROR:-OFF}" >/dev/null
cmake --build "$root/build" -j"$(nproc)"
