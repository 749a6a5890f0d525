#!/bin/bash
# Stops the peer that start.sh recorded in the state file $1 and removes its data.
set -uo pipefail

STATE=${1:?usage: stop.sh STATE_FILE}
[ -f "$STATE" ] || exit 0

value() { sed -n "s/^$1=//p" "$STATE" | tail -n 1; }

stop_pid() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
}

# The PHP server and its workers share a process group of their own.
stop_group() {
    local pgid=$1
    [ -n "$pgid" ] && [ "$pgid" -gt 1 ] 2>/dev/null || return 0
    kill -TERM -- "-$pgid" 2>/dev/null || return 0
    for _ in $(seq 1 100); do
        kill -0 -- "-$pgid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL -- "-$pgid" 2>/dev/null || true
}

PHP_PGID=$(value WP_PHP_PGID)
if [ -n "$PHP_PGID" ]; then
    stop_group "$PHP_PGID"
else
    stop_pid "$(value WP_PHP_PID)"
fi
stop_pid "$(value WP_MARIADB_PID)"

DATA=$(value WP_DATA_DIR)
case "$DATA" in
    */tarnwick-wordpress.*) rm -rf "$DATA" ;;
esac
rm -f "$STATE"
