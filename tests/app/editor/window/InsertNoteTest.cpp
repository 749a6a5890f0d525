/*
 * Drives the insert-note wizard and the editor's Note and Symbols commands with fakes in place of
 * the notes module. The wizard takes ownership of the fake views and list; tests keep raw pointers
 * to steer them and shared logs to read what was asked. A typical test moves the focused node or
 * empties the list, triggers an action, then checks captions, enabled states and the modal result.
 * The editor fixture puts the same fakes behind the MakeNoteViews hook, so its tests start at a
 * window and end in the article's text. Screenshot tests need a folder from the environment.
 */
#include "EditorWindowFixture.h"
#include "KibWizardInsertNote.h"

#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

// What a fake view was asked, shared with the test after the wizard took it.
struct TViewLog {
    QStringList Calls;
    bool Active = false;
    // Set by the view's destructor, so it can be read only because the log is shared and outlives
    // the view.
    bool Destroyed = false;
};

// A tree of the notes module: one focused node, the notes it would answer.
class TFakeNoteView : public IKibNoteViewController {
public:
    TFakeNoteView(std::shared_ptr<TViewLog> log, QString text, uint8_t kind)
        : log_(std::move(log)), text_(std::move(text)), kind_(kind) {}
    ~TFakeNoteView() override { log_->Destroyed = true; }
    QWidget* Tree() override { return tree_.get(); }
    QString FocusedText() override { return text_; }
    uint8_t FocusedKind() override { return kind_; }
    // The request is logged before it is judged, so a refused kind shows up in Calls too. A
    // refusal leaves the focused kind as it was.
    bool FocusKind(uint8_t kind) override {
        log_->Calls << QStringLiteral("focus %1").arg(kind);
        if (!Kinds.contains(kind))
            return false;
        kind_ = kind;
        return true;
    }
    void SetViewKind(uint8_t kind) override { log_->Calls << QStringLiteral("view %1").arg(kind); }
    void SetActive(bool active) override { log_->Active = active; }
    void Load() override { log_->Calls << QStringLiteral("load"); }
    void Refresh() override { log_->Calls << QStringLiteral("refresh"); }
    // The text is part of the entry, so a test can tell which node was opened, as in "open
    // Pennolo".
    void OpenFocusedNode() override { log_->Calls << QStringLiteral("open ") + text_; }
    TJovNoteInfoArray SelectedNotes() override { return Selected; }
    void NewNote() override { log_->Calls << QStringLiteral("new"); }

    // Plays the user moving to another node. Text and kind are stored before the callback runs, so
    // a wizard that asks the view back from inside it gets the new node. FocusKind, by contrast,
    // changes the kind without calling back.
    void Focus(const QString& text, uint8_t kind) {
        text_ = text;
        kind_ = kind;
        if (OnNodeFocused)
            OnNodeFocused(text, kind);
    }

    // The kinds FocusKind accepts. Empty by default, so a request to move the focus is refused
    // until a test fills it.
    QList<uint8_t> Kinds;
    // Handed out whatever node is focused; a test that changes the node has to change this itself.
    TJovNoteInfoArray Selected;

private:
    std::shared_ptr<TViewLog> log_;
    QString text_;
    uint8_t kind_;
    // Held by the view; the wizard hosts it and gives it back.
    std::unique_ptr<QWidget> tree_ = std::make_unique<QWidget>();
};

// Stands in for the note list. It holds no notes: the wizard learns from it only whether it is
// empty, and gets chosen notes from the view's SelectedNotes.
class TFakeNoteList : public IKibInsertNoteList {
public:
    QWidget* Widget() override { return widget_.get(); }
    bool IsEmpty() override { return Empty; }
    // The flag is set before OnChange, since a listener is likely to ask IsEmpty straight away and
    // must get the new answer.
    void SetEmpty(bool empty) {
        Empty = empty;
        if (OnChange)
            OnChange();
    }
    bool Empty = false;

private:
    std::unique_ptr<QWidget> widget_ = std::make_unique<QWidget>();
};

TJovNoteInfoRec Note(int32_t id, const char* content) {
    TJovNoteInfoRec note;
    note.NoteId = id;
    note.Content = QString::fromUtf8(content);
    return note;
}

