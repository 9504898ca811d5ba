#!/usr/bin/env bash
# Builds the product and runs the desktop application against the simulated unit.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "${JOBS:-2}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "scripts/demo.sh: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    echo "Run it from a desktop session to see the window. Without one you can still try the" >&2
    echo "unit with the command-line tool:  build/bin/oberin-dspctl --simulate info" >&2
    exit 1
fi
exec build/bin/oberin-dsp --simulate
