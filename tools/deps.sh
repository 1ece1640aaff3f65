#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed. As root it installs what is
# missing with apt-get; otherwise it names the command to run and fails. With --tests it also
# makes sure of what the tests need.
set -euo pipefail

# What building and playing the game needs.
packages=(
  g++ cmake ninja-build pkg-config
  libpng-dev libfreetype-dev zlib1g-dev nlohmann-json3-dev libpugixml-dev
  libsdl2-dev libsdl2-mixer-dev libpixman-1-dev libmp3lame-dev fonts-liberation
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
# What only the tests and their extra builds need (--tests): a virtual display, the Java VM
# that drives the device library, clang for the fuzzers, the web build's compiler and browser.
test_packages=(
  xvfb xauth default-jdk-headless
  clang libclang-rt-14-dev python3
  emscripten chromium dpkg-dev
)
if [ "${1:-}" = "--tests" ]; then
  packages+=("${test_packages[@]}")
  # npm comes with Debian's npm package or with a nodejs that bundles it; ask for the package
  # only when there is no npm at all, since the two cannot be installed together.
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
