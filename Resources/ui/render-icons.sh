#!/usr/bin/env bash
# Renders the widget icons' PNGs from their SVG sources beside them, at the size the
# SVG gives, with a transparent background. Run it after changing an icon's SVG.
set -euo pipefail
cd "$(dirname "$0")"
for base in JitterEnd trash titlebarclose fill collapse expand detach halp settings colorpicker_switch dropper GOL ../tips/arrow_prev ../tips/arrow_next; do
  for svg in "${base}"_*.svg; do
    convert -background none "$svg" "PNG32:${svg%.svg}.png"
  done
done
# The actions' icons, the tool-strip images that actions show, and the New File dialog's pictures.
for svg in actions/*.svg Radial_Undo_Normal.svg Radial_Redo_Normal.svg outline_normal.svg marquee_normal.svg \
           zoom_normal.svg pan_normal.svg brush_normal.svg GOL.svg babyWarning.svg \
           randomTemplate.svg folder_normal.svg; do
  convert -background none "$svg" "PNG32:${svg%.svg}.png"
done
# The screen sampler's cursor: its cross centres on pixel (16, 16).
convert -background none cursors/alt_cross.svg PNG32:cursors/alt_cross.png
