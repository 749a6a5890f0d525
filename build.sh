#!/bin/sh
# Set-up, build and run of Tarnwick on Debian 12.
#   ./build.sh run    install what is needed, build, start the program
#   ./build.sh test   install what is needed, build, run every test
#   ./build.sh tsan   the concurrency tests under ThreadSanitizer (after test)
# `test` and `tsan` build in folders of their own (build-test, build-tsan)
# without debug information; warnings are errors there.
set -eu

PACKAGES=$(grep -v '^#' "$(dirname "$0")/tools/packages.txt")

cd "$(dirname "$0")"

install_packages() {
    missing=""
    for p in $PACKAGES; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
            missing="$missing $p"
        fi
    done
    if [ -z "$missing" ]; then
        return 0
    fi
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
}

# configure <folder> <cmake arguments...>
configure() {
    export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}"
    folder=$1
    shift
    cmake -S . -B "$folder" -G Ninja "$@" ${CMAKE_ARGS:-}
}

# The test programs of the threaded code, run under ThreadSanitizer.
TSAN_TESTS="test_foundation test_platform test_blogservice_protocols test_brackel test_articles
    test_blogservice_manager test_editor_task test_blogservice_oauth test_tasks
    test_rule_manager"

case "${1:-}" in
    run)
        install_packages
        configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
        cmake --build build
        exec build/bin/tarnwick
        ;;
    test)
        install_packages
        configure build-test -DCMAKE_BUILD_TYPE=CI -DTARNWICK_BENCH=OFF -DTARNWICK_WERROR=ON
        cmake --build build-test
        cd build-test && ctest --output-on-failure -j "$(nproc)" --timeout 600
        ;;
    tsan)
        install_packages
        configure build-tsan -DCMAKE_BUILD_TYPE=CI -DTSAN=ON -DTARNWICK_BENCH=OFF \
            -DTARNWICK_WERROR=ON
        # shellcheck disable=SC2086
        cmake --build build-tsan --target $TSAN_TESTS
        # Each case in a process of its own: a child process started by one
        # case (Qt spawns with vfork) cannot confuse the checks of another.
        # Only these programs are built here; the cases of the others show as
        # "_NOT_BUILT". A report ends the process with its own exit code.
        TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1"
        TSAN_OPTIONS="$TSAN_OPTIONS suppressions=$PWD/tests/support/tsan.supp"
        export TSAN_OPTIONS
        skip='_NOT_BUILT$|[.]whole$|^schema_text'
        cd build-tsan
        ctest --output-on-failure -j "$(nproc)" --timeout 1800 -LE 'wordpress|store' -E "$skip"
        # The database engine takes its own locks in an order the lock-order
        # check reports; the cases on a store run with races checked only.
        TSAN_OPTIONS="$TSAN_OPTIONS detect_deadlocks=0" \
            ctest --output-on-failure -j "$(nproc)" --timeout 1800 -L store -LE wordpress -E "$skip"
        ;;
    *)
        echo "usage: $0 run|test|tsan" >&2
        exit 2
        ;;
esac
