#!/usr/bin/env bash
# A contact sheet of the whole demo: one frame a second at 1280x720, drawn by the
# capture tool from the build's data, laid out 12 to a row with the second under
# each frame. Usage: scripts/contact-sheet.sh [BUILD_DIR] [OUT.png]
# (default build/ and BUILD_DIR/contact/demo-sheet.png).
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
out="${2:-$build/contact/demo-sheet.png}"
frames="$(mktemp -d)"
trap 'rm -rf "$frames"' EXIT
(cd "$build" && ./saltglass-capture --size 1280x720 --fps 60 --every 60 --frames "$frames" >/dev/null)
mkdir -p "$(dirname "$out")"
labelled=()
i=0
for f in "$frames"/frame*.png; do
  convert "$f" -resize 320x180 -gravity south -background '#202020' -fill white -font DejaVu-Sans \
    -pointsize 14 -splice 0x18 -annotate +0+1 "${i} s" "$frames/l$(printf %05d $i).png"
  i=$((i + 1))
done
montage "$frames"/l*.png -tile 12x -geometry +2+2 -background '#101010' "$out"
echo "$out: $i frames"
