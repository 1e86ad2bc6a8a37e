#!/usr/bin/env bash
# Gives a test a fresh, empty home so that no run sees another's files.
home=$1
shift
rm -rf "$home"
mkdir -p "$home/cache" "$home/config" "$home/data" "$home/runtime"
chmod 0700 "$home/runtime"
exec "$@"
