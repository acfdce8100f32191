#!/usr/bin/env bash
# Takes a screenshot of the game without a display and checks that it shows the scene and
# the HUD text. Tries SDL's offscreen driver first, then a virtual X server.
#   screenshot_test.sh SNACKYARD SCREENSHOT_CHECK OUT_DIR [scene] [seconds]
set -euo pipefail
# The checks read English: a first launch would otherwise speak the machine's language.
export LANG=C.UTF-8
game=$1
check=$2
out=$3
scene=${4:-Game_1}
seconds=${5:-8}  # past the launch's app-open advertisement (a second to load, five on screen)
mkdir -p "$out"
png="$out/$scene.png"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
rm -f "$png"

run() {
    "$game" --scene "$scene" --autoplay --seed 7 --data-dir "$data" --screenshot "$png" --screenshot-texts \
        --seconds "$seconds"
}

if SDL_VIDEODRIVER=offscreen run && [ -s "$png" ]; then
    echo "screenshot_test: offscreen driver"
elif command -v xvfb-run >/dev/null && xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f run); game='$game' scene='$scene' data='$data' png='$png' seconds='$seconds' run" && [ -s "$png" ]; then
    echo "screenshot_test: xvfb"
else
    echo "screenshot_test: could not take a screenshot" >&2
    exit 1
fi
"$check" "$png"
