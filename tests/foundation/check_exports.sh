#!/usr/bin/env bash
# Every plug-in must export get_interface and nothing else of its own, so that two
# plug-ins carrying the same static code never bind to each other's copy.
bin=$1
status=0
found=0
for so in "$bin"/*.so; do
    [ -e "$so" ] || continue
    case "$(basename "$so")" in karvelo_test*) continue ;; esac
    found=1
    extra=$(nm -D --defined-only "$so" | awk '{print $NF}' |
        grep -v -x -e get_interface -e __bss_start -e _edata -e _end -e _init -e _fini)
    if [ -n "$extra" ]; then
        echo "$(basename "$so") exports more than get_interface:"
        echo "$extra" | head -n 10
        status=1
    fi
    nm -D --defined-only "$so" | awk '{print $NF}' | grep -q -x get_interface ||
        { echo "$(basename "$so") does not export get_interface"; status=1; }
done
[ $found -eq 1 ] || echo "no plug-ins built yet"
exit $status
