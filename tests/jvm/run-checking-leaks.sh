#!/usr/bin/env bash
# Runs the JVM test; under the address sanitizer also checks that nothing the game's library
# allocated is left unreachable when the VM exits. The VM leaves blocks of its own behind, so
# the sanitizer reports them all and only blocks allocated by the game's library fail the
# test: those whose first frame outside the sanitizer and the C++ runtime lies in LIBRARY.
# Frames are left unsymbolized (module and offset), which keeps the VM's report quick.
# Usage: run-checking-leaks.sh LIBRARY REPORT_DIR COMMAND...
set -uo pipefail
library=$1 report_dir=$2
shift 2
rm -rf "$report_dir" && mkdir -p "$report_dir"
if [ -n "${LD_PRELOAD:-}" ]; then
  LSAN_OPTIONS="use_tls=0:symbolize=0:exitcode=0:log_path=$report_dir/lsan" "$@"
else
  "$@"
fi
status=$?
shopt -s nullglob
reports=("$report_dir"/lsan.*)
[ ${#reports[@]} -eq 0 ] && exit $status
# A report is a header "... leak of N byte(s) ..." and frames "#N 0xADDR  (MODULE+0xOFFSET)".
ours=$(env -u LD_PRELOAD -u ASAN_OPTIONS awk -v lib="/$(basename "$library")+" '
  /leak of/ { header = $0; looking = 1; next }
  looking && /^ *#[0-9]+ / {
    if (index($0, "libasan.so") || index($0, "libstdc++.so")) next
    looking = 0
    if (index($0, lib)) { print header; print "   " $0 }
  }
' "${reports[@]}")
if [ -n "$ours" ]; then
  echo "The game's library left memory allocated after destroy:" >&2
  echo "$ours" >&2
  echo "(full reports: ${reports[*]})" >&2
  exit 1
fi
echo "Leak check: nothing the game's library allocated is alive at exit"
exit $status
