#!/usr/bin/env bash
# The game in a browser.
#   bash scripts/web.sh          install what is missing, build the site into build/web and
#                                serve it on http://127.0.0.1:8080/ (PORT=... for another)
#   bash scripts/web.sh build    install what is missing and build only
#   bash scripts/web.sh test     build everything of the web build and check it: the suite
#                                under node, the runner's dumps against the native runner's
#                                (NATIVE_SIM=path, default build/debug's), the real browser
# The headless runner is built too: node --no-experimental-fetch build/web-sim/snackyard-sim.js --help
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-serve}
case "$mode" in serve|build|test) ;; *) echo "usage: bash scripts/web.sh [build|test]" >&2; exit 2 ;; esac

# Debian's packages: the compiler, node, the header-only libraries and GoogleTest's source
# the build takes from /usr, the one font the page carries, and Chromium for the test.
packages=(cmake make gzip emscripten nlohmann-json3-dev libspdlog-dev libfmt-dev libglm-dev libcli11-dev
          libstb-dev googletest fonts-quicksand)
[ "$mode" = test ] && packages+=(chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# node and npm may come from elsewhere than Debian (a newer node brings its own npm).
command -v node >/dev/null || missing+=(nodejs)
[ "$mode" = test ] && ! command -v npm >/dev/null && missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "web: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# emcc's JavaScript tools need node to find acorn where Debian keeps it.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
cmake --preset web >/dev/null
if [ "$mode" = test ]; then
  cmake --build --preset web -j"$jobs"
else
  cmake --build --preset web -j"$jobs" --target snackyard snackyard-sim
fi
size=$(cat build/web/snackyard.js.gz build/web/snackyard.wasm.gz build/web/snackyard.data.gz | wc -c)
echo "web: site in build/web ($((size / 1024)) KB to download, gzipped); runner in build/web-sim/snackyard-sim.js"

case "$mode" in
  build) ;;
  serve) exec node scripts/web-serve.js --root build/web --port "${PORT:-8080}" ;;
  test)
    # The suite under node (the emulator ctest uses is set by the build).
    ctest --test-dir build/web-sim --output-on-failure -j"$jobs" --timeout 900
    native=${NATIVE_SIM:-build/debug/src/app/sim/snackyard-sim}
    bash tests/web/dump_match.sh "$native" build/web-sim/snackyard-sim.js
    [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund
    node tests/web/browser_test.js build/web build/web-test/phone.png
    ;;
esac