class InsertNoteWizard : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        // Replaces message boxes: the text is kept for the test and a default answer returned, so
        // no box waits for a user.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            shown_ << request.Text;
            return TKibMessageAnswer{};
        });
        TKibNoteViews views;
        auto list = std::make_unique<TFakeNoteList>();
        auto tags = std::make_unique<TFakeNoteView>(tagLog_, QStringLiteral("Travel"), 12);
        auto lists = std::make_unique<TFakeNoteView>(listLog_, QStringLiteral("Pennolo"), 0);
        // Raw pointers are taken while the fixture still owns the fakes. After the moves below the
        // wizard owns them, so these pointers are good only as long as wizard_ lives.
        list_ = list.get();
        tags_ = tags.get();
        lists_ = lists.get();
        views.List = std::move(list);
        views.Tags = std::move(tags);
        views.Lists = std::move(lists);
        wizard_ = std::make_unique<TfrmKibWizardInsertNote>(std::move(views));
        // Every test of this fixture therefore starts on the tag view, with "Travel" of kind 12
        // focused and no notes selected.
        wizard_->SelectSource(TfrmKibWizardInsertNote::FromTag);
    }
    // The hook captures this fixture, so it has to go before the fixture does.
    void TearDown() override { SetKibMessageAnswerHook({}); }

    QString NextCaption() const { return wizard_->acNext()->text(); }

    QStringList shown_;
    std::shared_ptr<TViewLog> tagLog_ = std::make_shared<TViewLog>();
    std::shared_ptr<TViewLog> listLog_ = std::make_shared<TViewLog>();
    TFakeNoteList* list_ = nullptr;
    TFakeNoteView* tags_ = nullptr;
    TFakeNoteView* lists_ = nullptr;
    // Declared last and so destroyed first, while the other members are still there.
    std::unique_ptr<TfrmKibWizardInsertNote> wizard_;
};

TEST_F(InsertNoteWizard, ANoteHoldingTagInsertsItsSelectedNotesAndAsksWhenNoneIs) {
    // The focused node's kind, 12, was passed on to the view when the tag source was selected.
    EXPECT_TRUE(tagLog_->Calls.contains(QStringLiteral("view 12")));
    EXPECT_TRUE(tagLog_->Active);
    EXPECT_FALSE(listLog_->Active);
    EXPECT_EQ(wizard_->DropDown()->text(), QStringLiteral("Travel"));
    EXPECT_EQ(NextCaption(), QStringLiteral("&Insert"));
    EXPECT_EQ(wizard_->lblPageDescription()->text(),
              QStringLiteral("Select a note from relevant tag"));

    // Selected is still empty, so Next asks for a note and leaves the wizard open.
    wizard_->acNext()->trigger();
    EXPECT_EQ(shown_, QStringList{QStringLiteral("Please select a note to insert.")});
    EXPECT_EQ(wizard_->ModalResult(), mrNone);

    tags_->Selected = {Note(4, "Ferry at six"), Note(7, "Harbour lights")};
    wizard_->acNext()->trigger();
    EXPECT_EQ(wizard_->ModalResult(), mrOk);
    ASSERT_EQ(wizard_->ChosenNotes().size(), 2);
    // The second note is checked by its id, which shows that the selection's order is kept.
    EXPECT_EQ(wizard_->ChosenNotes()[1].NoteId, 7);
}

TEST_F(InsertNoteWizard, NodeKindsDecideOpenOrInsertAndTheNewNoteButton) {
    // The same kind can mean different things in the two trees: 3 inserts under tags but opens
    // under lists. The New Note button is not tied to Insert either: tag kind 3 gives Insert with
    // the button off, while 12 and 15 turn both on.
    const struct {
        bool Tags;
        uint8_t Kind;
        const char* Next;
        bool NewNote;
    } cases[] = {
        {true, 0, "&Open", false},   {true, 14, "&Open", false},   {true, 12, "&Insert", true},
        {true, 15, "&Insert", true}, {true, 3, "&Insert", false},  {false, 0, "&Open", false},
        {false, 3, "&Open", false},  {false, 5, "&Insert", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << (row.Tags ? "tag " : "list ") << int(row.Kind));
        // Nothing in the loop switches back to the tags, so the tag rows must stay ahead of the
        // list rows in the table.
        if (!row.Tags)
            wizard_->SelectSource(TfrmKibWizardInsertNote::FromMicroBlog);
        (row.Tags ? tags_ : lists_)->Focus(QStringLiteral("Node"), row.Kind);
        EXPECT_EQ(NextCaption(), QString::fromLatin1(row.Next));
        EXPECT_EQ(wizard_->NewNoteButton()->isEnabled(), row.NewNote);
        EXPECT_EQ(wizard_->DropDown()->text(), QStringLiteral("Node"));
    }
}

