#!/usr/bin/env bash
# tst_threadsgone.sh ASAN_RUNTIME GATE MODULE WITH WITHOUT: a Qt pool thread still on its way out
# as the program ends leaves Qt's record of it to the leak checker, unless the program waits for
# such threads after main, as every test program does (tests/support/qtthreadsgone.cpp). The gate
# makes the late end certain; the probe without the wait shows that the check sees the leak.
asan=$1
gate=$2
module=$3
with=$4
without=$5
status=0

run() {
    LD_PRELOAD="$asan:$gate" ASAN_OPTIONS=detect_leaks=1 "$1" "$module" 2>&1
}

out=$(run "$without")
if ! grep -q "LeakSanitizer: detected memory leaks" <<<"$out"; then
    echo "FAIL: without the wait at exit, the late pool thread left no leak to see:"
    echo "$out" | tail -n 20
    status=1
fi
out=$(run "$with")
code=$?
if grep -q "LeakSanitizer" <<<"$out" || [ $code -ne 0 ]; then
    echo "FAIL: with the wait at exit, the program ended with status $code:"
    echo "$out" | tail -n 30
    status=1
fi
[ $status -eq 0 ] && echo "PASS: the wait at exit leaves no thread on its way out"
exit $status
