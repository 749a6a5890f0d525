#!/bin/bash
# Runs one libFuzzer target for a while: tools/fuzz.sh NAME SECONDS
# Builds build-fuzz (clang, -DTARNWICK_FUZZ=ON) and the target first when
# needed. The inputs it finds go to a scratch folder, so the kept seeds in
# tests/fuzz/corpus/NAME stay small; a crash leaves crash-* in the current
# folder. Extra arguments go to the fuzzer (-max_len=262144, -jobs=2, ...).
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 NAME SECONDS [fuzzer options]" >&2
    exit 2
fi
name=$1
seconds=$2
shift 2

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz

# Debian 12's clang 16: clang 14 lacks std::source_location. The fuzzer and
# sanitizer runtimes come with libclang-rt-16-dev, the symbolizer with llvm-16.
FUZZ_PACKAGES="clang-16 libclang-rt-16-dev llvm-16"
missing=""
for p in $FUZZ_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-16/bin/llvm-symbolizer}
if [ ! -f "$build/build.ninja" ]; then
    CC=${FUZZ_CC:-clang-16} CXX=${FUZZ_CXX:-clang++-16} cmake -S "$root" -B "$build" -G Ninja -DTARNWICK_FUZZ=ON \
        -DTARNWICK_BENCH=OFF
fi
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-4}" --target "fuzz_$name"

seeds=$root/tests/fuzz/corpus/$name
scratch=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-$name.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
corpora=("$scratch")
[ -d "$seeds" ] && corpora+=("$seeds")

# Readers that write files (INI, zip, the template saver) write to memory.
export QT_QPA_PLATFORM=offscreen
# The readers log what they refuse; at thousands of inputs a second that is
# most of the time.
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-*=false}"
[ -d /dev/shm ] && export TMPDIR=/dev/shm
# An imported HTML file names the pictures it shows by path, /dev/stdin too.
"$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$@" "${corpora[@]}" </dev/null
