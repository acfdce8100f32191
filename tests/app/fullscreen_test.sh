#!/usr/bin/env bash
# F11 on a bare X server (no window manager): fullscreen_check under a virtual X server of
# its own. Skipped (77) where there is none or none could be started.
#   fullscreen_test.sh FULLSCREEN_CHECK
set -uo pipefail
if ! command -v xvfb-run >/dev/null; then
    echo "fullscreen_test: no xvfb-run; skipped"
    exit 77
fi
# Other programs on the machine may start virtual X servers too: a server number of our own,
# tried a few times.
for try in 1 2 3; do
    n=$(( (RANDOM % 800) + 100 + try ))
    env -u SDL_VIDEODRIVER xvfb-run -n "$n" -s "-screen 0 1280x1024x24 -nolisten tcp" "$1"
    code=$?
    [ "$code" -ne 77 ] && exit "$code"
done
echo "fullscreen_test: no virtual X server could be used; skipped"
exit 77
