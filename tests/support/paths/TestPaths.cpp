/*
 * Returns three folder paths set as string-literal macros at compile time, and derives the data
 * and fakes folders from the source one.
 */
#include "TestPaths.h"

QString TestSourceDir() {
    return QStringLiteral(TARNWICK_PATHS_SOURCE);
}

QString TestBuildDir() {
    return QStringLiteral(TARNWICK_PATHS_BUILD);
}

QString TestOutputDir() {
    return QStringLiteral(TARNWICK_PATHS_OUTPUT);
}

QString TestDataDir() {
    return TestSourceDir() + QStringLiteral("/tests/data");
}

QString TestFakesDir() {
    return TestSourceDir() + QStringLiteral("/tests/support/fakes");
}
