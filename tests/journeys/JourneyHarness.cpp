/*
 * Runs the real program inside a Google Test process and drives it as a user would. One global
 * environment starts the program against a WordPress peer, stores two accounts and shuts it all
 * down at the end; the free functions then find widgets, run commands, type, click and read
 * results. Waiting means pumping the event loop until a condition holds, so a dialog that blocks
 * its caller is answered by a timer armed beforehand. Message boxes are answered by a hook from
 * one shared list, and their texts are kept. Outcomes are read from the job data set, from the
 * local store by SQL and from the peer's database.
 */
#include "JourneyHarness.h"

#include "JovFileDataUtils.h"

#include "../support/FreshUser.h"
#include "../support/LoopbackUpdateCheck.h"

#include "FbDatabase.h"
#include "JebDBTreeList.h"
#include "JebGlimmora.h"
#include "JebNavBar.h"
#include "JovArticleTaskFactory.h"
#include "KibApplication.h"
#include "KibComposition.h"
#include "KibDataMainFunction.h"
#include "KibDataMyArticle.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibDataTavrickDB.h"
#include "KibDlgSetScheduleTime.h"
#include "KibDummyMain.h"
#include "KibFormMain.h"
#include "KibFrameBlogCategories.h"
#include "KibFrameBlogListView.h"
#include "KibFrameMyArticle.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibHelpWindows.h"
#include "KibLibDlg.h"
#include "KibLibraryModules.h"
#include "KibLoadDatabase.h"
#include "KibMainWindowRegistration.h"
#include "KibNavigationModules.h"
#include "KibProgram.h"
#include "KibRichTextEditor.h"
#include "KibRoTaskManager.h"
#include "KibThreadPrint.h"
#include "KibWizardBlogAccount.h"
#include "KibWizardUploadBlog.h"
#include "LannixBlogAccountIntf.h"
#include "LannixCustomHostIntf.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <map>
#include <set>

