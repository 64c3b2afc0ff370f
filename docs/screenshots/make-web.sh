#!/bin/bash
# Makes the README's pictures of the web page, on a desktop (web-page.png)
# and on a phone (web-phone.png): serves the built page (scripts/build-web)
# on 127.0.0.1 and lets headless Chromium show it.
# The puzzle is drawn at random, so each run shows another one.
# Usage: docs/screenshots/make-web.sh [PAGE_DIR]   (default: build-web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$(cd "${1:-$here/../../build-web}" && pwd)
# shellcheck source=../../tests/support/http_server.sh
source "$here/../../tests/support/http_server.sh"
work=$(mktemp -d)
trap http_cleanup EXIT
http_serve "$work" "$page" || { echo "the HTTP server did not start" >&2; exit 1; }
node "$here/web-page.js" "http://127.0.0.1:$http_port/" "$here/web-page.png"
node "$here/web-page.js" "http://127.0.0.1:$http_port/" "$here/web-phone.png" phone
echo "screenshots written to $here/web-page.png and $here/web-phone.png"
