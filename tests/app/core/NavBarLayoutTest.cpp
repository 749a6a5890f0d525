/*
 * Checks that a navigation pane takes a stored group order and active group together or not at
 * all, and that width and collapsed state come back from a second file. The file knows groups by
 * name, the pane by index, so each pane is given the same three groups before it loads.
 */
#include "CoreTestApp.h"
#include "IniFile.h"
#include "JebNavBar.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>

namespace {

// A pane of three groups whose layout file is read back.
struct TThreeGroups {
    // Creates widgets, so EnsureCoreTestApp has to run first: Qt aborts when a QWidget is made
    // without an application.
    TThreeGroups() {
        for (const char* name : {"dxnbdA", "dxnbdB", "dxnbdC"})
            (void)bar.AddGroup(QString::fromLatin1(name), QString::fromLatin1(name), 0,
                               new QWidget);
    }
    TJebNavBar bar{nullptr};
};

TEST(NavBarLayout, ADamagedLayoutLeavesTheDesignedOne) {
    (void)EnsureCoreTestApp();
    QTemporaryDir dir;
    // The last row has a sound order and only its active group is unknown, yet the order is
    // refused with it.
    const struct {
        const char* Name;
        const char* Order;
        const char* Active;
    } damaged[] = {
        {"unknown group", "dxnbdC,dxnbdX,dxnbdA", "dxnbdC"},
        {"repeated group", "dxnbdC,dxnbdC,dxnbdA", "dxnbdC"},
        {"groups missing", "dxnbdC", "dxnbdC"},
        {"unknown active group", "dxnbdC,dxnbdB,dxnbdA", "dxnbdZ"},
    };
    for (const auto& c : damaged) {
        const QString file = dir.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".ini"));
        TIniFile ini(file);
        ini.WriteString(QStringLiteral("NavBar"), QStringLiteral("GroupOrder"),
                        QString::fromLatin1(c.Order));
        ini.WriteString(QStringLiteral("NavBar"), QStringLiteral("ActiveGroup"),
                        QString::fromLatin1(c.Active));
        // A new pane for each row, so nothing taken from one file can show in the next.
        TThreeGroups pane;
        EXPECT_FALSE(pane.bar.LoadFromIniFile(file)) << c.Name;
        EXPECT_EQ(pane.bar.GroupOrder(), (std::vector<int>{0, 1, 2})) << c.Name;
        EXPECT_EQ(pane.bar.ActiveGroup(), 0) << c.Name;
    }

    // A sound one is taken, with its width and collapsed state beside it.
    TThreeGroups saved;
    // These four settings all differ from the defaults, so a value that was not loaded would be
    // noticed.
    saved.bar.SetGroupOrder({2, 0, 1});
    saved.bar.SetActiveGroup(1);
    saved.bar.SetPaneWidth(310);
    saved.bar.SetCollapsed(true);
    ASSERT_TRUE(saved.bar.SaveToIniFile(dir.filePath(QStringLiteral("sound.ini"))));
    saved.bar.SaveStateToFile(dir.filePath(QStringLiteral("extra.ini")));
    TThreeGroups loaded;
    std::vector<std::pair<int, int>> changes;
    // Set before loading, which must report the change from 0 to 1 exactly once.
    loaded.bar.OnActiveGroupChanging = [&](int from, int to) { changes.emplace_back(from, to); };
    EXPECT_TRUE(loaded.bar.LoadFromIniFile(dir.filePath(QStringLiteral("sound.ini"))));
    loaded.bar.LoadStateFromFile(dir.filePath(QStringLiteral("extra.ini")));
    EXPECT_EQ(loaded.bar.GroupOrder(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(loaded.bar.ActiveGroup(), 1);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(loaded.bar.PaneWidth(), 310);
    EXPECT_TRUE(loaded.bar.IsCollapsed());

    // Without a file the defaults hold.
    TThreeGroups fresh;
    fresh.bar.LoadStateFromFile(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_EQ(fresh.bar.PaneWidth(), 230);
    EXPECT_FALSE(fresh.bar.IsCollapsed());
}

}  // namespace
