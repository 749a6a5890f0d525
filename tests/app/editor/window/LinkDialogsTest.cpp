/*
 * Checks the editor's link, bookmark and video dialogs, its table grid, zoom, page buttons and
 * picture commands, and the import of a page. Dialog tests mostly load a record, fill in fields,
 * trigger OK and compare what is stored; editor tests act on a window over an article task and
 * look at the article or the window's state. Message boxes and file choices are answered by hooks
 * or a queue, and their texts are recorded for comparison. Where a dialog runs modally, a timer
 * queued beforehand does the user's part.
 */
#include "EditorWindowFixture.h"
#include "JovFileDataUtils.h"
#include "KibDialogs.h"
#include "KibDlgBookmark.h"
#include "KibDlgHyperlinkEditor.h"
#include "KibTableGrid.h"
#include "KibWizardInsertVideo.h"
#include "MessageWindow.h"

#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// Each address is built and then split again, so both directions are held to the same table. "Q&A
// #2" must become Q%26A%20%232: a bare & would start another field and a bare # a fragment, and
// the subject would be cut short.
TEST(MailAddress, TheSubjectSurvivesAmpersandsAndHashesBothWays) {
    const struct {
        QString Recipient;
        QString Subject;
        QString Address;
    } cases[] = {
        {QStringLiteral("ann@example.org"), QString(),
         QStringLiteral("mailto:ann@example.org?subject=")},
        {QStringLiteral("ann@example.org"), QStringLiteral("Hi"),
         QStringLiteral("mailto:ann@example.org?subject=Hi")},
        {QStringLiteral("ann@example.org"), QStringLiteral("Q&A #2"),
         QStringLiteral("mailto:ann@example.org?subject=Q%26A%20%232")},
        {QStringLiteral("MAILTO:bo@example.org"), QStringLiteral("50% off"),
         QStringLiteral("MAILTO:bo@example.org?subject=50%25%20off")},
    };
    for (const auto& c : cases) {
        const QString address = TfrmKibDlgHyperlinkEditor::MakeMailto(c.Recipient, c.Subject);
        EXPECT_EQ(address, c.Address);
        QString recipient;
        QString subject;
        TfrmKibDlgHyperlinkEditor::SplitMailto(address, recipient, subject);
        // The scheme is dropped on splitting even when it was typed in capitals. Only the last row
        // has one in its recipient, so removing it changes nothing in the others.
        EXPECT_EQ(recipient, QString(c.Recipient).remove(QStringLiteral("MAILTO:")));
        EXPECT_EQ(subject, c.Subject);
    }
    QString recipient;
    // Filled beforehand to show that SplitMailto empties the subject when the address has none,
    // and does not just leave it alone.
    QString subject = QStringLiteral("left over");
    TfrmKibDlgHyperlinkEditor::SplitMailto(QStringLiteral("mailto:cy@example.org"), recipient,
                                           subject);
    EXPECT_EQ(recipient, QStringLiteral("mailto:cy@example.org")) << "no subject: all of it";
    EXPECT_TRUE(subject.isEmpty());
}

// Runs the hyperlink dialog without an editor: messages are recorded, and the clipboard starts
// empty because a new link may pick its address from there.
class HyperlinkDialog : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            shown_ << request.Text;
            return TKibMessageAnswer{};
        });
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        // Dropped here since the hook captures this fixture. The clipboard is cleared too, because
        // it is shared with whatever runs next.
        SetKibMessageAnswerHook({});
        QGuiApplication::clipboard()->clear();
    }

    // Makes a link record as the editor would hand it over. With an empty address the href is left
    // out altogether, which is how these tests describe a link that is still to be made.
    static TJovHyperlinkInfoRec Link(uint8_t selection, const QString& text, const QString& href,
                                     uint8_t type = 0) {
        TJovHyperlinkInfoRec link;
        link.LinkKind = selection;
        link.LinkMarker = type;
        link.LinkText = text;
        if (!href.isEmpty())
            link.LinkAttributes = {{QStringLiteral("href"), href}};
        return link;
    }

    // Gives the value of the first href, or an empty string if the link has none.
    static QString Href(const TJovHyperlinkInfoRec& link) {
        for (const TJovHTMLPropertyRec& attribute : link.LinkAttributes)
            if (attribute.Name == QStringLiteral("href"))
                return attribute.Value;
        return {};
    }

    QStringList shown_;
};

// In the first row the second line is dropped and the blanks around the address are trimmed. In
// the second the text is no address, so the box stays empty. Both records have no href, hence the
// Insert title and the disabled Remove button.
TEST_F(HyperlinkDialog, ANewWebLinkTakesTheClipboardsFirstLineOnlyWhenItIsAnAddress) {
    const struct {
        QString Clipboard;
        QString Shown;
    } cases[] = {
        {QStringLiteral("  http://ferry.example/times  \nsecond line"),
         QStringLiteral("http://ferry.example/times")},
        {QStringLiteral("plain words to paste"), QString()},
    };
    for (const auto& c : cases) {
        // Set before LoadLink, which is where the dialog looks at the clipboard.
        QGuiApplication::clipboard()->setText(c.Clipboard);
        TfrmKibDlgHyperlinkEditor dialog;
        dialog.LoadLink(Link(0, QStringLiteral("ferry"), QString()));
        EXPECT_EQ(dialog.URLBox()->text(), c.Shown);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insert Hyperlink"));
        EXPECT_FALSE(dialog.RemoveButton()->isEnabled());
    }
}

