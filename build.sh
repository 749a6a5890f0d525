#!/bin/sh
# Set-up, build and run of Tarnwick on Debian 12.
#   ./build.sh run    install what is needed, build, start the program
#   ./build.sh test   install what is needed, build, run every test
#   ./build.sh tsan   the concurrency tests under ThreadSanitizer (after test)
#   ./build.sh package [folder]   a .deb of the program built in folder
#                     (build/, built first; CI packs its build-test/)
# `test` and `tsan` build in folders of their own (build-test, build-tsan)
# without debug information; warnings are errors there.
set -eu

PACKAGES=$(grep -v '^#' "$(dirname "$0")/tools/packages.txt")

cd "$(dirname "$0")"
. tools/ci-step.sh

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
    # Paths under the checkout are hashed relative to it, so a clone in
    # another folder (CI's) finds the objects of the builds made before.
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    # Room for the test and the ThreadSanitizer builds together.
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
    # Kept in the cache's own settings too, so that every later call (and
    # `ccache -s`) goes by it.
    if command -v ccache >/dev/null 2>&1; then
        ccache --max-size "$CCACHE_MAXSIZE" >/dev/null 2>&1 || true
    fi
    folder=$1
    shift
    cmake -S . -B "$folder" -G Ninja "$@" ${CMAKE_ARGS:-}
}

# The test programs run under ThreadSanitizer: those whose code starts
# threads or shares objects across them. Programs that only drive windows over
# these (the editor window, the main window) stay out; every program still
# runs in the test step.
# Checked for lock order too:
#   test_foundation             the thread pool, work queues, events and locks
#   test_platform               threads, the message layer, the data sets' locks
#   test_blogservice_protocols  the protocol clients on their callers' threads
#   test_brackel                the HTTP caller, downloads, the connection cache
#   test_blogservice_oauth      the OAuth clients over the caller's threads
#   test_kordel                 picture uploads and downloads on their threads
#   test_microblog              the micro-blog clients, cancels from other threads,
#                               the overlap and schedule lists
#   test_blogservice_providers  the site providers' login cache shared by many
#                               threads, cancels racing a running request
TSAN_LOCK_TESTS="test_foundation test_platform test_blogservice_protocols test_brackel
    test_blogservice_oauth test_kordel test_microblog test_blogservice_providers"
# On a store (the database engine takes its own locks in an order the
# lock-order check reports: races only there):
#   test_blogservice_manager  the blog manager's queues, pools, threads, pings
#   test_rule_manager         the rule manager's thread
#   test_tasks                the network task manager and its threads
#   test_articles             the article manager, the search and import threads
#   test_editor_task          the article task's thread-safe side
#   test_search               the search thread over a store
#   test_publishing           the scheduler thread
#   test_photos               the add-photo thread, its downloads and the wizards' sends
TSAN_STORE_TESTS="test_blogservice_manager test_rule_manager test_tasks test_articles
    test_editor_task test_search test_publishing test_notes test_photos"

# whole_tests <programs...>: the ctest pattern of their one-process runs.
whole_tests() {
    echo "^($(echo "$@" | tr -s ' \n' '|' | sed 's/|$//'))[.]whole\$"
}

case "${1:-}" in
    run)
        install_packages
        configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
        cmake --build build
        exec build/bin/tarnwick
        ;;
    test)
        ci_step packages install_packages
        # The benchmarks are built (not run), so that the run command's build
        # cannot break unseen.
        ci_step configure configure build-test -DCMAKE_BUILD_TYPE=CI -DTARNWICK_BENCH=ON \
            -DTARNWICK_WERROR=ON -DTARNWICK_CASE_TESTS=OFF
        ci_step test-build cmake --build build-test
        # Most programs spend their time waiting on the store and on loopback
        # peers, so a few more run at once than there are cores.
        ci_step tests ctest --test-dir build-test --output-on-failure -j "$(($(nproc) + 2))" \
            --timeout 600
        ;;
    tsan)
        ci_step packages install_packages
        ci_step configure configure build-tsan -DCMAKE_BUILD_TYPE=CI -DTSAN=ON -DTARNWICK_BENCH=OFF \
            -DTARNWICK_WERROR=ON -DTARNWICK_CASE_TESTS=OFF
        # shellcheck disable=SC2086
        ci_step tsan-build cmake --build build-tsan --target $TSAN_LOCK_TESTS $TSAN_STORE_TESTS
        # Each program runs as one process in shuffled order: Qt's child
        # processes no longer blind the checks (tests/support/SanitizerClone.cpp).
        # A report ends the process with its own exit code. The programs'
        # own defaults (tests/support/SanitizerClone.cpp) come before these.
        TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1"
        TSAN_OPTIONS="$TSAN_OPTIONS suppressions=$PWD/tests/support/tsan.supp"
        export TSAN_OPTIONS
        # shellcheck disable=SC2086
        ci_step tsan-lock ctest --test-dir build-tsan --output-on-failure -j "$(nproc)" -L whole \
            -R "$(whole_tests $TSAN_LOCK_TESTS)"
        # shellcheck disable=SC2086
        TSAN_OPTIONS="$TSAN_OPTIONS detect_deadlocks=0"
        ci_step tsan-store ctest --test-dir build-tsan --output-on-failure -j "$(nproc)" -L whole \
            -R "$(whole_tests $TSAN_STORE_TESTS)"
        ;;
    package)
        folder=${2:-build}
        ci_step packages install_packages
        if [ "$folder" = build ]; then
            configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
            cmake --build build
        fi
        # The package's dependencies come from dpkg-shlibdeps over what is
        # packed, and the run-time ones named in cmake/Install.cmake.
        ci_step package sh -c "cd '$folder' && cpack -G DEB"
        ;;
    *)
        echo "usage: $0 run|test|tsan|package [folder]" >&2
        exit 2
        ;;
esac
