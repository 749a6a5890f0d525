/*
 * Builds a throwaway journal store, signs in to it and puts a rich-text editor window on top, so
 * tests can drive the window by keys and clicks. SetUp installs a message hook and window hooks
 * that capture the fixture and record what the window asks for in answers_, reloaded_ and links_.
 * The typing and picking helpers read window_ and task_, so a test opens a window before it uses
 * them. EditorWithArchive adds a fake archive pane and the options module by taking the installed
 * hooks out, extending them and putting them back. TearDown closes the window before the things it
 * borrows go away.
 */
#pragma once

// The editor window on a real store, with every message box answered from a
// queue. Shared by the window's test files.

#include "DataSet.h"
#include "FbDatabase.h"
#include "JebImageGridViewClass.h"
#include "JebNavBar.h"
#include "JebRibbon.h"
#include "JebRibbonStatusBar.h"
#include "JebSymbolGridView.h"
#include "JovArticleTask.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "JovFileStorage.h"
#include "KibColorPicker.h"
#include "KibDataOptions.h"
#include "KibDataTavrickDB.h"
#include "KibDlgChangeCollection.h"
#include "KibDlgFindReplace.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "KibRichTextEditor.h"
#include "LannixArticleIntf.h"
#include "LannixIntf.h"
#include "LannixTestStore.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <deque>

// Every message box the window shows, answered from a queue (OK when empty).
struct TAnswers {
    std::vector<TKibMessageRequest> Shown;
    std::deque<int> Queue;
    std::deque<bool> Checks;  // the check box of a box that has one
    QStringList Texts() const {
        QStringList texts;
        for (const TKibMessageRequest& request : Shown)
            texts << request.Text;
        return texts;
    }
};

// The program's engine keeps the store locked; the tool reads a copy of
// the file as the commit left it.
inline QString RunIsql(const QString& store, const QString& statement) {
    // QFile::copy refuses to overwrite, so the copy left by an earlier call is removed first.
    // Failures come back as text instead of aborting: the caller's contains() checks then fail and
    // print the reason.
    const QString database = store + QStringLiteral(".copy");
    QFile::remove(database);
    if (!QFile::copy(store, database))
        return QStringLiteral("the store could not be copied");
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), database, QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                QStringLiteral("-password"), QString::fromLatin1(TLannixTestStore::kPassword)});
    if (!isql.waitForStarted(30000))
        return QStringLiteral("isql-fb did not start");
    isql.write(statement.toUtf8() + "\nquit;\n");
    // Closing the write channel gives the tool its end of input after the quit line. Standard
    // error is appended to standard output below, so an SQL error ends up in the failing test's
    // message.
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000))
        return QStringLiteral("isql-fb did not finish");
    return QString::fromUtf8(isql.readAllStandardOutput() + isql.readAllStandardError());
}

// A lent mood or weather grid of six pictures, three to a row, ids from first.
inline std::unique_ptr<TframEmoticonGrid> MakeMoodGrid(int32_t first) {
    auto grid = std::make_unique<TframEmoticonGrid>();
    TJebImageGridView* view = grid->Grid();
    view->SetCellWidth(24);
    view->SetCellHeight(24);
    view->SetHorzImageType(forHorzImageCount);
    view->SetHorzImageCount(3);
    view->SetAutoSize(true);
    TJebIGVImagesArray images;
    // Ids run from first to first + 5, so 101 gives 101 to 106. The hue climbs from 0 to 250 in
    // steps of 50, which makes six different pictures, and the caption carries the id that tests
    // later look for in a tool tip.
    for (int i = 0; i < 6; ++i) {
        TJebIGVImagesRec image;
        image.Info.Id = first + i;
        image.Info.Caption = QStringLiteral("Feeling %1").arg(first + i);
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 50, 200, 220));
        QBuffer buffer(&image.Picture);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        images.append(image);
    }
    grid->SetEmoticons(0, images);
    return grid;
}

