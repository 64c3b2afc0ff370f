#!/usr/bin/env bash
# Measures the web page (a measurement, not a test): the sizes of what it
# loads, raw and gzip-compressed; then, served on 127.0.0.1 and loaded in
# headless Chromium, the time to the first frame, the idle main thread and
# the click-to-frame latency (bench/web.js).
# Usage: bench/web.sh [PAGE-DIR]   (default: build-web, from scripts/build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
page=${1:-build-web}
[[ -f $page/index.html ]] || { echo "no $page/index.html: build it first (scripts/build-web)" >&2; exit 1; }

echo "What the page loads (the default library; ?lev=NAME loads NAME.lev instead):"
total=0
for f in index.html ninegrid.js ninegrid.wasm ninegrid.dat ninegrid.lev ninegrid.png; do
    raw=$(stat -c %s "$page/$f")
    gz=$(gzip -9 -c "$page/$f" | wc -c)
    total=$((total + gz))
    printf "  %-14s %7d bytes raw %7d gzip\n" "$f" "$raw" "$gz"
done
printf "  %-14s %7s           %7d gzip (goal <= 256000)\n" "total" "" "$total"
for f in easy.lev medium.lev hard.lev expert.lev; do
    [[ -f $page/$f ]] && printf "  %-14s %7d bytes raw %7d gzip\n" "$f" \
        "$(stat -c %s "$page/$f")" "$(gzip -9 -c "$page/$f" | wc -c)"
done

# shellcheck source=../tests/web/http_server.sh
source tests/web/http_server.sh
work=$(mktemp -d)
trap http_cleanup EXIT
http_serve "$work" "$page" || { echo "the HTTP server did not start" >&2; exit 1; }
node bench/web.js "http://127.0.0.1:$http_port/"