namespace journey {
namespace {

// A function-local static is built at first use, so it does not depend on the order in which the
// globals of different source files are initialised. It holds a default peer until SetUp loads the
// real one.
TWordPressPeer& PeerState() {
    static TWordPressPeer peer;
    return peer;
}

// Pairs of a text fragment and the result to give when a message contains it. The order matters:
// see AnswerMessage.
QList<QPair<QString, int>>& Answers() {
    static QList<QPair<QString, int>> answers;
    return answers;
}
QStringList& Shown() {
    static QStringList shown;
    return shown;
}

// Tries every pair without stopping, so the last match wins: with "job" giving IDYES and then "job
// failed" giving IDNO, the message "job failed" gets IDNO. Without a match the request's own
// default is used, and IDOK where that default is 0. The text is recorded before it is answered,
// matched or not.
TKibMessageAnswer AnswerMessage(const TKibMessageRequest& request) {
    Shown() << request.Text;
    TKibMessageAnswer answer;
    answer.Result = request.DefaultResult ? request.DefaultResult : IDOK;
    for (const auto& [key, result] : Answers())
        if (request.Text.contains(key))
            answer.Result = result;
    return answer;
}

// The program, started once for the whole process as main() starts it. The
// journeys publish, so without a peer nothing starts and every journey skips.
class TProgramEnvironment : public ::testing::Environment {
public:
    // The ASSERT macros return from this method on failure, just as the check for a peer does. In
    // each case started_ stays false, and ProgramStarted tells the journeys so.
    void SetUp() override {
        PeerState() = LoadWordPressPeer();
        if (!PeerState().IsValid())
            return;
        // The temporary home is in place before the application and the program are constructed,
        // so whatever they look up about the user while starting comes after the change.
        BecomeFreshUser(home_.path());
        ASSERT_TRUE(PointUpdateCheckAtLoopback());
        // The HTML views' engine refuses a root user's sandbox; loopback only.
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --no-proxy-server");
        // Called on the class because no object exists yet: Qt has application attributes that
        // take effect only when set before the application is constructed.
        TKibApplication::PrepareAttributes();
        app_ = std::make_unique<TKibApplication>(argc_, argv_);
        TKibStartupOptions options;
        options.ExeName = QCoreApplication::applicationFilePath();
        options.ShowSplash = false;
        RegisterKibProgramParts();
        program_ = std::make_unique<TKibProgram>(std::move(options));
        ASSERT_TRUE(program_->StartUp());
        if (TJebGlimmora* controller = JebGlimmora())
            controller->Hooks.ShowMainWindow = [] { RevealMainWindow(); };
        InstallKibHelpWindows();
        // Installed before the store is loaded, so that a message raised during the load gets its
        // answer from AnswerMessage instead of waiting for a person.
        SetKibMessageAnswerHook(AnswerMessage);
        ASSERT_EQ(ShowLoadDatabase(InitializeDataModules), 1) << "the new store did not open";
        // The journeys' Picture command inserts from file: the user's chosen default.
        (void)TJovFileDataUtilsAppOptions().SetDefaultInsertPicAction(1);
        if (QWidget* main = MainWindow()) {
            main->resize(1280, 800);
            main->show();
            // Qt gives keyboard focus only within the active window. Setting it here keeps the
            // journeys from depending on a window manager to do so.
            QApplication::setActiveWindow(main);
        }
        const TWordPressPeer& peer = PeerState();
        // Needs the open store. Both accounts use the same port, so the second finds the host that
        // the first call left in StoreAccount's map. A failure is reported there and leaves the id
        // 0, but the start-up goes on.
        adminBlog_ = StoreAccount(QStringLiteral("Peer as admin"), peer.Value("WP_PORT").toInt(),
                                  peer.Value("WP_USER"), peer.Value("WP_PASSWORD"));
        authorBlog_ = StoreAccount(QStringLiteral("Peer as author"), peer.Value("WP_PORT").toInt(),
                                   peer.Value("WP_AUTHOR_USER"), peer.Value("WP_AUTHOR_PASSWORD"));
        // The start-up's own second passes before the user acts: its question
        // about waiting jobs would otherwise count a journey's first job.
        if (TJebGlimmora* controller = JebGlimmora()) {
            EXPECT_TRUE(WaitFor([controller] { return !controller->StartTimer()->isActive(); },
                                std::chrono::seconds(30)))
                << "the start-up's timer never fired";
        }
        // The micro-blog accounts' automatic updates would reach whichever
        // loopback service a journey points Quisset at; a journey that wants
        // them starts the schedule itself.
        if (TdmRoTaskManager* tasks = dmRoTaskManager())
            tasks->SetMicroBlogSchedule(false);
        // The user turns to the entries.
        EXPECT_TRUE(ShowRibbonTab(QStringLiteral("My Pennolo"))) << "no My Pennolo tab";
        // Set last, after every ASSERT. The EXPECT checks above record a failure without
        // returning, so the program can count as started although one of them failed.
        started_ = true;
    }
    // The order counts. Editors close while the program still runs and the message hook can still
    // answer what closing them asks; then the hook goes, the program shuts down and is destroyed,
    // and the application follows. Without a peer app_ is null and there is nothing to undo.
    void TearDown() override {
        if (!app_)
            return;
        CloseEditors();
        SetKibMessageAnswerHook({});
        if (program_)
            program_->ShutDown();
        program_.reset();
        // As main() ends: the application goes before the exit handlers run.
        app_.reset();
    }
    static bool Started() { return started_; }
    // The blog ids are static so that AdminBlog and AuthorBlog can read them without a pointer to
    // the environment. They are 0 until the account is stored.
    static inline int32_t adminBlog_ = 0;
    static inline int32_t authorBlog_ = 0;

private:
    static inline bool started_ = false;
    // Members are destroyed in reverse order, so declaring the directory first makes it outlive
    // the application and the program that use it.
    QTemporaryDir home_;
    // QApplication refers to argc and argv for as long as it lives, so they are members and not
    // locals of SetUp. The argv array ends with a null pointer, as main's does.
    int argc_ = 1;
    char name_[16] = "test_journeys";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<TKibApplication> app_;
    std::unique_ptr<TKibProgram> program_;
};
// Registration happens while globals are initialised, which is before the tests run. Google Test
// takes ownership of the environment and deletes it, hence the plain new.
[[maybe_unused]] auto* const gProgram =
    ::testing::AddGlobalTestEnvironment(new TProgramEnvironment);

// A given window is searched alone, even when hidden. Otherwise the active modal comes first, so a
// name that occurs both in a dialog and in the main window is found in the dialog, which is the
// one a user could reach.
QList<QWidget*> Windows(QWidget* in) {
    if (in)
        return {in};
    QList<QWidget*> windows;
    if (QWidget* modal = QApplication::activeModalWidget())
        windows << modal;
    // The contains test keeps the modal, itself a top-level window, from being listed twice.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !windows.contains(w))
            windows << w;
    return windows;
}

}  // namespace

bool ProgramStarted() {
    return TProgramEnvironment::Started();
}

const TWordPressPeer& Peer() {
    return PeerState();
}

int32_t AdminBlog() {
    return TProgramEnvironment::adminBlog_;
}
int32_t AuthorBlog() {
    return TProgramEnvironment::authorBlog_;
}

// The condition is tested before the deadline, so it is asked at least once even with a limit of
// zero. The limit is not exact: an event handler that runs long is not interrupted.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    // What was seen is the answer: asked again, a state that held only for a
    // moment would turn a success into a failure.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Handles pending events for at most about 10 ms and returns at once when there are none,
        // so this loop polls and does not sleep. Without it no timer, reply or repaint would move
        // the condition on.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Hidden widgets are passed over, so of several pages that use the same object name the one on
// show is found. The window itself can be the match too.
QWidget* FindWidget(const QString& name, QWidget* in) {
    for (QWidget* window : Windows(in)) {
        if (window->objectName() == name && window->isVisible())
            return window;
        for (QWidget* child : window->findChildren<QWidget*>(name))
            if (child->isVisible())
                return child;
    }
    return nullptr;
}

// Unlike FindWidget this ignores visibility; RunCommand checks the state itself. With a window
// given the search ends there, so a command of the same name elsewhere is not run by mistake.
// Without one, the library frame and then the main function module are asked after the windows.
QAction* FindCommand(const QString& name, QWidget* in) {
    for (QWidget* window : Windows(in))
        if (auto* action = window->findChild<QAction*>(name))
            return action;
    if (in)
        return nullptr;
    if (TframMyArticle* library = Library())
        if (QAction* action = library->Action(name))
            return action;
    if (TdmMainFunction* commands = dmMainFunction())
        return commands->findChild<QAction*>(name);
    return nullptr;
}

bool RunCommand(const QString& command, QWidget* in) {
    // Commands are enabled once the windows have settled after a start or a
    // change, which a busy machine stretches: wait for it as a user would.
    QAction* action = nullptr;
    // The action is looked up again on every pass, since it may appear only later. No events run
    // between the successful pass and the trigger, so the pointer is still the one just checked.
    const bool ready = WaitFor(
        [&] {
            action = FindCommand(command, in);
            return action && action->isVisible() && action->isEnabled();
        },
        std::chrono::seconds(20));
    if (!ready)
        return false;
    // If the command opens a dialog that runs its own event loop, this call returns only after the
    // dialog has closed. The TModalAnswer for it must therefore exist before RunCommand is called.
    // True means the command was triggered, not that it succeeded.
    action->trigger();
    QApplication::processEvents();
    return true;
}

// A button's click() works wherever the button lies and does nothing when it is disabled. Other
// widgets get a mouse click at their centre.
void Click(QWidget* widget) {
    if (!widget)
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->click();
    else
        QTest::mouseClick(widget, Qt::LeftButton);
    QApplication::processEvents();
}

// Only a QLineEdit has its old text selected and so replaced; in other widgets the keys go in at
// the cursor or over whatever is already selected. An empty text sends no keys and leaves the old
// content in place.
void Type(QWidget* widget, const QString& text) {
    if (!widget)
        return;
    QApplication::setActiveWindow(widget->window());
    widget->setFocus();
    // A field's text is typed over, as a user selects it first.
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->selectAll();
    QApplication::processEvents();
    QTest::keyClicks(widget, text);
}

// The text must match an item exactly, including case. Setting the index emits the box's change
// signals but not activated, which Qt keeps for a user's own choice.
bool Choose(QComboBox* box, const QString& text) {
    if (!box)
        return false;
    const int index = box->findText(text);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}

// Tooltips are collected beside the displayed texts, so a column that shows no text can still be
// recognised. Empty strings are dropped, so positions do not map to columns: a first cell "A"
// without a tooltip and a second with only the tooltip "sent" give "A", "sent".
QStringList RowTexts(QAbstractItemView* view, int row) {
    QStringList texts;
    QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model)
        return texts;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex index = model->index(row, column);
        texts << model->data(index, Qt::DisplayRole).toString()
              << model->data(index, Qt::ToolTipRole).toString();
    }
    texts.removeAll(QString());
    return texts;
}