TEST_F(InsertNoteWizard, AGroupNodeOpensInsteadOfClosing) {
    tags_->Focus(QStringLiteral("Pennolo"), 14);
    // A selection is offered on purpose: with kind 14 focused, Next must open the node and neither
    // take the note nor ask for one.
    tags_->Selected = {Note(1, "never taken")};
    wizard_->acNext()->trigger();
    EXPECT_EQ(wizard_->ModalResult(), mrNone);
    EXPECT_TRUE(tagLog_->Calls.contains(QStringLiteral("open Pennolo")));
    EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(InsertNoteWizard, AnEmptyNoteListTurnsNextOffOnTheMainPageOnly) {
    list_->SetEmpty(true);
    EXPECT_FALSE(wizard_->acNext()->isEnabled());
    list_->SetEmpty(false);
    EXPECT_TRUE(wizard_->acNext()->isEnabled());
    // Emptied again before going back, so that Next being enabled on the source page cannot be due
    // to a filled list.
    list_->SetEmpty(true);
    wizard_->acBack()->trigger();
    EXPECT_TRUE(wizard_->IsCurrentPage(TfrmKibWizardInsertNote::SourcePage));
    EXPECT_TRUE(wizard_->acNext()->isEnabled());
}

// A group node has no notes of its own to list: Next still opens it.
TEST_F(InsertNoteWizard, AGroupNodeWithAnEmptyListStillOpens) {
    list_->SetEmpty(true);
    tags_->Focus(QStringLiteral("My Tags"), 14);
    EXPECT_EQ(NextCaption(), QStringLiteral("&Open"));
    EXPECT_TRUE(wizard_->acNext()->isEnabled());
    // The list has not changed since it was emptied; moving from kind 14 to 15 alone must turn
    // Next off.
    tags_->Focus(QStringLiteral("Travel"), 15);
    EXPECT_FALSE(wizard_->acNext()->isEnabled());
}

// Without the micro-blog lists' view the tags are the only source.
TEST(InsertNoteWizardTagsOnly, TheMicroblogSourceIsOffAndTheTagsServe) {
    EnsureWidgetTestApp();
    auto log = std::make_shared<TViewLog>();
    TKibNoteViews views;
    views.List = std::make_unique<TFakeNoteList>();
    views.Tags = std::make_unique<TFakeNoteView>(log, QStringLiteral("Travel"), 15);
    TfrmKibWizardInsertNote wizard(std::move(views));
    // Asks for the source that has no view. The wizard falls back to the tags, as Source shows
    // next.
    wizard.SelectSource(TfrmKibWizardInsertNote::FromMicroBlog);
    EXPECT_EQ(wizard.Source(), TfrmKibWizardInsertNote::FromTag);
    EXPECT_FALSE(wizard.MicroBlogButton()->isEnabled());
    EXPECT_EQ(wizard.DropDown()->text(), QStringLiteral("Travel"));
    EXPECT_TRUE(log->Active);
}

TEST_F(InsertNoteWizard, BackThenNextFromMicroblogShowsTheListsAndATopTagFocusesTheRoot) {
    wizard_->acBack()->trigger();
    EXPECT_TRUE(wizard_->IsCurrentPage(TfrmKibWizardInsertNote::SourcePage));
    EXPECT_EQ(wizard_->lblPageMainTitle()->text(), QStringLiteral("Note Source"));
    EXPECT_EQ(NextCaption(), QStringLiteral("&Next"));
    EXPECT_EQ(wizard_->acCancel()->text(), QStringLiteral("&Cancel"));
    EXPECT_FALSE(wizard_->acBack()->isVisible());
    // Ticking the button is only a choice; the test reads the source and the active view after
    // Next.
    wizard_->MicroBlogButton()->setChecked(true);
    wizard_->acNext()->trigger();
    EXPECT_TRUE(wizard_->IsCurrentPage(TfrmKibWizardInsertNote::MainPage));
    EXPECT_EQ(wizard_->Source(), TfrmKibWizardInsertNote::FromMicroBlog);
    EXPECT_TRUE(listLog_->Active);
    EXPECT_FALSE(tagLog_->Active);
    EXPECT_TRUE(listLog_->Calls.contains(QStringLiteral("refresh")));
    EXPECT_EQ(wizard_->DropDown()->text(), QStringLiteral("Pennolo"));
    EXPECT_EQ(NextCaption(), QStringLiteral("&Open"));
    EXPECT_EQ(wizard_->acCancel()->text(), QStringLiteral("&Close"));

    // The tag tree with a kind-15 node starts on its kind-14 node.
    tags_->Kinds = {14, 15};
    // The fake stood on kind 12 and accepts 14 and 15, so ending on 14 proves that the wizard
    // asked for it. FocusKind does not call back, so the caption has to be brought up to date by
    // the wizard itself.
    wizard_->SelectSource(TfrmKibWizardInsertNote::FromTag);
    EXPECT_EQ(tags_->FocusedKind(), 14);
    EXPECT_EQ(NextCaption(), QStringLiteral("&Open"));
}

TEST_F(InsertNoteWizard, TheViewsAreUnboundGivenBackAndFreedWithTheWizard) {
    // QPointer turns null when the widget dies. The tree is fetched before the reset, because
    // tags_ dangles afterwards.
    QPointer<QWidget> tree = tags_->Tree();
    // A parent shows that the wizard does host the tree; without that, the check after the reset
    // would prove little.
    EXPECT_NE(tree->parentWidget(), nullptr);
    wizard_.reset();
    EXPECT_TRUE(tagLog_->Destroyed);
    EXPECT_TRUE(listLog_->Destroyed);
    EXPECT_TRUE(tree.isNull());  // freed by its view, not twice by the wizard
}

}  // namespace

