#pragma once

#include <QString>

// The folders of the checkout and of the build the tests run from. They are
// compiled into one unit only (TestPaths.cpp): a path in a test unit's own
// command line would keep a clone in another folder from finding that unit in
// the compile cache.
QString TestSourceDir();  // the checkout
QString TestBuildDir();   // the build folder
QString TestOutputDir();  // the program and the libraries it loads
QString TestDataDir();    // tests/data
QString TestFakesDir();   // the loopback fakes' scripts
