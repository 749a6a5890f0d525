#!/bin/sh
# Set-up, build and run of Tarnwick on Debian 12.
#   ./build.sh run    install what is needed, build, start the program
#   ./build.sh test   install what is needed, build, run every test
set -eu

PACKAGES="cmake ninja-build g++ ccache pkg-config python3 zip unzip xvfb
qt6-base-dev qt6-base-dev-tools qt6-declarative-dev libgl-dev
libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils
libcurl4-openssl-dev libssl-dev libzip-dev libpugixml-dev libcpp-httplib-dev
libgtest-dev libgmock-dev libbenchmark-dev tinyproxy
wordpress mariadb-server php-cli php-mysql php-xml"

cd "$(dirname "$0")"

install_packages() {
    missing=""
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
}

build() {
    export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}"
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-}
    cmake --build build
}

case "${1:-}" in
    run)
        install_packages
        build
        exec build/bin/tarnwick
        ;;
    test)
        install_packages
        build
        cd build && ctest --output-on-failure -j "$(nproc)" --timeout 600
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
