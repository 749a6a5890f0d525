#include "JovMyArticles.h"
#include "JovMyNotes.h"
#include "JovMyPhotos.h"
#include "KibCommentFilterMenu.h"
#include "KibCommentMenu.h"
#include "KibDataArticleTag.h"
#include "KibDataTavrickDB.h"
#include "KibFormMain.h"
#include "KibFormSearch.h"
#include "KibFramePostComment.h"
#include "KibFrameScheduler.h"
#include "LannixArticleIntf.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace {

class TEmptyPane final : public TJovArticleDataPane {
public:
    explicit TEmptyPane(QWidget* parent) : frame_(new QWidget(parent)) {}
    QWidget* Frame() override { return frame_; }
    void ShowView(const TJovArticleShowViewRec&) override {}
    int GetCount() override { return 0; }
    bool AddArticleRow(const TJovArticleInfoRec&) override { return true; }
    void RemoveArticleRow(int32_t) override {}
    int FocusDate(TDateTime) override { return 0; }
    void SetCheckedIds(const TJovIntArray&) override {}
    bool SelectAllComments() override {
        ++SelectAllCount;
        return true;
    }

    int SelectAllCount = 0;

private:
    QWidget* frame_;
};

TEmptyPane* gEmptyPane = nullptr;

// The window over the task layer's test store with the article module; the
// photo and note modules only where a test sets them.
class MainWindowCommands : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        settings_ = std::make_unique<TTestSettingsRoot>(dir_.filePath(QStringLiteral("settings")));
        TLannixTestStore::LoadSystemService();
        const QString path = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        auto root = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        ASSERT_EQ(root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                              kLannixLoginKindOrdinary, token),
                  kLannixLoginOk);
        saved_ = LannixRoot();
        LannixRoot() = root;
        SetdmArticleTag(std::make_unique<TdmArticleTag>());
        SetJovArticlePaneFactory([](QWidget* parent) {
            auto pane = std::make_unique<TEmptyPane>(parent);
            gEmptyPane = pane.get();
            return pane;
        });
        SetJovMyArticles(std::make_unique<TJovMyArticles>());
    }
    void TearDown() override {
        window_.reset();
        (void)SearchedModules();
        gEmptyPane = nullptr;
        KibMainWindowHooks() = {};
        SetJovMyNotes(nullptr);
        SetJovMyPhotos(nullptr);
        SetJovMyArticles(nullptr);
        SetJovArticlePaneFactory(nullptr);
        SetdmArticleTag(nullptr);
        LannixRoot() = saved_;
        settings_.reset();
    }

    void Open() {
        window_ = std::make_unique<TfrmKibMain>();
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
            delete search.data();
        }
        return ticked;
    }

    QTemporaryDir dir_;
    std::unique_ptr<TTestSettingsRoot> settings_;
    IPtr<ILannix> saved_;
    std::unique_ptr<TfrmKibMain> window_;
};

TEST_F(MainWindowCommands, FirstShowWithoutPhotoAndNoteModules) {
    ASSERT_NO_THROW(Open());
    window_->show();
    QApplication::processEvents();
    EXPECT_TRUE(window_->PhotoViews().empty());
    EXPECT_TRUE(window_->NoteViews().empty());
    EXPECT_EQ(window_->ActivePhotoView(), nullptr);
    window_->ShowModule(kModulePhoto, false);
    window_->ShowModule(kModuleNote, false);
    window_->SaveLayout();
    window_.reset();
    ASSERT_NO_THROW(Open());
}

TEST_F(MainWindowCommands, SearchOpensOnTheShownModule) {
    SetJovMyPhotos(std::make_unique<TJovMyPhotos>());
    Open();
    QAction& search = Action("acSearchArticle");
    EXPECT_EQ(search.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    const struct {
        uint8_t Module;
        const char* Ticked;
    } rows[] = {
        {kModuleScheduler, "chkEntry"}, {kModuleArticle, "chkEntry"}, {kModulePhoto, "chkPhoto"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Module);
        window_->ShowModule(row.Module, false);
        ASSERT_EQ(window_->GetActiveModule(), row.Module);
        search.trigger();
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
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(&window, &press);
    HoldTestKeys(window, Qt::NoModifier);
}

TEST_F(MainWindowCommands, CtrlASelectsCommentsOnlyInMyArticle) {
    Open();
    window_->ShowModule(kModuleScheduler, false);
    PressCtrlA(*window_);
    EXPECT_EQ(gEmptyPane->SelectAllCount, 0);
    window_->ShowModule(kModuleArticle, false);
    PressCtrlA(*window_);
    EXPECT_EQ(gEmptyPane->SelectAllCount, 1);
    EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
}

// Answers the select-date dialog once it is up.
void AnswerSelectDate(std::function<void(TfrmKibDlgSelectDate&)> answer) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer = std::move(answer)] {
        auto* dialog = dynamic_cast<TfrmKibDlgSelectDate*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        answer(*dialog);
    });
    timer->start(10);
}

TEST(GoToDate, CancelledLeavesTheSchedulerWhereItWas) {
    (void)EnsureWidgetTestApp();
    TframScheduler frame;
    frame.GoToDate(EncodeDateTime(2027, 3, 10));
    const int loads = frame.LoadCount();
    AnswerSelectDate([](TfrmKibDlgSelectDate& dialog) {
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
    EXPECT_EQ(closed, int(std::size(rows)));
    menu.Item(2)->trigger();
    EXPECT_EQ(statuses, std::vector<int>{2});
}

TEST(CommentMenu, KindNamesTheMenuAndFlagBitsChooseTheItems) {
    (void)EnsureWidgetTestApp();
    TframPostComment comments;
    TKibCommentMenu menu(&comments, nullptr);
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
        if (row.Menu) {
            EXPECT_EQ(menu.objectName(), QString::fromLatin1(row.Menu));
            EXPECT_EQ(menu.Item("dxbbApprovePostComment")->isVisible(), row.Approve);
            EXPECT_EQ(menu.Item("dxbbSpamPostComment")->isVisible(), row.Spam);
            EXPECT_EQ(menu.Item("dxbbBrowseAuthorWeb")->isVisible(), row.Author);
            EXPECT_EQ(menu.Item("dxbbBrowseAuthorWeb")->isEnabled(), row.AuthorEnabled);
            EXPECT_TRUE(menu.Item("dxbbDeletePostComment")->isVisible());
        }
        menu.hide();
    }
}

}  // namespace
