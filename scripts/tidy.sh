#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: checks that find real faults) on the C++ sources changed
# since the commit named in .ci/tidy-base, or on the files given; every finding fails.
# Needs the build's compile_commands.json (scripts/build.sh makes it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ $# -gt 0 ]; then
    files=("$@")
else
    base=$(cat .ci/tidy-base)
    mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp' | grep -v '^cmake/' || true)
fi
[ ${#files[@]} -gt 0 ] || { echo "clang-tidy: nenhum arquivo alterado"; exit 0; }
echo "clang-tidy: ${#files[@]} arquivos"
printf '%s\0' "${files[@]}" | xargs -0 -n 4 -P "$(nproc)" clang-tidy -p build --quiet