// Returns the first top-level row with a cell or tooltip containing the text, or -1. It is a
// substring test: "Note 1" also finds a row that says "Note 10".
int FindRow(QAbstractItemView* view, const QString& text) {
    QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model)
        return -1;
    for (int row = 0; row < model->rowCount(); ++row)
        for (const QString& cell : RowTexts(view, row))
            if (cell.contains(text))
                return row;
    return -1;
}

namespace {
// Returns the row's first cell that is wide enough to click. With column widths of 0, 4 and 120
// pixels the third is taken, as 4 is not more than 4. If no column qualifies the rectangle is
// empty.
QRect RowRect(QAbstractItemView* view, int row) {
    QAbstractItemModel* model = view->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QRect rect = view->visualRect(model->index(row, column));
        if (rect.width() > 4)
            return rect;
    }
    return {};
}
}  // namespace

// A negative row is ignored, so the result of FindRow can be passed straight in.
void SelectRow(QAbstractItemView* view, int row) {
    if (!view || row < 0)
        return;
    // Scrolling comes first because cell rectangles are in viewport coordinates: the centre of a
    // row scrolled out of sight would lie outside the area that takes the click.
    view->scrollTo(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, RowRect(view, row).center());
    QApplication::processEvents();
}

void DoubleClickRow(QAbstractItemView* view, int row) {
    if (!view || row < 0)
        return;
    // A list reloaded since its row was found (a publish ending, a refresh)
    // can show another entry there: the row is found again by its texts, and
    // clicked only where the view has laid it out.
    const QStringList texts = RowTexts(view, row);
    // Each retry waits 20 ms, so the row gets roughly a second to settle. After that, or as soon
    // as no row carries the texts any more, the method returns without a double click, and the
    // caller sees it only by what fails to open.
    for (int attempt = 0; attempt < 50; ++attempt) {
        QApplication::processEvents();
        int now = -1;
        // Rows with identical texts cannot be told apart, so the first of them is taken.
        for (int r = 0; r < view->model()->rowCount() && now < 0; ++r)
            if (RowTexts(view, r) == texts)
                now = r;
        if (now < 0)
            return;
        view->scrollTo(view->model()->index(now, 0));
        QApplication::processEvents();
        const QPoint at = RowRect(view, now).center();
        if (view->indexAt(at).row() != now) {
            QTest::qWait(20);
            continue;
        }
        // As for a user, the first click is handled before the second comes:
        // the list's record follows its current row through the event loop.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        if (view->currentIndex().row() != now) {
            QTest::qWait(20);
            continue;
        }
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        return;
    }
}

// A dialog may answer a reject with a question or refuse it for a while, so it is tried up to five
// times with up to five seconds each. Window is a reference and has to outlive this object.
TRejectOnExit::~TRejectOnExit() {
    for (int i = 0; i < 5 && Window.isVisible(); ++i) {
        // Calling through QDialog reaches reject where it is public, whatever access the window's
        // own class gives it.
        static_cast<QDialog&>(Window).reject();
        (void)WaitFor([&] { return !Window.isVisible(); }, std::chrono::seconds(5));
    }
}

QString WizardTitle(QWidget& wizard) {
    auto* title = wizard.findChild<QLabel*>(QStringLiteral("lblPageMainTitle"));
    return title ? title->text() : QString();
}

