# What every helper library of the end-to-end tests needs: failing with a
# message, a clock in milliseconds, two ways of waiting for a condition, and
# stopping a process of the test's own. lib.sh, lib_blank.sh and lib_saver.sh
# source it.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Milliseconds since the epoch.
now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

# Polls a command every 50 ms, up to $1 seconds' worth of tries (20 a
# second), until it succeeds. A slow command stretches the wait: for waiting
# on something to come up on a loaded machine.
wait_until() {
    local tries=$(($1 * 20))
    shift
    while ((tries-- > 0)); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# Runs a command again and again, until it succeeds or $1 seconds (a decimal
# is fine) of wall-clock time have passed since the first try: for checking
# that something happens within a time.
wait_within() {
    local deadline
    deadline=$(($(now_ms) + $(awk -v s="$1" 'BEGIN { print int(s * 1000) }')))
    shift
    until "$@"; do
        (($(now_ms) < deadline)) || return 1
        sleep 0.02
    done
}

# stop_process SIGNAL PID: sends the signal and reaps the process; quiet and
# never failing when it has already ended.
stop_process() {
    kill "-$1" "$2" 2>/dev/null || true
    wait "$2" 2>/dev/null || true
}
