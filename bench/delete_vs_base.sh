#!/bin/sh
# How long the real program's window stops answering while the user deletes
# large videos (8 copies of 1 GiB each by default, written to the disk in a
# temporary folder here), this build beside another build's program (for
# instance the untouched tree's), in one run: the longest pause of its GUI
# thread (a 20 ms timer preloaded into it), how long the copies took to go,
# and the ratio of the pauses. Needs twice GIB free (written once per
# program, removed as it goes).
#   bench/delete_vs_base.sh [BUILD_DIR] [OTHER_PROGRAM] [GIB] [ENTRIES]
# Runs itself inside a private network namespace: the program announces
# itself on every network.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
OTHER=${2:-}
GIB=${3:-8}
ENTRIES=${4:-8}
. "$ROOT/tests/privatenet.sh"
enter_private_network "$0" "$BUILD" "$OTHER" "$GIB" "$ENTRIES"

BENCH=$BUILD/bin/bench_delete
[ -x "$BENCH" ] || { echo "build first: $BENCH is missing" >&2; exit 1; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/brontel-delete.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
chmod 755 "$WORK"
export QT_QPA_PLATFORM=offscreen TMPDIR="$WORK"

pause() { sed -n 's/.*longest pause *\([0-9]*\) ms.*/\1/p'; }
ours=$("$BENCH" "$BUILD/bin/Brontel" "$GIB" "$ENTRIES")
echo "$ours"
if [ -n "$OTHER" ]; then
    theirs=$("$BENCH" "$OTHER" "$GIB" "$ENTRIES")
    echo "$theirs"
    a=$(echo "$ours" | pause) b=$(echo "$theirs" | pause)
    [ -n "$a" ] && [ -n "$b" ] && [ "$a" -gt 0 ] &&
        awk -v a="$a" -v b="$b" 'BEGIN { printf "longest pause: this build %d ms, the other %d ms (%.1f times shorter)\n", a, b, b / a }'
fi
