#!/usr/bin/env bash
# Measures the web page (a measurement, not a test): the sizes of what it
# loads, raw and gzip-compressed; then, served on 127.0.0.1 and loaded in
# headless Chromium, the time to the first frame, the idle main thread, the
# click-to-frame latency and, on a phone, the touch-to-frame latency
# (bench/web.js). The taps go to empty cells of the web test's one-record
# library (tests/web/one.txt), packed beside a served copy of the page.
# Usage: bench/web.sh [PAGE-DIR [NINEGRID-LEV]]
#   (defaults: build-web and build/ninegrid-lev, both from scripts/build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
page=${1:-build-web}
lev=${2:-build/ninegrid-lev}
[[ -f $page/index.html ]] || { echo "no $page/index.html: build it first (scripts/build-web)" >&2; exit 1; }
[[ -x $lev ]] || { echo "no $lev: build it first (scripts/build-web)" >&2; exit 1; }

# The offline worker fetches every file of the page on the first visit, so
# what a visit loads is all of them.
echo "What the page loads (its offline worker keeps every file, the other libraries too):"
total=0
for path in "$page"/*; do
    [[ -f $path ]] || continue
    raw=$(stat -c %s "$path")
    gz=$(gzip -9 -c "$path" | wc -c)
    total=$((total + gz))
    printf "  %-20s %7d bytes raw %7d gzip\n" "$(basename "$path")" "$raw" "$gz"
done
printf "  %-20s %7s           %7d gzip (goal <= 256000)\n" "total" "" "$total"
[[ -f $page/sw.js && -f $page/manifest.webmanifest ]] ||
    echo "  (no sw.js or manifest.webmanifest: build with scripts/build-web)"

# shellcheck source=../tests/support/http_server.sh
source tests/support/http_server.sh
work=$(mktemp -d)
trap http_cleanup EXIT
mkdir "$work/site"
cp "$page"/* "$work/site/"
"$lev" pack tests/web/one.txt "$work/site/one.lev" >/dev/null
http_serve "$work" "$work/site" || { echo "the HTTP server did not start" >&2; exit 1; }
node bench/web.js "http://127.0.0.1:$http_port/"
