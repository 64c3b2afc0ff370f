# shellcheck shell=bash
# Skipping a test whose tool is missing, for the test scripts. Sourced, not
# run.
#
# test_skip REASON: exit 77, which CTest counts as a skip (SKIP_RETURN_CODE),
# or, when NINEGRID_NO_SKIP is set, a failure: scripts/test and CI set it,
# because they install every tool, so a missing one is a fault there and
# must not pass unseen.
test_skip() {
    if [[ -n ${NINEGRID_NO_SKIP:-} ]]; then
        echo "FAIL: $1 (NINEGRID_NO_SKIP is set: no test may be skipped)" >&2
        exit 1
    fi
    echo "SKIP: $1"
    exit 77
}
