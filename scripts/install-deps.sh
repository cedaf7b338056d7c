#!/usr/bin/env bash
# Installs every Debian package the game, its tools and its tests need, and only what is missing.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++ clang python3
  libsdl2-dev libepoxy-dev libgl-dev libegl-dev libgl1-mesa-dri
  libbullet-dev libopenal-dev libsndfile1-dev
  libturbojpeg0-dev libjpeg62-turbo-dev libpng-dev libstb-dev
  libfreetype-dev libharfbuzz-dev fonts-dejavu-core
  libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libcli11-dev
  libglm-dev
  librsvg2-bin
  xvfb xauth mesa-utils xdotool imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
