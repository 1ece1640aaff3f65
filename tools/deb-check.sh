#!/usr/bin/env bash
# Builds the release game, packs it as a .deb with CPack, installs that with apt (as root),
# plays the headless demo from the installed /usr/bin/tarnwick and removes the package again.
# Without root it stops after building the package and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target tarnwick placeholder_pack
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls build/release/tarnwick_*.deb)
echo "deb-check: built $deb"
if [ "$(id -u)" -ne 0 ]; then
  echo "deb-check: not root, so the package is not installed; run as root to install and play it" >&2
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "./$deb" >/dev/null
trap 'apt-get -o DPkg::Lock::Timeout=900 remove -y -qq tarnwick >/dev/null' EXIT
data=$(mktemp -d)
/usr/bin/tarnwick --headless --script tools/demo.script --data "$data" --trace "$data/trace.txt" 2>/dev/null
grep -q "scene: Level_Screen" "$data/trace.txt"
rm -rf "$data"
echo "deb-check: installed $deb and played the headless demo from /usr/bin/tarnwick"
