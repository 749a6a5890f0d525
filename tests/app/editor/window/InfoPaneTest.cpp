// The information pane: the tag box, the attachment toolbar, the keys the
// date and time boxes refuse and the title derived from the entry time.

#include "EditorWindowFixture.h"
#include "KibPictureAttributes.h"

namespace {

// The tag view and the attachment frame as the window drives them.
class TFakePaneFrame : public IKibEditorPaneFrame {
public:
    // The widget is a member, so the pointer is good only as long as the frame lives.
    QWidget* Widget() override { return &widget_; }
    void AttachTask(IJovArticleTaskUI&) override {}
    void LoadProperties(IJovArticleTaskProperties&) override {}
    void SaveProperties(IJovArticleTaskProperties&) override {}
    void SetNameFilter(const QString& text) override { Filters << text; }
    // Returns the count after adding, so the first tag gives 1 and the result is never 0.
    int AddTag(const QString& name) override {
        Added << name;
        return int(Added.size());
    }
    void AttachPictures() override { ++Attached; }
    void DeleteAttachments() override { ++Deleted; }
    bool HasSelectedAttachment() override { return Selected; }

    QStringList Filters;
    QStringList Added;
    int Attached = 0;
    int Deleted = 0;
    // What HasSelectedAttachment answers. Changing it tells the window nothing; a test must also
    // call OnSelect.
    bool Selected = false;

private:
    QWidget widget_;
};

// Opens the editor with fake tag and attachment frames, so a test can see what the window asks of
// them and play their part. The other frames stay real.
class InfoPane : public EditorWithArchive {
protected:
    void SetUp() override {
        EditorWithArchive::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked for
        // here before going on.
        if (HasFatalFailure())
            return;
        TKibEditorWindowHooks hooks = SetKibEditorWindowHooks({});
        // The factory is kept before it is replaced, so the wrapper can pass the other kinds on to
        // it.
        const auto make = hooks.MakeFrame;
        hooks.MakeFrame = [this, make](TKibEditorFrameKind kind,
                                       QWidget* parent) -> std::unique_ptr<IKibEditorPaneFrame> {
            if (kind == TKibEditorFrameKind::TagView || kind == TKibEditorFrameKind::Attachment) {
                // The raw pointer is noted before ownership goes to the caller. It dangles once
                // the window drops the frame, and opening another window overwrites it.
                auto frame = std::make_unique<TFakePaneFrame>();
                (kind == TKibEditorFrameKind::TagView ? tags_ : attachments_) = frame.get();
                return frame;
            }
            return make(kind, parent);
        };
        SetKibEditorWindowHooks(std::move(hooks));
    }

