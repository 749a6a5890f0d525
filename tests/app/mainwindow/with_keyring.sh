#!/bin/sh
# Runs a test program under a session bus of its own with an unlocked keyring.
exec dbus-run-session -- sh -c 'echo -n tarnwick | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; TARNWICK_TEST_SECRET_SERVICE=1 exec "$@"' sh "$@"
