#!/bin/sh
# Run by ccache in front of the compiler and the preprocessor (CCACHE_PREFIX,
# CCACHE_PREFIX_CPP; see CMakeLists.txt): __FILE__ names sources relative to
# the checkout, so that a unit built in another clone is the same for the
# cache. A batch unit includes its sources by absolute path, and GoogleTest's
# macros put __FILE__ in every test unit. On the command line the option
# would hold that path too, and ccache hashes every option of a unit that
# reads a precompiled header; the prefix is not hashed.
compiler=$1
shift
if [ -n "${CCACHE_BASEDIR:-}" ]; then
    exec "$compiler" "-fmacro-prefix-map=${CCACHE_BASEDIR%/}/=" "$@"
fi
exec "$compiler" "$@"