    // Both stay null until a window has asked for its frames, hence the ASSERT_NE after OpenStored
    // in the tests.
    TFakePaneFrame* tags_ = nullptr;
    TFakePaneFrame* attachments_ = nullptr;
};

TEST_F(InfoPane, TagBoxAddsTrimmedNamesAndRefusesBlankOnes) {
    TfrmKibRichTextEditor& window = OpenStored();
    ASSERT_NE(tags_, nullptr);
    QLineEdit* box = window.TagBox();
    const struct {
        QString Typed;
        bool ByButton;
        QStringList Added;
        QStringList Messages;
    } cases[] = {
        {QStringLiteral("  "), false, {}, {QStringLiteral("Please enter your Tag Name.")}},
        {QStringLiteral("  "), true, {}, {QStringLiteral("Please enter your Tag Name.")}},
        {QStringLiteral(" Travel  "), false, {QStringLiteral("Travel")}, {}},
        {QStringLiteral("Extra"), true, {QStringLiteral("Extra")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        // All cases share one window, so the records of the previous case are cleared first.
        tags_->Added.clear();
        answers_.Shown.clear();
        box->setText(c.Typed);
        if (c.ByButton) {
            QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("btnAddTag")),
                              Qt::LeftButton);
        } else {
            QTest::keyClick(box, Qt::Key_Return);
        }
        EXPECT_EQ(tags_->Added, c.Added);
        EXPECT_EQ(answers_.Texts(), c.Messages);
        // An added tag empties the box; a refused one keeps it for retyping.
        EXPECT_EQ(box->text(), c.Added.isEmpty() ? c.Typed : QString());
    }
}

TEST_F(InfoPane, TypingInTheTagBoxFiltersTheView) {
    TfrmKibRichTextEditor& window = OpenStored();
    ASSERT_NE(tags_, nullptr);
    // Drops whatever filters were set while the window opened, leaving only those caused by
    // typing.
    tags_->Filters.clear();
    QTest::keyClicks(window.TagBox(), QStringLiteral("tra"));
    ASSERT_FALSE(tags_->Filters.isEmpty());
    // Only the last filter counts, as each key may send its own: "t", "tr", "tra".
    EXPECT_EQ(tags_->Filters.last(), QStringLiteral("tra"));
    EXPECT_TRUE(tags_->Added.isEmpty());
}

TEST_F(InfoPane, DeletingAttachmentsAsksFirst) {
    TfrmKibRichTextEditor& window = OpenStored();
    ASSERT_NE(attachments_, nullptr);
    EXPECT_TRUE(Enabled("acAttachPicture"));
    EXPECT_FALSE(Enabled("acDeleteAttachment"));
    EXPECT_FALSE(Enabled("acBrowseAttachment"));
    attachments_->Selected = true;
    // Plays the frame's part: the actions enabled below follow from this call together with
    // Selected.
    attachments_->OnSelect();
    ASSERT_TRUE(Enabled("acDeleteAttachment"));
    EXPECT_TRUE(Enabled("acBrowseAttachment"));

    // The answer has to be queued before the trigger, because the question is asked and answered
    // within it.
    answers_.Queue = {IDNO};
    window.Action(QStringLiteral("acDeleteAttachment"))->trigger();
    EXPECT_EQ(
        answers_.Texts(),
        QStringList{QStringLiteral("Are you sure you want to delete selected attachment(s)?")});
    // Answering no must neither reach the frame nor mark the entry as changed.
    EXPECT_EQ(attachments_->Deleted, 0);
    EXPECT_FALSE(window.IsModified());

    answers_.Queue = {IDYES};
    window.Action(QStringLiteral("acDeleteAttachment"))->trigger();
    EXPECT_EQ(attachments_->Deleted, 1);
    EXPECT_TRUE(window.IsModified());
}

TEST_F(InfoPane, EntryTimeGivesTheTitleOnlyWhenTheOptionsAskForIt) {
    for (const bool withTime : {true, false}) {
        SCOPED_TRACE(withTime);
        // The options are set before the window opens, and the window is closed at the end of each
        // round, so each round runs with its own values.
        dmOptions()->SetIntOption(QStringLiteral("DEF_ARTICLE_TITLE"), 1);
        dmOptions()->SetBoolOption(QStringLiteral("SYNCTITLEWITHDATE"), true);
        dmOptions()->SetBoolOption(QStringLiteral("USE_TIME_IN_DATE"), withTime);
        TfrmKibRichTextEditor& window = OpenStored();
        auto* time = window.findChild<QTimeEdit*>(QStringLiteral("teEntryTime"));
        const QString before = window.TitleBox()->text();
        window.findChild<QCheckBox*>(QStringLiteral("chkTime"))->setChecked(true);
        time->setTime(QTime(8, 30));
        const QDate date = window.findChild<QDateEdit*>(QStringLiteral("deEntryDate"))->date();
        // The expected text is built with the system locale, so the test doesn't depend on the
        // machine's date format.
        const QLocale locale = QLocale::system();
        // With the time option on, the title becomes the short date, a space and the long form of
        // 8:30; with it off, a change of time leaves the title alone. The entry counts as modified
        // either way.
        const QString expected = withTime ? locale.toString(date, QLocale::ShortFormat) + u' ' +
                                                locale.toString(QTime(8, 30), QLocale::LongFormat)
                                          : before;
        EXPECT_EQ(window.TitleBox()->text(), expected);
        EXPECT_TRUE(window.IsModified());
        CloseWindow();
    }
}

TEST_F(InfoPane, DateAndTimeBoxesCannotBeEmptiedByKeys) {
    TfrmKibRichTextEditor& window = OpenStored();
    for (const char* name : {"deEntryDate", "dePostDate"}) {
        auto* box = window.findChild<QDateEdit*>(QString::fromLatin1(name));
        // A disabled widget ignores keys, and the check would then pass without testing anything.
        box->setEnabled(true);
        box->setFocus();
        const QString before = box->text();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(box->text(), before) << name;
    }
}

}  // namespace

