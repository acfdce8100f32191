#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing Snackyard need.
# Installs only what is missing; safe to run again. Uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  nlohmann-json3-dev libspdlog-dev libfmt-dev libglm-dev libcli11-dev
  librecast-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libopenal-dev libstb-dev libgl-dev libgles-dev libegl-dev libgl1-mesa-dri
  fonts-quicksand fonts-dejavu-core
  xvfb xauth ccache
  clang libclang-rt-14-dev llvm
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
