#pragma once

// The journeys' harness: the program started once per process as `tarnwick`
// starts it (a fresh home, the load-database window making a new store), its
// windows found by object name and driven as a user drives them, and the
// WordPress peer's tables read back.

#include "WordPressPeer.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QList>
#include <QModelIndexList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>

class QAbstractItemView;
class QAction;
class QComboBox;
class QTextEdit;
class QWidget;
class TfrmKibRichTextEditor;
class TframMyArticle;
class TframBlogCategories;
class TfrmKibWizardBlogAccount;

// Readable values in the journeys' failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QDateTime& at, std::ostream* out) {
    *out << at.toString(Qt::ISODateWithMs).toStdString();
}

namespace journey {

// Far above a normal run on a loaded machine: it only ends a wait for what
// never comes.
inline constexpr std::chrono::milliseconds kWait{90000};

// The program

[[nodiscard]] bool ProgramStarted();
[[nodiscard]] const TWordPressPeer& Peer();
// The blogs of the peer's admin and author accounts, stored once at the start
// as the account wizard stores them (before any journey adds its own).
[[nodiscard]] int32_t AdminBlog();
[[nodiscard]] int32_t AuthorBlog();

// Finding and waiting

[[nodiscard]] bool WaitFor(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = kWait);
// The visible widget of that object name, in `in` or any window.
[[nodiscard]] QWidget* FindWidget(const QString& name, QWidget* in = nullptr);
template <class T>
[[nodiscard]] T* Find(const QString& name, QWidget* in = nullptr,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    T* found = nullptr;
    (void)WaitFor(
        [&] {
            found = dynamic_cast<T*>(FindWidget(name, in));
            return found != nullptr;
        },
        limit);
    return found;
}
// The first child of that class: most of the program's classes carry no
// meta-object, so findChild<T>() would take any widget for them.
template <class T>
[[nodiscard]] T* ChildOf(QWidget* in) {
    if (!in)
        return nullptr;
    for (QWidget* child : in->findChildren<QWidget*>())
        if (T* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}
// A command by its object name: the window's, the library pane's, or the
// program's.
[[nodiscard]] QAction* FindCommand(const QString& name, QWidget* in = nullptr);

// Acting

// A click on the command's button: false when it is missing, hidden or disabled.
[[nodiscard]] bool RunCommand(const QString& command, QWidget* in = nullptr);
void Click(QWidget* widget);
// Typed over a line edit's text; at the caret in a body.
void Type(QWidget* widget, const QString& text);
[[nodiscard]] bool Choose(QComboBox* box, const QString& text);
// The row of the view whose cells (shown text or tip) hold the text; -1 when none.
[[nodiscard]] int FindRow(QAbstractItemView* view, const QString& text);
[[nodiscard]] QStringList RowTexts(QAbstractItemView* view, int row);
void SelectRow(QAbstractItemView* view, int row);
void DoubleClickRow(QAbstractItemView* view, int row);

// A dialog still open when a step ends is rejected (a few times, each
// awaited: a wizard may step back first), so a failed step ends the journey
// instead of waiting in the dialog.
struct TRejectOnExit {
    QWidget& Window;
    ~TRejectOnExit();
};
// A wizard page's main title.
[[nodiscard]] QString WizardTitle(QWidget& wizard);

// The blog account wizard's shown page.
[[nodiscard]] int WizardPage(TfrmKibWizardBlogAccount& wizard);
// The wizard's task done and a page other than the progress page shown.
[[nodiscard]] bool WizardSettled(TfrmKibWizardBlogAccount& wizard);
// From its first page to the blog's address typed in.
void TypeBlogAddress(TfrmKibWizardBlogAccount& wizard, const QString& homepage);
// The account page's name, user and password typed in.
void TypeAccount(TfrmKibWizardBlogAccount& wizard, const QString& name, const QString& user,
                 const QString& password);

// Answers the next modal window that `match` takes, from inside its own
// event loop; Answered() tells whether it came.
class TModalAnswer {
public:
    TModalAnswer(std::function<bool(QWidget&)> match, std::function<void(QWidget&)> answer);
    ~TModalAnswer();
    TModalAnswer(const TModalAnswer&) = delete;
    TModalAnswer& operator=(const TModalAnswer&) = delete;
    [[nodiscard]] bool Answered() const;

private:
    struct TState;
    std::shared_ptr<TState> state_;
};
[[nodiscard]] std::function<bool(QWidget&)> Named(const QString& objectName);
// An answer that keeps the texts the window shows (each followed by a space)
// and closes it.
[[nodiscard]] std::function<void(QWidget&)> KeepTextsAndClose(QString& texts);

// The program's message boxes: each text is kept; a box whose text holds a
// key of the answers gets that answer, any other its default.
void SetMessageAnswers(QList<QPair<QString, int>> answers);
[[nodiscard]] QStringList MessagesShown();
void ClearMessages();

// Seeing

// A picture of the window (the active one when none is given), when
// TARNWICK_JOURNEY_SHOTS names a folder.
void Shot(const QString& step, QWidget* window = nullptr);

// The program's windows and steps

[[nodiscard]] QWidget* MainWindow();
// The ribbon's tab of that caption clicked ("My Pennolo" shows the library).
[[nodiscard]] bool ShowRibbonTab(const QString& caption);
// My Pennolo with the navigation pane's "Entry" group: the day list.
[[nodiscard]] bool ShowEntries();
// The navigation pane's "Web Diary" group, then a node of its blog tree (a
// blog's id; the outbox is kOutboxNode).
inline constexpr int32_t kOutboxNode = -2;
[[nodiscard]] bool ShowWebDiaryNode(int32_t key);
// The outbox's job grid, opened from the status bar's outbox progress or the
// blog tree's outbox node; null when neither opens it.
[[nodiscard]] QAbstractItemView* ShowOutbox();
[[nodiscard]] TframMyArticle* Library();
[[nodiscard]] QAbstractItemView* LibraryGrid();
// The editor window that opens after the command; null when none came.
[[nodiscard]] TfrmKibRichTextEditor* NewEditorAfter(const std::function<void()>& command);
[[nodiscard]] QTextEdit* Body(TfrmKibRichTextEditor& window);
// The body holds an object (a picture, an emoticon) within the limit.
[[nodiscard]] bool WaitObjectInBody(TfrmKibRichTextEditor& window, std::chrono::milliseconds limit);
// New in the library, the title typed over the preset one and the body typed.
[[nodiscard]] TfrmKibRichTextEditor* WriteEntry(const QString& title, const QString& body);
[[nodiscard]] bool Save(TfrmKibRichTextEditor& window);
// The design view of an HTML entry's window: the engine's web view once its
// page takes keys; null when none came within the limit.
[[nodiscard]] QWidget* DesignView(QWidget* window,
                                  std::chrono::milliseconds limit = std::chrono::seconds(30));
void CloseEditors();

// The editor's information pane shown and opened out; empty, or what failed.
[[nodiscard]] QString OpenInfoPane(TfrmKibRichTextEditor& window);
// The Category page of the editor's information pane while it is shown;
// null when it is not.
[[nodiscard]] TframBlogCategories* VisibleCategories(QWidget& window);
// The first row at any depth of the tree showing the text, listed once.
[[nodiscard]] QModelIndexList TreeMatch(QAbstractItemView* tree, const QString& text);
// The Category page's tree and its one row showing the text, awaited: empty,
// or what failed (`missing` when the row does not come).
[[nodiscard]] QString FindCategoryRow(QWidget& window, const QString& text, const QString& missing,
                                      QAbstractItemView*& tree, QModelIndex& row);
// The row's tick box: its last column that has a check state, else the row.
[[nodiscard]] QModelIndex TickBoxOf(QAbstractItemView* tree, const QModelIndex& row);

// Share in the editor window: the blogs ticked in the share window, its
// signature chosen and its time set when given; true when it was shared.
struct TShareChoice {
    QList<int32_t> Blogs;
    QString Signature;
    QDateTime At;
};
[[nodiscard]] bool Share(TfrmKibRichTextEditor& window, const TShareChoice& choice);

// The outbox's jobs

[[nodiscard]] QString Jobs();
// Every job of that description has ended; false when one failed or the wait ran out.
[[nodiscard]] bool JobDone(const QString& description, std::chrono::milliseconds limit = kWait);
// Why the job of that description failed, as the outbox keeps it.
[[nodiscard]] QString JobFailure(const QString& description);
// A field of the job whose description is the text; invalid when there is none.
[[nodiscard]] QVariant JobField(const QString& description, const QString& field);

// The store and the peer

// The account with its host and blog, as the account wizard stores them;
// the blog's id, 0 when that failed.
[[nodiscard]] int32_t StoreAccount(const QString& name, int port, const QString& user,
                                   const QString& password);
[[nodiscard]] QString StoreScalar(const QString& sql);
[[nodiscard]] QString PostColumn(const QString& column, const QString& title);
[[nodiscard]] int PostCount(const QString& title);
[[nodiscard]] QByteArray HttpGet(const QString& url);
// A new author (no unfiltered HTML) on the blog, for a journey that adds its
// own account: the wizard refuses a user it has set up already. Its password,
// empty when that failed.
[[nodiscard]] QString NewAuthor(const QString& login);
// Titles differ from run to run: the peer keeps its posts.
[[nodiscard]] QString UniqueTitle(const QString& base);

// Fixtures

// Skipped when the program did not start; the last journey's message answers
// and messages cleared.
class TJourneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ProgramStarted())
            GTEST_SKIP() << "the program did not start";
        SetMessageAnswers({});
        ClearMessages();
    }
};

// A journey that writes to the peer's admin blog; its editors closed after it.
class TAdminBlogJourneyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { blog_ = AdminBlog(); }
    void SetUp() override {
        if (!ProgramStarted())
            GTEST_SKIP()
                << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
        ASSERT_GT(blog_, 0);
        SetMessageAnswers({});
        ClearMessages();
    }
    void TearDown() override { CloseEditors(); }
    static inline int32_t blog_ = 0;
};

}  // namespace journey