// Shared between the TModalAnswer and, weakly, the timer's handler. The handler belongs to a timer
// that the state itself owns, so a strong pointer there would keep the state alive for good.
struct TModalAnswer::TState {
    QTimer Timer;
    bool Answered = false;
};

// Create this before the command that opens the dialog. The command may block inside the dialog's
// event loop, and the timer fires within that loop, which is how the answer gets to run at all.
TModalAnswer::TModalAnswer(std::function<bool(QWidget&)> match,
                           std::function<void(QWidget&)> answer)
    : state_(std::make_shared<TState>()) {
    std::weak_ptr<TState> weak = state_;
    QObject::connect(&state_->Timer, &QTimer::timeout, &state_->Timer,
                     [weak, match = std::move(match), answer = std::move(answer)] {
                         // The locked pointer keeps the state alive while the answer runs.
                         const std::shared_ptr<TState> state = weak.lock();
                         if (!state || state->Answered)
                             return;
                         // The active modal window first; on a loaded machine
                         // the dialog can be up before it is the active one.
                         QWidget* modal = QApplication::activeModalWidget();
                         if (!modal || !match(*modal)) {
                             modal = nullptr;
                             for (QWidget* w : QApplication::topLevelWidgets())
                                 if (w->isVisible() && w->isModal() && match(*w)) {
                                     modal = w;
                                     break;
                                 }
                         }
                         if (!modal)
                             return;
                         // Stopped and marked before the answer is called, because the answer may
                         // itself pump events, in which case the timer would fire again and answer
                         // twice. Answered() therefore turns true when the answer begins, not when
                         // it has finished.
                         state->Timer.stop();
                         state->Answered = true;
                         answer(*modal);
                     });
    state_->Timer.start(20);
}

// Ends the watch with the scope, so a dialog that opens later is not answered by a leftover
// handler.
TModalAnswer::~TModalAnswer() {
    state_->Timer.stop();
}

bool TModalAnswer::Answered() const {
    return state_->Answered;
}

std::function<bool(QWidget&)> Named(const QString& objectName) {
    return [objectName](QWidget& w) { return w.objectName() == objectName; };
}

// Holds the caller's string by reference, so the string must live until the window has been
// answered. Texts are appended, each followed by a space, and earlier content stays.
std::function<void(QWidget&)> KeepTextsAndClose(QString& texts) {
    return [&texts](QWidget& window) {
        for (QWidget* child : window.findChildren<QWidget*>()) {
            // A property the widget's class lacks reads as an invalid variant. Text editors offer
            // plainText, labels, buttons and line edits offer text, and widgets with neither are
            // skipped.
            const QVariant text = child->property("plainText").isValid()
                                      ? child->property("plainText")
                                      : child->property("text");
            if (text.isValid())
                texts += text.toString() + u' ';
        }
        window.close();
    };
}

// Replaces the whole list. An empty list brings back the default answers, which is how a journey
// undoes its own settings.
void SetMessageAnswers(QList<QPair<QString, int>> answers) {
    Answers() = std::move(answers);
}
QStringList MessagesShown() {
    return Shown();
}
void ClearMessages() {
    Shown().clear();
}

// Does nothing unless the environment names a folder. Without a window it takes the active modal,
// then the active window, then the main window. A picture that cannot be saved is only reported on
// stderr and does not fail the journey.
void Shot(const QString& step, QWidget* window) {
    const QString folder = qEnvironmentVariable("TARNWICK_JOURNEY_SHOTS");
    if (folder.isEmpty())
        return;
    if (!window)
        window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    if (!window)
        window = MainWindow();
    if (!window)
        return;
    QApplication::processEvents();
    QDir().mkpath(folder);
    // Numbered in the order taken, so the folder reads as the journeys went.
    static int taken = 0;
    // The third shot, with the step "share time", becomes "03-share-time.png": every character
    // outside letters, digits, underscore and hyphen turns into a hyphen. From the hundredth on
    // the number has three digits.
    const QString name = QStringLiteral("%1-").arg(++taken, 2, 10, QLatin1Char('0')) +
                         QString(step).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")),
                                               QStringLiteral("-"));
    if (!window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))))
        std::fprintf(stderr, "screenshot %s not saved\n", qPrintable(name));
}

QWidget* MainWindow() {
    return frmKibMain();
}

// Clicks the tab as a user would and then asks the bar whether it became current, so a click that
// was not accepted returns false.
bool ShowRibbonTab(const QString& caption) {
    auto* tabs = dynamic_cast<QTabBar*>(FindWidget(QStringLiteral("RibbonTabs"), MainWindow()));
    if (!tabs)
        return false;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            QApplication::processEvents();
            return tabs->currentIndex() == i;
        }
    return false;
}

namespace {
// The group header of that caption clicked in My Pennolo's navigation pane.
bool ShowNavigationGroup(const QString& caption) {
    if (!ShowRibbonTab(QStringLiteral("My Pennolo")))
        return false;
    TfrmKibMain* main = frmKibMain();
    TJebNavBar* bar = main ? main->NavBar(kModuleArticle) : nullptr;
    if (!bar)
        return false;
    for (int i : bar->GroupOrder())
        if (bar->GroupCaption(i) == caption) {
            bar->SetActiveGroup(i);
            QApplication::processEvents();
            // Read back after the events have run, so true means the group is really the active
            // one.
            return bar->ActiveGroup() == i;
        }
    return false;
}
}  // namespace

