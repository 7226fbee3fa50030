#!/usr/bin/env bash
# Installs, from Debian 12's packages, whatever the build, the tests and the
# embedded database need and this machine lacks. Safe to run again.
set -euo pipefail
packages=(
    cmake g++ make pkg-config git
    qt6-base-dev qt6-serialport-dev libgl-dev
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
    libssl-dev openssl
    libgtest-dev
    xvfb xauth
    poppler-utils
    fonts-dejavu-core
    clang-format clang-tidy
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Instalando: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
