#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any are missing.
set -euo pipefail

#   deps.sh           everything: the build, the tests, the sanitizers and the package checks
#   deps.sh --demo    only what building and running the two programs needs
# What building and running the programs needs.
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6uitools6 libqt6opengl6-dev
    libgl-dev libhidapi-dev libcjson-dev libudev-dev
    fonts-dejavu-core fonts-wqy-microhei
)
# What the tests add: the second compiler and its sanitizers, the test and benchmark libraries,
# the package's checks, and a private X server for the end-to-end session.
if [ "${1:-}" != "--demo" ]; then
    packages+=(
        clang libclang-rt-14-dev clang-format
        libgtest-dev libgmock-dev libbenchmark-dev
        dpkg-dev file desktop-file-utils appstream lintian
        xvfb xdotool openbox
    )
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
