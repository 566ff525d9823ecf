#!/usr/bin/env bash
# Renders the widget icons' PNGs from their SVG sources beside them, at the size the
# SVG gives, with a transparent background. Run it after changing an icon's SVG.
set -euo pipefail
cd "$(dirname "$0")"
for base in JitterEnd trash titlebarclose fill collapse expand detach halp ../tips/arrow_prev ../tips/arrow_next; do
  for svg in "${base}"_*.svg; do
    convert -background none "$svg" "PNG32:${svg%.svg}.png"
  done
done
