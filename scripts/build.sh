#!/usr/bin/env bash
# Configures and builds everything into build/ (executables in build/bin/);
# every compiler warning is an error; MIROVEX_WERROR=OFF lets warnings through while you work.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMIROVEX_WARNINGS_AS_ERRORS="${MIROVEX_WERROR:-ON}" >/dev/null
cmake --build "$root/build" -j"$(nproc)"
