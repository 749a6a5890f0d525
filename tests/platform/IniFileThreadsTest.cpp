/*
 * Runs TIniFile and TRegistry from several threads at once and looks for lost, torn or outdated
 * values. Reader threads loop until the writer sets done, and they count faults in an atomic
 * instead of asserting on their own threads. The main thread joins them before it checks the
 * totals, so the locals they hold by reference outlive them.
 */
#include "IniFile.h"
#include "Registry.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int Readers = 8;
constexpr int Writes = 300;

// Program-wide: the registry follows the configuration folder.
class TConfigHome {
public:
    explicit TConfigHome(const QString& folder)
        : had_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
          old_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
    }
    ~TConfigHome() {
        // An unset variable is not the same as an empty one, so it is removed again rather than
        // set to nothing.
        if (had_)
            qputenv("XDG_CONFIG_HOME", old_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    TConfigHome(const TConfigHome&) = delete;
    TConfigHome& operator=(const TConfigHome&) = delete;

private:
    bool had_;
    QByteArray old_;
};

// Eight readers, each with objects of its own and one object shared by all,
// while one writer counts up: every reader sees the fixed values whole and
// the count never going back.
TEST(IniFileThreads, EightReadersAndAWriter) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.ini"));
    const QString fixed = QStringLiteral("Fixed");
    const QString counter = QStringLiteral("Counter");
    {
        TIniFile setup(path);
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(setup.WriteString(fixed, QStringLiteral("Key%1").arg(i),
                                          QStringLiteral("value %1").arg(i)));
    }
    TIniFile shared(path);
    std::atomic<bool> done{false};
    std::atomic<int> faults{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < Readers; ++r) {
        // r is copied because the loop changes it while the thread runs; the rest is shared by
        // reference.
        readers.emplace_back([&, r] {
            // Equal to the default below, so readings before the first write pass. Once a count
            // such as 5 was seen, a missing value reads as -1 and counts as a step back.
            int last = -1;
            while (!done.load()) {
                // Made anew in each pass, so odd readers load the file afresh while even ones use
                // the shared object that is also being written.
                const TIniFile own(path);
                const TIniFile& ini = r % 2 == 0 ? shared : own;
                const int count = ini.ReadInteger(counter, QStringLiteral("N"), -1);
                if (count < last)
                    faults++;
                last = count;
                // These values never change after setup, so any difference means the file was seen
                // half written.
                if (!ini.ReadSections().contains(fixed) ||
                    !ini.ValueExists(fixed, QStringLiteral("Key7")) ||
                    ini.ReadSection(fixed).size() != 20 ||
                    ini.ReadString(fixed, QStringLiteral("Key19"), {}) !=
                        QStringLiteral("value 19"))
                    faults++;
            }
        });
    }
    bool written = true;
    // The write stands left of &&, so it is carried out even after an earlier one failed.
    for (int n = 0; n < Writes; ++n)
        written = shared.WriteInteger(counter, QStringLiteral("N"), n) && written;
    // Has to come before the joins, or the readers would never leave their loops.
    done = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(TIniFile(path).ReadInteger(counter, QStringLiteral("N"), -1), Writes - 1);
}

// Writers through separate objects of one file lose no value of another.
TEST(IniFileThreads, WritersOfSeparateObjectsKeepEachOthersValues) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.ini"));
    std::vector<std::thread> writers;
    // Each of the 4 threads fills its own section with 50 keys, through a new object per write.
    // Had one write put back an older state of the file, some section would end with fewer than
    // 50.
    for (int w = 0; w < 4; ++w) {
        writers.emplace_back([&, w] {
            for (int n = 0; n < 50; ++n)
                TIniFile(path).WriteInteger(QStringLiteral("S%1").arg(w), QStringLiteral("K%1").arg(n),
                                            n);
        });
    }
    for (std::thread& t : writers)
        t.join();
    const TIniFile ini(path);
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(ini.ReadSection(QStringLiteral("S%1").arg(w)).size(), 50) << w;
}

// The registry as the task threads use it: a fresh object per read.
TEST(IniFileThreads, RegistryReadersAndAWriter) {
    QTemporaryDir dir;
    // Stands before the first TRegistry, which looks in this folder, and after dir, so the
    // variable is restored before the folder is deleted.
    const TConfigHome home(dir.path());
    const QString key = QStringLiteral("Software\\Tesmar\\Test\\Threads");
    {
        TRegistry setup;
        ASSERT_TRUE(setup.OpenKey(key, true));
        setup.WriteString(QStringLiteral("Name"), QStringLiteral("kept"));
        setup.WriteInteger(QStringLiteral("Count"), 0);
    }
    std::atomic<bool> done{false};
    std::atomic<int> faults{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < Readers; ++r) {
        readers.emplace_back([&] {
            while (!done.load()) {
                TRegistry registry(KEY_READ);
                // The chain stops at the first failure, so nothing is read from a key that did not
                // open, and a pass adds at most one fault.
                if (!registry.OpenKeyReadOnly(key) ||
                    !registry.ValueExists(QStringLiteral("Name")) ||
                    registry.ReadString(QStringLiteral("Name")) != QStringLiteral("kept"))
                    faults++;
            }
        });
    }
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey(key, true));
    // Writes / 3 is 100, so Count runs from 1 to 100 while Name must stay readable throughout.
    for (int n = 1; n <= Writes / 3; ++n)
        writer.WriteInteger(QStringLiteral("Count"), n);
    done = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(writer.ReadInteger(QStringLiteral("Count")), Writes / 3);
}

}  // namespace
