# Sourced by build.sh and .ci/run: `ci_step NAME command...` runs the command
# and prints one line with its wall time and the CPU time of the children it
# waited for, which tools/ci-times.sh reads back from a log.
ci_step() {
    ci_step_name=$1
    shift
    ci_step_start=$(date +%s.%N)
    "$@"
    ci_step_end=$(date +%s.%N)
    # `times` prints the shell's times, then its children's (user, system),
    # summed over the shell's life: ci-times.sh takes the differences. It
    # runs in this shell (a pipe or $(...) would ask a fresh subshell), so
    # its lines go through a file.
    ci_step_file=$(mktemp)
    times >"$ci_step_file"
    {
        read -r ci_step_self
        read -r ci_step_cpu
    } <"$ci_step_file"
    rm -f "$ci_step_file"
    echo "ci-step $ci_step_name shell $$ start $ci_step_start end $ci_step_end children $ci_step_cpu"
}
