# Shared helpers of the fault drills (test_drill_*.sh), on top of harness.sh: the
# drill helpers' paths, a clock in microseconds, and a list of extra
# processes that the clean-up also stops.
# Source it, then call drill_begin.

source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

DRILL_SAVES="$ORVANE_BUILD/tests/drill_profile_saves"
DRILL_DAMAGE="$ORVANE_BUILD/tests/drill_profile_damage"
DRILL_PIDS=()
DRILL_SHM=""

drill_cleanup() {
    local pid
    for pid in "${DRILL_PIDS[@]}"; do
        stop_process KILL "$pid"
    done
    [ -n "$DRILL_SHM" ] && rm -rf "$DRILL_SHM"
    e2e_cleanup
}

# harness.sh's private folders, and a clean-up that also stops DRILL_PIDS.
drill_begin() {
    e2e_begin
    trap drill_cleanup EXIT
    trap "exit 1" INT TERM
}

# Moves XDG_CONFIG_HOME onto tmpfs (/dev/shm) where there is one: fsync costs
# nothing there, and a killed save tests the rename that makes it atomic just
# the same.
config_on_tmpfs() {
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then
        DRILL_SHM=$(mktemp -d /dev/shm/orvane-drill.XXXXXX)
        export XDG_CONFIG_HOME="$DRILL_SHM"
        PROFILE="$XDG_CONFIG_HOME/orvane/profile.ini"
    fi
}

# Microseconds since the epoch.
now_us() {
    local t=${EPOCHREALTIME/[.,]/}
    echo $((10#$t))
}

# How a finished process ended, from its wait status: "exit N" or "signal N".
how_it_ended() {
    if (($1 > 128)); then
        echo "signal $(($1 - 128))"
    else
        echo "exit $1"
    fi
}