// Each row fills one page and presses OK. The refused rows show that a scheme alone, blanks around
// it, an empty bookmark or a file that does not exist are not taken. The accepted ones show the
// stored form: "top" and "#top" both end as "#top", while a web address without a scheme is kept
// as typed.
TEST_F(HyperlinkDialog, OkChecksEachPageAndStoresItsAddress) {
    // The running test program serves as a file that is sure to exist on the machine.
    const QString existing = QCoreApplication::applicationFilePath();
    const struct {
        const char* Name;
        int Item;
        std::function<void(TfrmKibDlgHyperlinkEditor&)> Fill;
        QString Refusal;  // empty: accepted
        QString Address;
        // Expected in LinkMarker after storing: 0 for web, 1 for file, 2 for bookmark and 3 for
        // mail. Refused rows are left before it is compared.
        uint8_t Type;
    } cases[] = {
        {"bare scheme",
         TfrmKibDlgHyperlinkEditor::itWeb,
         [](auto& d) { d.URLBox()->setText(QStringLiteral(" http:// ")); },
         QStringLiteral("Please specify a valid hyperlink."),
         {},
         0},
        {"no scheme",
         TfrmKibDlgHyperlinkEditor::itWeb,
         [](auto& d) { d.URLBox()->setText(QStringLiteral("ferry.example/times")); },
         {},
         QStringLiteral("ferry.example/times"),
         0},
        {"bookmark",
         TfrmKibDlgHyperlinkEditor::itBookmark,
         [](auto& d) { d.BookmarkBox()->setText(QStringLiteral("top")); },
         {},
         QStringLiteral("#top"),
         2},
        {"marked bookmark",
         TfrmKibDlgHyperlinkEditor::itBookmark,
         [](auto& d) { d.BookmarkBox()->setText(QStringLiteral("#top")); },
         {},
         QStringLiteral("#top"),
         2},
        {"empty bookmark",
         TfrmKibDlgHyperlinkEditor::itBookmark,
         [](auto&) {},
         QStringLiteral("Please specify a valid bookmark."),
         {},
         2},
        {"mail",
         TfrmKibDlgHyperlinkEditor::itMail,
         [](auto& d) {
             d.RecipientBox()->setText(QStringLiteral("ann@example.org"));
             // The & has to come out as %26 in the stored address, or the subject would end after
             // the Q.
             d.SubjectBox()->setText(QStringLiteral("Q&A"));
         },
         {},
         QStringLiteral("mailto:ann@example.org?subject=Q%26A"),
         3},
        {"bare mail scheme",
         TfrmKibDlgHyperlinkEditor::itMail,
         [](auto& d) { d.RecipientBox()->setText(QStringLiteral("mailto://")); },
         QStringLiteral("Please specify a valid email address."),
         {},
         3},
        {"file",
         TfrmKibDlgHyperlinkEditor::itFile,
         [existing](auto& d) { d.FileBox()->setText(existing); },
         {},
         QUrl::fromLocalFile(existing).toString(),
         1},
        {"missing file",
         TfrmKibDlgHyperlinkEditor::itFile,
         [](auto& d) { d.FileBox()->setText(QStringLiteral("/no/such/file.txt")); },
         QStringLiteral("Please specify a valid file path."),
         {},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The list lives as long as the fixture, so the last row's message would be counted again
        // without this.
        shown_.clear();
        TfrmKibDlgHyperlinkEditor dialog;
        TJovHyperlinkInfoRec link = Link(0, QStringLiteral("shown"), QString());
        dialog.LoadLink(link);
        // Must follow LoadLink, which chooses a page itself from the link it is given.
        dialog.ShowLinkType(c.Item);
        c.Fill(dialog);
        dialog.acOk()->trigger();
        // A refused page gives exactly one message and no modal result. The rest of the loop is
        // skipped, as nothing is to be stored from a dialog that is still open.
        if (!c.Refusal.isEmpty()) {
            EXPECT_EQ(shown_, QStringList{c.Refusal});
            EXPECT_EQ(dialog.ModalResult(), mrNone) << "the dialog stays";
            continue;
        }
        EXPECT_TRUE(shown_.isEmpty()) << shown_.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(dialog.ModalResult(), mrOk);
        // Writes into the record that was loaded, so the text "shown" has to survive beside the
        // new address.
        dialog.StoreLink(link);
        EXPECT_EQ(Href(link), c.Address);
        EXPECT_EQ(link.LinkMarker, c.Type);
        EXPECT_EQ(link.LinkText, QStringLiteral("shown"));
    }
}

// Takes one link through three stages with the same dialog: loading, storing it as another type,
// and pasting a full mail address.
TEST_F(HyperlinkDialog, AnExistingLinkOpensOnItsPageAndKeepsWhatTheUserLeft) {
    TfrmKibDlgHyperlinkEditor dialog;
    // The marker is left at 0, the value for web, yet the mail page must open: the address decides
    // the page.
    TJovHyperlinkInfoRec link =
        Link(2, QStringLiteral("write"), QStringLiteral("mailto:ann@example.org?subject=Q%26A"));
    link.LinkAttributes.append({QStringLiteral("target"), QStringLiteral("_top")});
    link.LinkAttributes.append({QStringLiteral("title"), QStringLiteral("Ask")});
    dialog.LoadLink(link);
    EXPECT_EQ(dialog.CurrentItem(), TfrmKibDlgHyperlinkEditor::itMail);
    EXPECT_EQ(dialog.RecipientBox()->text(), QStringLiteral("ann@example.org"));
    EXPECT_EQ(dialog.SubjectBox()->text(), QStringLiteral("Q&A"));
    EXPECT_EQ(dialog.HintBox()->text(), QStringLiteral("Ask"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Hyperlink"));
    EXPECT_TRUE(dialog.RemoveButton()->isEnabled());

    // Back to the web page with the box unticked: the target goes.
    dialog.ShowLinkType(TfrmKibDlgHyperlinkEditor::itWeb);
    dialog.URLBox()->setText(QStringLiteral("https://ferry.example/"));
    // An unticked box means the link has no target at all, so StoreLink must take out the "_top"
    // loaded above and not merely empty it.
    dialog.NewWindowBox()->setChecked(false);
    dialog.StoreLink(link);
    EXPECT_EQ(Href(link), QStringLiteral("https://ferry.example/"));
    for (const TJovHTMLPropertyRec& attribute : link.LinkAttributes)
        EXPECT_NE(attribute.Name, QStringLiteral("target"));

    // A pasted address with a subject fills both fields.
    dialog.ShowLinkType(TfrmKibDlgHyperlinkEditor::itMail);
    dialog.RecipientBox()->setText(QStringLiteral("mailto:bo@example.org?subject=Hi"));
    // setText does not send editingFinished, so the signal is sent by hand, as leaving the field
    // would. Only then is the pasted address split into recipient and subject.
    emit dialog.RecipientBox()->editingFinished();
    EXPECT_EQ(dialog.RecipientBox()->text(), QStringLiteral("bo@example.org"));
    EXPECT_EQ(dialog.SubjectBox()->text(), QStringLiteral("Hi"));
}

// The kind of selection decides, not the text: kinds 1 and 3 show the placeholder in a disabled
// box and store an empty text, while kind 2 stays editable although its text has the same line
// break. The second row shows that a picture in the selection changes nothing for kind 1.
TEST_F(HyperlinkDialog, ASelectionOverLinesShowsThePlaceholderAndStoresNoText) {
    const QString text = QStringLiteral("two\nlines");
    const struct {
        uint8_t Selection;
        bool Picture;
        bool Enabled;
        QString Stored;
    } cases[] = {
        {1, false, false, QString()},
        {1, true, false, QString()},
        {3, false, false, QString()},
        {2, false, true, text},
    };
    for (const auto& c : cases) {
        TfrmKibDlgHyperlinkEditor dialog;
        TJovHyperlinkInfoRec link = Link(c.Selection, text, QStringLiteral("http://a.example/"));
        link.HasLink = c.Picture;
        dialog.LoadLink(link);
        EXPECT_EQ(dialog.DisplayBox()->isEnabled(), c.Enabled) << int(c.Selection);
        EXPECT_EQ(dialog.DisplayBox()->text(),
                  c.Enabled ? text : QStringLiteral("<<Selection in Document>>"));
        // The dialog is not shown here, so isVisible would be false in every row. isVisibleTo
        // tells whether the button would appear along with the dialog.
        EXPECT_EQ(dialog.OriginalButton()->isVisibleTo(&dialog), c.Selection == 3);
        // The placeholder must not reach the record: for kinds 1 and 3 LinkText ends up empty.
        dialog.StoreLink(link);
        EXPECT_EQ(link.LinkText, c.Stored) << int(c.Selection);
    }
}

// The bookmark dialogs work on a real article task.
class BookmarkDialogs : public EditorWindow {};

// Filtering happens as keys are typed, the blank check when Add is called; the test goes through
// both. A space turns into an underscore, characters that an anchor cannot have are dropped, and
// digits, hyphen, dot and colon pass.
TEST_F(BookmarkDialogs, TheNameFieldTakesOnlyAnchorCharactersAndRefusesABlankName) {
    OpenNew();
    TypeIntoEditor(QStringLiteral("Some text"));
    task_->InsertBookmark(QStringLiteral("my_mark"));
    TfrmKibDlgInsertBookmark dialog;
    dialog.show();
    // Load the list as Execute does, without the modal run.
    QStringList names;
    task_->GetBookmarks(names);
    ASSERT_EQ(names, QStringList{QStringLiteral("my_mark")});

    // What is typed and what the field should hold afterwards; an empty Shown means that every key
    // was dropped.
    struct TTyped {
        QString Keys;
        QString Shown;
    };
    for (const TTyped& c : {TTyped{QStringLiteral("my mark"), QStringLiteral("my_mark")},
                            TTyped{QStringLiteral("\u00e9#!"), QString()},
                            TTyped{QStringLiteral("a-1.b:c"), QStringLiteral("a-1.b:c")}}) {
        // Emptied for each row, since the keys are added to what is there.
        dialog.NameBox()->clear();
        // Key by key with its text: the test library types only ASCII.
        for (const QChar key : c.Keys) {
            QKeyEvent press(QEvent::KeyPress, key.isLetter() ? Qt::Key_A : Qt::Key_Space,
                            Qt::NoModifier, QString(key));
            QApplication::sendEvent(dialog.NameBox(), &press);
        }
        EXPECT_EQ(dialog.NameBox()->text(), c.Shown) << c.Keys.toStdString();
    }

    answers_.Shown.clear();
    // setText bypasses the key filter, which is how blanks can get into the field at all. Add then
    // has to refuse them by itself.
    dialog.NameBox()->setText(QStringLiteral("  "));
    dialog.Add();
    EXPECT_EQ(answers_.Texts(),
              QStringList{QStringLiteral("Please enter a name for this bookmark.")});
    EXPECT_EQ(dialog.ModalResult(), mrNone);
}

// Two runs of the dialog on one article. The first adds a name, the second renames one bookmark
// and deletes both, and after each run the article's own list is read to see that the changes
// reached it.
TEST_F(BookmarkDialogs, AddRenameAndDeleteReachTheArticle) {
    OpenNew();
    TypeIntoEditor(QStringLiteral("Some text"));
    task_->InsertBookmark(QStringLiteral("my_mark"));
    {
        TfrmKibDlgInsertBookmark dialog;
        dialog.show();
        // Queued before Execute, which does not return until the dialog has a modal result.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.NameBox()->setText(QStringLiteral("my_mark"));
            dialog.Add();  // taken: the message, and the dialog stays
            dialog.NameBox()->setText(QStringLiteral("My_mark"));
            dialog.Add();  // differs in case only: added
        });
        // The second Add ends the run with mrOk. The single message belongs to the first Add, so
        // names are compared with regard to case.
        EXPECT_EQ(dialog.Execute(*task_), mrOk);
        EXPECT_EQ(answers_.Texts(),
                  QStringList{QStringLiteral(
                      "The bookmark of my_mark already exist. Please use another name.")});
    }
    QStringList names;
    task_->GetBookmarks(names);
    EXPECT_EQ(names.size(), 2);
    EXPECT_TRUE(names.contains(QStringLiteral("My_mark")));

    TfrmKibDlgInsertBookmark dialog;
    QString renamed;
    // Takes the place of the rename prompt. It gets the present name by reference, keeps it for
    // the checks below, writes the new one over it and returns true to accept.
    dialog.AskNewName = [&](QString& name) {
        renamed = name;
        name = QStringLiteral("harbour");
        return true;
    };
    QTimer::singleShot(0, &dialog, [&] {
        QListWidget* list = dialog.List();
        EXPECT_FALSE(dialog.EditButton()->isEnabled()) << "nothing selected at first";
        // Typing in the name box selects a matching entry, which turns Edit on. "my_mark" and
        // "My_mark" both fit regardless of case, so the test does not assume which one is picked.
        QTest::keyClicks(dialog.NameBox(), QStringLiteral("my_"));
        ASSERT_TRUE(list->currentItem());
        EXPECT_TRUE(dialog.EditButton()->isEnabled());
        dialog.Edit();
        QStringList now;
        task_->GetBookmarks(now);
        EXPECT_TRUE(now.contains(QStringLiteral("harbour")));
        EXPECT_FALSE(now.contains(renamed)) << renamed.toStdString();
        // Compared without case for the same reason: either of the two may have been renamed.
        EXPECT_TRUE(renamed.startsWith(QStringLiteral("my_"), Qt::CaseInsensitive));
        // One yes for each of the two deletions that follow; Delete asks before it removes a
        // bookmark.
        answers_.Queue = {IDYES, IDYES};
        for (int i = 0; i < 2; ++i) {
            // Row 0 both times, because the remaining bookmark moves up once the first is gone.
            list->setCurrentRow(0);
            list->item(0)->setSelected(true);
            dialog.Delete();
        }
        EXPECT_EQ(list->count(), 0);
        // With the list empty there is nothing to edit, delete or go to, but adding must still be
        // possible.
        EXPECT_TRUE(dialog.AddButton()->isEnabled());
        EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
        EXPECT_FALSE(dialog.EditButton()->isEnabled());
        EXPECT_FALSE(dialog.GoToButton()->isEnabled());
        // Ends Execute below; without a modal result the dialog would keep running.
        dialog.SetModalResult(mrCancel);
    });
    // Cleared after the timer is queued but before it can fire, so that only the two delete
    // questions are left to compare.
    answers_.Shown.clear();
    EXPECT_EQ(dialog.Execute(*task_), mrCancel);
    names.clear();
    task_->GetBookmarks(names);
    EXPECT_TRUE(names.isEmpty()) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(answers_.Texts(),
              QStringList(2, QStringLiteral("Are you sure you want to delete this bookmark?")));
}

// The first half follows the OK button as the name is emptied and typed again; the second follows
// a list's selection as its filter is typed.
TEST(BookmarkNameDialogs, OkFollowsTheNameAndTheListNeedsASelection) {
    EnsureWidgetTestApp();
    TfrmKibDlgEditBookmark edit;
    edit.SetBookmarkName(QStringLiteral("top"));
    EXPECT_TRUE(edit.OkButton()->isEnabled());
    edit.NameBox()->clear();
    EXPECT_FALSE(edit.OkButton()->isEnabled());
    QTest::keyClicks(edit.NameBox(), QStringLiteral("end"));
    EXPECT_TRUE(edit.OkButton()->isEnabled());
    edit.acOk()->trigger();
    EXPECT_EQ(edit.BookmarkName(), QStringLiteral("end"));

    QStringList shown;
    // Captures a local list by reference, so it has to be taken out again before the test returns.
    SetKibMessageAnswerHook([&](const TKibMessageRequest& request) {
        shown << request.Text;
        return TKibMessageAnswer{};
    });
    TfrmKibDlgListBookmark list;
    list.SetNames({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("Bravo")});
    list.show();
    // The box starts with the first name, and has to be cleared before a filter can be typed.
    EXPECT_EQ(list.FilterBox()->text(), QStringLiteral("alpha"));
    list.FilterBox()->clear();
    // The match ignores case, and two letters are needed to pass over "beta" and reach "Bravo".
    QTest::keyClicks(list.FilterBox(), QStringLiteral("br"));
    ASSERT_TRUE(list.List()->currentItem());
    EXPECT_EQ(list.List()->currentItem()->text(), QStringLiteral("Bravo"));
    // Now "brx", which fits no name: the selection is gone, so OK asks for one and the list stays
    // open.
    QTest::keyClicks(list.FilterBox(), QStringLiteral("x"));
    list.acOk()->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("There is no bookmark selected.")});
    EXPECT_EQ(list.ModalResult(), mrNone);
    list.FilterBox()->clear();
    QTest::keyClicks(list.FilterBox(), QStringLiteral("al"));
    list.acOk()->trigger();
    EXPECT_EQ(list.BookmarkName(), QStringLiteral("alpha"));
    SetKibMessageAnswerHook({});
}

}  // namespace

