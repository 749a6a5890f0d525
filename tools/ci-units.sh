#!/bin/sh
# The heaviest steps of a build and the number of precompiled headers made,
# from its .ninja_log (the newest entry of each output):
#   tools/ci-units.sh build-test [count]
# The times are each step's wall time, so on a busy machine they are inflated.
set -eu
log="${1:-build-test}/.ninja_log"
count="${2:-20}"
steps=$(awk -F '\t' 'NR > 1 { time[$4] = ($2 - $1) / 1000 }
    END { for (out in time) printf "%8.1f s  %s\n", time[out], out }' "$log" | sort -rn)
echo "$steps" | head -n "$count"
echo "$steps" | awk '{ total += $1; if ($3 ~ /cmake_pch[.]hxx[.]gch$/) headers++ }
    END { printf "%8.1f s  all %d steps; %d precompiled headers\n", total, NR, headers }'
