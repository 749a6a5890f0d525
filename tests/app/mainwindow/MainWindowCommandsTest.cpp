/*
 * Checks the commands of the main window: captions, shortcuts, popups, module switching, and items
 * that follow the state of another module's command. The fixture logs in to a copy of the test
 * store, sets the global modules, and installs a factory whose fake article pane the tests reach
 * through gEmptyPane. Open then builds the window; modules that a test adds are set before it, so
 * the window finds them. Further cases need no main window and cover frame painting, the
 * scheduler's date dialog and the two comment menus.
 */
#include "JebNavBar.h"
#include "JovMyArticles.h"
#include "JovMyNotes.h"
#include "JovMyPhotos.h"
#include "KibCommentFilterMenu.h"
#include "KibCommentMenu.h"
#include "KibDataArticleTag.h"
#include "KibDataMainFormControl.h"
#include "KibDataMainFunction.h"
#include "KibDataTavrickDB.h"
#include "KibFormMain.h"
#include "KibFormSearch.h"
#include "KibFramePostComment.h"
#include "KibFrameScheduler.h"
#include "KibMainWidgets.h"
#include "KibPhotoModules.h"
#include "LannixArticleIntf.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"
#include "NoWebAlbumSetup.h"
#include "TestMainWindowHost.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace {

// Takes the place of the article pane. It reports no articles, but it has real actions and a real
// grid under the object names the window looks for, and it counts or records what the window asks
// of it.
class TEmptyPane final : public TJovArticleDataPane {
public:
    // The frame belongs to the parent widget passed in, and the actions and the grid are children
    // of the frame, so the raw pointers kept here own nothing.
    explicit TEmptyPane(QWidget* parent) : frame_(new QWidget(parent)) {
        // A few of the library pane's commands, for the bindings.
        for (const char* name : {"acPrintSelected", "acDeleteBlog", "acBrowseBlog"}) {
            auto* action = new QAction(QString::fromLatin1(name), frame_);
            action->setObjectName(QString::fromLatin1(name));
            // The name is captured as a pointer, which is sound because it points to a string
            // literal. With the frame as context the connection ends when the frame does.
            QObject::connect(action, &QAction::triggered, frame_,
                             [this, name] { Ran.append(QString::fromLatin1(name)); });
        }
        // The article grid's date view with two rows under a column header.
        Grid = new QTableView(frame_);
        Grid->setObjectName(QStringLiteral("cxgdbbtblArticleDateView"));
        auto* rows = new QStandardItemModel(2, 1, Grid);
        rows->setHorizontalHeaderLabels({QStringLiteral("Title")});
        Grid->setModel(rows);
        // The fixed size gives the rows a rectangle to click on and leaves blank space below the
        // two of them.
        Grid->setGeometry(0, 0, 300, 200);
    }
    // Finds an action by object name below the frame, and gives null for a name other than the
    // three made above.
    QAction* Command(const char* name) const {
        return frame_->findChild<QAction*>(QString::fromLatin1(name));
    }
    QWidget* Frame() override { return frame_; }
    void ShowView(const TJovArticleShowViewRec&) override {}
    int GetCount() override { return 0; }
    bool AddArticleRow(const TJovArticleInfoRec&) override { return true; }
    void RemoveArticleRow(int32_t) override {}
    int FocusDate(TDateTime) override { return 0; }
    void SetCheckedIds(const TJovIntArray&) override {}
    // Counting the calls shows whether a key press got as far as the pane.
    bool SelectAllComments() override {
        ++SelectAllCount;
        return true;
    }

    // Keeps the window's callback, so a test can request a menu as the pane itself would.
    void SetOnMenuRequest(TMenuRequest request) override { MenuRequest = std::move(request); }

    int SelectAllCount = 0;
    QStringList Ran;
    QTableView* Grid = nullptr;
    TMenuRequest MenuRequest;

private:
    QWidget* frame_;
};

// Points at the pane the factory made last and owns nothing, since the factory hands the pane over
// to its caller. It is good while that pane lives, and TearDown clears it.
TEmptyPane* gEmptyPane = nullptr;