namespace {

// Rows and columns count from 0, while the header counts from 1 and names the columns first: row
// 2, column 4 reads "5 x 3 Table". The click on the last cell is followed into the exported page,
// so the grid, the insertion and the export are checked together.
TEST_F(EditorWindow, TheTableGridSpansUpToEightRowsOfTenColumns) {
    TfrmKibRichTextEditor& window = OpenNew();
    TypeIntoEditor(QStringLiteral("Before the table"));
    QMenu* menu = window.TableMenu();
    ASSERT_NE(menu, nullptr);
    menu->popup(window.mapToGlobal(QPoint(40, 40)));
    TKibTableGrid* grid = window.TableGrid();
    auto* header = menu->findChild<QLabel*>(QStringLiteral("lblTableHeader"));
    EXPECT_EQ(header->text(), QStringLiteral("Insert Table"));

    const struct {
        int Row;
        int Column;
        QString Header;
    } hovers[] = {{0, 0, QStringLiteral("1 x 1 Table")},
                  {2, 4, QStringLiteral("5 x 3 Table")},
                  {7, 9, QStringLiteral("10 x 8 Table")}};
    for (const auto& hover : hovers) {
        QTest::mouseMove(grid, grid->CellRect(hover.Row, hover.Column).center());
        EXPECT_EQ(header->text(), hover.Header);
    }
    // The bottom right pixel lies in the grid's margin. Moving there has to undo the last hover,
    // so the header goes back to its plain text.
    QTest::mouseMove(grid, QPoint(grid->width() - 1, grid->height() - 1));
    EXPECT_TRUE(grid->IsOutside()) << "the margin is outside every cell";
    EXPECT_EQ(header->text(), QStringLiteral("Insert Table"));
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(7, 9).center());
    EXPECT_FALSE(menu->isVisible());

