#!/bin/bash
# Builds examples/build with CMake and Ninja in a scratch directory, touches
# the include that two of the three macros use, and checks that exactly
# those two are compiled again, then nothing.
# Arguments: cmake, the omlc to build with, the example's directory.
set -u
cmake=$1
omlc=$2
example=$3
ninja=$(command -v ninja) || { echo "ninja not found: skipped"; exit 77; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A copy of the sources, so that touching the include leaves the tree alone.
cp -R "$example" "$scratch/source"
fail() { echo "FAIL: $*"; exit 1; }

"$cmake" -S "$scratch/source" -B "$scratch/build" -G Ninja -DCMAKE_MAKE_PROGRAM="$ninja" -DOMLC="$omlc" \
  >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; fail "configure"; }
"$ninja" -C "$scratch/build" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; fail "first build"; }
for macro in upper lower clock; do
  [ -s "$scratch/build/$macro.mac" ] || fail "$macro.mac not built"
done
# The rule omlc wrote: the output, then the source and the include.
expected_upper="$scratch/build/upper.mac: \\
  $scratch/source/upper.s \\
  $scratch/source/text.sh"
[ "$(cat "$scratch/build/upper.d")" = "$expected_upper" ] || fail "upper.d is: $(cat "$scratch/build/upper.d")"

# What a build would run now: nothing.
pending() { "$ninja" -C "$scratch/build" -n | sed -n 's/^\[[0-9]*\/[0-9]*\] Compiling //p' | sort | tr '\n' ' '; }
[ "$(pending)" = "" ] || fail "work after the first build: $(pending)"

# One second later, so that the include is newer on any file system.
sleep 1
touch "$scratch/source/text.sh"
[ "$(pending)" = "lower.mac upper.mac " ] || fail "after touching text.sh: '$(pending)'"
mtime() { stat -c %y "$1"; }  # to the nanosecond
clock_before=$(mtime "$scratch/build/clock.mac")
"$ninja" -C "$scratch/build" >"$scratch/rebuild.log" 2>&1 || { cat "$scratch/rebuild.log"; fail "rebuild"; }
[ "$(pending)" = "" ] || fail "work after the rebuild: $(pending)"
[ "$(mtime "$scratch/build/clock.mac")" = "$clock_before" ] || fail "clock.mac was written again"
[ "$scratch/build/upper.mac" -nt "$scratch/source/upper.s" ] || fail "upper.mac not rebuilt"
echo "PASS"
