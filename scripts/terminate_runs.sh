#!/usr/bin/env bash
# Ends `oberin-dsp --simulate` (offscreen) with SIGTERM and checks that it closed as its window
# would: exit status 0, the unit told goodbye (PC_Connect = 0) and closed, and the debug log
# complete to its last line.
#
#   terminate_runs.sh OBERIN_DSP after-handshake
#       one run, ended once the handshake's answer is in the log
#   terminate_runs.sh OBERIN_DSP random [CYCLES [MAX_DELAY_MS]]
#       CYCLES runs (default 50), each ended at a random moment up to MAX_DELAY_MS
#       (default 1500) after its log was started: during start-up, the handshake or idling
#
# Each run has a working directory of its own (with "savelog.ini") and a runtime directory of
# its own, so runs never meet another instance's lock. The directories of failed runs are kept
# and named. Prints "N passed, M failed" and exits 1 when a run failed.
set -u

bin=${1:?usage: terminate_runs.sh OBERIN_DSP after-handshake|random [CYCLES [MAX_DELAY_MS]]}
mode=${2:-random}
cycles=${3:-50}
max_delay_ms=${4:-1500}
case "$mode" in
    after-handshake) cycles=1 ;;
    random) ;;
    *) echo "terminate_runs.sh: unknown mode $mode" >&2; exit 2 ;;
esac
bin=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")

# Waits up to $2 tenths of a second for the command $1 to succeed.
wait_until() {
    local tries=$2
    while [ "$tries" -gt 0 ]; do
        if eval "$1"; then return 0; fi
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

# Line number of the first line of $2 matching the fixed string $1, empty when none.
line_of() { grep -n -F -m1 -- "$1" "$2" | cut -d: -f1; }

# One run in $1; prints why it failed, if it did.
run_once() {
    local dir=$1 log=$1/save.log
    mkdir -p "$dir/run" && chmod 700 "$dir/run" && touch "$dir/savelog.ini"
    (cd "$dir" && XDG_RUNTIME_DIR="$dir/run" QT_QPA_PLATFORM=offscreen \
        exec "$bin" --simulate >"$dir/stdout.txt" 2>"$dir/stderr.txt") &
    local pid=$!
    if ! wait_until "[ -s '$log' ]" 100; then
        kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
        echo "the log was never started"; return
    fi
    if [ "$mode" = after-handshake ]; then
        if ! wait_until "grep -q -F 'model = ' '$log'" 150; then
            kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
            echo "no handshake answer in the log"; return
        fi
    else
        local delay_ms=$((RANDOM % (max_delay_ms + 1)))
        sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
        echo "$delay_ms" >"$dir/delay_ms"
    fi
    kill -TERM "$pid"
    # The watchdog keeps no output open, so it never holds up the caller's $(...).
    (
        sleep 15 &
        nap=$!
        trap 'kill $nap; exit 0' TERM
        wait "$nap"
        touch "$dir/hung"
        kill -KILL "$pid"
    ) >/dev/null 2>&1 &
    local watchdog=$!
    wait "$pid"
    local status=$?
    kill "$watchdog" 2>/dev/null; wait "$watchdog" 2>/dev/null
    if [ -e "$dir/hung" ]; then
        echo "still running 15 s after SIGTERM"; return
    fi
    if [ "$status" -ne 0 ]; then
        if [ "$status" -gt 128 ]; then
            echo "ended by signal $((status - 128)) ($(kill -l $((status - 128))))"
        else
            echo "exit status $status"
        fi
        return
    fi
    if [ "$(tail -n1 "$log")" != "McuCmdThread end" ]; then
        echo "the log does not end with the device's last line"; return
    fi
    local opened goodbye closed answer
    opened=$(line_of 'Connect OK' "$log")
    goodbye=$(line_of 'PC_Connect = 0' "$log")
    closed=$(line_of 'CloseHIDDevice!' "$log")
    answer=$(line_of 'model = 34' "$log")
    if [ -n "$opened" ] && { [ -z "$goodbye" ] || [ -z "$closed" ] ||
                             [ "$goodbye" -lt "$opened" ] || [ "$closed" -lt "$goodbye" ]; }; then
        echo "the open unit was not told goodbye and closed"; return
    fi
    if [ "$mode" = after-handshake ] && { [ -z "$answer" ] || [ -z "$goodbye" ] ||
                                          [ "$goodbye" -lt "$answer" ]; }; then
        echo "no goodbye after the handshake's answer"; return
    fi
}

root=$(mktemp -d "${TMPDIR:-/tmp}/oberin_terminate.XXXXXX")
passed=0
failed=0
for i in $(seq 1 "$cycles"); do
    dir=$root/run$i
    reason=$(run_once "$dir")
    if [ -z "$reason" ]; then
        passed=$((passed + 1))
        rm -rf "$dir"
    else
        failed=$((failed + 1))
        echo "run $i: $reason (kept in $dir)"
    fi
done
[ "$failed" -eq 0 ] && rm -rf "$root"
echo "terminate_runs: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