bool ShowEntries() {
    return ShowNavigationGroup(QStringLiteral("Entry"));
}

// Succeeds only when the tree reports the wanted node as focused. Otherwise it prints the blog
// count and the focused node, which tells an unfilled tree from a missing key.
bool ShowWebDiaryNode(int32_t key) {
    if (!ShowNavigationGroup(QStringLiteral("Web Diary")))
        return false;
    TfrmKibMain* main = frmKibMain();
    auto* view = ChildOf<TframBlogListView>(main);
    if (!view)
        return false;
    view->FocusBlogByKey(key);
    QApplication::processEvents();
    if (view->FocusedItem().Id == key)
        return true;
    std::fprintf(stderr, "the Web Diary tree has %d blogs and no node %d (focused: %d)\n",
                 view->GetBlogCount(), key, view->FocusedItem().Id);
    return false;
}

// Tries two ways: a double click on the progress bar, given two seconds, then the outbox node of
// the Web Diary tree, given five. The grid is looked up afresh each time because it may become
// visible only after the switch. Null means neither way showed it.
QAbstractItemView* ShowOutbox() {
    const auto grid = [] {
        return dynamic_cast<QAbstractItemView*>(
            FindWidget(QStringLiteral("cxgdbbtblTaskManager"), MainWindow()));
    };
    if (auto* progress = FindWidget(QStringLiteral("cxpbOutboxProgress"), MainWindow())) {
        QTest::mouseDClick(progress, Qt::LeftButton);
        if (WaitFor([&] { return grid() != nullptr; }, std::chrono::seconds(2)))
            return grid();
    }
    (void)ShowWebDiaryNode(kOutboxNode);
    (void)WaitFor([&] { return grid() != nullptr; }, std::chrono::seconds(5));
    return grid();
}

TframMyArticle* Library() {
    return ChildOf<TframMyArticle>(frmKibMain());
}

QAbstractItemView* LibraryGrid() {
    return Library() ? Library()->ShownGridView() : nullptr;
}

namespace {
std::set<QWidget*> OpenEditors() {
    std::set<QWidget*> open;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (dynamic_cast<TfrmKibRichTextEditor*>(widget) && widget->isVisible())
            open.insert(widget);
    return open;
}
}  // namespace

// Recognises the new editor by comparing the visible editors with those noted before the command.
// A command that only brings forward an editor already open therefore returns null after the full
// 30 seconds.
TfrmKibRichTextEditor* NewEditorAfter(const std::function<void()>& command) {
    const std::set<QWidget*> before = OpenEditors();
    command();
    TfrmKibRichTextEditor* window = nullptr;
    (void)WaitFor(
        [&] {
            for (QWidget* widget : OpenEditors())
                if (!before.count(widget))
                    window = dynamic_cast<TfrmKibRichTextEditor*>(widget);
            return window != nullptr;
        },
        std::chrono::seconds(30));
    if (window)
        QApplication::setActiveWindow(window);
    return window;
}

QTextEdit* Body(TfrmKibRichTextEditor& window) {
    return window.findChild<QTextEdit*>();
}

// QTextDocument stands an inline object such as a picture in its text as one replacement
// character, so finding that character shows the insertion has arrived. An object already in the
// body satisfies this at once, and the window must have a text body.
bool WaitObjectInBody(TfrmKibRichTextEditor& window, std::chrono::milliseconds limit) {
    return WaitFor(
        [&] {
            return Body(window)->document()->toRawText().contains(
                QChar::ObjectReplacementCharacter);
        },
        limit);
}

// Returns null when no editor came up. The entry is only typed here; storing it is left to Save.
TfrmKibRichTextEditor* WriteEntry(const QString& title, const QString& body) {
    EXPECT_TRUE(ShowEntries()) << "no Entry group in My Pennolo";
    TfrmKibRichTextEditor* window =
        NewEditorAfter([] { EXPECT_TRUE(RunCommand(QStringLiteral("acNewArticle"))) << "no New"; });
    if (!window)
        return nullptr;
    // A new entry's title is its date until the user types one.
    window->TitleBox()->selectAll();
    Type(window->TitleBox(), title);
    if (QTextEdit* text = Body(*window))
        Type(text, body);
    return window;
}

bool Save(TfrmKibRichTextEditor& window) {
    return window.SaveArticle();
}

// Takes hidden editors as well, unlike OpenEditors, so none is left behind for the next journey.
void CloseEditors() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* editor = dynamic_cast<TfrmKibRichTextEditor*>(widget))
            editor->CloseByProgram();
    QApplication::processEvents();
}

// Returns an empty string on success and otherwise the reason, ready for a failure message.
QString OpenInfoPane(TfrmKibRichTextEditor& window) {
    TJebNavBar* pane = window.NavBar();
    if (!pane)
        return QStringLiteral("the editor has no information pane");
    // The command runs only while the pane is hidden; a pane already on show needs at most to be
    // unfolded.
    if (!pane->isVisible() && !RunCommand(QStringLiteral("acInfoBarShowHide"), &window))
        return QStringLiteral("the information pane does not show");
    if (pane->IsCollapsed())
        pane->SetCollapsed(false);
    return {};
}

TframBlogCategories* VisibleCategories(QWidget& window) {
    TframBlogCategories* categories = nullptr;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (auto* frame = dynamic_cast<TframBlogCategories*>(w); frame && frame->isVisible())
            categories = frame;
    return categories;
}