class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        moods_ = MakeMoodGrid(101);
        weathers_ = MakeMoodGrid(201);
        settings_ = std::make_unique<TTestSettingsRoot>(dir_.path() + QStringLiteral("/settings"));
        TLannixTestStore::LoadSystemService();
        for (const char* library : {"Lannix.dll", "Dunmere.dll", "Eskrow.dll"})
            ASSERT_TRUE(LoadServiceLibrary(QString::fromLatin1(library))) << library;
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        {
            // The scope closes this direct connection before SignIn, whose engine keeps the store
            // locked. The inserted row is collection -2, the one OpenNew files its article under;
            // a save into a collection the store lacks is refused.
            TFbConnection connection;
            connection.Open(path_);
            connection.Transaction().Start();
            connection.ExecuteImmediate(
                QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, "
                               "CVKDAG_TYPE) values (-2, 'Unclassified', 0)"));
            connection.Close();
        }
        SignIn();
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            answers_.Shown.push_back(request);
            TKibMessageAnswer answer;
            // Result and check state come from two separate queues, and a box takes the front
            // entry of both. A test that queues a check state therefore has to line it up with the
            // turn of the box it is meant for.
            if (!answers_.Queue.empty()) {
                answer.Result = answers_.Queue.front();
                answers_.Queue.pop_front();
            }
            if (!answers_.Checks.empty()) {
                answer.Checked = answers_.Checks.front();
                answers_.Checks.pop_front();
            }
            return answer;
        });
        TKibEditorWindowHooks hooks;
        hooks.MainWindowVisible = [] { return true; };
        hooks.ReloadArticle = [this](const TJovArticleInfoRec& info) { reloaded_.push_back(info); };
        hooks.EmoticonGrid = [this](bool weather) {
            return weather ? weathers_.get() : moods_.get();
        };
        hooks.EditHyperlink = [this](IJovArticleTaskUI&, TJovHyperlinkInfoRec& link, QWidget*) {
            // The record is copied before linkAnswer_ may edit it, so links_ keeps what the window
            // passed in. Both returns have to be uint8_t, or the lambda's return type could not be
            // deduced.
            links_.push_back(link);
            if (!linkAnswer_)
                return uint8_t(2);
            return linkAnswer_(link);
        };
        // The setter hands back the hooks that were installed before; TearDown puts them in place
        // again so that later tests do not call into a destroyed fixture.
        oldHooks_ = SetKibEditorWindowHooks(std::move(hooks));
    }

    // The window goes first because it still holds the lent grids; closing it hands them back, and
    // only then are they destroyed. The hooks capture this fixture and must be gone before it is.
    void TearDown() override {
        CloseWindow();
        moods_.reset();
        weathers_.reset();
        SetKibEditorWindowHooks(std::move(oldHooks_));
        SetKibMessageAnswerHook({});
        root_ = nullptr;
        settings_.reset();
    }

    // Login fills token_, which MakeTask needs to initialize a task. A failed ASSERT here returns
    // from SignIn alone, not from SetUp.
    void SignIn() {
        GetDBTask(root_);
        ASSERT_EQ(root_->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                               kLannixLoginKindOrdinary, token_),
                  kLannixLoginOk);
    }

    IPtr<TJovArticleTask> MakeTask() {
        auto task = MakeInterfaced<TJovArticleTask>();
        task->Initialize(token_, 0);
        TJovDefaultFontRec fonts;
        fonts.ShownFont = {QStringLiteral("DejaVu Sans"), 11, 0};
        fonts.StoredFont = {QStringLiteral("DejaVu Sans"), 10, 0};
        task->SetDefaultFont(fonts);
        return task;
    }

    // A new rich-text article in a shown window.
    TfrmKibRichTextEditor& OpenNew() {
        task_ = MakeTask();
        task_->NewDocument(1, 0, -2, EncodeDateTime(2026, 3, 14));
        return Open(task_);
    }

    // Open does not store the task it is given, while EditorView and the other helpers read task_,
    // so the caller assigns task_ first. window_ does not own the window either: call CloseWindow
    // before opening another one, or the first is lost.
    TfrmKibRichTextEditor& Open(const IPtr<TJovArticleTask>& task) {
        window_ = new TfrmKibRichTextEditor(publishing_);
        window_->ShowArticleTask(task.get(), 0);
        // Qt gives keyboard focus only inside the active window, so without this the focus calls
        // of the typing helpers would have no effect.
        QApplication::setActiveWindow(window_);
        return *window_;
    }

    void CloseWindow() {
        if (!window_)
            return;
        window_->CloseByProgram();
        // CloseByProgram may already have destroyed the window; window_ is then null and the
        // delete does nothing. Once the window is gone the QPointer clears itself, which turns a
        // second call, such as the one from TearDown, into an early return.
        delete window_.data();
        task_ = nullptr;
    }

    // The text edit inside the task's view.
    QWidget* EditorView() const {
        QWidget* view = task_->GetViewHandle();
        // The task's view may be the text edit itself or a container around it. The result is null
        // when there is no view yet or it holds no text edit.
        if (!view || qobject_cast<QTextEdit*>(view))
            return view;
        return view->findChild<QTextEdit*>();
    }

    void FocusEditor() {
        QWidget* view = EditorView();
        ASSERT_NE(view, nullptr);
        view->setFocus();
        QApplication::processEvents();
    }

    void TypeIntoEditor(const QString& text) {
        FocusEditor();
        // Keys go to whichever widget holds the focus, not to the view by name, so this relies on
        // FocusEditor having succeeded in an active window.
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    void TypeTitle(const QString& text) {
        window_->TitleBox()->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(window_->TitleBox(), text);
    }

    // Fetches a callback that the window installed on the task, so a test can fire it as the
    // editor would. The getter fills the handler by reference, and the handler's type is deduced
    // from the getter passed in.
    template <class Handler>
    Handler TaskHandler(void (IJovArticleTaskUI::*getter)(Handler&)) {
        Handler handler;
        (static_cast<IJovArticleTaskUI*>(task_.get())->*getter)(handler);
        return handler;
    }

    // Opens the button's grid menu and clicks the cell of the code.
    void PickMood(bool weather, int32_t code) {
        auto* button = window_->findChild<QToolButton*>(weather ? QStringLiteral("btnWeather")
                                                                : QStringLiteral("btnMood"));
        QTest::mouseClick(button, Qt::LeftButton);
        TframEmoticonGrid* grid = weather ? weathers_.get() : moods_.get();
        ASSERT_TRUE(window_->GridMenu(weather) && window_->GridMenu(weather)->isVisible());
        TJebImageGridView* view = grid->Grid();
        // Infos and CellRects share their index, so the position of the id leads to the rectangle
        // to click. With weather false and code 104 the ids start at 101, which gives cell 3, the
        // first of the second row. A code outside the grid leaves -1 and fails the check.
        int cell = -1;
        for (int i = 0; i < view->Infos().size(); ++i)
            if (view->Infos()[i].Id == code)
                cell = i;
        ASSERT_GE(cell, 0);
        const QPoint at = view->CellRects()[cell].center();
        view->HoverAt(at);
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        EXPECT_FALSE(window_->GridMenu(weather)->isVisible());
        // The menu's closing rearms the buttons through the posted message;
        // the offscreen platform leaves no window active after a popup.
        QApplication::processEvents();
        QApplication::setActiveWindow(window_);
    }

    // Reports the state as it was last computed, so tests that depend on focus or selection call
    // UpdateActions first. The name has to belong to an existing action, as the result is
    // dereferenced unchecked.
    bool Enabled(const char* action) const {
        return window_->Action(QString::fromLatin1(action))->isEnabled();
    }

    // Declared first and therefore destroyed last, so the folder with the store and settings
    // outlives the members that use it.
    QTemporaryDir dir_;
    std::unique_ptr<TTestSettingsRoot> settings_;
    QString path_;
    TJovDBAuthenticateToken token_;
    IPtr<ILannix> root_;
    IPtr<TJovArticleTask> task_;
    QPointer<TfrmKibRichTextEditor> window_;
    // Handed to each window opened; null: publishing is not available.
    const IKibPublishing* publishing_ = nullptr;
    TAnswers answers_;
    std::vector<TJovArticleInfoRec> reloaded_;
    TKibEditorWindowHooks oldHooks_;
    std::unique_ptr<TframEmoticonGrid> moods_;
    std::unique_ptr<TframEmoticonGrid> weathers_;
    std::vector<TJovHyperlinkInfoRec> links_;
    // Left empty, the hyperlink hook returns 2; the tests return 0 to accept the link they filled
    // in.
    std::function<uint8_t(TJovHyperlinkInfoRec&)> linkAnswer_;
};
// The archive frame as the window sees it: a count of posts, the actions it
// was asked to run, and its three callbacks for the test to fire.
class TFakeArchiveFrame : public IKibEditorPaneFrame {
public:
    // The widget is a member and not on the heap, so the frame has to go before a parent widget
    // that would delete it as a child.
    QWidget* Widget() override { return &widget_; }
    void AttachTask(IJovArticleTaskUI&) override {}
    void LoadProperties(IJovArticleTaskProperties&) override {}
    void SaveProperties(IJovArticleTaskProperties&) override {}
    int Count() override { return Posts; }
    void RunArchiveAction(const QString& caption) override { Actions << caption; }

