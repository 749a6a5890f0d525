#!/bin/sh
# Each step's wall time and CPU time from a log of .ci/run (or of build.sh):
#   tools/ci-times.sh ci.log
# The lines come from tools/ci-step.sh. Each shell (.ci/run, every build.sh)
# sums its children's CPU time over its own life, so a step's CPU time is its
# line's sum less the one before it in the same shell (by its process id).
set -eu
grep -a '^ci-step ' "${1:--}" | awk '
function seconds(t,   m, s) {
    # 1m2.50s
    m = t; sub(/m.*/, "", m)
    s = t; sub(/^[0-9]+m/, "", s); sub(/s$/, "", s)
    return m * 60 + s
}
{
    name = $2; shell = $4; start = $6; end = $8; user = seconds($10); sys = seconds($11)
    du = user - lastUser[shell]; ds = sys - lastSys[shell]
    lastUser[shell] = user; lastSys[shell] = sys
    wall = end - start
    if (first == "") first = start
    last = end
    totalCpu += du + ds
    printf "%-14s wall %7.1f s  cpu %8.1f s (user %7.1f, system %6.1f)\n", name, wall, du + ds, du, ds
}
END {
    if (first != "")
        printf "%-14s wall %7.1f s  cpu %8.1f s\n", "all", last - first, totalCpu
}'
