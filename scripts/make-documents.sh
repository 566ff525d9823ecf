#!/usr/bin/env bash
# Remakes the shipped templates, samples and self-test documents (Resources/Templates,
# Resources/Samples, Resources/tests) with the program's own edits and writer: builds make_documents and runs it from the
# source tree on a private X server, with a temporary home so that no preference of
# the user's reaches the documents. BUILD_DIR names the build folder (build/dev).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/dev}
cmake --build "$build" --target make_documents
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
  XDG_RUNTIME_DIR=$home LIBGL_ALWAYS_SOFTWARE=1 \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/make_documents" Resources
