#!/usr/bin/env bash
# Installs the programs into a scratch prefix with cmake --install, as a user
# would, and checks what the user finds there.
#
#   installed_tool_test.sh man-pages CMAKE BUILD PROGRAM...
#     each program is in bin/ and has a page in share/man/man1/ that man
#     renders at 80 columns without a warning; exit 77 (skipped) without man
#   installed_tool_test.sh example CMAKE BUILD EXAMPLES
#     the installed omlc compiles the example cleanly
set -euo pipefail

check=$1 cmake=$2 build=$3
shift 3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

fail() {
  echo "FAIL: $*"
  exit 1
}

install_into_prefix() {
  "$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$scratch/install.log")"
}

check_man_pages() {
  if ! command -v man >/dev/null 2>&1; then
    echo "SKIP: man is not installed (scripts/setup --tests installs man-db), so the manual pages were not rendered"
    exit 77
  fi
  install_into_prefix
  local program page
  for program in "$@"; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program was not installed"
    page=$prefix/share/man/man1/$program.1
    [ -f "$page" ] || fail "no manual page share/man/man1/$program.1 was installed for $program"
    MANWIDTH=80 MANPAGER=cat PAGER=cat LC_ALL=C.UTF-8 man --warnings -l "$page" \
      >"$scratch/rendered" 2>"$scratch/warnings" || fail "man could not render $program.1: $(cat "$scratch/warnings")"
    [ -s "$scratch/warnings" ] && fail "man warns about $program.1:"$'\n'"$(cat "$scratch/warnings")"
    # The NAME section opens with the program's name and a dash.
    grep -Eq "^ +$program - " "$scratch/rendered" || fail "$program.1 has no NAME line for $program"
    echo "$program.1 renders without warnings"
  done
}

check_example() {
  local examples=$1
  install_into_prefix
  mkdir "$scratch/work"
  cp "$examples/hello.s" "$scratch/work/"
  cd "$scratch/work"
  local dir status=0
  dir=$(pwd -P)
  "$prefix/bin/omlc" -q hello >"$scratch/console" || status=$?
  [ "$status" -eq 0 ] || fail "the installed omlc exited with $status: $(cat "$scratch/console")"
  # -q: no banner. An empty line and the "File: " line with the completed
  # source name, "Compiling" with three dots and one progress dot for each of
  # the example's four procedures, its key definition, menu and menu bar,
  # then the output line naming hello.mac.
  printf '\nFile: %s/hello.s\nCompiling..........\nWriting output to file '\''%s/hello.mac'\''\n' "$dir" "$dir" \
    >"$scratch/expected"
  cmp -s "$scratch/expected" "$scratch/console" ||
    fail "unexpected console output:"$'\n'"$(diff "$scratch/expected" "$scratch/console")"
  # Header: mark ff ff, signature "Tavix" (54 61 76 69 78), format version
  # 12384 = 0x3060 little-endian (60 30), file kind 0 (stand-alone macro).
  local header
  header=$(head -c 10 hello.mac | od -An -tx1 | tr -s ' ')
  [ "$header" = " ff ff 54 61 76 69 78 60 30 00" ] || fail "hello.mac begins with$header"
  echo "the installed omlc compiles the example"
}

case $check in
  man-pages) check_man_pages "$@" ;;
  example) check_example "$@" ;;
  *) fail "unknown check '$check'" ;;
esac
