#!/usr/bin/env bash
# Set up, build and start the game. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target snackyard snackyard-sim
desktop=build/release/snackyard
sim=build/release/src/app/sim/snackyard-sim
if [ -x "$desktop" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${SDL_VIDEODRIVER:-}" ]; }; then
  exec "$desktop" "$@"
fi
echo "No display found: running the headless game instead (the bot plays for 10 minutes)."
exec "$sim" --scene Game_1 --autoplay --seconds 600 --progress "$@"
