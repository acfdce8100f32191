#!/usr/bin/env bash
# The desktop game with the launch's app-open advertisement on screen (it comes about a
# second in and counts down five): the picture still passes the screenshot check, and the
# advertisement's card with its countdown was drawn; a fresh data folder is the first
# launch, whose advertisement welcomes the player (not "back").
#   ad_overlay_test.sh SNACKYARD SCREENSHOT_CHECK OUT_DIR
set -euo pipefail
here=$(dirname "$0")
out=$3
# The HUD lies dimmed under the advertisement, so the picture is judged by the overlay's
# own texts.
bash "$here/screenshot_test.sh" "$1" true "$out" Game_1 3
"$2" "$out/Game_1.png" --from ADVERTISEMENT
texts="$out/Game_1.png.texts.json"
for want in '"ADVERTISEMENT"' '"Welcome"' '"[1-5]"'; do
    if ! grep -q -- "\"text\": *$want" "$texts"; then
        echo "ad_overlay_test: no $want drawn (see $texts)" >&2
        exit 1
    fi
done
echo "ad_overlay_test: the advertisement is on screen"