    // The table is checked through an export, as the tags in a file can be counted.
    TJovHTMLFilesRec files;
    files.Whole = dir_.filePath(QStringLiteral("table.html"));
    task_->ExportHTML(false, false, files);
    QFile exported(files.Whole);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(exported.readAll());
    // The tags are searched without their closing bracket, so cells with attributes count too,
    // while closing tags do not match. 8 rows of 10 columns make 80 cells.
    EXPECT_EQ(html.count(QStringLiteral("<tr")), 8) << html.toStdString();
    EXPECT_EQ(html.count(QStringLiteral("<td")), 80);
}

}  // namespace

namespace {

// The rows share one window and build on each other, so their order matters. Mode 2 is a typed
// percentage, 0 the full page and 1 the page width. A fit leaves the last percentage alone, so 75
// lasts until "500%". A refused entry keeps the mode too, and the box returns to the setting in
// force: "75%" after "5", "Full Page" after "600%".
TEST_F(EditorWindow, TheZoomTakesTenToFiveHundredPercentAndTheTwoFits) {
    TfrmKibRichTextEditor& window = OpenNew();
    const struct {
        QString Typed;
        uint8_t Mode;
        int32_t Percent;
        // A valid entry is left in the box just as typed, even "75 %" with its blank or "full
        // page" in small letters.
        QString Box;  // empty: as typed
        bool Warned;
    } cases[] = {
        {QStringLiteral("75 %"), 2, 75, QString(), false},
        {QStringLiteral("5"), 2, 75, QStringLiteral("75%"), true},
        {QStringLiteral("full page"), 0, 75, QString(), false},
        {QStringLiteral("600%"), 0, 75, QStringLiteral("Full Page"), true},
        {QStringLiteral("Page Width"), 1, 75, QString(), false},
        {QStringLiteral("ten"), 1, 75, QStringLiteral("Page Width"), true},
        {QStringLiteral("500%"), 2, 500, QString(), false},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that a warning can only come from the entry being tried.
        answers_.Shown.clear();
        window.ZoomBox()->setCurrentText(c.Typed);
        window.SetZoom(window.ZoomBox()->currentText());
        EXPECT_EQ(window.ZoomMode(), c.Mode) << c.Typed.toStdString();
        EXPECT_EQ(window.ZoomPercent(), c.Percent) << c.Typed.toStdString();
        EXPECT_EQ(window.ZoomBox()->currentText(), c.Box.isEmpty() ? c.Typed : c.Box);
        EXPECT_EQ(answers_.Texts(),
                  c.Warned ? QStringList{QStringLiteral("Please enter number from 10 to 500")}
                           : QStringList());
    }
}

// Back needs a page before the one shown and Forward a page after it, so a single page turns off
// all four buttons. Pages count from 1.
TEST_F(EditorWindow, ThePageButtonsFollowThePageShown) {
    TfrmKibRichTextEditor& window = OpenNew();
    const struct {
        int32_t Page;
        int32_t Count;
        bool Back;
        bool Forward;
    } cases[] = {
        {1, 3, false, true}, {2, 3, true, true}, {3, 3, true, false}, {1, 1, false, false}};
    for (const auto& c : cases) {
        // Sets page and count directly, so no real preview with several pages is needed.
        window.ShowPreviewPage(c.Page, c.Count);
        EXPECT_EQ(Enabled("acFirstPage"), c.Back) << c.Page;
        EXPECT_EQ(Enabled("acPreviousPage"), c.Back) << c.Page;
        EXPECT_EQ(Enabled("acNextPage"), c.Forward) << c.Page;
        EXPECT_EQ(Enabled("acLastPage"), c.Forward) << c.Page;
        EXPECT_EQ(window.StatusBar()->Item(QStringLiteral("siPage"))->text(),
                  QStringLiteral("  Page %1 of %2").arg(c.Page).arg(c.Count));
    }
}

}  // namespace