    int Posts = 0;
    QStringList Actions;

private:
    QWidget widget_;
};

// The window with an archive frame, the options module on the same store and
// a switch for the web-diary account.
class EditorWithArchive : public EditorWindow {
protected:
    void SetUp() override {
        EditorWindow::SetUp();
        // A failed ASSERT in the base returns from the base SetUp alone; without this check the
        // options module would be built on a store that was not set up.
        if (HasFatalFailure())
            return;
        auto database = std::make_unique<TdmTavrickDB>();
        ASSERT_EQ(database->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword), false),
                  0);
        SetdmTavrickDB(std::move(database));
        SetdmOptions(std::make_unique<TdmOptions>());
        dmOptions()->Reload();
        // Installing empty hooks returns the ones the base class just set. Extending those keeps
        // its grids and recorders working, and oldHooks_ still holds the state from before the
        // test.
        TKibEditorWindowHooks hooks = SetKibEditorWindowHooks({});
        hooks.HasWebDiaryAccount = [this] { return hasAccount_; };
        hooks.MakeFrame = [this](TKibEditorFrameKind kind,
                                 QWidget*) -> std::unique_ptr<IKibEditorPaneFrame> {
            if (kind != TKibEditorFrameKind::Archive)
                return nullptr;
            auto frame = std::make_unique<TFakeArchiveFrame>();
            // Ownership passes to the caller with the return, so archive_ is a borrowed pointer
            // and is valid only while the window keeps the frame.
            archive_ = frame.get();
            return frame;
        };
        SetKibEditorWindowHooks(std::move(hooks));
    }

    void TearDown() override {
        // The base closes the window first, while the options and database modules still exist.
        EditorWindow::TearDown();
        SetdmOptions(nullptr);
        SetdmTavrickDB(nullptr);
    }

    // A titled article saved in a shown window; answers and reloads cleared.
    TfrmKibRichTextEditor& OpenStored(const QString& title = QStringLiteral("Harbour notes")) {
        TfrmKibRichTextEditor& window = OpenNew();
        TypeTitle(title);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The queued
        // answers are not cleared below, only the boxes shown and the reloads.
        EXPECT_TRUE(window.SaveArticle()) << answers_.Texts().join(QLatin1Char('\n')).toStdString();
        answers_.Shown.clear();
        reloaded_.clear();
        return window;
    }

    [[nodiscard]] int32_t ArticleId() const {
        IPtr<IJovArticleTaskProperties> properties;
        task_->GetProperties(properties);
        return properties->GetArticleId();
    }

    // The hook reads this through the fixture on each call, so a test can flip it after the window
    // is open.
    bool hasAccount_ = true;
    TFakeArchiveFrame* archive_ = nullptr;
};
