#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing.
# Runs apt-get update only when something has to be installed; uses sudo when not root.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev
  libsdl2-dev libpulse-dev
  libgl-dev libgl1-mesa-dev libglu1-mesa-dev libegl-dev libegl1-mesa-dev libgl1-mesa-dri
  libpng-dev zlib1g-dev
  lib3ds-dev
  libopenmpt-dev openmpt123
  libsndfile1-dev
  libgtk-3-dev
  valgrind clang libclang-rt-14-dev
  xvfb openbox xdotool wmctrl x11-utils imagemagick xserver-xorg-video-dummy xserver-xorg-core
  pulseaudio pulseaudio-utils sox ffmpeg bc
  pipewire pipewire-bin pipewire-pulse wireplumber dbus-daemon
  dpkg-dev lintian python3 zip unzip
  libcairo2-dev libpango1.0-dev fonts-dejavu-core nlohmann-json3-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "bootstrap: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
