#!/usr/bin/env bash
# Runs an X11 test program under a virtual X server of its own (xvfb-run -a). With many tests
# started side by side, now and then the server is gone before the program connects: Qt then
# aborts before the first test function runs, and the program is started again on a new server.
# Any other outcome, a failure included, is the program's own and is reported as it is.
err=$(mktemp)
trap 'rm -f "$err"' EXIT
status=0
for try in 1 2 3; do
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@" 2>"$err"
    status=$?
    if [ "$status" -ne 134 ] || ! grep -q '^qt.qpa.xcb: could not connect to display' "$err"; then
        break
    fi
    echo "xvfb-test: no X server for ${1##*/} (try $try), starting another" >&2
done
cat "$err" >&2
exit "$status"
