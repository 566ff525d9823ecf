#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what the desktop sees of it:
# a valid desktop entry, .fvd files (by name and by content) typed as the program's
# documents and opened with it, and the command on the PATH starting the installed
# program, which finds its Resources and a document named relative to where it started.
# check-install.sh <build folder> <document fixture>
set -euo pipefail
build=$1
fixture=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/share/applications/favels.desktop" || fail "desktop entry"
[ -f "$prefix/share/favels/Resources/Shaders/HDR2SDR.frag" ] || fail "Resources not installed"
[ ! -e "$prefix/share/favels/Resources/make_documents.cpp" ] || fail "generator installed as data"

mkdir -p "$work/docs" "$work/home" "$work/empty"
cp "$fixture" "$work/docs/My #1 drawing.fvd"
cp "$fixture" "$work/docs/no-extension"
export XDG_DATA_DIRS=$prefix/share XDG_DATA_HOME=$work/empty XDG_CONFIG_HOME=$work/empty XDG_CONFIG_DIRS=$work/empty
for doc in "My #1 drawing.fvd" no-extension; do
  type=$(xdg-mime query filetype "$work/docs/$doc")
  [ "$type" = application/x-favels-document ] || fail "$doc typed as '$type'"
done
handler=$(xdg-mime query default application/x-favels-document)
[ "$handler" = favels.desktop ] || fail "documents open with '$handler'"

# The installed program, started elsewhere, finds its Resources and the document.
if [ -n "${DISPLAY:-}" ]; then
  cd "$work/docs"
  output=$(HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config \
           XDG_CACHE_HOME=$work/home/.cache FAVELS_UNATTENDED=1 ASAN_OPTIONS=detect_leaks=0 \
           timeout 120 "$prefix/bin/Favels" --quit-after-first-frame "My #1 drawing.fvd" 2>&1) \
    || fail "installed program exited with $?: $output"
  grep -q "This file is " <<<"$output" || fail "the document did not open: $output"
  grep -q "couldn't load some required files" <<<"$output" && fail "Resources not found: $output"
fi
echo "install checked"
