#!/usr/bin/env bash
# Builds the product and runs it against the simulated unit.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "${JOBS:-2}"
# Until the desktop application exists, the demo is the command-line identity query.
exec build/bin/oberin-dspctl --simulate info
