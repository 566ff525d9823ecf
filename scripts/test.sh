#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the whole test suite in parallel; GL tests run on a virtual display with
# Mesa's software renderer. Then the fuzzers of the document reader and of the
# palette readers run for FAVELS_FUZZ_SECONDS each (60; 0 skips them) in a clang
# build of their own, from the seeds in tests/fixtures/fvd and tests/fixtures/palettes.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFAVELS_SANITIZE=ON >/dev/null
cmake --build build/test -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export LIBGL_ALWAYS_SOFTWARE=1
export XDG_RUNTIME_DIR="$(mktemp -d)"
# The server stays up between tests: by default it resets whenever its last client
# leaves, and a test connecting during the reset finds no display.
(cd build/test && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --output-on-failure --no-tests=error -j"$(nproc)" "$@")

fuzz_seconds="${FAVELS_FUZZ_SECONDS:-60}"
if [ "$fuzz_seconds" -gt 0 ]; then
  # Optimised a little, assertions kept: unoptimised, the reader's fixed work per document
  # held the fuzzer to half the inputs it now runs, or fewer.
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_FLAGS=-O1 -DFAVELS_LIBFUZZER=ON -DFAVELS_BENCH=OFF >/dev/null
  cmake --build build/fuzz -j"$(nproc)" --target fuzz_document_reader fuzz_palette_readers
  for target in document_reader:fvd palette_readers:palettes; do
    corpus="$(mktemp -d)"
    cp tests/fixtures/"${target#*:}"/* "$corpus"
    # A small quarantine keeps AddressSanitizer's memory flat over thousands of documents.
    # The rare-feature weighting of inputs (-entropic) costs a document reader of tens
    # of thousands of features a quarter of its time on every input; plain scheduling runs more.
    ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=64" \
    build/fuzz/tests/fuzz/fuzz_"${target%%:*}" -max_total_time="$fuzz_seconds" -max_len=65536 -rss_limit_mb=4096 \
      -entropic=0 -close_fd_mask=1 -artifact_prefix="$corpus/" "$corpus"
  done
fi
