#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the headless demo from there. The
# installed game must find the pack installed beside it: a picture taken out of that pack is
# reported missing in the trace.
#   install-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/tarnwick share/tarnwick/assets/Main_Play.png share/tarnwick/assets/fonts/arial.ttf \
         share/applications/tarnwick.desktop share/icons/hicolor/256x256/apps/tarnwick.png; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
[ ! -e "$prefix/share/tarnwick/assets/.generated" ] || { echo "the build's stamp was installed" >&2; exit 1; }

rm "$prefix/share/tarnwick/assets/Main_Title.png"
"$prefix/bin/tarnwick" --headless --script "$source/tools/demo.script" --data "$prefix/data" \
  --trace "$prefix/trace.txt" 2>/dev/null
grep -q "scene: Level_Screen" "$prefix/trace.txt" || { echo "the demo did not reach the level selection" >&2; exit 1; }
grep -q "missing file: Main_Title.png" "$prefix/trace.txt" || { echo "the installed game did not read its own pack" >&2; exit 1; }
echo "installed and played from $prefix"
