#include "JebLibUIControls.h"
#include "JebLibUIcxGrid.h"

#include "CoreTestSupport.h"
#include "IniFile.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>


#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

namespace {

// A grid with one table view of four columns.
struct TGrid {
    QWidget window;
    QStandardItemModel model{3, 4};
    QTableView* view = new QTableView(&window);
    TGrid() {
        view->setObjectName(QStringLiteral("tvArticles"));
        view->setModel(&model);
    }
};

void Focus(QWidget* widget, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QCoreApplication::sendEvent(widget, &event);
}

void Type(QWidget* widget, Qt::Key key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
}

}  // namespace

TEST(GridLayoutStore, RoundTripKeepsTheLayoutOfTheSameVersion) {
    EnsureWidgetTestApp();
    const QString file = CoreTest::FreshFolder(QStringLiteral("grid1")) + "/MyArticlesGrid.ini";
    {
        TGrid grid;
        TJebLibUIcxGrid store(&grid.window, nullptr, QString(), file, 1, 12, false);
        grid.view->horizontalHeader()->resizeSection(1, 177);
        grid.view->horizontalHeader()->setSectionHidden(2, true);
    }
    EXPECT_EQ(TIniFile(file).ReadInteger("General", "VersionNo", 0), 12);
    {
        TGrid grid;
        TJebLibUIcxGrid store(&grid.window, nullptr, QString(), file, 1, 12, false);
        EXPECT_EQ(grid.view->horizontalHeader()->sectionSize(1), 177);
        EXPECT_TRUE(grid.view->horizontalHeader()->isSectionHidden(2));
    }
}

TEST(GridLayoutStore, AnotherVersionIsDroppedAndTheDesignedLayoutStays) {
    EnsureWidgetTestApp();
    const QString file = CoreTest::FreshFolder(QStringLiteral("grid2")) + "/MyArticlesGrid.ini";
    {
        TGrid grid;
        TJebLibUIcxGrid store(&grid.window, nullptr, QString(), file, 1, 11, false);
        grid.view->horizontalHeader()->setSectionHidden(0, true);
    }
    TGrid grid;
    auto store =
        std::make_unique<TJebLibUIcxGrid>(&grid.window, nullptr, QString(), file, 1, 12, false);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(grid.view->horizontalHeader()->isSectionHidden(0));
    store.reset();
    EXPECT_EQ(TIniFile(file).ReadInteger("General", "VersionNo", 0), 12);
}

TEST(GridLayoutStore, CustomizationIsClosedBeforeStoringAndTheActionFollows) {
    EnsureWidgetTestApp();
    const QString file = CoreTest::FreshFolder(QStringLiteral("grid3")) + "/Grid.ini";
    TGrid grid;
    QAction action;
    auto store =
        std::make_unique<TJebLibUIcxGrid>(&grid.window, &action, QString(), file, 1, 1, false);
    store->SetCustomizing(grid.view, true);
    EXPECT_TRUE(action.isChecked());
    store.reset();
    EXPECT_FALSE(action.isChecked());
    EXPECT_TRUE(TIniFile(file).ValueExists("tvArticles", "Layout"));
}

TEST(SearchBox, PlaceholderStatesFollowFocusAndTyping) {
    EnsureWidgetTestApp();
    QWidget window;
    auto* box = new TJebcxTextEdit(&window);
    box->SetPlaceholder(QStringLiteral("Search Articles"));
    EXPECT_EQ(box->Tag(), -1);
    EXPECT_EQ(box->text(), "Search Articles");
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::gray));

    Focus(box, QEvent::FocusIn);
    EXPECT_EQ(box->Tag(), 0);
    EXPECT_EQ(box->text(), "");
    EXPECT_TRUE(box->SelectTimer()->isActive());
    EXPECT_EQ(box->SelectTimer()->interval(), 100);

    Focus(box, QEvent::FocusOut);
    EXPECT_EQ(box->Tag(), -1);
    EXPECT_EQ(box->text(), "Search Articles");

    // A key on the placeholder lands in an empty edit.
    box->SetState(-1);
    Type(box, Qt::Key_A, QStringLiteral("a"));
    Type(box, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(box->text(), "ab");
    EXPECT_EQ(box->Tag(), 1);

    box->SetTextQuietly(QStringLiteral("  "));
    EXPECT_EQ(box->Tag(), 1);
    box->end(false);
    Type(box, Qt::Key_Backspace);
    EXPECT_EQ(box->Tag(), 0);
}

TEST(SmallControls, HeaderTextCursorAndReadOnlyButtons) {
    EnsureWidgetTestApp();
    using P = TJebdxNavBarSkinNavPanePainter;
    EXPECT_EQ(P::HeaderText(true, QStringLiteral("&Tags && Labels&")), "View By: Tags & Labels_");
    EXPECT_EQ(P::HeaderText(false, QStringLiteral("Tags")), "");
    EXPECT_EQ(NavBarViewName(50), "JebdxNavBarSkinNavPaneView");

    TJovDragRecordControlObject drag;
    bool special = true;
    drag.IsSpecialDrop = [&] { return special; };
    EXPECT_EQ(drag.GetDragCursor(true, 0, 0), TJovDragRecordControlObject::crDragCopy);
    EXPECT_TRUE(drag.GetSpecialDrop());
    EXPECT_EQ(drag.GetDragCursor(false, 0, 0), TJovDragRecordControlObject::crNoDrop);
    special = false;
    EXPECT_EQ(drag.GetDragCursor(true, 0, 0), TJovDragRecordControlObject::crDrag);

    TJebcxButtonEdit edit;
    int clicks = 0;
    QToolButton* button = edit.AddButton(QIcon());
    QObject::connect(button, &QToolButton::clicked, [&] { ++clicks; });
    edit.Properties().SetReadOnlyButtons(true);
    EXPECT_TRUE(edit.isReadOnly());
    button->click();
    EXPECT_EQ(clicks, 1);
    // Laid out, each button draws its glyph alone.
    EXPECT_TRUE(TJebcxButtonEditViewData::IsTransparent(*button));
    EXPECT_TRUE(button->autoRaise());
}

TEST(SmallControls, TheProgressBarPaintsNativeAndThePopupOpensOnAClickOnlyWithTheCursorHidden) {
    TJebcxProgressBar bar;
    bar.resize(120, 16);
    bar.setValue(40);
    EXPECT_FALSE(bar.Properties().NativeStyle());
    (void)bar.grab();
    EXPECT_TRUE(bar.Properties().NativeStyle());

    TJebcxPopupEdit edit;
    auto* popup = new QWidget(&edit);
    edit.SetPopupControl(popup);
    EXPECT_FALSE(edit.NativeLook());
    using Style = TJebcxPopupEditProperties::TEditingStyle;
    for (const bool hidden : {false, true}) {
        edit.SetHideCursor(hidden);
        EXPECT_EQ(edit.Properties().EditingStyle(), Style::Editable);
        EXPECT_FALSE(edit.Properties().ClickOpensPopup(Qt::RightButton));
        EXPECT_EQ(edit.Properties().ClickOpensPopup(Qt::LeftButton), hidden);
        popup->hide();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &press);
        EXPECT_EQ(popup->isVisible(), hidden);
    }
    popup->hide();
}
