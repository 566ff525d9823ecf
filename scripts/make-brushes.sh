#!/usr/bin/env bash
# Remakes the built-in brush presets (Resources/Pixel Brushes.xml) with the program's own
# brush writer: builds make_brushes, which renders the tips first, and runs it from the
# source tree, whose Resources/ the presets name their tips in. BUILD_DIR names the
# build folder (build/dev).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/dev}
cmake --build "$build" --target make_brushes
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} "$build/make_brushes" "Resources/Pixel Brushes.xml"