// The window over the task layer's test store with the article module; the
// photo and note modules only where a test sets them.
class MainWindowCommands : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        // Settings go to a folder inside the temporary directory, so a saved layout does not leak
        // into another test.
        settings_ = std::make_unique<TTestSettingsRoot>(dir_.filePath(QStringLiteral("settings")));
        TLannixTestStore::LoadSystemService();
        const QString path = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        auto root = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        ASSERT_EQ(root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                              kLannixLoginKindOrdinary, token),
                  kLannixLoginOk);
        // The previous root is kept here and put back in TearDown. The new one becomes global
        // after its login has succeeded.
        saved_ = LannixRoot();
        LannixRoot() = root;
        SetdmArticleTag(std::make_unique<TdmArticleTag>());
        // The factory is in place before the article module is made. It notes the pane's address
        // before ownership leaves with the return value.
        SetJovArticlePaneFactory([](QWidget* parent) {
            auto pane = std::make_unique<TEmptyPane>(parent);
            gEmptyPane = pane.get();
            return pane;
        });
        SetJovMyArticles(std::make_unique<TJovMyArticles>());
        SetdmMainFunction(std::make_unique<TdmMainFunction>());
    }
    void TearDown() override {
        // The window goes before the modules whose commands its items are bound to. Search windows
        // that a test left open are top-level widgets of their own, so the next call deletes them
        // and its result is thrown away.
        window_.reset();
        (void)SearchedModules();
        gEmptyPane = nullptr;
        SetdmMainFormControl(nullptr);
        TdmMainFormControl::SetAddPhotoWizard(nullptr);
        SetdmMainFunction(nullptr);
        SetJovMyNotes(nullptr);
        SetJovMyPhotos(nullptr);
        SetJovMyArticles(nullptr);
        SetJovArticlePaneFactory(nullptr);
        SetdmArticleTag(nullptr);
        LannixRoot() = saved_;
        settings_.reset();
    }

    // Prepares the window without showing it. Tests that depend on geometry or on visible popups
    // call show themselves.
    void Open() {
        window_ = std::make_unique<TfrmKibMain>(host_);
        window_->PrepareFirstShow();
    }
    QAction& Action(const char* name) const {
        QAction* action = window_->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return *action;
    }
    // The module boxes of the Search windows opened since the last call.
    QStringList SearchedModules() {
        // Deleting a window deletes its pop-ups, which are top-level too.
        QList<QPointer<TfrmKibSearch>> windows;
        // The windows are collected before any is deleted, because deleting changes the list of
        // top-level widgets. A QPointer turns null if its window went along with an earlier one,
        // and the loop below skips it.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* search = dynamic_cast<TfrmKibSearch*>(widget))
                windows.append(search);
        QStringList ticked;
        for (const QPointer<TfrmKibSearch>& search : windows) {
            if (!search)
                continue;
            for (const char* box : {"chkEntry", "chkNote", "chkPhoto"})
                if (search->findChild<QCheckBox*>(QString::fromLatin1(box))->isChecked())
                    ticked.append(QString::fromLatin1(box));
            // Deleting the window makes sure that the next call reports later ones alone.
            delete search.data();
        }
        return ticked;
    }

    QTemporaryDir dir_;
    std::unique_ptr<TTestSettingsRoot> settings_;
    IPtr<ILannix> saved_;
    TTestMainWindowHost host_;
    std::unique_ptr<TfrmKibMain> window_;
};

TEST_F(MainWindowCommands, FirstShowWithoutPhotoAndNoteModules) {
    // Neither the photo nor the note module is set, so the window has to come up with empty view
    // lists.
    ASSERT_NO_THROW(Open());
    window_->show();
    QApplication::processEvents();
    EXPECT_TRUE(window_->PhotoViews().empty());
    EXPECT_TRUE(window_->NoteViews().empty());
    EXPECT_EQ(window_->ActivePhotoView(), nullptr);
    // Asking for a module that is not there must pass without an error.
    window_->ShowModule(kModulePhoto, false);
    window_->ShowModule(kModuleNote, false);
    // The layout saved without these views is what the second window starts from.
    window_->SaveLayout();
    window_.reset();
    ASSERT_NO_THROW(Open());
}

