#!/usr/bin/env bash
# Installs every Debian package that building, running and testing ORVANE needs.
# Idempotent: packages already present are skipped, and apt-get runs only when something is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build pkg-config g++ ccache git
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev nlohmann-json3-dev libcpp-httplib-dev libfmt-dev libcli11-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev fonts-noto-cjk
  libepoxy-dev libsndfile1-dev libsoxr-dev libsqlite3-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  clang-14 libclang-rt-14-dev clang-format-14
  zlib1g-dev libbrotli-dev ca-certificates
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
