#!/usr/bin/env bash
# An installed game runs from wherever its tree is moved: installs the build into a temporary prefix, moves
# the prefix elsewhere, and from a third folder runs the moved bin/botyard headless for a second, with a HOME,
# XDG_DATA_HOME and TMPDIR of its own and no $BOTYARD_CONTENT. Checks that it found its installed content
# (the first scene loads, no content error), shows the project's version, and wrote nothing into the
# player's data folder, the working folder or the temporary folder; and that the test content (test scenes,
# their level and templates) and the folders' READMEs stayed out of the installed content.
#   tests/install/moved_install.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
root=$(mktemp -d "${TMPDIR:-/tmp}/botyard-install-$$-XXXX")
trap 'rm -rf "$root"' EXIT
fail() { echo "moved install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$root/first" > "$root/install.log" || { cat "$root/install.log"; fail "install failed"; }
mv "$root/first" "$root/moved"
bin="$root/moved/bin/botyard"
[[ -x $bin ]] || fail "no executable at bin/botyard"
[[ -f $root/moved/share/botyard/content/build.json ]] || fail "no content at share/botyard/content"
leaked=$(cd "$root/moved/share/botyard/content" &&
  find . -path './scenes/test_*' -o -name 'TestCoreLevel.json' -o -path './templates/test*' -o -name README.md)
[[ -z $leaked ]] || fail "content only the tests load (or a README) was installed:" $leaked

mkdir -p "$root/elsewhere" "$root/home" "$root/tmp"
cd "$root/elsewhere"
run() { env -u BOTYARD_CONTENT HOME="$root/home" XDG_DATA_HOME="$root/home/data" TMPDIR="$root/tmp" "$@"; }

shown=$(run "$bin" --version) || fail "--version failed"
[[ $shown == "botyard $version" ]] || fail "--version shows \"$shown\", not \"botyard $version\""

run "$bin" --headless --seconds 1 --trace "$root/trace.jsonl" 2> "$root/stderr.txt" ||
  { cat "$root/stderr.txt" >&2; fail "the installed game did not run"; }
grep -q '"kind":"scene"' "$root/trace.jsonl" || fail "no scene was loaded"
if grep -q '"level":"error"' "$root/trace.jsonl"; then
  grep '"level":"error"' "$root/trace.jsonl" >&2
  fail "the run logged errors"
fi
for folder in "$root/home" "$root/tmp" "$root/elsewhere"; do
  [[ -z $(ls -A "$folder") ]] || { ls -AR "$folder" >&2; fail "the headless run left files in $folder"; }
done
echo "moved install: ok ($bin)"
