#!/usr/bin/env bash
# Installs the Debian 12 packages the demo, its asset generator and its tests need (only what is missing),
# and any further packages named as arguments.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl1 libegl-mesa0
  # Only recommended by libdecor, and installs here skip recommendations: without it a native Wayland
  # window has no title bar or borders.
  libdecor-0-plugin-1-cairo
  libjpeg62-turbo-dev libpng-dev libmpg123-dev libmp3lame-dev libcairo2-dev fonts-dejavu-core
  libgtest-dev googletest
  xvfb xauth xdotool x11-utils x11-apps openbox i3-wm weston ffmpeg desktop-file-utils appstream
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
