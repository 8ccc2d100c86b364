#!/usr/bin/env bash
# Builds the README's first program as a page the way the README says one's own program is
# built: from the installed web build, with the flags of vesk-web.pc.
#   own_page.sh BUILD_DIR SOURCE_DIR OUT_DIR  -> OUT_DIR/hello.html and what it needs
set -euo pipefail
build=$1 source=$2 out=$3
rm -rf "$out"
mkdir -p "$out/site"
cmake --install "$build" --prefix "$out/prefix" >/dev/null
# The README's first C program, as a user would copy it.
awk '/^```c$/ { inside = 1; next } inside && /^```$/ { exit } inside { print }' \
  "$source/README.md" >"$out/hello.c"
grep -q open_graph_window "$out/hello.c"
export NODE_PATH=/usr/share/nodejs
# shellcheck disable=SC2046 # the flags are words
emcc -O2 "$out/hello.c" $(PKG_CONFIG_PATH="$out/prefix/lib/pkgconfig" pkg-config --cflags --libs vesk-web) \
  -o "$out/site/hello.html"
cp "$out/prefix/share/vesk-web/coi-serviceworker.js" "$out/site/"