namespace {

// Takes pictures of the dialogs and some editor states for viewing by eye; nothing is compared. It
// is skipped when no folder is given.
TEST_F(EditorWithArchive, ScreenshotsOfTheDialogsAndThePostStatus) {
    const QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "no TARNWICK_SCREENSHOT_DIR";
    // Shows the widget, gives it time to paint and saves a picture under the given name. It does
    // not hide the widget afterwards.
    const auto shoot = [&](QWidget& widget, const QString& name) {
        widget.show();
        QTest::qWait(80);
        widget.grab().save(QStringLiteral("%1/%2.png").arg(folder, name));
    };
    TfrmKibRichTextEditor& window = OpenStored();
    SendMessage(window.Handle(), WM_KIB_COMMENTS_SYNCED, WPARAM(ArticleId()), 2);
    // Pretends that one task is running while the status pane is taken; the count is set back to 0
    // right after the picture.
    archive_->OnRunningTasks(1);
    window.ShowInfoPane();
    window.NavBar()->SetActiveGroup(window.NavBar()->GroupIndexByTag(4));
    shoot(window, QStringLiteral("editor-post-status"));
    archive_->OnRunningTasks(0);

    window.TableMenu()->popup(window.mapToGlobal(QPoint(200, 120)));
    // Hovering over a cell makes the picture show a span, here 6 columns by 4 rows.
    QTest::mouseMove(window.TableGrid(), window.TableGrid()->CellRect(3, 5).center());
    QTest::qWait(80);
    window.TableMenu()->grab().save(folder + QStringLiteral("/editor-table-grid.png"));
    window.TableMenu()->close();

    window.Ribbon()->SetActiveTab(window.Ribbon()->TabIndex(QStringLiteral("rtPreview")));
    // The preview tab is reached without a preview: the Print context is made visible by hand, and
    // the page numbers are made up.
    window.Ribbon()->SetContextVisible(QStringLiteral("Print"), true, true);
    window.ShowPreviewPage(2, 5);
    shoot(window, QStringLiteral("editor-preview-tab"));

    TfrmKibDlgHyperlinkEditor link;
    TJovHyperlinkInfoRec record;
    record.LinkKind = 0;
    record.LinkText = QStringLiteral("the ferry times");
    record.LinkAttributes = {{QStringLiteral("href"), QStringLiteral("http://ferry.example/")},
                             {QStringLiteral("target"), QStringLiteral("_blank")}};
    link.LoadLink(record);
    shoot(link, QStringLiteral("dialog-hyperlink-web"));
    link.ShowLinkType(TfrmKibDlgHyperlinkEditor::itMail);
    link.RecipientBox()->setText(QStringLiteral("ann@example.org"));
    link.SubjectBox()->setText(QStringLiteral("Q&A"));
    shoot(link, QStringLiteral("dialog-hyperlink-mail"));

    task_->InsertBookmark(QStringLiteral("my_mark"));
    TfrmKibDlgInsertBookmark bookmarks;
    // Execute blocks, so this runs from within it. The 150 ms leave time for painting before the
    // grab, and the modal result then lets Execute return.
    QTimer::singleShot(150, &bookmarks, [&] {
        bookmarks.grab().save(folder + QStringLiteral("/dialog-bookmarks.png"));
        bookmarks.SetModalResult(mrCancel);
    });
    (void)bookmarks.Execute(*task_);
    TfrmKibDlgEditBookmark edit;
    edit.SetBookmarkName(QStringLiteral("my_mark"));
    shoot(edit, QStringLiteral("dialog-edit-bookmark"));
    TfrmKibDlgListBookmark list;
    list.SetNames({QStringLiteral("my_mark"), QStringLiteral("top")});
    shoot(list, QStringLiteral("dialog-list-bookmark"));
    TfrmKibWizardInsertVideo video;
    video.SetHtmlSourceOffered(true);
    video.AddressBox()->setText(QStringLiteral("http://www.youtube.com/watch?v=abcdefghijk"));
    shoot(video, QStringLiteral("wizard-insert-video"));
}

}  // namespace