namespace {

// The window's Note and Symbols commands on a real article.
class EditorInsertCommands : public EditorWindow {
protected:
    void SetUp() override {
        EditorWindow::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be asked
        // for here.
        if (HasFatalFailure())
            return;
        // Installing hooks returns the former ones. Empty hooks are put in just to get hold of
        // them, one member is replaced, and the set goes back with the rest unchanged.
        TKibEditorWindowHooks hooks = SetKibEditorWindowHooks({});
        // Builds new fakes at each call, as the caller takes them over. notes_ is copied at that
        // moment, so a test must fill it before it calls InsertNotes.
        hooks.MakeNoteViews = [this](QWidget*) {
            TKibNoteViews views;
            views.List = std::make_unique<TFakeNoteList>();
            auto tags = std::make_unique<TFakeNoteView>(std::make_shared<TViewLog>(),
                                                        QStringLiteral("Travel"), 12);
            tags->Selected = notes_;
            views.Tags = std::move(tags);
            views.Lists = std::make_unique<TFakeNoteView>(std::make_shared<TViewLog>(),
                                                          QStringLiteral("Pennolo"), 0);
            return views;
        };
        (void)SetKibEditorWindowHooks(std::move(hooks));
    }

    QString ArticleText() const { return qobject_cast<QTextEdit*>(EditorView())->toPlainText(); }

