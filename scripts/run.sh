#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it. Without a display it
# starts a virtual one (Xvfb) and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFAVELS_TESTS=OFF >/dev/null
cmake --build build/release --target Favels -j"$(nproc)"

if [ -z "${DISPLAY:-}" ]; then
  echo "No display is set: starting the editor on a virtual display (Xvfb :99)."
  Xvfb :99 -screen 0 1600x1000x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null' EXIT
  export DISPLAY=:99
  for _ in $(seq 50); do [ -e /tmp/.X11-unix/X99 ] && break; sleep 0.1; done
fi
exec_status=0
build/release/Favels "$@" || exec_status=$?
exit $exec_status