namespace {

// The choice is made in one window, yet a second one that is already open must follow, in its
// value as well as in its checked menu item, and the application's options must hold it too.
TEST_F(EditorWindow, TheDefaultPictureActionReachesTheOtherWindows) {
    TfrmKibRichTextEditor& first = OpenNew();
    TypeTitle(QStringLiteral("First"));
    ASSERT_TRUE(first.SaveArticle());
    IPtr<TJovArticleTask> otherTask = MakeTask();
    // The second window gets a task of its own, so the two share nothing through the article.
    otherTask->NewDocument(1, 0, -2, EncodeDateTime(2026, 3, 15));
    auto* second = new TfrmKibRichTextEditor;
    second->ShowArticleTask(otherTask.get(), 0);
    // Collects the texts of the checked items. Comparing the whole list also shows that the
    // earlier choice was unticked.
    const auto marked = [](TfrmKibRichTextEditor& window) {
        QStringList checked;
        for (QAction* item :
             window.findChild<QMenu*>(QStringLiteral("pmDefaultPictureAction"))->actions())
            if (item->isChecked())
                checked << item->text();
        return checked;
    };
    first.findChild<QAction*>(QStringLiteral("miDefaultPicture5"))->trigger();
    EXPECT_EQ(first.DefaultPictureAction(), 5);
    EXPECT_EQ(marked(first), QStringList{QStringLiteral("From Photo Tag")});
    EXPECT_EQ(second->DefaultPictureAction(), 5);
    EXPECT_EQ(marked(*second), QStringList{QStringLiteral("From Photo Tag")});
    EXPECT_EQ(TJovFileDataUtilsAppOptions().GetDefaultInsertPicAction(), 5);
    // This window was made here and not by the fixture, so the test closes and deletes it itself.
    second->CloseByProgram();
    delete second;
}

// With no picture wizard at hand, the command goes straight to the file dialog, which a hook
// answers.
TEST_F(EditorWindow, WithoutTheWizardThePictureCommandAsksForAFile) {
    TfrmKibRichTextEditor& window = OpenNew();
    TypeIntoEditor(QStringLiteral("A picture: "));
    const QString picture = dir_.filePath(QStringLiteral("harbour.png"));
    // A small real picture is written, because the command is going to load the file it is given.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture));
    QStringList titles;
    // Answers in place of the file dialog. Returning true means that the user chose the files.
    SetKibFileDialogHook([&](const TKibFileDialogRequest& request, QStringList& files) {
        titles << request.Title;
        files = {picture};
        return true;
    });
    // Mode 5 must be hidden here while mode 1 stays on offer.
    EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("miPictureMode5"))->isVisible());
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("miPictureMode1"))->isVisible());
    window.Action(QStringLiteral("acPicture"))->trigger();
    // The hook refers to local variables, so it is taken out as soon as the command is done.
    SetKibFileDialogHook({});
    EXPECT_EQ(titles, QStringList{QStringLiteral("Insert Photo")});
    EXPECT_EQ(window.SelectionKind(), 4);
}

}  // namespace

