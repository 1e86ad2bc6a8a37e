#!/usr/bin/env bash
# xvfb-test.sh [-s SERVER_ARGS] PROGRAM [ARGS...]
# Runs an X11 test program on a virtual X server of its own (xvfb-run -a, with SERVER_ARGS as its
# -s, "-screen 0 1280x1024x24" by default). What the program writes reaches the log as it comes.
#
# With many tests started side by side, now and then the server is gone before the program
# connects: Qt then aborts in the QApplication constructor, before the program has written
# anything to standard output, and it is started again on a new server. A QtTest program names
# itself on standard output before its first test function; from then on it has connected, and
# whatever it does is its own and is reported as it is, even a no-server line from a child.
server_args="-screen 0 1280x1024x24"
if [ "$1" = -s ]; then
    server_args=$2
    shift 2
fi
name=${1##*/}
noserver='^qt\.qpa\.xcb: could not connect to display'

# ctest ends a test that overruns its time by killing its whole process tree outright: a server
# killed like that leaves its lock and socket in /tmp, and xvfb-run its folder. So xvfb-run runs
# detached from this script. It writes back the display and its key, keeps the server until this
# script's end of the pipe it reads from closes, however the script ends, and then cleans up as
# usual. The pipe it writes back on ends only when the server has gone too (the server inherits
# it), so a run that ends normally leaves nothing behind either.
# shellcheck disable=SC2016 # expanded by the shell xvfb-run starts
serve='printf "%s\n%s\n" "$DISPLAY" "$XAUTHORITY" >&3; exec 3>&-; exec cat'
start_server() {
    local pipe reply
    # bash makes a pipe only for a process substitution and hands out one end; the other end
    # is opened again through /proc.
    exec {pipe}< <(:)
    exec {reply}>"/dev/fd/$pipe"
    exec {keep}> >(
        exec {pipe}<&- {out}>&- {err}>&-
        xvfb-run -a -s "$server_args" bash -c "$serve" <&0 >/dev/null 3>&"$reply" {reply}>&- &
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
