#!/usr/bin/env bash
# Meets the README's examples as a newcomer does: the programs of its "Drawing something" section,
# compiled and started by the commands shown there, in a window of an X server of its own. The
# first, whose source the README shows, runs five times against the build, then once against an
# install; the 3D one twice against the build. A watcher loaded into each JVM checks the picture on
# the screen and closes the window; the JVM must then end by itself, with status 0.
set -euo pipefail
build=$1 watcher=$2 top=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

section=$(sed -n '/^## Drawing something/,/^## [^D]/p' "$top/README.md")
awk '/^```java$/ { inside = 1; next } inside && /^```$/ { exit } inside' <<<"$section" \
  >"$work/Example.java"
if ! cmp -s "$work/Example.java" "$top/java/examples/Example.java"; then
  echo "The README's program is not java/examples/Example.java" >&2
  exit 1
fi
commands=$(awk '/^```sh$/ { inside = 1; next } /^```$/ { inside = 0 } inside' <<<"$section")

# The README's lines that start with $1, name $2 and end with program $3, with its folders
# replaced by the test's.
command() {
  grep -E "^$1 " <<<"$commands" | grep -F "$2" | grep -E "[ /]$3(\.java)?\$" |
    sed -e "s#build/library#$build#g" -e "s#/usr/local#$work/prefix#g" \
      -e "s#build/example#$work/classes#g" -e "s#java/examples/Example.java#$work/Example.java#g" \
      -e "s#java/examples/#$top/java/examples/#g"
}

run() {
  echo "$ $1"
  JAVA_TOOL_OPTIONS="-javaagent:$watcher=$PWD/$2 -Xcheck:jni -XX:+AllowUserSignalHandlers" \
    xvfb-run -n 300 -a -s "-screen 0 1024x768x24" timeout 60 bash -c "$1"
}

for case in "Example build/library 5" "Example /usr/local 1" "Scene build/library 2"; do
  read -r program variant runs <<<"$case"
  compile=$(command javac "$variant" "$program")
  start=$(command java "$variant" "$program")
  if [[ -z $compile || -z $start ]]; then
    echo "No javac and java commands for $program with $variant" >&2
    exit 1
  fi
  if [[ $variant == /usr/local ]]; then
    cmake --install "$build" --prefix "$work/prefix" >/dev/null
    jar tf "$work/prefix/share/java/tempera-sources.jar" | grep -qx b.java
    label=$program-installed
  else
    label=$program-built
  fi
  rm -rf "$work/classes"
  echo "$ $compile"
  bash -c "$compile"
  for ((i = 1; i <= runs; i++)); do
    run "$start" "$label-$i"
  done
done
echo "The examples showed their pictures in every run"
