#!/usr/bin/env bash
# xvfb-test.sh [-s SERVER_ARGS] PROGRAM [ARGS...]
# Runs an X11 test program on a virtual X server of its own (SERVER_ARGS, "-screen 0 1280x1024x24"
# by default), reached with a key of its own. What the program writes reaches the log as it comes.
#
# A display number is taken from 100 up where /tmp shows no server (lock or socket), and the
# server says when it listens on it (-displayfd): with many tests started side by side, two servers
# tried one number now and then, and the one that lost still said it was ready before it gave up,
# so that a test met the other's server and was refused. A server that cannot listen on its number
# says nothing and ends; the next number is tried.
#
# Should the server still be gone before the program connects, Qt aborts in the QApplication
# constructor, before the program has written anything to standard output, and it is started again
# on a new server. A QtTest program names itself on standard output before its first test function;
# from then on it has connected, and whatever it does is its own and is reported as it is, even a
# no-server line from a child.
server_args="-screen 0 1280x1024x24"
if [ "$1" = -s ]; then
    server_args=$2
    shift 2
fi
name=${1##*/}
noserver='^qt\.qpa\.xcb: could not connect to display'

# ctest ends a test that overruns its time by killing its whole process tree outright: a server
# killed like that leaves its socket in /tmp, and its key behind. So the server is kept by a shell
# detached from this script. It writes back the display and its key file, keeps the server until
# this script's end of the pipe it reads from closes, however the script ends, then stops it and
# removes its folder. The pipe it writes back on ends only when the server and that shell have gone
# (both hold it), so a run that ends normally leaves nothing behind either.
# shellcheck disable=SC2016 # expanded by the keeping shell
keeper='
    server_args=$1
    dir=$(mktemp -d -t xvfb-test.XXXXXX) || exit 1
    trap "rm -rf \"\$dir\"" EXIT
    auth=$dir/Xauthority
    # The server takes every key in its file whatever display the key names; a client looks for
    # the one of its display, added once the server listens.
    key=$(mcookie) && touch "$auth" && xauth -q -f "$auth" add :0 . "$key" || exit 1
    number= candidate=100
    for try in {1..50}; do
        while [ -e "/tmp/.X$candidate-lock" ] || [ -e "/tmp/.X11-unix/X$candidate" ]; do
            candidate=$((candidate + 1))
        done
        exec {ready}< <(:)
        exec {told}>"/dev/fd/$ready"
        # shellcheck disable=SC2086 # the server arguments are words
        Xvfb ":$candidate" -displayfd "$told" -nolisten tcp -auth "$auth" $server_args \
            </dev/null >/dev/null 2>"$dir/log" {ready}<&- &
        server=$!
        exec {told}>&-
        IFS= read -r number <&"$ready"
        exec {ready}<&-
        [ -z "$number" ] || break
        wait "$server"
        candidate=$((candidate + 1))
    done
    if [ -z "$number" ]; then
        cat "$dir/log" >&2
        exit 1
    fi
    xauth -q -f "$auth" add ":$number" . "$key" || { kill "$server"; wait "$server"; exit 1; }
    printf ":%s\n%s\n" "$number" "$auth" >&3
    cat >/dev/null
    kill "$server"
    wait "$server"
'
start_server() {
    local pipe reply
    # bash makes a pipe only for a process substitution and hands out one end; the other end
    # is opened again through /proc.
    exec {pipe}< <(:)
    exec {reply}>"/dev/fd/$pipe"
    exec {keep}> >(
        exec {pipe}<&- {out}>&- {err}>&-
        bash -c "$keeper" xvfb-test "$server_args" <&0 >/dev/null 3>&"$reply" {reply}>&- &
    )
    exec {reply}>&-
    hello=$pipe
    IFS= read -r display <&"$hello" && IFS= read -r auth <&"$hello"
}
stop_server() {
    exec {keep}>&-
    cat <&"$hello" >/dev/null
    exec {hello}<&-
}

exec {out}>&1 {err}>&2
# Runs the program once on a server of its own, its output passed on as it comes. Prints its exit
# status, "output" when it wrote to standard output and "noserver" when its standard error said
# it found no server. The server goes when the program ends, and with it any program it left on
# the display still holding the output.
run_once() {
    local said status
    if ! start_server; then
        stop_server
        echo "xvfb-test: no X server could be started for $name" >&2
        echo "exit 1"
        return
    fi
    exec {said}>&1
    DISPLAY=$display XAUTHORITY=$auth "$@" {keep}>&- {hello}<&- \
        > >(tee -p >([ "$(head -c 1 | wc -c)" = 1 ] && echo output >&"$said") >&"$out") \
        2> >(tee -p >(grep -q "$noserver" && echo noserver >&"$said") >&"$err") \
        {out}>&- {err}>&- {said}>&-
    status=$?
    exec {said}>&-
    stop_server
    echo "exit $status"
}

for try in 1 2 3; do
    outcome=$(run_once "$@")
    status=${outcome#*exit }
    status=${status%%[!0-9]*}
    if [ "$status" -ne 134 ] || [[ $outcome == *output* ]] || [[ $outcome != *noserver* ]]; then
        break
    fi
    echo "xvfb-test: no X server for $name (try $try), starting another" >&2
done
exit "$status"
