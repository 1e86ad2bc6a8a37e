#!/usr/bin/env bash
# fakeqtest.sh MODE: stands in for a QtTest program under cmake/xvfb-test.sh. Each run is noted in
# $FAKE_STATE/runs and its display and key file in $FAKE_STATE/servers; the first run does what
# MODE says, every later run passes.
ulimit -c 0
echo run >>"$FAKE_STATE/runs"
echo "$DISPLAY $XAUTHORITY" >>"$FAKE_STATE/servers"

header() { echo "********* Start testing of fake *********"; }
no_server() { echo "qt.qpa.xcb: could not connect to display $DISPLAY" >&2; }

if [ "$(wc -l <"$FAKE_STATE/runs")" -gt 1 ]; then
    header
    echo "PASS   : fake::initTestCase()"
    exit 0
fi
case $1 in
noserver)
    # Qt found no server: it aborts in the QApplication constructor, before any output.
    no_server
    kill -ABRT $$
    ;;
noserverexit)
    no_server
    exit 1
    ;;
abort)
    kill -ABRT $$
    ;;
childnoserver)
    # A test function had started when a child it ran found no server.
    header
    echo "PASS   : fake::initTestCase()"
    bash -c "$(declare -f no_server); no_server"
    kill -ABRT $$
    ;;
fail)
    header
    echo "FAIL!  : fake::check() Compared values are not the same"
    exit 1
    ;;
hang)
    header
    echo "early warning: the fake hangs now" >&2
    exec sleep infinity
    ;;
esac
