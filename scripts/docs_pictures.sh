#!/usr/bin/env bash
# Renders the user guide's pictures from the real windows (offscreen, against the simulated
# unit's data, both languages) with the render tests, and copies those the guide shows into
# docs/images. Run after changing a window; the check `user_guide_pictures` fails when the guide
# shows a picture that is not there.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
cmake --build build -j "${JOBS:-2}" --target app_tests dialogs_tests
build/bin/app_tests --gtest_filter='*MainWndRender.*:*GuidePictures.*' >/dev/null
build/bin/dialogs_tests --gtest_filter='AcousticWindows.*' >/dev/null
for picture in $(grep -ho 'images/[A-Za-z_]*\.png' docs/guide.md README.md | sort -u); do
    cp "build/test-output/$(basename "$picture")" "docs/$picture"
done
echo "docs/images refreshed"
