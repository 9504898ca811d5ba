#!/usr/bin/env bash
# Builds the product and runs the desktop application against the simulated unit.
set -euo pipefail
cd "$(dirname "$0")/.."

# Only what it runs: the two programs and the simulated unit's firmware images. A build folder
# already there (scripts/test.sh makes one) is used as it is; a new one is a release build
# without the tests, its sources compiled in batches (half the time of a file-by-file build).
bash scripts/deps.sh --demo
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DOBERIN_BUILD_TESTS=OFF \
        -DOBERIN_BUILD_BENCHMARKS=OFF -DOBERIN_UNITY_BUILD=ON
fi
cmake --build build -j "${JOBS:-2}" --target oberin-dsp oberin-dspctl sim_firmware_images

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "scripts/demo.sh: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the" >&2
    echo "window cannot be shown. Run it from a desktop session. Meanwhile, the simulated unit" >&2
    echo "as the command-line tool sees it:" >&2
    build/bin/oberin-dspctl --simulate info || true
    echo "and a firmware upgrade of the simulated unit with the build's test image:" >&2
    build/bin/oberin-dspctl --simulate upgrade build/sim-firmware/OA_AUDIO_FLASH_UPG.bin || true
    exit 1
fi
echo "Options > Firmware upgrade: pick build/sim-firmware/OA_AUDIO_MCU_UPG.bin or" \
     "OA_AUDIO_FLASH_UPG.bin (test images of the simulated unit, v16.0)." >&2
echo "With --simulate-firmware 15.0 (e.g. scripts/demo.sh --simulate-firmware 15.0) the unit" \
     "starts on old firmware and is offered the forced update." >&2
exec build/bin/oberin-dsp --simulate "$@"
