#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any are missing.
# As root it runs apt-get itself; otherwise it prints the exact command and stops.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache clang-format
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libimgui-dev libstb-dev
  libsqlite3-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  libegl1 libegl-mesa0 libgl1-mesa-dri xvfb xdotool xauth
  dpkg-dev appstream desktop-file-utils
)
# scripts/fuzz.sh builds with clang and links libFuzzer.
if [ "${1:-}" = fuzz ]; then
  PACKAGES+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: these Debian packages are missing; install them with:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
