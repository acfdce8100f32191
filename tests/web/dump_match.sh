#!/usr/bin/env bash
# The WebAssembly runner plays the same game as the native one: for each seed and clock
# below, both runners' state dumps are the same, byte for byte.
#   bash tests/web/dump_match.sh NATIVE_SIM WASM_SIM_JS
set -euo pipefail
native=$1
wasm=$2
[ -x "$native" ] || { echo "dump_match: no native runner at $native" >&2; exit 1; }
[ -f "$wasm" ] || { echo "dump_match: no WebAssembly runner at $wasm" >&2; exit 1; }
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=(
  "--seconds 600 --seed 1 --autoplay"                         # the boot flow, then restaurant 1, at 60 fps
  "--seconds 3600 --seed 7 --autoplay --fps 30"               # an hour: the drive-thru opens
  "--seconds 3600 --seed 1 --autoplay"                        # an hour at 60 fps
  "--seconds 300 --seed 3"                                    # nobody at the controls
  "--scene Game_2 --seconds 300 --seed 5 --autoplay --start-time '2026-06-30 23:58:00'"  # another restaurant, over midnight
)
failed=0
for args in "${runs[@]}"; do
  mkdir -p "$work/native" "$work/wasm"
  rm -rf "$work/native"/* "$work/wasm"/*
  eval "opts=($args)"  # the fixed lines above, quotes and all
  # The two side by side.
  "$native" "${opts[@]}" --quiet --dump-state --data-dir "$work/native" > "$work/native.json" &
  node --no-experimental-fetch "$wasm" "${opts[@]}" --quiet --dump-state --data-dir "$work/wasm" > "$work/wasm.json" &
  wait -n && wait -n || { echo "dump_match: a runner failed: $args" >&2; failed=1; continue; }
  if cmp -s "$work/native.json" "$work/wasm.json"; then
    echo "dump_match: same dump: $args"
  else
    echo "dump_match: the dumps differ: $args" >&2
    diff "$work/native.json" "$work/wasm.json" | head -40 >&2 || true
    failed=1
  fi
done
exit $failed