TEST_F(MainWindowCommands, SearchOpensOnTheShownModule) {
    SetJovMyPhotos(std::make_unique<TJovMyPhotos>(KibProgramPhotoModules(), NoWebAlbumSetup()));
    Open();
    QAction& search = Action("acSearchArticle");
    EXPECT_EQ(search.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    // The scheduler and the article module both lead to the entry box, and the photo module to its
    // own.
    const struct {
        uint8_t Module;
        const char* Ticked;
    } rows[] = {
        {kModuleScheduler, "chkEntry"}, {kModuleArticle, "chkEntry"}, {kModulePhoto, "chkPhoto"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Module);
        window_->ShowModule(row.Module, false);
        // Confirms the switch itself first, so a wrong box below can be put down to the search
        // command.
        ASSERT_EQ(window_->GetActiveModule(), row.Module);
        search.trigger();
        // The helper empties its list on each call, so one name here means one new window with one
        // box ticked.
        EXPECT_EQ(SearchedModules(), QStringList{row.Ticked});
    }
    // The modules' own search buttons.
    Action("dxblbSearchNoteData").trigger();
    EXPECT_EQ(SearchedModules(), QStringList{"chkNote"});
    Action("dxblbSearchPhotoData").trigger();
    EXPECT_EQ(SearchedModules(), QStringList{"chkPhoto"});
}

// Ctrl+A, then the keys let go.
void PressCtrlA(QWidget& window) {
    // The event goes straight to the window, whichever widget has the focus. HoldTestKeys then
    // sets the modifier state back to none, which the test using this function checks at its end.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(&window, &press);
    HoldTestKeys(window, Qt::NoModifier);
}

TEST_F(MainWindowCommands, CtrlASelectsCommentsOnlyInMyArticle) {
    Open();
    window_->ShowModule(kModuleScheduler, false);
    PressCtrlA(*window_);
    // The same keys reach the pane in the article module but not in the scheduler, so the count
    // goes from 0 to 1 over the two presses.
    EXPECT_EQ(gEmptyPane->SelectAllCount, 0);
    window_->ShowModule(kModuleArticle, false);
    PressCtrlA(*window_);
    EXPECT_EQ(gEmptyPane->SelectAllCount, 1);
    EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
}

TEST_F(MainWindowCommands, ItemsCarryTheirCaptionsHintsAndCommands) {
    // With a wizard in place the new photo command is available, so its item shows the plain hint
    // without a reason added.
    TdmMainFormControl::SetAddPhotoWizard([](int) {});
    SetdmMainFormControl(std::make_unique<TdmMainFormControl>());
    SetJovMyPhotos(std::make_unique<TJovMyPhotos>(KibProgramPhotoModules(), NoWebAlbumSetup()));
    Open();
    // The table is filled after Open, because the window and the fake pane it points to exist only
    // from then on.
    const struct {
        const char* Item;
        const char* Caption;
        const char* Hint;
        QObject* Owner;  // the command's holder; null: none
        const char* Command;
    } rows[] = {
        {"dxblbAppOption", "Options", "Options", dmMainFunction(), "acOptions"},
        {"dxblbGoToSNS", "Visit Pennolo Website", "Visit Mirrowen", dmMainFunction(),
         "acBrowseLumivoSpace"},
        {"dxblbBackupBlogs", "Backup", "Backup", dmMainFunction(), "acImportBlog"},
        {"dxblbDiaryWebAlbum", "Account", "Web Album Account", dmMainFunction(),
         "acImageUploadMethod"},
        {"dxblbWebAlbumDropDown", "Accounts", "Web Album Account", dmMainFunction(),
         "acImageUploadMethod"},
        {"dxblbAddBlogGroup", "Blog Group", "Blog Group", dmMainFunction(),
         "acBlogListProfileSetup"},
        {"dxblbExit", "Exit", "Exit", window_.get(), "acExitApplication"},
        {"acExitApplication", "E&xit", "Exit", nullptr, nullptr},
        {"acImportBlog", "Posts &Import Wizard...", "Posts &Import Wizard...", nullptr, nullptr},
        {"dxblbNewPhoto", "New &Photo", "Add Photo", dmMainFormControl(), "acNewPhoto"},
        {"dxblbDeletePostRibbon", "Delete", "Delete Diary Post", gEmptyPane->Frame(),
         "acDeleteBlog"},
        {"dxblbBrowsePostRibbon", "Browse", "Browse Diary Post", gEmptyPane->Frame(),
         "acBrowseBlog"},
        {"dxblbPrintSelected", "Print Selected", "Print Selected", gEmptyPane->Frame(),
         "acPrintSelected"},
        {"dxbsiFacebook", "I Like", "I like Pennolo!", nullptr, nullptr},
        {"dxblbTellAFriend", "Tell A Friend", "Tell A Friend", nullptr, nullptr},
        {"dxblbShowApplication", "Show Tesmar Pennolo", "Show %s", nullptr, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Item);
        QAction& item = Action(row.Item);
        EXPECT_EQ(item.text(), QString::fromLatin1(row.Caption));
        EXPECT_EQ(item.toolTip(), QString::fromLatin1(row.Hint));
        if (!row.Owner)
            continue;
        // The command is looked up below its holder, and the item's BoundCommand property has to
        // point at that very object; an equal name would not do.
        auto* command = row.Owner->findChild<QAction*>(QString::fromLatin1(row.Command));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(item.property("BoundCommand").value<QObject*>(), command);
        // The item follows its command's state.
        command->setEnabled(false);
        EXPECT_FALSE(item.isEnabled());
        // The command is switched back on, since several items share one command and the next row
        // expects it enabled.
        command->setEnabled(true);
        EXPECT_TRUE(item.isEnabled());
    }
    // The pane's commands run from the ribbon, once each.
    Action("dxblbDeletePostRibbon").trigger();
    // Goes through the item outside the ribbon, which leads to the same pane command as its ribbon
    // twin.
    Action("dxblbBrowsePost").trigger();
    // The exact list shows that one click ran one command. A second connection would add a
    // repeated name.
    EXPECT_EQ(gEmptyPane->Ran, QStringList({"acDeleteBlog", "acBrowseBlog"}));
    // Without the maker's pages and the import hook their items stay off.
    EXPECT_FALSE(Action("dxblbFacebookFanPage").isEnabled());
    EXPECT_FALSE(Action("dxblbImportFiles").isEnabled());
}

TEST_F(MainWindowCommands, PhotoItemsWithoutThePhotoListAreOffAndSayWhy) {
    // The form control is made without a wizard, so the new photo item is off too and gives the
    // same reason.
    SetdmMainFormControl(std::make_unique<TdmMainFormControl>());
    SetJovMyPhotos(std::make_unique<TJovMyPhotos>(KibProgramPhotoModules(), NoWebAlbumSetup()));
    Open();
    // The reason follows the normal hint on a line of its own, so "Delete" becomes "Delete" with
    // the sentence below it.
    const QString why = QStringLiteral("\nPhotos are not available yet.");
    const struct {
        const char* Item;
        const char* Hint;
    } rows[] = {{"dxblbEditPhoto", ""},
                {"dxbbViewPhoto", ""},
                {"dxblbDeletePhoto", "Delete"},
                {"dxbbDeletePhoto", ""},
                {"dxblbUploadPhotoRibbon", "Share A Photo"},
                {"dxblbBrowseWebPhotoRibbon", "Browse Photo"},
                {"dxblbNewPhoto", "Add Photo"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Item);
        QAction& item = Action(row.Item);
        EXPECT_FALSE(item.isEnabled());
        // The ending is checked for each item. An empty Hint in the table leaves the part before
        // it open, and the other rows are compared whole.
        EXPECT_TRUE(item.toolTip().endsWith(why)) << item.toolTip().toStdString();
        if (*row.Hint) {
            EXPECT_EQ(item.toolTip(), QString::fromLatin1(row.Hint) + why);
        }
    }
    // A new photo comes once the wizard is there, and the reason goes.
    TdmMainFormControl::SetAddPhotoWizard([](int) {});
    // The wizard arrives after the window was built, and the existing item picks it up: it is
    // enabled and its hint loses the reason.
    EXPECT_TRUE(Action("dxblbNewPhoto").isEnabled());
    EXPECT_EQ(Action("dxblbNewPhoto").toolTip(), "Add Photo");
    // The wizard concerns new photos alone, so deleting stays off.
    EXPECT_FALSE(Action("dxblbDeletePhoto").isEnabled());
}

TEST_F(MainWindowCommands, TheArticleGridOpensItsPopupEverywhereButOnTheColumnHeader) {
    Open();
    // Row rectangles and the visibility of a menu need a window that is shown and laid out.
    window_->show();
    QApplication::processEvents();
    QTableView* grid = gEmptyPane->Grid;
    QMenu* menu = window_->Menu(QStringLiteral("dxbpmenuArticleRecord"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().first()->objectName(), "dxblbEditArticle");
    const QRect firstRow = grid->visualRect(grid->model()->index(0, 0));
    // An empty rectangle would have a meaningless centre, and the first click would then miss the
    // row it claims to hit.
    ASSERT_FALSE(firstRow.isEmpty());
    const struct {
        const char* Name;
        QWidget* Target;
        QPoint At;
        bool Opens;
    } rows[] = {
        {"a row", grid->viewport(), firstRow.center(), true},
        {"below the rows", grid->viewport(), QPoint(10, grid->viewport()->height() - 4), true},
        {"the column header", grid->horizontalHeader(), QPoint(10, 4), false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // The position is given within the target widget and again in screen coordinates, both for
        // the same point. The header is a widget of its own, which is how its case differs from
        // the rows.
        QContextMenuEvent click(QContextMenuEvent::Mouse, row.At, row.Target->mapToGlobal(row.At));
        QApplication::sendEvent(row.Target, &click);
        EXPECT_EQ(menu->isVisible(), row.Opens);
        // Closing the menu gives the next row a fresh start. Without this the header case would
        // see the menu of the row before it.
        menu->hide();
    }
}

TEST_F(MainWindowCommands, ItsOwnMessageOpensTheSpellingOptionsAndTheMessageWindowDoesNot) {
    constexpr UINT kSpellingOptions = 3385;
    Open();
    QAction* spelling = dmMainFunction()->acSpellCheckOption;
    // The options dialog is the main-function module's own case; here the
    // command is only counted.
    QObject::disconnect(spelling, &QAction::triggered, dmMainFunction(), nullptr);
    int ran = 0;
    QObject::connect(spelling, &QAction::triggered, window_.get(), [&ran] { ++ran; });
    // SendMessage returns after the message was handled, so the counter can be read at once. The
    // result is 0 from both windows, and the counter is what tells them apart.
    EXPECT_EQ(SendMessage(KibMainMessageWindow(), kSpellingOptions), 0);
    EXPECT_EQ(ran, 0);
    // The same number sent to the window's own handle runs the command.
    EXPECT_EQ(SendMessage(window_->Handle(), kSpellingOptions), 0);
    EXPECT_EQ(ran, 1);
}

TEST_F(MainWindowCommands, ReleasingUpOrDownPicksTheLocalViewsFirstOrSecondItem) {
    Open();
    auto* combo = window_->findChild<QComboBox*>(QStringLiteral("dxbicbLocalView"));
    ASSERT_NE(combo, nullptr);
    combo->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    // The keys choose fixed places and do not step: Up goes from 2 straight to 0, Down goes to 1
    // from 0 and also from 2, and Left changes nothing.
    const struct {
        int From;
        Qt::Key Key;
        int To;
    } rows[] = {{2, Qt::Key_Up, 0},
                {0, Qt::Key_Down, 1},
                {2, Qt::Key_Down, 1},
                {2, Qt::Key_Left, 2},
                {1, Qt::Key_Up, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Key);
        combo->setCurrentIndex(row.From);
        // The release alone is sent, without a press, so the change of the index comes from the
        // release.
        QKeyEvent release(QEvent::KeyRelease, row.Key, Qt::NoModifier);
        QApplication::sendEvent(combo, &release);
        EXPECT_EQ(combo->currentIndex(), row.To);
    }
}

TEST(FrameBackground, AWhiteBorderAroundAVeiledInside) {
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    // An opaque blue start makes the veil measurable, because red and green begin at 0.
    image.fill(QColor(0, 0, 100));
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        PaintKibFrameBackground(painter, image.rect());
    }
    // Two corners and a point each on the right and lower edges of the 20 by 10 image, where the
    // border must be pure white.
    for (const QPoint border : {QPoint(0, 0), QPoint(19, 4), QPoint(7, 9), QPoint(0, 9)})
        EXPECT_EQ(image.pixel(border), qRgba(255, 255, 255, 255))
            << border.x() << "," << border.y();
    // White at alpha 200 over the blue: 200 + 100 * 55 / 255 in the blue channel.
    for (const QPoint inside : {QPoint(1, 1), QPoint(10, 5), QPoint(18, 8)}) {
        const QRgb pixel = image.pixel(inside);
        // Red starts at 0, so it gets just the veil's share: 255 * 200 / 255 = 200. The tolerance
        // of 1 leaves room for rounding in the blend.
        EXPECT_NEAR(qRed(pixel), 200, 1);
        EXPECT_NEAR(qBlue(pixel), 222, 1);
        EXPECT_EQ(qAlpha(pixel), 255);
    }
}

TEST_F(MainWindowCommands, DropDownsAndTrayMenusHoldTheirItems) {
    Open();
    // Turns a menu into a list of object names with a bar for each separator, so that order and
    // grouping are compared in one step.
    const auto items = [](const QMenu* menu) {
        QStringList names;
        for (const QAction* action : menu->actions())
            names.append(action->isSeparator() ? QStringLiteral("|") : action->objectName());
        return names;
    };
    EXPECT_EQ(items(Action("dxblbAppOption").menu()),
              QStringList({"dxblbShowAppOption", "|", "dxblbOnlineStorageSetup", "dxblbProxy"}));
    EXPECT_EQ(items(Action("dxblbBlogAccountDropDown").menu()),
              QStringList({"dxblbNewBlogAccount", "|", "dxblbBackupBlogs", "dxblbAddBlogGroup"}));
    EXPECT_EQ(items(Action("dxblbWebAlbumDropDown").menu()),
              QStringList({"dxblbUploadMethodSetup", "|", "dxblbImportPhoto"}));
    EXPECT_EQ(items(Action("dxblbPrintArticleDefault").menu()),
              QStringList({"dxblbPrintSelected", "|", "dxblbPrintAllArticle"}));
    EXPECT_EQ(items(window_->Menu(QStringLiteral("dxbpmenuLoginTray"))),
              QStringList({"dxblbGoToSNS", "|", "dxblbHelp", "|", "dxblbExit"}));
    // For this menu the two ends are checked and the items between them are left open.
    const QStringList tray = items(window_->Menu(QStringLiteral("dxbpmenuTray")));
    EXPECT_EQ(tray.first(), "dxblbShowApplication");
    EXPECT_EQ(tray.last(), "dxblbExit");
}

TEST(MainWindowPopups, BlogNodeTypesChooseTheirMenu) {
    // 0x82 is 2 with the top bit set and 0x86 is 6 with it set. Both give the menu of the plain
    // value, so that bit does not affect the choice.
    const struct {
        uint8_t NodeType;
        const char* Menu;
    } rows[] = {{2, "dxbpmenuOutboxContext"},
                {6, "dxbpmenuBlogAccountContext"},
                {9, "dxbpmenuBlogAccountContext"},
                {14, "dxbpmenuBlogAccountContext"},
                {0x86, "dxbpmenuBlogAccountContext"},
                {10, "dxbpmenuBlogListContext"},
                {13, "dxbpmenuBlogListContext"},
                {15, "dxbpmenuBlogListContext"},
                {0, nullptr},
                {3, nullptr},
                {16, nullptr},
                {0x82, "dxbpmenuOutboxContext"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.NodeType);
        const char* menu = TfrmKibMain::BlogNodeMenuName(row.NodeType);
        // A null name becomes an empty string on both sides. Comparing the raw pointers would
        // compare addresses, and a std::string must not be built from null.
        EXPECT_EQ(menu ? std::string(menu) : std::string(),
                  row.Menu ? std::string(row.Menu) : std::string());
    }
}

TEST_F(MainWindowCommands, ViewsAndThePaneOpenTheWindowsPopups) {
    Open();
    // Reads the menu's visibility and then hides it, so that the next check cannot see a popup
    // left from the one before.
    const auto shown = [this](const char* name) {
        QMenu* menu = window_->Menu(QString::fromLatin1(name));
        const bool visible = menu && menu->isVisible();
        if (menu)
            menu->hide();
        return visible;
    };
    // The window has to have given the pane its callback by now; the next line calls it in the
    // pane's place.
    ASSERT_TRUE(gEmptyPane->MenuRequest);
    gEmptyPane->MenuRequest(QStringLiteral("dxbpmenuBlogPostGrid"), QPoint(20, 20));
    EXPECT_TRUE(shown("dxbpmenuBlogPostGrid"));
    // ArticleView returns a general view, and the cast relies on the blog list id selecting this
    // type of controller.
    auto* blog =
        static_cast<TJovBlogListViewController*>(window_->ArticleView(kArticleViewBlogList));
    ASSERT_NE(blog, nullptr);
    ASSERT_TRUE(blog->OnContextMenu);
    // Node type 7 opens the account menu and 2 the outbox menu. For type 3 the blog list menu must
    // stay closed.
    blog->OnContextMenu(7, 20, 20);
    EXPECT_TRUE(shown("dxbpmenuBlogAccountContext"));
    blog->OnContextMenu(2, 20, 20);
    EXPECT_TRUE(shown("dxbpmenuOutboxContext"));
    blog->OnContextMenu(3, 20, 20);
    EXPECT_FALSE(shown("dxbpmenuBlogListContext"));
}

TEST_F(MainWindowCommands, ADoubleClickOnTheOutboxProgressShowsTheOutbox) {
    Open();
    // Starting in another module makes the switch to the article module visible.
    window_->ShowModule(kModuleScheduler, false);
    auto* progress = window_->findChild<QProgressBar*>(QStringLiteral("cxpbOutboxProgress"));
    ASSERT_NE(progress, nullptr);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The event is sent to the progress bar itself, since the window has to notice a double click
    // on this one widget.
    QApplication::sendEvent(progress, &click);
    EXPECT_EQ(window_->GetActiveModule(), kModuleArticle);
    TJebNavBar* bar = window_->NavBar(kModuleArticle);
    // Showing the module is not enough: the active group of its navigation bar must be the one
    // tagged 1.
    EXPECT_EQ(bar->GroupTag(bar->ActiveGroup()), 1);
}

TEST_F(MainWindowCommands, PrintFollowsTheShownModule) {
    Open();
    QAction& print = Action("acPrint");
    EXPECT_EQ(print.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    window_->ShowModule(kModuleArticle, false);
    EXPECT_EQ(print.toolTip(), "Print Selected");
    // In the article module two window items follow the pane's command, and both go off together
    // when it is disabled.
    gEmptyPane->Command("acPrintSelected")->setEnabled(false);
    EXPECT_FALSE(print.isEnabled());
    EXPECT_FALSE(Action("dxblbPrintArticleDefault").isEnabled());
    gEmptyPane->Command("acPrintSelected")->setEnabled(true);
    ASSERT_TRUE(print.isEnabled());
    print.trigger();
    // The shortcut's action runs the pane's command once and does no printing of its own.
    EXPECT_EQ(gEmptyPane->Ran, QStringList{"acPrintSelected"});
    // In the scheduler the same action changes its hint and is enabled for the calendar.
    window_->ShowModule(kModuleScheduler, false);
    EXPECT_EQ(print.toolTip(), "Print Calendar");
    EXPECT_TRUE(print.isEnabled());
}

TEST_F(MainWindowCommands, CtrlNInMyPhotoRunsTheNewPhotoWizard) {
    std::vector<int> modes;
    // The wizard is replaced by a recorder, so the key press adds a number to the list where a
    // wizard would open.
    TdmMainFormControl::SetAddPhotoWizard([&](int mode) { modes.push_back(mode); });
    SetdmMainFormControl(std::make_unique<TdmMainFormControl>());
    SetJovMyPhotos(std::make_unique<TJovMyPhotos>(KibProgramPhotoModules(), NoWebAlbumSetup()));
    Open();
    window_->ShowModule(kModulePhoto, false);
    QKeyEvent ctrlN(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
    QApplication::sendEvent(window_.get(), &ctrlN);
    // Resets the modifier state, so Ctrl does not carry over into later tests.
    HoldTestKeys(*window_, Qt::NoModifier);
    // One entry of 0 shows that the wizard ran once, and in mode 0.
    EXPECT_EQ(modes, std::vector<int>{0});
}

// Answers the select-date dialog once it is up.
void AnswerSelectDate(std::function<void(TfrmKibDlgSelectDate&)> answer) {
    // The dialog blocks its caller in a loop of its own, so the answer has to come from a timer.
    // It looks for the dialog every 10 milliseconds until that is the active modal widget.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer = std::move(answer)] {
        auto* dialog = dynamic_cast<TfrmKibDlgSelectDate*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The timer stops before answering, so a loop run by the answer cannot call it again. It
        // is deleted later because its own handler is still running.
        timer->stop();
        timer->deleteLater();
        answer(*dialog);
    });
    timer->start(10);
}

TEST(GoToDate, CancelledLeavesTheSchedulerWhereItWas) {
    (void)EnsureWidgetTestApp();
    TframScheduler frame;
    // A given date is shown directly. NoDateTime further down is what opens the dialog.
    frame.GoToDate(EncodeDateTime(2027, 3, 10));
    const int loads = frame.LoadCount();
    // The answer is set up before the call that opens the dialog, because that call does not
    // return until the dialog is closed.
    AnswerSelectDate([](TfrmKibDlgSelectDate& dialog) {
        // The date is changed before cancelling, so the test shows that a changed but rejected
        // date is dropped, and that nothing is loaded again.
        dialog.DateEdit()->setDate(QDate(2027, 5, 1));
        dialog.reject();
    });
    frame.GoToDate(NoDateTime);
    EXPECT_EQ(frame.ShownDate(), QDate(2027, 3, 10));
    EXPECT_EQ(frame.LoadCount(), loads);

    AnswerSelectDate([](TfrmKibDlgSelectDate& dialog) {
        dialog.DateEdit()->setDate(QDate(2027, 5, 1));
        dialog.accept();
    });
    frame.GoToDate(NoDateTime);
    EXPECT_EQ(frame.ShownDate(), QDate(2027, 5, 1));
}

TEST(CommentFilterMenu, FlagBitsChooseTheItemsAndAClickShowsThatStatus) {
    (void)EnsureWidgetTestApp();
    TKibCommentFilterMenu menu;
    std::vector<int> statuses;
    int closed = 0;
    menu.OnStatus = [&](int status) { statuses.push_back(status); };
    menu.OnClosed = [&] { ++closed; };
    // Bit 0x2 shows the approved item, 0x4 pending and 0x8 spam. So 0xE, the sum of the three,
    // shows them all, 0x1 shows none, and 0x18 shows spam through its 0x8 part.
    const struct {
        uint16_t Flags;
        bool Approved, Pending, Spam;
    } rows[] = {{0x4, false, true, false},
                {0xE, true, true, true},
                {0x2, true, false, false},
                {0x1, false, false, false},
                {0x18, false, false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Flags);
        menu.Popup(QPoint(10, 10), row.Flags);
        EXPECT_EQ(menu.Item(1)->isVisible(), row.Approved);
        EXPECT_EQ(menu.Item(2)->isVisible(), row.Pending);
        EXPECT_EQ(menu.Item(3)->isVisible(), row.Spam);
        menu.hide();
    }
    // Hiding the menu reports its closing once per popup, also for the row in which no item was
    // visible.
    EXPECT_EQ(closed, int(std::size(rows)));
    menu.Item(2)->trigger();
    // The item's number and the status it reports are the same, here 2 for pending.
    EXPECT_EQ(statuses, std::vector<int>{2});
}

TEST(CommentMenu, KindNamesTheMenuAndFlagBitsChooseTheItems) {
    (void)EnsureWidgetTestApp();
    TframPostComment comments;
    TKibCommentMenu menu(&comments, nullptr);
    // The kind picks the name of the menu and 0 opens nothing. Among the flags 0x2 shows approve,
    // 0x8 spam and 0x200 the author's page, so 0x20A shows all three. Site decides whether the
    // author item can be used: with 0x202 and no site it is visible but disabled.
    const struct {
        uint8_t Kind;
        uint16_t Flags;
        bool Site;
        const char* Menu;  // null: nothing opens
        bool Approve, Spam, Author, AuthorEnabled;
    } rows[] = {
        {2, 0x20A, true, "dxribpmenuPendingComments", true, true, true, true},
        {1, 0x008, false, "dxribpmenuApprovedComment", false, true, false, false},
        {3, 0x202, false, "dxribpmenuSpammedComments", true, false, true, false},
        {0, 0x20A, true, nullptr, false, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Kind);
        menu.Popup(QPoint(10, 10), row.Kind, row.Flags, row.Site);
        EXPECT_EQ(menu.isVisible(), row.Menu != nullptr);
        // When nothing opens, the name and the items are left unchecked.
        if (row.Menu) {
            EXPECT_EQ(menu.objectName(), QString::fromLatin1(row.Menu));
            EXPECT_EQ(menu.Item("dxbbApprovePostComment")->isVisible(), row.Approve);
            EXPECT_EQ(menu.Item("dxbbSpamPostComment")->isVisible(), row.Spam);
            EXPECT_EQ(menu.Item("dxbbBrowseAuthorWeb")->isVisible(), row.Author);
            EXPECT_EQ(menu.Item("dxbbBrowseAuthorWeb")->isEnabled(), row.AuthorEnabled);
            // Delete belongs to the three menus whatever the flags say.
            EXPECT_TRUE(menu.Item("dxbbDeletePostComment")->isVisible());
        }
        menu.hide();
    }
}

}  // namespace