namespace {

// The wizard on Holvane's own recogniser.
class VideoWizard : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        // Loaded before a wizard is made, since the recogniser that judges the addresses is needed
        // from the first text on.
        TLannixTestStore::LoadSystemService();
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            shown_ << request.Text;
            return TKibMessageAnswer{};
        });
    }
    void TearDown() override { SetKibMessageAnswerHook({}); }
    QStringList shown_;
};

// An address whose video id has 11 characters. The tests lengthen it to get one that is no longer
// recognised.
const QString kKnownVideo = QStringLiteral("http://www.youtube.com/watch?v=abcdefghijk");

// Setting the address runs the recogniser at once, without any button. A known address fills in a
// size, and one that is not recognised puts both boxes back to 0. A size set after that replaces
// the proposal.
TEST_F(VideoWizard, TheRecogniserProposesTheSizeAndTheUsersSizeWins) {
    TfrmKibWizardInsertVideo wizard;
    wizard.AddressBox()->setText(kKnownVideo);
    EXPECT_NE(wizard.LastResult().InputKind, 0);
    EXPECT_GT(wizard.HeightBox()->value(), 0);
    EXPECT_GT(wizard.WidthBox()->value(), 0);
    wizard.AddressBox()->setText(kKnownVideo + QStringLiteral("x"));  // an id of 12
    EXPECT_EQ(wizard.LastResult().InputKind, 0);
    EXPECT_EQ(wizard.HeightBox()->value(), 0);
    EXPECT_EQ(wizard.WidthBox()->value(), 0);

    wizard.AddressBox()->setText(kKnownVideo);
    // Above the limit on purpose: the box cuts 9999 down to 6000, and the result must carry the
    // 6000.
    wizard.HeightBox()->setValue(9999);
    wizard.WidthBox()->setValue(640);
    EXPECT_EQ(wizard.HeightBox()->value(), 6000);
    TKibValidateVideoResultRec result;
    // The result takes its size from the boxes, not from the recogniser's proposal, but still
    // brings the embed code for the known address.
    wizard.TakeResult(result);
    EXPECT_EQ(result.Height, 6000);
    EXPECT_EQ(result.Width, 640);
    EXPECT_FALSE(result.EmbedHtml.isEmpty());
}

