#!/usr/bin/env bash
# Builds the product and runs the desktop application against the simulated unit.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "${JOBS:-2}"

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