// MatchRecursive alone compares whole values, so a partial name is not found, and it descends into
// child rows. With the limit of one hit the list holds either nothing or the first match.
QModelIndexList TreeMatch(QAbstractItemView* tree, const QString& text) {
    return tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                Qt::MatchRecursive);
}

// Hands back its results through tree and row and returns an empty string, or else the reason.
// When only the row is missing, tree is already set and the caller's own wording in missing is
// returned.
QString FindCategoryRow(QWidget& window, const QString& text, const QString& missing,
                        QAbstractItemView*& tree, QModelIndex& row) {
    TframBlogCategories* categories = nullptr;
    (void)WaitFor([&] { return (categories = VisibleCategories(window)) != nullptr; },
                  std::chrono::seconds(5));
    tree = categories ? categories->cxdbtlBlogCategories() : nullptr;
    if (!tree)
        return QStringLiteral("the Category page shows no blog categories");
    QModelIndexList found;
    (void)WaitFor(
        [&] {
            // Searched anew on each pass, because a reload of the tree would make an earlier index
            // stale.
            found = TreeMatch(tree, text);
            return found.size() == 1;
        },
        std::chrono::seconds(10));
    if (found.size() != 1)
        return missing;
    row = found.first();
    return {};
}

// The tick box can sit in another column than the name. With the name in column 0 and a check
// state only in column 2, the index of column 2 is returned; if no column has a check state, the
// row comes back unchanged.
QModelIndex TickBoxOf(QAbstractItemView* tree, const QModelIndex& row) {
    QModelIndex box = row;
    for (int column = 0; column < tree->model()->columnCount(row.parent()); ++column)
        if (row.siblingAtColumn(column).data(Qt::CheckStateRole).isValid())
            box = row.siblingAtColumn(column);
    return box;
}

int WizardPage(TfrmKibWizardBlogAccount& wizard) {
    return wizard.cxpcWizardPage()->currentIndex();
}

// All three conditions have to hold in the same pass, since one alone may be true for a moment
// between steps. The time limit is the default that WaitFor declares.
bool WizardSettled(TfrmKibWizardBlogAccount& wizard) {
    return WaitFor(
        [&] { return WizardPage(wizard) != 1 && !wizard.Paused() && wizard.TaskState() != 2; });
}

// Goes to page 0 first, so the two steps forward end at the same place whatever page was shown
// before.
void TypeBlogAddress(TfrmKibWizardBlogAccount& wizard, const QString& homepage) {
    wizard.ShowPage(0);
    wizard.acNext()->trigger();
    wizard.acNext()->trigger();
    Type(wizard.edBlogURL(), homepage);
}

void TypeAccount(TfrmKibWizardBlogAccount& wizard, const QString& name, const QString& user,
                 const QString& password) {
    Type(wizard.cxedAccountName(), name);
    Type(wizard.cxedUsername(), user);
    Type(wizard.cxedPassword(), password);
}

// Ends once the share window has been filled in and sent on. How the publishing itself turns out
// is for JobDone to tell.
bool Share(TfrmKibRichTextEditor& window, const TShareChoice& choice) {
    bool ticked = false;
    // Starts out true when no time was asked for, so the check at the end concerns only scheduled
    // shares. The handlers below write to these two locals by reference; declared before the
    // answer object, they outlive it.
    bool timed = choice.At.isNull();
    TModalAnswer wizard(Named(QStringLiteral("frmKibWizardUploadBlog")), [&](QWidget& w) {
        auto& share = static_cast<TfrmKibWizardUploadBlog&>(w);
        TVeySelectedBlogListInfoArray blogs;
        for (int32_t id : choice.Blogs) {
            TVeySelectedBlogListInfoRec blog;
            blog.Id = id;
            blogs << blog;
        }
        share.Tree()->SelectBlogs(blogs);
        // Comparing the counts catches an id the tree does not have: two blogs asked for and one
        // ticked gives 1 against 2, and the share counts as failed.
        ticked = share.Tree()->CountChecked() == choice.Blogs.size();
        if (!choice.Signature.isEmpty()) {
            EXPECT_TRUE(Choose(share.cxcbSignature(), choice.Signature)) << "no such signature";
        }
        if (!choice.At.isNull()) {
            share.Tree()->FocusBlogByKey(choice.Blogs.value(0));
            // A second answer inside the first, armed before SetScheduleTime opens the dialog. It
            // lives only to the end of this block, so the dialog has to be dealt with during that
            // call.
            TModalAnswer dialog(
                [](QWidget& d) { return dynamic_cast<TfrmKibDlgSetScheduleTime*>(&d) != nullptr; },
                [&](QWidget& d) {
                    auto& time = static_cast<TfrmKibDlgSetScheduleTime&>(d);
                    time.cxdeDate()->setDate(choice.At.date());
                    time.cxteTime()->setTime(choice.At.time());
                    Shot(QStringLiteral("share-time"), &d);
                    Click(time.btnOk());
                    timed = true;
                });
            // The schedule column's "Set time to publish" button.
            share.Tree()->SetScheduleTime();
        }
        Shot(QStringLiteral("share-window"), &w);
        if (QAction* next = w.findChild<QAction*>(QStringLiteral("acNext")))
            next->trigger();
    });
    if (!RunCommand(QStringLiteral("acPublish"), &window)) {
        ADD_FAILURE() << "the editor's Share command is not there";
        return false;
    }
    (void)WaitFor([&] { return wizard.Answered(); }, std::chrono::seconds(20));
    EXPECT_TRUE(wizard.Answered()) << "no share window";
    EXPECT_TRUE(ticked) << "the blogs were not ticked";
    EXPECT_TRUE(timed) << "no time-to-publish dialog";
    return wizard.Answered() && ticked && timed;
}

