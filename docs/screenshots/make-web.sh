#!/bin/bash
# Makes the README's picture of the web page: serves the built page
# (scripts/build-web) on 127.0.0.1 and lets headless Chromium show it.
# The puzzle is drawn at random, so each run shows another one.
# Usage: docs/screenshots/make-web.sh [PAGE_DIR]   (default: build-web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$(cd "${1:-$here/../../build-web}" && pwd)
work=$(mktemp -d)
server_pid=""
cleanup() {
    if [[ -n $server_pid ]]; then kill "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
: >"$work/http.log"
python3 -u -m http.server --bind 127.0.0.1 --directory "$page" 0 >"$work/http.log" 2>&1 &
server_pid=$!
port=""
for ((i = 0; i < 100; i++)); do
    port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/http.log" | head -1 || true)
    [[ -n $port ]] && break
    sleep 0.1
done
[[ -n $port ]] || { echo "the HTTP server did not start" >&2; exit 1; }
node "$here/web-page.js" "http://127.0.0.1:$port/" "$here/web-page.png"
echo "screenshot written to $here/web-page.png"
