#!/usr/bin/env bash
# Installs what is missing, builds, prepares the embedded demo store when it is
# not there yet and starts the point of sale on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
bin="$root/build/bin"
"$bin/mirovex-demo" --folder "$bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
    echo "Não há tela gráfica (DISPLAY vazio). Para rodar numa tela virtual:"
    echo "    xvfb-run -a -s '-screen 0 1280x800x24' $bin/MirovexPDV"
    exit 1
fi
exec "$bin/MirovexPDV"
