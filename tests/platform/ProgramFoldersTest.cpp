// Where the program finds its libraries and data: beside it in the build
// tree, under lib/tarnwick and share/tarnwick of its prefix when installed.

#include "Library.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace {

TEST(ProgramFolders, BuildTreeAndInstalledLayouts) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString r = root.path();
    ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("build/bin")));
    // A build folder's lib/ of archives is not an installed layout.
    ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("build/lib")));
    ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("prefix/bin")));
    ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("prefix/lib/tarnwick/Plugin")));

    const struct {
        QString Program, Libraries, Data;
    } cases[] = {
        {r + "/build/bin", r + "/build/bin/", r + "/build/bin/"},
        {r + "/build/bin/", r + "/build/bin/", r + "/build/bin/"},
        {r + "/prefix/bin", r + "/prefix/lib/tarnwick/", r + "/prefix/share/tarnwick/"},
        {r + "/prefix/bin/", r + "/prefix/lib/tarnwick/", r + "/prefix/share/tarnwick/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LibraryFolderOf(c.Program), c.Libraries) << c.Program.toStdString();
        EXPECT_EQ(DataFolderOf(c.Program), c.Data) << c.Program.toStdString();
    }
}

TEST(ProgramFolders, BareLibraryNamesResolveInTheLibraryFolder) {
    // The test program lies in the build tree: its libraries beside it.
    EXPECT_EQ(ProgramLibraryFolder(), ProgramFolder());
    const QString missing = QStringLiteral("NoSuchLibrary.so");
    EXPECT_EQ(ResolveLibraryPath(QStringLiteral("NoSuchLibrary.dll")), missing)
        << "a library not in the folder is left to the loader";
}

}  // namespace
