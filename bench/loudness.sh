#!/usr/bin/env bash
# The music's loudness as a listener meets it, measured on the capture tool's
# WAV of the whole demo with ffmpeg's EBU R 128 meter: integrated loudness,
# loudness range and true peak, the loudness of each section of the running
# order, and a spectrogram to look at (sox). Prints figures; judges nothing.
#   bench/loudness.sh [OUT_DIR]     (default build/loudness; run after a build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/${BUILD_DIR:-build}"
out="${1:-$build/loudness}"
mkdir -p "$out"
for tool in ffmpeg sox; do
  command -v $tool >/dev/null || { echo "loudness: $tool is not installed (Debian package $tool)" >&2; exit 1; }
done
wav="$out/music.wav"
(cd "$build" && ./saltglass-capture --size 64x48 --fps 25 --audio "$wav")

meter() {  # start end -> "I LRA TP" of that stretch (end 0: to the end)
  local trim="atrim=start=$1"
  [ "$2" != 0 ] && trim="$trim:end=$2"
  ffmpeg -nostdin -hide_banner -nostats -i "$wav" -af "$trim,ebur128=peak=true" -f null - 2>&1 |
    awk '/Integrated loudness:/ {s=1} s && /I:/ {i=$2} s && /LRA:/ {l=$2} s && /Peak:/ {p=$2} END {print i, l, p}'
}

read -r integrated range peak < <(meter 0 0)
echo "whole demo: integrated $integrated LUFS, loudness range $range LU, true peak $peak dBTP"
echo "  (release targets: -14 LUFS within 1.5 LU, range at least 5 LU, true peak at most -1 dBTP)"

# The sections of the running order, from the score's marks (score_check's times).
echo
echo "per section (integrated loudness, LUFS):"
sections=$(cd "$build" && ./score_check | awk '
  / create hyper /  {printf "tesseract %s\n", $1}
  / create organ /  {printf "cube-organ %s\n", $1}
  / create pommes / {printf "fries %s\n", $1}
  / create credits /{printf "crew %s\n", $1}
  / create olive /  {printf "olive %s\n", $1}
  / create font /   {printf "letters %s\n", $1}
  / create lens /   {printf "lens %s\n", $1}
  / create greets / {printf "greetings %s\n", $1}
  / delete greets / {printf "end %s\n", $1}')
previous_name=intro
previous_start=0
while read -r name start; do
  read -r i _ _ < <(meter "$previous_start" "$start")
  printf "  %-11s %6.1f-%6.1f s  %s\n" "$previous_name" "$previous_start" "$start" "$i"
  previous_name=$name
  previous_start=$start
done <<< "$sections"
read -r i _ _ < <(meter "$previous_start" 0)
printf "  %-11s %6.1f-   end    %s\n" "$previous_name" "$previous_start" "$i"

sox "$wav" -n spectrogram -x 1600 -y 513 -z 90 -t "Saltglass: the music" -o "$out/spectrogram.png"
sox "$wav" -n stat 2>&1 | awk '/Maximum amplitude|RMS +amplitude/'
echo
echo "spectrogram: $out/spectrogram.png; the music alone: $wav"
