#!/usr/bin/env bash
# Installs the Debian packages that building and testing Tessil need, when missing.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libsdl2-dev googletest libgtest-dev libgmock-dev
          libbenchmark-dev libgif-dev libpng-dev python3-pil hyperfine clang libclang-rt-14-dev xvfb xdotool netpbm imagemagick gifsicle)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
