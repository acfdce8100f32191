#!/usr/bin/env bash
# F11 on a bare X server (no window manager): fullscreen_check under a virtual X server.
# Skipped (77) where there is none.
#   fullscreen_test.sh FULLSCREEN_CHECK
set -euo pipefail
if ! command -v xvfb-run >/dev/null; then
    echo "fullscreen_test: no xvfb-run; skipped"
    exit 77
fi
exec env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" "$1"
