#!/usr/bin/env bash
# A contact sheet of the whole demo: one frame a second (at 1280x720 unless
# --size says otherwise), drawn by the capture tool from the build's data, each
# frame a quarter of its size each way, laid out 12 to a row with the second
# under each frame.
# Usage: scripts/contact-sheet.sh [--size WxH] [BUILD_DIR] [OUT.png]
# (default build/ and BUILD_DIR/contact/demo-sheet.png, or demo-sheet-WxH.png
# for another size).
set -euo pipefail
size=1280x720
if [ "${1:-}" = --size ]; then
  size="${2:-}"
  shift 2 || true
fi
if ! [[ "$size" =~ ^([0-9]+)x([0-9]+)$ ]]; then
  echo "contact-sheet: --size $size: the size must be WxH, such as 1920x1080" >&2
  echo "usage: scripts/contact-sheet.sh [--size WxH] [BUILD_DIR] [OUT.png]" >&2
  exit 2
fi
thumb="$((BASH_REMATCH[1] / 4))x$((BASH_REMATCH[2] / 4))"
build="$(cd "${1:-build}" && pwd)"
name=demo-sheet.png
[ "$size" = 1280x720 ] || name="demo-sheet-$size.png"
out="${2:-$build/contact/$name}"
frames="$(mktemp -d)"
trap 'rm -rf "$frames"' EXIT
(cd "$build" && ./saltglass-capture --size "$size" --fps 60 --every 60 --frames "$frames" >/dev/null)
mkdir -p "$(dirname "$out")"
labelled=()
i=0
for f in "$frames"/frame*.png; do
  convert "$f" -resize "$thumb" -gravity south -background '#202020' -fill white -font DejaVu-Sans \
    -pointsize 14 -splice 0x18 -annotate +0+1 "${i} s" "$frames/l$(printf %05d $i).png"
  i=$((i + 1))
done
montage "$frames"/l*.png -tile 12x -geometry +2+2 -background '#101010' "$out"
echo "$out: $i frames"
