#!/usr/bin/env bash
# Builds the Debian package oberin-dsp from scratch: a release build without tests in
# build-package/, then `cpack`. Prints the package's path.
#   scripts/package.sh [CMAKE_OPTION...]    e.g. -DOBERIN_FIRMWARE_DIR=/path/to/firmware
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-2}
bash scripts/deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DOBERIN_BUILD_TESTS=OFF -DOBERIN_BUILD_BENCHMARKS=OFF "$@"
cmake --build build-package -j "$jobs"
(cd build-package && cpack -G DEB)
ls "$PWD"/build-package/oberin-dsp_*.deb