    TJovNoteInfoArray notes_;
};

TEST_F(EditorInsertCommands, TheNoteWizardsNotesGoIntoTheArticleOneLineEach) {
    TfrmKibRichTextEditor& window = OpenNew();
    EXPECT_TRUE(window.Action(QStringLiteral("acNote"))->isVisible());
    TypeIntoEditor(QStringLiteral("Notes:"));
    notes_ = {Note(4, "Ferry at six"), Note(7, "Harbour lights")};
    // Queued first because InsertNotes blocks in the modal wizard; the timer fires inside that
    // loop and presses Next there.
    QTimer::singleShot(0, &window, [] {
        auto* wizard = dynamic_cast<TfrmKibWizardInsertNote*>(QApplication::activeModalWidget());
        ASSERT_NE(wizard, nullptr);
        wizard->acNext()->trigger();
    });
    EXPECT_TRUE(window.InsertNotes());
    // The first note continues the typed line at the cursor, and a line break comes only between
    // the two notes, with none after the last.
    EXPECT_EQ(ArticleText(), QStringLiteral("Notes:Ferry at six\nHarbour lights"));

    QTimer::singleShot(0, &window, [] {
        auto* wizard = dynamic_cast<TfrmKibWizardInsertNote*>(QApplication::activeModalWidget());
        ASSERT_NE(wizard, nullptr);
        wizard->acCancel()->trigger();
    });
    // A cancelled wizard gives false and leaves the text from the first run as it was.
    EXPECT_FALSE(window.InsertNotes());
    EXPECT_EQ(ArticleText(), QStringLiteral("Notes:Ferry at six\nHarbour lights"));
}

TEST_F(EditorInsertCommands, ASymbolPickedInItsMenuGoesIntoTheText) {
    TfrmKibRichTextEditor& window = OpenNew();
    TypeIntoEditor(QStringLiteral("Price: 5"));
    QMenu* menu = window.SymbolMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(window.Action(QStringLiteral("acSymbols"))->menu(), menu);
    // The menu is really shown, so that the symbol frame is visible and its cells can be clicked.
    menu->popup(window.mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    TframSymbols* frame = nullptr;
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (auto* symbols = dynamic_cast<TframSymbols*>(widget))
            frame = symbols;
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isVisible());
    TJebSymbolGridView* grid = frame->Grid();
    // indexOf gives -1 for a missing symbol, which the next check catches before it is used as an
    // index.
    const int euro = static_cast<int>(grid->Symbols().indexOf(QStringLiteral("€")));
    ASSERT_GE(euro, 0);
    const QPoint at = grid->CellRects()[euro].center();
    // mouseClick sends a press and a release but no move, so the hover is put on the cell first.
    grid->HoverAt(at);
    QTest::mouseClick(grid, Qt::LeftButton, {}, at);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(ArticleText(), QStringLiteral("Price: 5€"));
}

TEST_F(EditorInsertCommands, WithoutTheNotesModuleTheNoteCommandStaysHidden) {
    // The factory is removed before the window opens, so both the command's visibility and
    // InsertNotes meet an editor without it.
    TKibEditorWindowHooks hooks = SetKibEditorWindowHooks({});
    hooks.MakeNoteViews = {};
    (void)SetKibEditorWindowHooks(std::move(hooks));
    TfrmKibRichTextEditor& window = OpenNew();
    EXPECT_FALSE(window.Action(QStringLiteral("acNote"))->isVisible());
    EXPECT_FALSE(window.InsertNotes());
}

}  // namespace

namespace {

// Skipped unless a folder is given, so ordinary runs write no pictures.
TEST_F(InsertNoteWizard, Screenshots) {
    const QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "no TARNWICK_SCREENSHOT_DIR";
    wizard_->show();
    // Lets the event loop run so the window is laid out and painted before it is grabbed.
    QTest::qWait(50);
    wizard_->grab().save(folder + QStringLiteral("/wizard-insert-note.png"));
    wizard_->acBack()->trigger();
    QTest::qWait(50);
    wizard_->grab().save(folder + QStringLiteral("/wizard-insert-note-source.png"));
    wizard_->hide();
}

TEST_F(EditorInsertCommands, Screenshots) {
    const QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "no TARNWICK_SCREENSHOT_DIR";
    TfrmKibRichTextEditor& window = OpenNew();
    window.Ribbon()->SetActiveTab(window.Ribbon()->TabIndex(QStringLiteral("rtInsert")));
    QTest::qWait(50);
    window.grab().save(folder + QStringLiteral("/editor-insert-tab.png"));
    // The menu is a window of its own, so it is grabbed separately from the editor.
    window.SymbolMenu()->popup(window.mapToGlobal(QPoint(40, 40)));
    QTest::qWait(50);
    window.SymbolMenu()->grab().save(folder + QStringLiteral("/editor-symbol-menu.png"));
    window.SymbolMenu()->hide();
}

}  // namespace
