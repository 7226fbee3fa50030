#!/usr/bin/env bash
# Checks that every tracked C++ file follows the committed .clang-format; prints
# where a file differs and fails. Changes nothing (clang-format -i mends a file).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
