# Serving a folder on loopback, for the scripts that load the web page
# (tests/web/run.sh, bench/web.sh, docs/screenshots/make-web.sh). Sourced,
# not run.
#
# http_serve WORK DIR: starts Python's static server on 127.0.0.1 with a
# free port for DIR, logging to WORK/http.log. Sets server_pid (the
# caller's cleanup kills it, see http_cleanup) and http_port. Returns 1
# when the server did not say its port within 10 s.
http_serve() {
    local work=$1 dir=$2 i
    : >"$work/http.log"
    python3 -u -m http.server --bind 127.0.0.1 --directory "$dir" 0 >"$work/http.log" 2>&1 &
    server_pid=$!
    http_port=""
    for ((i = 0; i < 100; i++)); do
        http_port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/http.log" | head -1 || true)
        [[ -n $http_port ]] && return 0
        sleep 0.1
    done
    return 1
}

# http_cleanup: the EXIT trap of those scripts: stops the server and
# removes $work.
http_cleanup() {
    if [[ -n ${server_pid:-} ]]; then kill "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
