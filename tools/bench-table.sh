#!/bin/sh
# Runs every benchmark program of a build and prints each figure beside its
# floor or peer, with the machine's load when the program started: the
# speed table rebuilt with one command.
#   tools/bench-table.sh [build folder] [program name pattern]
# The build folder defaults to build-rel, a RelWithDebInfo build with
# TARNWICK_BENCH on:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_BENCH=ON
#   cmake --build build-rel -j4
# Settings (environment):
#   BENCH_CPUS        cores a program runs on (taskset list; default: the
#                     last core), so that a figure and its floor share one
#   BENCH_WIDE_CPUS   cores of the programs whose figures are about threads
#                     working at once (default: the last four cores)
#   BENCH_REPEAT      repetitions of each Google Benchmark case (default 5);
#                     the repetitions of a figure and of its floor take turns
#                     (random interleaving) and their medians are compared
#   BENCH_TIMEOUT     seconds a program may run (default 1800)
#   BENCH_LOGS        folder of each program's whole output (default
#                     <build folder>/bench-logs)
# A program that is not built (a peer library missing, or the program not
# yet merged) is listed as such; the others still run.
set -u

build=${1:-build-rel}
pattern=${2:-}
cores=$(nproc)
last=$((cores - 1))
cpus=${BENCH_CPUS:-$last}
wide_first=$((cores > 4 ? cores - 4 : 0))
wide=${BENCH_WIDE_CPUS:-$wide_first-$last}
repeat=${BENCH_REPEAT:-5}
limit=${BENCH_TIMEOUT:-1800}
logs=${BENCH_LOGS:-$build/bench-logs}

if [ ! -d "$build" ]; then
    echo "bench-table: no build folder $build" >&2
    exit 2
fi
mkdir -p "$logs"

# The programs of the table, in its order, then those of the list of figures
# already met. bench_timelines and bench_statuses come with the timeline
# work; they run once they are built.
programs="bench_timelines bench_statuses bench_photos bench_startup bench_categories
    bench_threads xmlrpc_bench bench_spellcheck
    feeds_bench bench_brackel bench_ftp_upload bench_photoeffects bench_add_photos
    bench_grids bench_notes bench_note_cards bench_friends bench_dataset bench_publish
    bench_blogtask bench_editor bench_editor_window bench_htmleditor bench_htmleditor_editor
    bench_wysiwyg bench_microblog bench_search bench_schema bench_foundation rules_bench
    template_bench"
# Their figures are about several threads at once.
threaded="bench_threads xmlrpc_bench bench_publish bench_blogtask"

locate() {
    for folder in "$build/bin" "$build/tests" "$build"; do
        if [ -x "$folder/$1" ]; then
            echo "$(cd "$folder" && pwd)/$1"
            return 0
        fi
    done
    return 1
}

# Built programs that the list does not name yet run too, at the end.
# The lists on one line, for looking a name up in them.
flat() {
    echo "$1" | tr -s ' \n' '  '
}
extra=$(find "$build/bin" "$build/tests" -maxdepth 1 -type f -perm -u+x \
    \( -name 'bench_*' -o -name '*_bench' \) -exec basename {} \; 2>/dev/null | sort)
for name in $extra; do
    case " $(flat "$programs") bench_startup_floor " in
        *" $name "*) ;;
        *) programs="$programs $name" ;;
    esac
done

# The lines that carry figures: the floor tables of the Google Benchmark
# programs (gbench=1; their medians when they print no table), the ratio
# lines the other programs print.
figures() {
    awk -v gbench="$2" '
        { gsub(/\033\[[0-9;]*m/, "") }
        /^benchmark +(figure|peak MiB)|^Medians/ { table = 1; seen = 1; print; next }
        table && NF == 0 { table = 0; next }
        table { print; next }
        gbench == 1 && /_median / { medians = medians $0 "\n"; next }
        gbench == 1 { next }
        tolower($0) ~ /^ours:|^libxmlrpc|^python:|ratio|speed-up|faster|slower|wanted|floor|peer|ideal|times$|[0-9]x[ ,)]|[0-9]x$/ { print }
        END { if (gbench == 1 && !seen) printf "%s", medians }
    ' "$1"
}

echo "Bench table: $(date -u '+%Y-%m-%d %H:%M UTC'), $(git rev-parse --short HEAD 2>/dev/null || echo '?'), $cores cores, build $build"
echo "one core: $cpus; threaded programs: $wide; repetitions: $repeat"
failed=0
for name in $programs; do
    if [ -n "$pattern" ] && ! echo "$name" | grep -q -- "$pattern"; then
        continue
    fi
    echo
    if ! program=$(locate "$name"); then
        echo "== $name: not built"
        continue
    fi
    on=$cpus
    case " $(flat "$threaded") " in
        *" $name "*) on=$wide ;;
    esac
    args=""
    gbench=0
    if ldd "$program" 2>/dev/null | grep -q libbenchmark; then
        gbench=1
        args="--benchmark_repetitions=$repeat --benchmark_enable_random_interleaving=true"
        args="$args --benchmark_color=false"
    fi
    echo "== $name (cores $on; load average $(cut -d' ' -f1-3 /proc/loadavg))"
    log="$logs/$name.log"
    # shellcheck disable=SC2086
    (cd "$(dirname "$program")" && QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
        timeout "$limit" taskset -c "$on" "$program" $args) >"$log" 2>&1
    status=$?
    figures "$log" "$gbench"
    if [ "$status" -ne 0 ]; then
        echo "   (ended with status $status; whole output in $log)"
        failed=$((failed + 1))
    fi
done
echo
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg); whole outputs in $logs"
[ "$failed" -eq 0 ]