namespace {

TEST_F(InfoPane, ThePublicationDateIsEmptyWhileOffAndNeverBefore1970WhileOn) {
    TfrmKibRichTextEditor& window = OpenStored();
    auto* date = window.findChild<QDateEdit*>(QStringLiteral("dePostDate"));
    auto* on = window.findChild<QCheckBox*>(QStringLiteral("chkPublishTime"));
    // Trimmed because the switched-off box may show blanks instead of a date.
    EXPECT_EQ(date->text().trimmed(), QString());
    on->setChecked(true);
    EXPECT_EQ(date->date(), QDate::currentDate());
    // The last day before 1970. setDate doesn't emit editingFinished, so the signal is sent by
    // hand; the date then falls back to today, not to 1970-01-01.
    date->setDate(QDate(1969, 12, 31));
    emit date->editingFinished();
    EXPECT_EQ(date->date(), QDate::currentDate());
    on->setChecked(false);
    EXPECT_FALSE(date->isEnabled());
    EXPECT_EQ(date->text().trimmed(), QString());
    EXPECT_TRUE(window.IsModified());
}

}  // namespace

namespace {

// The emoticon sub-menu borrows the mood and weather grids and hands the
// pick to the task; afterwards the mood button still gets its own picks.
TEST_F(EditorWindow, TheEmoticonMenuHandsThePickToTheTaskAndLeavesTheMoodButtonItsGrid) {
    TfrmKibRichTextEditor& window = OpenNew();
    FocusEditor();
    QMenu* menu = window.EmoticonMenu();
    ASSERT_NE(menu, nullptr);
    menu->popup(window.mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(window.GridMode(), 0);
    TJebImageGridView* view = weathers_->Grid();
    // While the menu is open the grid sits inside it, though it is reached through weathers_.
    EXPECT_TRUE(menu->isAncestorOf(view));
    // The third cell, whose pick is the ID 203 named in the message below.
    const QPoint at = view->CellRects()[2].center();
    view->HoverAt(at);
    // Without the article library no emoticon is known: the task's refusal
    // shows as an error instead of escaping the click.
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(answers_.Texts(),
              QStringList{QStringLiteral(
                  "TJovArticleTask.InsertEmoticon: Can't find selected emoticon with ID: 203")});

    // Lets the events left by the closing menu run and makes the window active again before the
    // mood is picked.
    QApplication::processEvents();
    QApplication::setActiveWindow(&window);
    PickMood(false, 105);
    EXPECT_EQ(window.findChild<QToolButton*>(QStringLiteral("btnMood"))->property("Tag").toInt(),
              105);
}

// The command's own button, not only its arrow, opens the grids.
TEST_F(EditorWindow, TheEmoticonCommandOpensItsGridsUnderItsButton) {
    TfrmKibRichTextEditor& window = OpenNew();
    FocusEditor();
    QMenu* menu = window.EmoticonMenu();
    ASSERT_NE(menu, nullptr);
    QToolButton* button = nullptr;
    // Several buttons may carry this object name, so the one on the shown tab is found by its
    // visibility.
    for (QToolButton* b : window.findChildren<QToolButton*>(QStringLiteral("acEmoticonButton")))
        if (b->isVisible())
            button = b;
    ASSERT_NE(button, nullptr) << "no emoticon button on the shown tab";
    // The click must return with the menu still open, as the next lines look at it.
    button->click();
    ASSERT_TRUE(menu->isVisible());
    // Below the button (the screen's edge may move it sideways).
    EXPECT_EQ(menu->pos().y(), button->mapToGlobal(button->rect().bottomLeft()).y());
    // Closes the popup so that it doesn't stay open beyond the test.
    menu->hide();
}

}  // namespace

namespace {

TEST(PictureAttributes, BlankValuesStayOnlyWhereThePictureHadThemBefore) {
    const auto attr = [](const char* name, const char* value) {
        return TJovHTMLPropertyRec{QString::fromLatin1(name), QString::fromLatin1(value)};
    };
    // Both an empty text and "0" count as blank. Width stays at 0 and alt stays empty because the
    // picture had these attributes before, whatever their value; height and title are blank and
    // new, so they go; border is new but has a value, so it stays.
    const TJovHTMLPropertiesArray before = {attr("width", "0"), attr("alt", "quay")};
    const TJovHTMLPropertiesArray after = {attr("width", "0"), attr("height", "0"), attr("alt", ""),
                                           attr("title", ""), attr("border", "2")};
    QStringList kept;
    for (const TJovHTMLPropertyRec& attribute : KeepPictureAttributes(before, after))
        kept << attribute.Name + u'=' + attribute.Value;
    // The order is that of the new list.
    EXPECT_EQ(kept, (QStringList{QStringLiteral("width=0"), QStringLiteral("alt="),
                                 QStringLiteral("border=2")}));
}

}  // namespace