// Builds the text for a failure message: one line for each job with its fields as name=value, each
// value cut to 200 characters, followed by the messages shown so far. It works without a job list
// too, so it can be used when the start went wrong.
QString Jobs() {
    QString text;
    if (!dmRoTaskManager() || !dmRoTaskManager()->TaskList())
        return QStringLiteral("no job list");
    TClientDataSet& d = dmRoTaskManager()->TaskList()->cdsTaskList;
    for (int row = 0; row < d.RecordCount(); ++row) {
        for (int f = 0; f < d.FieldCount(); ++f)
            text += d.FieldDef(f).Name + QLatin1Char('=') + d.ValueAt(row, f).toString().left(200) +
                    QLatin1Char(' ');
        text += QLatin1Char('\n');
    }
    return text + QStringLiteral("messages: ") + Shown().join(QStringLiteral(" | "));
}

// Takes the first job whose description matches exactly. An invalid variant stands for a missing
// job as well as for an unknown field. The task list must exist.
QVariant JobField(const QString& description, const QString& field) {
    TClientDataSet& d = dmRoTaskManager()->TaskList()->cdsTaskList;
    const int text = d.FieldIndex(QStringLiteral("CVKDNJ_DESCRIPTION"));
    const int wanted = d.FieldIndex(field);
    for (int row = 0; row < d.RecordCount(); ++row)
        if (d.ValueAt(row, text).toString() == description)
            return wanted < 0 ? QVariant() : d.ValueAt(row, wanted);
    return {};
}

// Waits until every job with this description has ended, then reports whether none of them failed.
// With one job successful and another still running it goes on waiting, and if the second then
// fails the result is false. Aborted and canceled jobs count as ended but not as failed, and so
// does a description without a row.
bool JobDone(const QString& description, std::chrono::milliseconds limit) {
    bool failed = false;
    const auto ended = [&] {
        TClientDataSet& d = dmRoTaskManager()->TaskList()->cdsTaskList;
        const int text = d.FieldIndex(QStringLiteral("CVKDNJ_DESCRIPTION"));
        const int status = d.FieldIndex(QStringLiteral("CVKDNJ_STATUS"));
        bool running = false;
        // Reset on each pass, so that only the latest reading of the list decides.
        failed = false;
        for (int row = 0; row < d.RecordCount(); ++row) {
            if (d.ValueAt(row, text).toString() != description)
                continue;
            const int s = d.ValueAt(row, status).toInt();
            failed = failed || s == kKibJobFail;
            running = running || (s != kKibJobFail && s != kKibJobSuccess && s != kKibJobAborted &&
                                  s != kKibJobCanceled);
        }
        return !running;
    };
    return WaitFor(ended, limit) && !failed;
}

