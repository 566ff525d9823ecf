#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the whole test suite in parallel; GL tests run on a virtual display with
# Mesa's software renderer. Then the fuzzers of the readers of outside input (documents,
# palettes, cell clipboard data, scripts, speed-paint recordings, shape files, preset and
# update status files, GIF structure, shader annotations) run side by side for
# FAVELS_FUZZ_SECONDS (60; 0 skips them), built by clang while the tests run, each from
# its seeds in tests/fixtures.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Both builds link with lld, several times faster than the default linker on executables
# of this size, and keep line tables only as debug information: a sanitizer's report
# still names each frame's file and line. Their executables are not position-independent:
# each of the thousands of test processes would otherwise first relocate millions of the
# sanitizers' pointers.
fast=(-DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1
  "-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -no-pie" -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFAVELS_SANITIZE=ON "${fast[@]}" >/dev/null
cmake --build build/test -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export LIBGL_ALWAYS_SOFTWARE=1
export XDG_RUNTIME_DIR="$(mktemp -d)"

# The fuzzers' build runs beside the tests at a lower priority and on half the cores: it
# takes what the tests leave idle, most of all at the end of their run.
fuzz_seconds="${FAVELS_FUZZ_SECONDS:-60}"
# Each fuzzer with the seed folder it starts from.
fuzz_corpora=(document_reader:fvd palette_readers:palettes cell_clipboard:cellclipboard script_runner:scripts
  recording_replay:recordings shape_files:shapes preset_files:presets gif_structure:gif
  shader_annotations:shaderfiles)
fuzz_targets=("${fuzz_corpora[@]%%:*}")
if [ "$fuzz_seconds" -gt 0 ]; then
  # Optimised a little, assertions kept: unoptimised, the reader's fixed work per document
  # held the fuzzer to half the inputs it now runs, or fewer.
  (nice -n 10 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_FLAGS=-O1 -DFAVELS_LIBFUZZER=ON \
      -DFAVELS_BENCH=OFF "${fast[@]}" &&
    nice -n 10 cmake --build build/fuzz -j"$(( $(nproc) / 2 + 1 ))" \
      --target "${fuzz_targets[@]/#/fuzz_}") >build/fuzz-build.log 2>&1 &
  fuzz_build=$!
fi

# A third of the cores, and at least two, run a program under test each: CTest is given as
# many "program" slots, and the tests as many turns (ProgramTurn).
export FAVELS_PROGRAM_TURNS=$(( $(nproc) / 3 > 2 ? $(nproc) / 3 : 2 ))
resources="$PWD/build/test/ctest-resources.json"
printf '{"version": {"major": 1, "minor": 0}, "local": [{"program": [{"id": "turns", "slots": %d}]}]}\n' \
  "$FAVELS_PROGRAM_TURNS" >"$resources"
# The server stays up between tests: by default it resets whenever its last client
# leaves, and a test connecting during the reset finds no display.
tests_passed=true
(cd build/test && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --output-on-failure --no-tests=error -j"$(nproc)" --resource-spec-file "$resources" "$@") ||
  tests_passed=false

if [ "$fuzz_seconds" -gt 0 ] && ! wait "$fuzz_build"; then
  cat build/fuzz-build.log
  exit 1
fi
$tests_passed
[ "$fuzz_seconds" -gt 0 ] || exit 0

# The fuzzers run side by side, each into a log of its own: a failure shows the log, a pass
# its count of runs.
fuzzers=()
for target in "${fuzz_corpora[@]}"; do
  corpus="$(mktemp -d)"
  cp tests/fixtures/"${target#*:}"/* "$corpus"
  # A small quarantine keeps AddressSanitizer's memory flat over thousands of documents.
  # The rare-feature weighting of inputs (-entropic) costs a document reader of tens
  # of thousands of features a quarter of its time on every input; plain scheduling runs more.
  # An input that runs a minute is reported as a hang: the total time is only looked at
  # between inputs, and libFuzzer's own limit is twenty minutes.
  ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=64" \
  build/fuzz/tests/fuzz/fuzz_"${target%%:*}" -max_total_time="$fuzz_seconds" -timeout=60 -max_len=65536 \
    -rss_limit_mb=4096 -entropic=0 -close_fd_mask=1 -artifact_prefix="$corpus/" "$corpus" >"$corpus/fuzz.log" 2>&1 &
  fuzzers+=("$!:$corpus")
done
fuzz_passed=true
for fuzzer in "${fuzzers[@]}"; do
  if wait "${fuzzer%%:*}"; then
    grep -h '^Done ' "${fuzzer#*:}/fuzz.log" || true
  else
    cat "${fuzzer#*:}/fuzz.log"
    fuzz_passed=false
  fi
done
$fuzz_passed
