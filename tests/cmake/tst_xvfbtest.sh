#!/usr/bin/env bash
# tst_xvfbtest.sh WRAPPER SCRATCH: the X11 test wrapper (cmake/xvfb-test.sh) on a fake test
# program whose first run does what the row says and whose later runs pass: which runs it starts
# again, what reaches the log while the program runs, and that nothing is left behind, also when
# the program is killed at ctest's time limit. The rows run side by side in SCRATCH.
wrapper=$1
fake=$(cd "$(dirname "$0")" && pwd)/fakeqtest.sh
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT

# row | first run | exit status | runs | the log holds | killed once the log shows that
rows=(
    "no server before any output: started again|noserver|0|2|could not connect to display|"
    "a child finds no server after a test started|childnoserver|134|1|could not connect to display|"
    "the no-server line, then an exit that is no abort|noserverexit|1|1|could not connect to display|"
    "an abort before any output without the no-server line|abort|134|1||"
    "a plain failure|fail|1|1|FAIL!|"
    "hung, killed at the time limit|hang|137|1|early warning|kill"
)

# The processes $1 started, from their parent's number in /proc/*/stat.
children_of() {
    local stat line fields
    for stat in /proc/[0-9]*/stat; do
        IFS= read -r line 2>/dev/null <"$stat" || continue
        read -ra fields <<<"${line##*) }"
        if [ "${fields[1]}" = "$1" ]; then
            stat=${stat#/proc/}
            echo "${stat%/stat}"
        fi
    done
}
# Ends a process with all it started as ctest ends a test over its time: each is stopped, then
# killed outright, so that no trap of theirs runs.
kill_tree() {
    local child
    kill -STOP "$1" 2>/dev/null
    for child in $(children_of "$1"); do
        kill_tree "$child"
    done
    kill -KILL "$1" 2>/dev/null
}

# The server that reads key file $1, if it is still up (builtins only: the scan runs beside busy
# tests and must not fork for every process).
server_of() {
    local cmdline args i
    for cmdline in /proc/[0-9]*/cmdline; do
        mapfile -d '' args 2>/dev/null <"$cmdline" || continue
        [ "${args[0]##*/}" = Xvfb ] || continue
        for i in "${!args[@]}"; do
            if [ "${args[i]}" = -auth ] && [ "${args[i + 1]}" = "$1" ]; then
                cmdline=${cmdline#/proc/}
                echo "${cmdline%/cmdline}"
            fi
        done
    done
}
# What a row's runs left behind: a server of theirs still up, files in TMPDIR (the key's folder).
leftovers() {
    local display auth
    while read -r display auth; do
        [ -z "$(server_of "$auth")" ] || echo "the server of display $display"
    done <"$1/servers"
    ls -A "$1/tmp"
}

check_row() {
    local row mode want_status want_runs holds kill waiting dir pid out line status runs display auth
    IFS='|' read -r row mode want_status want_runs holds kill <<<"$1"
    dir=$scratch/$mode
    mkdir -p "$dir/tmp"
    mkfifo "$dir/out"
    touch "$dir/runs" "$dir/servers" "$dir/log"
    (
        TMPDIR=$dir/tmp FAKE_STATE=$dir bash "$wrapper" "$fake" "$mode"
        status=$?
        leftovers "$dir" >"$dir/left"
        exit "$status"
    ) >"$dir/out" 2>&1 &
    pid=$!
    exec {out}<"$dir/out"
    # What the wrapper writes, read as ctest reads it, to its end: when all that holds the pipe
    # (the wrapper, the program, the server's keeper) has gone. A row that hangs is killed once
    # its line is in.
    waiting=$kill
    while :; do
        IFS= read -r -t 60 -u "$out" line
        case $? in
        0) printf '%s\n' "$line" >>"$dir/log" ;;
        1)
            printf '%s' "$line" >>"$dir/log"
            break
            ;;
        *)
            echo "FAIL: $row: nothing written for 60 s"
            kill_tree "$pid"
            break
            ;;
        esac
        if [ -n "$waiting" ] && [[ $line == *"$holds"* ]]; then
            kill_tree "$pid"
            waiting=
        fi
    done
    exec {out}<&-
    [ -z "$waiting" ] || echo "FAIL: $row: no \"$holds\" in the log while the program ran"
    { wait "$pid"; } 2>/dev/null
    status=$?
    runs=$(wc -l <"$dir/runs")
    [ "$status" = "$want_status" ] || echo "FAIL: $row: exit status $status, expected $want_status"
    [ "$runs" = "$want_runs" ] || echo "FAIL: $row: the program ran $runs times, expected $want_runs"
    [ -z "$holds" ] || grep -qF -- "$holds" "$dir/log" || echo "FAIL: $row: no \"$holds\" in the log"
    # Nothing is left when the wrapper returns; when it is killed, soon after.
    if [ -n "$kill" ]; then
        # The key's folder goes once the server has gone.
        while read -r display auth; do
            for _ in {1..600}; do
                [ -e "$auth" ] || break
                sleep 0.1
            done
        done <"$dir/servers"
        leftovers "$dir" >"$dir/left"
    fi
    [ ! -s "$dir/left" ] || echo "FAIL: $row: left behind: $(tr '\n' ' ' <"$dir/left")"
    echo "--- $row"
    cat "$dir/log"
}

for i in "${!rows[@]}"; do
    check_row "${rows[$i]}" >"$scratch/report$i" &
done
wait
cat "$scratch"/report*
! grep -q '^FAIL: ' "$scratch"/report*