// The same address meets two rules. Where no HTML source is offered it is accepted with the size
// typed in; where one is offered, the wizard turns it down and moves on to asking for the source.
TEST_F(VideoWizard, AnUnknownAddressGoesInOnlyWhereNoHtmlSourceIsOffered) {
    const QString unknown = QStringLiteral("http://127.0.0.1/my-film.html");
    {
        TfrmKibWizardInsertVideo wizard;
        wizard.SetHtmlSourceOffered(false);
        wizard.AddressBox()->setText(unknown);
        // Set by hand, because an unknown address brings no size of its own.
        wizard.HeightBox()->setValue(240);
        wizard.acNext()->trigger();
        EXPECT_EQ(wizard.ModalResult(), mrOk);
        EXPECT_TRUE(shown_.isEmpty());
        TKibValidateVideoResultRec result;
        wizard.TakeResult(result);
        EXPECT_EQ(result.Height, 240);
    }
    TfrmKibWizardInsertVideo wizard;
    // From here on Next is pressed four times: with no address, with an unknown one, with an empty
    // source and with a filled one. The first three give a message, the last closes the wizard.
    wizard.SetHtmlSourceOffered(true);
    wizard.acNext()->trigger();
    EXPECT_EQ(shown_, QStringList{QStringLiteral("Please enter a valid Video Source URL or Web "
                                                 "Page.")});
    shown_.clear();
    wizard.AddressBox()->setText(unknown);
    wizard.acNext()->trigger();
    EXPECT_EQ(shown_, QStringList{QStringLiteral("This video source URL or web page is "
                                                 "unregonized, please try to insert by HTML "
                                                 "source.")});
    // The refusal itself switches to the HTML page, so the next press already judges the source
    // box and no longer the address.
    EXPECT_TRUE(wizard.IsHTMLMode());
    EXPECT_EQ(wizard.ModalResult(), mrNone);
    shown_.clear();
    wizard.acNext()->trigger();
    EXPECT_EQ(shown_, QStringList{QStringLiteral("Please enter a valid  HTML Source.")});
    wizard.EmbedBox()->setPlainText(QStringLiteral("<iframe src=\"http://127.0.0.1/v\"></iframe>"));
    wizard.acNext()->trigger();
    EXPECT_EQ(wizard.ModalResult(), mrOk);
}

}  // namespace

namespace {

// Imports the same page twice: into an article without a title, which takes "Ferry times" from the
// file, and into one that has a title, which must keep it. The text comes in both times.
TEST_F(EditorWindow, ImportTakesTheFilesTitleOnlyForAnUntitledArticle) {
    const QString page = dir_.filePath(QStringLiteral("ferry.html"));
    {
        // The inner block closes the file, so its content is on disk before the import reads it.
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "<html><head><title>Ferry times</title></head><body><p>Every hour from "
            "the pier.</p></body></html>");
    }
    QStringList titles;
    TKibEditorWindowHooks hooks = SetKibEditorWindowHooks({});
    // Stands in for the file chooser. It checks that a file is to be opened rather than saved and
    // that HTML is among the filters, then hands over the page.
    hooks.ChooseFile = [&](QWidget*, const QString& title, const QString& filter, bool save,
                           QString& file, int& index) {
        titles << title;
        EXPECT_FALSE(save);
        EXPECT_TRUE(filter.contains(QStringLiteral("*.html")));
        file = page;
        index = 0;
        return true;
    };
    SetKibEditorWindowHooks(hooks);
    for (const QString& before : {QString(), QStringLiteral("My own title")}) {
        TfrmKibRichTextEditor& window = OpenNew();
        if (!before.isEmpty())
            TypeTitle(before);
        // Typing a title may already count as a change. Clearing the mark makes sure that
        // IsModified below speaks of the import.
        window.SetModified(false);
        window.Action(QStringLiteral("acImport"))->trigger();
        // An import that goes well is silent; if it is not, the messages are printed with the
        // failure.
        EXPECT_TRUE(answers_.Shown.empty()) << answers_.Texts().join(u'\n').toStdString();
        EXPECT_TRUE(window.IsModified());
        EXPECT_EQ(window.TitleBox()->text(),
                  before.isEmpty() ? QStringLiteral("Ferry times") : before);
        auto* text = qobject_cast<QTextEdit*>(EditorView());
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Every hour from the pier.")));
        // Each round works in a window of its own, so this one is closed before the next is
        // opened.
        CloseWindow();
    }
    // Two entries for two rounds: the chooser came up once per import.
    EXPECT_EQ(titles, QStringList(2, QStringLiteral("Import")));
}

}  // namespace
