#!/usr/bin/env bash
# Set-up for the web build and its browser test, run once before `cmake --preset web`:
#  - the sources of the libraries the engine links, as Debian ships them (apt-get source, into
#    .cache/web-src/), because the web build compiles them itself and downloads nothing;
#  - the browser test's driver, installed with npm into tests/web/node_modules.
# The Debian packages themselves (emscripten, chromium, ...) come from tools/deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

sources=(zlib libpng1.6 freetype pugixml)
dest=.cache/web-src

have_all_sources() {
  for s in "${sources[@]}"; do
    compgen -G "$dest/$s-[0-9]*/" >/dev/null || return 1
  done
}

# apt-get source needs deb-src entries; they are made from the machine's own Debian deb
# entries, so the sources come from the same archive as the packages.
enable_source_entries() {
  local base=/etc/apt/sources.list.d/tarnwick-deb-src
  compgen -G "$base.*" >/dev/null && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "tools/web-deps.sh: run as root once to add deb-src entries (needed by apt-get source)" >&2
    exit 1
  fi
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && grep -q '^Types:.*deb' "$f" && grep -qi debian "$f" || continue
    # Stanza by stanza; the security archive is left out (it does not serve sources here).
    awk -v RS= -v ORS='\n\n' '/Types:.*deb/ && !/security/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
      "$f" >>"$base.sources"
  done
  if [ ! -f "$base.sources" ] && [ -f /etc/apt/sources.list ]; then
    sed -n -e '/security/d' -e 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list >"$base.list"
  fi
  apt-get -o DPkg::Lock::Timeout=900 update -qq
}

if ! have_all_sources; then
  enable_source_entries
  mkdir -p "$dest"
  (cd "$dest" && apt-get source -qq "${sources[@]}" 2>&1 | grep -v -e '^W: Download is performed unsandboxed' -e '^dpkg-source: info' || true)
  have_all_sources || { echo "tools/web-deps.sh: apt-get source did not unpack ${sources[*]}" >&2; exit 1; }
fi

# The lock file pins the exact driver; --no-audit and --no-fund keep npm to the install.
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