// Stores a host, an account and one blog with the peer's categories directly, without the wizard,
// and returns the blog's id, or 0 after reporting a failure.
int32_t StoreAccount(const QString& name, int port, const QString& user, const QString& password) {
    IPtr<ILannix>& root = LannixRoot();
    if (!root)
        return 0;
    IPtr<ILannixCustomHost> hosts;
    root->GetCustomHost(hosts.put());
    TJovCustomHostAPILinkRec host;
    host.BlogType = 2001;  // WordPress
    TJovAPILinkRec link;
    link.Host = QStringLiteral("127.0.0.1");
    link.Path = Peer().Value("WP_XMLRPC_PATH");
    link.Port = port;
    host.APILinks << link;
    TJovExecResultRec result;
    // One host per address: a second account on it shares the first one's.
    static std::map<int, int32_t> hostOfPort;
    // A reference into the map, so whichever step below finds the id also remembers it for the
    // next account on this port. An unknown port starts at 0, and after a failure it stays 0, so
    // the next call tries again.
    int32_t& hostId = hostOfPort[port];
    if (hostId == 0)
        hostId = hosts->SaveCustomHost(host, result);
    // The account wizard may have stored the address already.
    if (hostId == 0)
        hostId =
            StoreScalar(QStringLiteral("select first 1 CVKDBCA_CVKDBCH_ID from "
                                       "JEB_VKD_BLOG_CUSTOM_APILINK where CVKDBCA_HOST_PORT = %1")
                            .arg(port))
                .toInt();
    if (hostId == 0) {
        ADD_FAILURE() << "host not stored: " << result.Error.ErrorMessage.toStdString();
        return 0;
    }
    IPtr<ILannixBlogAccount> accounts;
    root->GetBlogAccount(accounts.put());
    TVeyBlogAccountCompleteInfoRec info;
    info.Account.Name = name;
    info.Account.UserName = user;
    info.Account.Password = password;
    info.Account.HostId = hostId;
    info.Account.CapabilityFlags = kBlogCapNewMedia | kBlogCapPage;
    TVeyBlogListInfoRec blog;
    blog.Name = name;
    blog.ServerBlogListId = QStringLiteral("1");
    blog.HomePage = Peer().Value("WP_URL") + QLatin1Char('/');
    // The blog's categories, as its blog list brings them.
    const QStringList terms =
        QString::fromUtf8(Peer().Query(QStringLiteral(
                              "select group_concat(concat(t.term_id, '=', t.name) separator '\\n') "
                              "from wp_terms t join wp_term_taxonomy x on x.term_id = t.term_id "
                              "where x.taxonomy = 'category'")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    TVeySaveBlogListCategoryRec categories;
    for (const QString& term : terms) {
        // Only the first equals sign separates: "3=News" gives the id "3" and the name "News", and
        // "4=a=b" keeps the name "a=b".
        const qsizetype eq = term.indexOf(QLatin1Char('='));
        TJovBlogCategoryRec category;
        category.CategoryId = term.left(eq);
        category.Name = term.mid(eq + 1);
        categories.Categories << category;
    }
    info.Categories << categories;
    info.Blogs << blog;
    accounts->SaveAccountWithBlogs(true, info, result);
    // The blog's id is read from info after the save, so the list must still hold an entry before
    // first() is called on it.
    if (result.Result != 0 || info.Blogs.isEmpty()) {
        ADD_FAILURE() << "account " << name.toStdString()
                      << " not stored: " << result.Error.ErrorMessage.toStdString();
        return 0;
    }
    // The wizard's finish reloads the blog list everyone reads.
    if (dmMyArticle())
        dmMyArticle()->Reload();
    return info.Blogs.first().Id;
}

// Returns the first column of the first row as text, and an empty string when there is no row. The
// value is taken out before the commit, which in Firebird's retaining form keeps the transaction
// context open for the connection's other users.
QString StoreScalar(const QString& sql) {
    TFbQuery q(dmTavrickDB()->Connection());
    q.SetSQL(sql);
    q.Open();
    const QString value = q.Eof() ? QString() : q.Field(0).toString();
    dmTavrickDB()->Connection().Transaction().CommitRetaining();
    return value;
}

// The view is recognised by its class name, which needs no web engine header here. Such a view
// takes its keys through a focus proxy, and waiting for that proxy avoids typing into a view that
// cannot receive them yet.
QWidget* DesignView(QWidget* window, std::chrono::milliseconds limit) {
    QWidget* view = nullptr;
    (void)WaitFor(
        [&] {
            for (QWidget* w : window->findChildren<QWidget*>())
                if (w->inherits("QWebEngineView") && w->isVisible() && w->focusProxy())
                    view = w;
            return view != nullptr;
        },
        limit);
    return view;
}

// Read from the store's table, not from the data set that JobDone watches.
QString JobFailure(const QString& description) {
    return StoreScalar(QStringLiteral("select CVKDNJ_FAILED_REASON from JEB_VKD_ROTASK_JOB where "
                                      "CVKDNJ_DESCRIPTION = '%1'")
                           .arg(description));
}

// Takes the newest post of that title by its highest ID. The type filter matters because WordPress
// keeps pages and revisions in the same table, and a revision carries its post's title.
QString PostColumn(const QString& column, const QString& title) {
    return QString::fromUtf8(
               Peer().Query(QStringLiteral("select %1 from wp_posts where post_title = '%2' "
                                           "and post_type = 'post' order by ID desc limit 1")
                                .arg(column, title)))
        .trimmed();
}

// Counts posts only, so saving a post again, which may add a revision, does not raise the number,
// while publishing it twice does. An empty reply from the peer also reads as 0.
int PostCount(const QString& title) {
    return QString::fromUtf8(
               Peer().Query(QStringLiteral("select cast(count(*) as char) from wp_posts where "
                                           "post_title = '%1' and post_type = 'post'")
                                .arg(title)))
        .trimmed()
        .toInt();
}

// Bypasses any proxy and returns the body whatever the HTTP status. After 30 seconds it returns
// what has arrived. The reply belongs to the local network manager, so it must be read before the
// function ends.
QByteArray HttpGet(const QString& url) {
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
    (void)WaitFor([reply] { return reply->isFinished(); }, std::chrono::seconds(30));
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

// Writes the user straight into the peer's tables and returns the password to sign in with, or an
// empty string when the insert failed. WordPress takes the role from the wp_capabilities entry, a
// serialized PHP array in which the 6 is the length of "author"; a role such as "contributor"
// would need 11.
QString NewAuthor(const QString& login) {
    const QString password = QString::number(QDateTime::currentMSecsSinceEpoch(), 36) + login;
    // WordPress takes a plain MD5 hash and replaces it at the first sign-in.
    const bool made = Peer().Execute(
        QStringLiteral("insert into wp_users (user_login, user_pass, user_nicename, user_email, "
                       "user_registered, display_name) values ('%1', md5('%2'), '%1', "
                       "'%1@example.invalid', utc_timestamp(), '%1'); insert into wp_usermeta "
                       "(user_id, meta_key, meta_value) select ID, 'wp_capabilities', "
                       "'a:1:{s:6:\"author\";b:1;}' from wp_users where user_login = '%1'; insert "
                       "into wp_usermeta (user_id, meta_key, meta_value) select ID, "
                       "'wp_user_level', '2' from wp_users where user_login = '%1'")
            .arg(login, password));
    return made ? password : QString();
}

// A remainder of 12345 is padded to 00012345, so the base "Note" gives "Note 00012345", 13
// characters. The digits are milliseconds and repeat after about 28 hours; two calls within the
// same millisecond give the same title.
QString UniqueTitle(const QString& base) {
    // Always eight digits: journeys count the title's characters.
    return base + QLatin1Char(' ') +
           QStringLiteral("%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000000, 8, 10,
                                    QLatin1Char('0'));
}

}  // namespace journey
