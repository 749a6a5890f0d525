/*
 * Drives the rich text editor through its public commands and through synthetic key, mouse and
 * drop events, then reads the Qt document behind it. A test usually fills the document with plain
 * paragraphs, places the caret or a selection, gives one command and checks blocks, character
 * formats or the values handed to callbacks. Pictures, emoticons, bookmarks and markers each take
 * one character position, and their data sits in properties of that character's format, so many
 * checks depend on exact positions. Picture files are written to the fixture's temporary folder.
 */
#include "EditorViewTest.h"
#include "JovRVTestSupport.h"

#include "JovContentMarkers.h"
#include "JovRVEditor.h"
#include "JovRVNativeFormat.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

using JovRVItems::Kind;

namespace {

class RichTextEditorTest : public EditorViewTest {
protected:
    RichTextEditorTest() : EditorViewTest({500, 300}) {}

    QTextEdit& Edit() { return *editor_->Control(); }

    // The event is delivered before this returns, so its effect can be checked on the next line.
    // Only the press is sent, with no release.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&Edit(), &press);
    }
    // Sends one press per character with key code 0, so the editor has to act on the text of the
    // event, as it does for ordinary typing.
    void Type(const QString& text) {
        for (const QChar ch : text)
            Key(0, Qt::NoModifier, QString(ch));
    }
    // The caret ends at position and the selection runs from anchor to it. SetCaret(6, 3) selects
    // characters 3 to 5 with the caret behind them; without an anchor nothing is selected.
    void SetCaret(int position, int anchor = -1) {
        QTextCursor cursor(&Doc());
        cursor.setPosition(anchor < 0 ? position : anchor);
        if (anchor >= 0)
            cursor.setPosition(position, QTextCursor::KeepAnchor);
        Edit().setTextCursor(cursor);
    }
    // A Qt cursor reports the format of the character before it, so the cursor goes one further to
    // describe the character at the given index.
    QTextCharFormat FormatOfChar(int position) {
        QTextCursor cursor(&Doc());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }
    // Clearing leaves one empty paragraph, which takes the first text, so n texts give n
    // paragraphs. Breaks are inserted with empty formats, or a paragraph would inherit the format
    // of the one before it.
    void Paragraphs(const QStringList& texts) {
        Doc().clear();
        QTextCursor cursor(&Doc());
        for (int i = 0; i < texts.size(); ++i) {
            if (i)
                cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            cursor.insertText(texts[i]);
        }
    }
    void CaretInBlock(int block, int offset = 0) {
        SetCaret(Doc().findBlockByNumber(block).position() + offset);
    }
};

TEST_F(RichTextEditorTest, BackspaceAtAnIndentedStartOutdentsInsteadOfJoining) {
    // Backspace takes off a step of 24: 30 becomes 6, and 10 stops at 0. Only when the indent is
    // already 0 does the key join the two paragraphs, which leaves 1 block.
    const struct {
        qreal indent, after;
        int blocks;
    } cases[] = {{30, 6, 2}, {10, 0, 2}, {0, 0, 1}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.indent);
        Paragraphs({QStringLiteral("first"), QStringLiteral("second")});
        CaretInBlock(1);
        QTextBlockFormat format;
        format.setLeftMargin(item.indent);
        Edit().textCursor().mergeBlockFormat(format);
        Key(Qt::Key_Backspace);
        EXPECT_EQ(Doc().blockCount(), item.blocks);
        EXPECT_EQ(Doc().lastBlock().blockFormat().leftMargin(), item.after);
    }
}

TEST_F(RichTextEditorTest, TypingAfterALinkStartsPlainText) {
    Paragraphs({QStringLiteral("see ")});
    SetCaret(4);
    TJovHyperlinkInfoRec link;
    link.LinkMarker = 0;
    link.LinkText = QStringLiteral("here");
    link.LinkAttributes = {{QStringLiteral("href"), QStringLiteral("http://a.example/")}};
    editor_->InsertHyperlink(link);
    Type(QStringLiteral("x"));
    // The link covers characters 4 to 7 and the typed x is character 8, so 7 is still the link and
    // 8 must be plain, with neither tag nor underline.
    EXPECT_EQ(Doc().firstBlock().text(), QStringLiteral("see herex"));
    EXPECT_TRUE(JovRVItems::IsTextLink(FormatOfChar(7)));
    EXPECT_FALSE(FormatOfChar(8).hasProperty(JovRVItems::PropLinkTag));
    EXPECT_FALSE(FormatOfChar(8).fontUnderline());

    // With the caret behind the word, the link is found and selected.
    SetCaret(8);
    TJovHyperlinkInfoRec found;
    ASSERT_TRUE(editor_->GetHyperlinkAtCaret(found));
    EXPECT_EQ(found.LinkKind, 2);
    EXPECT_EQ(found.LinkText, QStringLiteral("here"));
    EXPECT_EQ(found.LinkText2, QStringLiteral("http://a.example/"));
}

TEST_F(RichTextEditorTest, TypedShortcutBecomesTheEmoticon) {
    const QString file = WritePicture(folder_.path(), QStringLiteral("smile.png"), Qt::yellow);
    auto emoticon = ShortcutEmoticon(5, QStringLiteral(":)"), file);
    editor_->SetEmoticonAutoReplace(true);
    // This callback is asked about the typed character alone. Only when it says yes does the
    // editor ask for an emoticon with the text before the caret, so the other keys cause no
    // lookup.
    editor_->SetOnIsEmoticonShortcut([](QChar last, bool& is) { is = last == QLatin1Char(')'); });
    QStringList asked;
    editor_->SetOnGetEmoticonByShortcut(
        [&](const QString& text, bool& found, IPtr<IJovEmoticonInfo>& result) {
            asked.append(text);
            // The host decides by the end of the text. At the first bracket it gets "so (x)",
            // which does not end in the shortcut, so nothing is replaced and typing goes on.
            found = text.endsWith(QLatin1String(":)"));
            if (found)
                result = emoticon;
        });
    QStringList replaced;
    editor_->SetOnEmoticonReplaced([&](const QString& text, int32_t) { replaced.append(text); });
    Paragraphs({QString()});
    Type(QStringLiteral("so (x) ok :)"));

    // The host sees at most the seven characters before the caret.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("so (x)"), QStringLiteral(") ok :)")}));
    EXPECT_EQ(replaced, QStringList{QStringLiteral(") ok :)")});
    // The two characters of the shortcut give way to one object character at index 10. The words
    // before it stay, although they were part of the text offered to the host.
    EXPECT_EQ(Doc().firstBlock().text(),
              QStringLiteral("so (x) ok ") + QChar::ObjectReplacementCharacter);
    TJovEditorTagUtilsClass tag;
    tag.SetText(FormatOfChar(10).stringProperty(JovRVItems::PropItemText));
    EXPECT_TRUE(tag.IsEmoticonTag());
    EXPECT_EQ(tag.GetValue(QStringLiteral("shortcut")), QStringLiteral(":)"));

    // Backspace behind the emoticon gives its shortcut back.
    Key(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(Doc().firstBlock().text(), QStringLiteral("so (x) ok :)"));
}

TEST_F(RichTextEditorTest, BulletsTakeTheLevelOfTheIndentAndToggleOff) {
    Paragraphs({QStringLiteral("item")});
    QTextBlockFormat format;
    // One level is 24 wide, so an indent of 48 gives level 2.
    format.setLeftMargin(48);
    Edit().textCursor().mergeBlockFormat(format);
    editor_->ToggleBullets();
    EXPECT_EQ(editor_->ListKindAtCaret(), 1);
    EXPECT_EQ(editor_->ListLevelAtCaret(), 2);
    // Choosing the other kind converts the list and doesn't switch it off; only the same command
    // given twice removes it.
    editor_->ToggleNumbering();
    EXPECT_EQ(editor_->ListKindAtCaret(), 2);
    editor_->ToggleNumbering();
    EXPECT_EQ(editor_->ListKindAtCaret(), 0);
    editor_->ToggleBullets();
    editor_->ToggleBullets();
    EXPECT_EQ(editor_->ListKindAtCaret(), 0);
    // The paragraph must leave its Qt list altogether, not just lose its marker.
    EXPECT_EQ(Doc().firstBlock().textList(), nullptr);
}

TEST_F(RichTextEditorTest, NumberingContinuesTheListAboveAndRestartsAfterAPlainParagraph) {
    Paragraphs({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("plain"),
                QStringLiteral("again")});
    CaretInBlock(0);
    editor_->ToggleNumbering();
    CaretInBlock(1);
    editor_->ToggleNumbering();
    CaretInBlock(3);
    editor_->ToggleNumbering();
    // Gives the number Qt would draw, or an empty string for a paragraph in no list. Paragraph 2
    // stays plain and separates the lists, so paragraph 3 begins at "1." again instead of going on
    // with "3.".
    const auto number = [this](int block) {
        const QTextBlock b = Doc().findBlockByNumber(block);
        return b.textList() ? b.textList()->itemText(b) : QString();
    };
    EXPECT_EQ(number(0), QStringLiteral("1."));
    EXPECT_EQ(number(1), QStringLiteral("2."));
    EXPECT_EQ(number(2), QString());
    EXPECT_EQ(number(3), QStringLiteral("1."));
}

TEST_F(RichTextEditorTest, BlockQuoteInMidParagraphMakesThreeParagraphs) {
    Paragraphs({QStringLiteral("abcdefghi")});
    // Selects "def". A quote is a paragraph format and can't cover part of a paragraph, so the
    // text is split on both sides and only the middle piece gets the style and the margin.
    SetCaret(6, 3);
    editor_->ApplyBlockQuote();
    ASSERT_EQ(Doc().blockCount(), 3);
    const QStringList texts{QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("ghi")};
    for (int i = 0; i < 3; ++i) {
        const QTextBlock block = Doc().findBlockByNumber(i);
        EXPECT_EQ(block.text(), texts[i]);
        EXPECT_EQ(block.blockFormat().stringProperty(JovRVItems::PropParaStyleName),
                  i == 1 ? QStringLiteral("Jeb_BlockQuote") : QString());
    }
    EXPECT_EQ(Doc().findBlockByNumber(1).blockFormat().leftMargin(), 20);
}

TEST_F(RichTextEditorTest, IndentStaysBetweenZeroAnd240) {
    // A step is 24 and the result is held within the limits: 230 would become 254 and stops at
    // 240, while 10 would become -14 and stops at 0.
    const struct {
        qreal start;
        bool increase;
        qreal after;
    } cases[] = {{240, true, 240}, {230, true, 240}, {0, true, 24}, {10, false, 0}, {0, false, 0}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.start);
        Paragraphs({QStringLiteral("text")});
        QTextBlockFormat format;
        format.setLeftMargin(item.start);
        Edit().textCursor().mergeBlockFormat(format);
        item.increase ? editor_->IncreaseIndent() : editor_->DecreaseIndent();
        EXPECT_EQ(Doc().firstBlock().blockFormat().leftMargin(), item.after);
    }
}

TEST_F(RichTextEditorTest, DeletingRowsRemovesTheTableOnlyWhenAllAreSelected) {
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all);
        Paragraphs({QString()});
        editor_->InsertTable(2, 2);
        QTextTable* table = Edit().textCursor().currentTable();
        ASSERT_NE(table, nullptr);
        // The selection starts in the first cell and ends in the second column of row 0 or row 1,
        // so it covers one row or both rows of the 2 by 2 table.
        QTextCursor cells = table->cellAt(0, 0).firstCursorPosition();
        cells.setPosition(table->cellAt(all ? 1 : 0, 1).firstCursorPosition().position(),
                          QTextCursor::KeepAnchor);
        Edit().setTextCursor(cells);
        editor_->TableDeleteRows();
        // The table is looked up afresh from the root frame, because the pointer from above no
        // longer points to a live table once all rows are gone.
        const auto frames = Doc().rootFrame()->childFrames();
        if (all) {
            EXPECT_TRUE(frames.isEmpty());
        } else {
            ASSERT_EQ(frames.size(), 1);
            EXPECT_EQ(qobject_cast<QTextTable*>(frames.first())->rows(), 1);
        }
    }
}

TEST_F(RichTextEditorTest, IntroMarkerInsertedTwiceLeavesOneAtTheSecondCaret) {
    Paragraphs({QStringLiteral("abcdef")});
    SetCaret(2);
    editor_->InsertIntroMarker();
    SetCaret(5);  // between "d" and "e", behind the first marker
    editor_->InsertIntroMarker();
    const QString marker(QChar::ObjectReplacementCharacter);
    // The first marker stood at index 2, so position 5 was behind "d". Taking that marker out
    // moves the spot back to 4, and the new marker goes there with the caret behind it, at 5
    // again.
    EXPECT_EQ(Doc().firstBlock().text(), QStringLiteral("abcd") + marker + QStringLiteral("ef"));
    EXPECT_EQ(Edit().textCursor().position(), 5);
    EXPECT_TRUE(editor_->HasIntroMarker());

    EXPECT_FALSE(editor_->ToggleIntroMarker());  // hidden now
    EXPECT_TRUE(editor_->ToggleIntroMarker());   // shown, the intro selected
    EXPECT_EQ(Edit().textCursor().selectedText(), QStringLiteral("abcd"));
    EXPECT_TRUE(editor_->RemoveIntroMarker());
    EXPECT_FALSE(editor_->HasIntroMarker());
    // With no marker left the command reports false, so a caller can tell a removal from a call
    // that did nothing.
    EXPECT_FALSE(editor_->RemoveIntroMarker());
}

TEST_F(RichTextEditorTest, FontSizeStepsStopAtTheirLimits) {
    // A start of 0 means that the test sets no size on the text. With a stored size of -1 the
    // steps then count from 10, giving 11 upwards and 9 downwards. At 101 and at 1 a further step
    // changes nothing.
    const struct {
        int stored, start;
        bool increase;
        int after;
    } cases[] = {{10, 101, true, 101},
                 {-1, 0, true, 11},
                 {10, 1, false, 1},
                 {-1, 0, false, 9},
                 {10, 12, true, 13}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.start);
        TJovDefaultFontRec font;
        editor_->GetDefaultFont(font);
        font.StoredFont.Size = item.stored;
        editor_->SetDefaultFont(font);
        Paragraphs({QStringLiteral("abc")});
        // The whole text is selected, so the size commands change existing characters and not just
        // the format for the next typed one.
        SetCaret(3, 0);
        if (item.start)
            editor_->SetFontSize(item.start);
        item.increase ? editor_->IncreaseFontSize() : editor_->DecreaseFontSize();
        EXPECT_EQ(qRound(FormatOfChar(1).fontPointSize()), item.after);
    }
}

TEST_F(RichTextEditorTest, StoredDefaultFontIsShownInTheShownFontAndStoredUnchanged) {
    Paragraphs({QStringLiteral("abc")});
    SetCaret(3, 0);
    editor_->SetFontName(QStringLiteral("Serif"));
    EXPECT_EQ(FormatOfChar(0).fontFamilies().toStringList(), QStringList{QStringLiteral("Serif")});
    bool raised = false;
    editor_->SetOnSelectionFontChange([&](bool, TJovFontInfoRec&) { raised = true; });
    // A name made of blanks takes the family off the selected characters instead of setting one.
    // They then follow the document's default font, and the host is told of the change.
    editor_->SetFontName(QStringLiteral("   "));
    EXPECT_TRUE(raised);
    EXPECT_FALSE(FormatOfChar(0).hasProperty(QTextFormat::FontFamilies));
    EXPECT_EQ(Doc().defaultFont().family(), QStringLiteral("DejaVu Sans"));
}

TEST_F(RichTextEditorTest, ClearFormattingKeepsLinks) {
    Paragraphs({QString()});
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    Edit().textCursor().insertText(QStringLiteral("bold "), bold);
    TJovHyperlinkInfoRec link;
    link.LinkMarker = 0;
    link.LinkText = QStringLiteral("link");
    link.LinkAttributes = {{QStringLiteral("href"), QStringLiteral("http://a.example/")}};
    editor_->InsertHyperlink(link);
    editor_->SelectAll();
    editor_->ClearFormatting();
    EXPECT_NE(FormatOfChar(0).fontWeight(), QFont::Bold);
    // "bold " takes indexes 0 to 4, so 6 lies inside the link. Its tag and its underline must both
    // survive, while the weight on index 0 goes.
    EXPECT_TRUE(JovRVItems::IsTextLink(FormatOfChar(6)));
    EXPECT_TRUE(FormatOfChar(6).fontUnderline());
}

TEST_F(RichTextEditorTest, FindReportsFoundNotFoundAndBothEnds) {
    Paragraphs({QStringLiteral("one two one")});
    QList<int32_t> results;
    editor_->SetOnFindResult([&](int32_t result) { results.append(result); });
    TJovFindOptionsRec down;
    down.Origin = 0;
    editor_->FindText(QStringLiteral("one"), down);
    editor_->FindText(QStringLiteral("zzz"), down);  // a new search from the start
    TJovFindOptionsRec next;
    // With NewSearch at 0 the search goes on from where the last one ended. The failed search for
    // "zzz" left no match, so this call still finds the first "one".
    next.NewSearch = 0;
    editor_->FindText(QStringLiteral("one"), next);
    editor_->FindNext();
    editor_->FindNext();
    TJovFindOptionsRec up;
    up.Origin = 0;
    up.Direction = 0;
    editor_->FindText(QStringLiteral("one"), up);
    editor_->FindNext();
    editor_->FindNext();
    // 0 stands for a match and 1 for a text that is not there. After the second "one" a downward
    // search reports 3, and an upward one reports 2 once it has passed the first.
    EXPECT_EQ(results, (QList<int32_t>{0, 1, 0, 0, 3, 0, 0, 2}));
}

TEST_F(RichTextEditorTest, ReplaceAllReplacesTheMatchesAsTheyStood) {
    // Replacing "a" with "aa" is the hard case: a search that looked at its own output again would
    // not stop at 2. The last row also shows that the default options ignore case, since "A" is
    // replaced too.
    const struct {
        const char *text, *find, *replace;
        uint8_t direction;
        int count;
        const char* after;
    } cases[] = {{"a b a", "x", "y", 1, 0, "a b a"},
                 {"a b a", "a", "aa", 0, 2, "aa b aa"},
                 {"a b a", "a", "aa", 1, 2, "aa b aa"},
                 {"A b a", "a", "[a]", 1, 2, "[a] b [a]"}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.replace);
        Paragraphs({QString::fromLatin1(item.text)});
        // The caret starts at the end from which the direction can reach the whole text: the
        // beginning for direction 1, the end for direction 0.
        editor_->MoveCaret(item.direction == 1 ? 0 : 1);
        QList<int32_t> counts;
        editor_->SetOnReplaceResult([&](int32_t count) { counts.append(count); });
        TJovFindOptionsRec options;
        options.Direction = item.direction;
        options.ReplaceAll = 1;
        editor_->ReplaceText(QString::fromLatin1(item.find), QString::fromLatin1(item.replace),
                             options);
        EXPECT_EQ(counts, QList<int32_t>{item.count});
        EXPECT_EQ(Doc().toPlainText(), QString::fromLatin1(item.after));
    }
}

TEST_F(RichTextEditorTest, SavingGivesThePicturesFreshKeysInOrderButNotTheEmoticon) {
    Paragraphs({QString()});
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files.append(WritePicture(folder_.path(), QStringLiteral("p%1.png").arg(i), Qt::blue));
        TJovArticlePictureRec picture;
        picture.Picture.PictureKind = kJovPictureVideoPlayer;  // a local album picture
        picture.Picture.HTMLAttributes = {{QStringLiteral("src"), files.last()}};
        editor_->InsertPicture(picture, false);
        // The emoticon goes in behind the second picture, so the items stand at 0, 1, 2 and 3 with
        // the emoticon at 2.
        if (i == 1)
            editor_->InsertEmoticon(
                ShortcutEmoticon(9, QStringLiteral(":("),
                                 WritePicture(folder_.path(), QStringLiteral("e.png"), Qt::red)));
    }
    const QString emoticonTag = FormatOfChar(2).stringProperty(JovRVItems::PropItemText);
    int32_t next = 100;
    // Hands out 100, 101 and 102. The third picture must get 102 although the emoticon stands
    // before it, so the editor may not ask for a number on the emoticon's behalf.
    editor_->SetOnGetNextPictureNumber([&](int32_t& number) { number = next++; });
    TJovContentSaveInfoRec info;
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    info.Stream = &stream;
    editor_->SaveToStream(info);

    ASSERT_EQ(info.Pictures.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(info.Pictures[i].ItemId, 100 + i);
        EXPECT_EQ(info.Pictures[i].Picture.Source, files[i]);
    }
    EXPECT_EQ(FormatOfChar(2).stringProperty(JovRVItems::PropItemText), emoticonTag);
    // The new key is written back into the document as well, not only into the saved record: the
    // second picture's tag now says 101.
    EXPECT_EQ(TagValue(FormatOfChar(1).stringProperty(JovRVItems::PropItemText),
                       QStringLiteral("jebtpid")),
              QStringLiteral("101"));
    EXPECT_FALSE(stream.data().isEmpty());
}

// A picture wider than the page shows at the page's width, its height in
// proportion; the file stays whole and the saved record (what the post
// says) carries the shown size. A narrow one keeps its own size, and so
// does any picture while no page is on screen.
TEST_F(RichTextEditorTest, APictureWiderThanThePageIsShownAndPostedAtThePageWidth) {
    // Starts from an empty document on each call, so the picture is character 0 and its format can
    // be returned directly.
    const auto insert = [&](const QString& name, int width, int height) {
        Paragraphs({QString()});
        TJovArticlePictureRec picture;
        picture.Picture.PictureKind = kJovPictureLocalFile;
        picture.Picture.HTMLAttributes = {
            {QStringLiteral("src"), WritePicture(folder_.path(), name, Qt::blue, width, height)},
            {QStringLiteral("width"), QString::number(width)},
            {QStringLiteral("height"), QString::number(height)}};
        editor_->InsertPicture(picture, false);
        return FormatOfChar(0);
    };
    // This has to run before the container is shown, as the picture keeps its full width only
    // while there is no page to fit it to.
    const QTextCharFormat offPage = insert(QStringLiteral("off.png"), 2400, 1600);
    EXPECT_EQ(offPage.intProperty(JovRVItems::PropWidth), 2400);

    container_->show();
    QCoreApplication::processEvents();
    const int page = Edit().viewport()->width();
    ASSERT_GT(page, 200);
    const QTextCharFormat wide = insert(QStringLiteral("wide.png"), 2400, 1600);
    const int width = wide.intProperty(JovRVItems::PropWidth);
    // The exact width is left open: at most the viewport's width and less than 40 below it. The
    // height must follow from whatever width was chosen, so a width of 480 would need a height of
    // 320.
    EXPECT_LE(width, page);
    EXPECT_GT(width, page - 40);
    EXPECT_EQ(wide.intProperty(JovRVItems::PropHeight), qRound(1600.0 * width / 2400));
    // Only the shown size may shrink; the file on disk must still be 2400 wide.
    EXPECT_EQ(QImage(folder_.filePath(QStringLiteral("wide.png"))).width(), 2400);
    TJovContentSaveInfoRec info;
    // No stream is set here. The call still fills the picture records, which are all this test
    // needs.
    editor_->SaveToStream(info);
    ASSERT_EQ(info.Pictures.size(), 1);
    EXPECT_EQ(info.Pictures.first().Picture.Width, 2400);
    EXPECT_EQ(info.Pictures.first().Picture.DisplayWidth, width);

    const QTextCharFormat narrow = insert(QStringLiteral("narrow.png"), 120, 80);
    EXPECT_EQ(narrow.intProperty(JovRVItems::PropWidth), 120);
    EXPECT_EQ(narrow.intProperty(JovRVItems::PropHeight), 80);
}

TEST_F(RichTextEditorTest, PictureLinkedToItselfPointsAtItsPublishAddress) {
    Paragraphs({QString()});
    TJovArticlePictureRec picture;
    picture.Picture.PictureKind = kJovPictureLocalFile;
    picture.Picture.HTMLAttributes = {
        {QStringLiteral("src"),
         WritePicture(folder_.path(), QStringLiteral("own.png"), Qt::green)}};
    picture.Picture.Link.LinkMarker = 4;
    // The attribute name is in capitals and holds an old address. Saving must find it whatever its
    // case and replace the value; adding a second href would leave two addresses on one link.
    picture.Picture.Link.LinkAttributes = {{QStringLiteral("HREF"), QStringLiteral("[JEBLTO]old")},
                                           {QStringLiteral("title"), QStringLiteral("full size")}};
    editor_->InsertPicture(picture, true);
    editor_->SetOnGetNextPictureNumber([](int32_t& number) { number = 7; });
    TJovContentSaveInfoRec info;
    editor_->SaveToStream(info);

    ASSERT_EQ(info.Pictures.size(), 1);
    const TJovHyperlinkInfoRec& link = info.Pictures.first().Picture.Link;
    EXPECT_EQ(link.LinkMarker, 4);
    // The address is built from the key handed out during this save, 7, so it can't be known
    // before SaveToStream asks for the number.
    EXPECT_EQ(link.LinkText2, QStringLiteral("jebhttp://P:7"));
    int hrefs = 0;
    for (const TJovHTMLPropertyRec& attribute : link.LinkAttributes)
        if (attribute.Name.toLower() == QLatin1String("href")) {
            ++hrefs;
            EXPECT_EQ(attribute.Value, QStringLiteral("jebhttp://P:7"));
        }
    EXPECT_EQ(hrefs, 1);
    // The document's own item must carry the new address too. Removing the link then turns the
    // linked picture into a plain one and leaves the picture in place.
    const QTextCharFormat item = FormatOfChar(0);
    EXPECT_EQ(JovRVItems::KindOf(item), Kind::HotPicture);
    EXPECT_EQ(TagValue(item.stringProperty(JovRVItems::PropLinkTag), QStringLiteral("href")),
              QStringLiteral("jebhttp://P:7"));

    editor_->RemoveHyperlink();
    EXPECT_EQ(JovRVItems::KindOf(FormatOfChar(0)), Kind::Picture);
    EXPECT_FALSE(FormatOfChar(0).hasProperty(JovRVItems::PropLinkTag));
}

TEST_F(RichTextEditorTest, BookmarksAreNamedItemsInDocumentOrder) {
    Paragraphs({QStringLiteral("abc")});
    // "end" is inserted first and "start" second, so the expected order can only come from their
    // places in the text and not from the order of insertion.
    SetCaret(3);
    editor_->InsertBookmark(QStringLiteral("end"));
    SetCaret(0);
    editor_->InsertBookmark(QStringLiteral("start"));
    QStringList names;
    editor_->GetBookmarks(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("start"), QStringLiteral("end")}));
    editor_->RenameBookmark(QStringLiteral("end"), QStringLiteral("finish"));
    // Going to a bookmark must leave the caret where GetBookmarkAtCaret finds it, so the two
    // commands have to agree on the side of the item.
    editor_->GoToBookmark(QStringLiteral("finish"));
    QString name;
    ASSERT_TRUE(editor_->GetBookmarkAtCaret(name));
    EXPECT_EQ(name, QStringLiteral("finish"));
    editor_->DeleteBookmark(QStringLiteral("start"));
    editor_->GetBookmarks(names);
    EXPECT_EQ(names, QStringList{QStringLiteral("finish")});
}

TEST_F(RichTextEditorTest, CopyAndPasteKeepItemsThroughOurOwnClipboardForm) {
    Paragraphs({QString()});
    TJovArticlePictureRec picture;
    picture.Picture.HTMLAttributes = {
        {QStringLiteral("src"),
         WritePicture(folder_.path(), QStringLiteral("c.png"), Qt::cyan, 7, 5)}};
    editor_->InsertPicture(picture, false);
    editor_->InsertText(QStringLiteral(" text"), false);
    const QStringList before = ItemTexts(Doc());
    editor_->SelectAll();
    editor_->CopyToClipboard();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QString::fromLatin1(JovRVNative::MimeType)));
    EXPECT_TRUE(data->hasHtml());
    // The plain text form leaves the picture out; only the private format and the HTML can carry
    // it.
    EXPECT_EQ(data->text(), QStringLiteral(" text"));

    editor_->MoveCaret(1);
    editor_->PasteFromClipboard();
    EXPECT_EQ(ItemTexts(Doc()), before + before);
    // The first copy is one picture and the five characters of " text", so the pasted picture is
    // character 6. Its image must come along with its original size of 7 by 5.
    EXPECT_EQ(JovRVNative::ImageOf(Doc(), FormatOfChar(6)).size(), QSize(7, 5));

    // HTML from elsewhere: its links get our tags.
    auto* html = new QMimeData;
    html->setHtml(QStringLiteral("<a href=\"mailto://me@a.example\">mail</a>"));
    QApplication::clipboard()->setMimeData(html);
    Paragraphs({QString()});
    editor_->PasteFromClipboard();
    EXPECT_EQ(ItemTexts(Doc()),
              QStringList{QStringLiteral(" / jebttype=linkEmail|href=mailto://me@a.example")});
}

TEST(RichTextLinkTargets, OnlyWebMailFilesAndBookmarksOpen) {
    QTemporaryDir folder;
    const QString document = WritePicture(folder.path(), QStringLiteral("doc.png"), Qt::white);
    const QString program = folder.path() + QStringLiteral("/run.sh");
    const QString launcher = folder.path() + QStringLiteral("/app.desktop");
    // The file object is closed at the end of each pass, so the script is complete on disk before
    // its permissions are set.
    for (const QString& file : {program, launcher}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("#!/bin/sh\n");
    }
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    using T = TJovRVEditor::TLinkTarget;
    // Local files count both as a plain path and as a file address, but only when opening them
    // shows a document. The script is refused for its execute permission and the launcher without
    // having been given one, while a folder, a bare "#" and other schemes give None.
    const struct {
        QString address;
        T target;
    } cases[] = {{QStringLiteral("http://a.example/x"), T::Web},
                 {QStringLiteral("https://a.example/"), T::Web},
                 {QStringLiteral("mailto:me@a.example"), T::Mail},
                 {QStringLiteral("mailto://me@a.example"), T::Mail},
                 {QStringLiteral("#top"), T::Bookmark},
                 {QUrl::fromLocalFile(document).toString(), T::File},
                 {document, T::File},
                 {program, T::None},
                 {QUrl::fromLocalFile(launcher).toString(), T::None},
                 {folder.path(), T::None},
                 {QStringLiteral("javascript:alert(1)"), T::None},
                 {QStringLiteral("ftp://a.example/f"), T::None},
                 {QStringLiteral("#"), T::None},
                 {QString(), T::None}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.address.toStdString());
        QUrl url;
        EXPECT_EQ(TJovRVEditor::ClassifyLink(item.address, url), item.target);
    }
    QUrl url;
    ASSERT_EQ(TJovRVEditor::ClassifyLink(QStringLiteral("mailto://me@a.example"), url), T::Mail);
    // The slashes some pages write behind "mailto:" are dropped, as the rest would otherwise be
    // read as a host and not as the receiver.
    EXPECT_EQ(url.toString(), QStringLiteral("mailto:me@a.example"));
}

}  // namespace

namespace {

TEST_F(RichTextEditorTest, TableCommandsReshapeTheTableAroundTheCaretCell) {
    Paragraphs({QString()});
    // Filled with 9 so that the 0 expected outside a table must have been written by the call.
    TJovTableCellState state{9, 9, 9};
    editor_->GetTableCellState(state);
    EXPECT_EQ(state[0], 0);
    editor_->InsertTable(2, 2);
    QTextTable* table = Edit().textCursor().currentTable();
    ASSERT_NE(table, nullptr);
    // Both commands act on the cell with the caret, which InsertTable leaves inside the new table.
    // The 2 by 2 table becomes 3 by 3.
    editor_->TableInsertColumnRight();
    editor_->TableInsertRowBelow();
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->rows(), 3);

    QTextCursor cells = table->cellAt(0, 0).firstCursorPosition();
    cells.setPosition(table->cellAt(0, 1).firstCursorPosition().position(),
                      QTextCursor::KeepAnchor);
    Edit().setTextCursor(cells);
    editor_->TableMergeCells();
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    Edit().setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    editor_->TableSplitCells();
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 1);
    // Inside a merged cell Qt answers with the cell's first column, 0 here. Getting 1 shows that
    // the second cell stands on its own again.
    EXPECT_EQ(table->cellAt(0, 1).column(), 1);
    EXPECT_EQ(table->columns(), 3);

    // A cell without a span splits into two side by side; its column's other
    // cells span both halves.
    Edit().setTextCursor(table->cellAt(1, 2).firstCursorPosition());
    editor_->TableSplitCells();
    EXPECT_EQ(table->columns(), 4);
    // The right half must be a cell of its own in the new fourth column, while row 0 keeps its
    // layout by spanning columns 2 and 3.
    EXPECT_EQ(table->cellAt(1, 3).column(), 3);
    EXPECT_EQ(table->cellAt(0, 2).columnSpan(), 2);

    Edit().setTextCursor(table->cellAt(1, 1).firstCursorPosition());
    editor_->SetCellVerticalAlignment({0, 2, 0});
    editor_->GetTableCellState(state);
    EXPECT_EQ(state[0], 15);
    EXPECT_EQ(state[1], 2);
    editor_->SetReadOnly(true);
    // In read-only mode the command does nothing and raises no error, so the table still has its 3
    // rows.
    editor_->TableInsertRowAbove();
    EXPECT_EQ(table->rows(), 3);
}

}  // namespace

namespace {

TEST_F(RichTextEditorTest, CaretEventsReportPositionListAndContext) {
    Paragraphs({QStringLiteral("plain"), QStringLiteral("listed")});
    CaretInBlock(1);
    editor_->ToggleNumbering();
    QList<TJovCaretPosRec> positions;
    QList<uint8_t> kinds;
    // The callbacks are set only after the text and the list are in place, so the preparation
    // leaves no entries.
    editor_->SetOnCaretMove([&](TJovCaretPosRec& position) { positions.append(position); });
    editor_->SetOnStateChange([&](uint8_t kind) { kinds.append(kind); });

    CaretInBlock(1, 3);
    ASSERT_FALSE(positions.isEmpty());
    EXPECT_EQ(positions.last().Line, 1);
    EXPECT_EQ(positions.last().Column, 3);
    EXPECT_EQ(positions.last().ListKind, 2);
    EXPECT_EQ(kinds.last(), 0);
    // Selects within the plain paragraph, so the list kind falls back to 0. The state kind is 2
    // for a selection where a bare caret gave 0; inside a table it becomes 6.
    SetCaret(3, 1);
    EXPECT_EQ(positions.last().ListKind, 0);
    EXPECT_EQ(kinds.last(), 2);

    editor_->MoveCaret(1);
    editor_->InsertTable(1, 1);
    EXPECT_EQ(kinds.last(), 6);
    EXPECT_EQ(editor_->GetParagraphCount(), 4);  // two paragraphs, the table, the one after it
}

}  // namespace

namespace {

TEST_F(RichTextEditorTest, MouseReportsTheItemUnderIt) {
    // Mouse positions are worked out from the laid-out text, so the editor is shown before
    // anything is measured.
    container_->show();
    Paragraphs({QStringLiteral("text ")});
    editor_->MoveCaret(1);
    TJovArticlePictureRec picture;
    picture.Picture.HTMLAttributes = {
        {QStringLiteral("src"),
         WritePicture(folder_.path(), QStringLiteral("m.png"), Qt::red, 20, 20)}};
    editor_->InsertPicture(picture, false);
    TJovHyperlinkInfoRec link;
    link.LinkMarker = 0;
    link.LinkText = QStringLiteral("linkword");
    link.LinkAttributes = {{QStringLiteral("href"), QStringLiteral("http://a.example/")}};
    editor_->InsertHyperlink(link);
    // Text behind an item is text, not another copy of the item.
    EXPECT_EQ(JovRVItems::KindOf(FormatOfChar(6)), Kind::None);
    // Takes the caret's place in front of the character and goes 3 pixels to the right, so the
    // point falls on that character and not on the border with the one before.
    const auto pointAt = [this](int position) {
        QTextCursor cursor(&Doc());
        cursor.setPosition(position);
        const QRect rect = Edit().cursorRect(cursor);
        return QPoint(rect.x() + 3, rect.center().y());
    };

    QList<uint8_t> kinds;
    editor_->SetOnContextMenu([&](uint8_t kind, int32_t, int32_t) { kinds.append(kind); });
    // "text " fills 0 to 4, the picture is 5 and the link starts at 6. Position 1 is plain text
    // and reports 3, position 5 is the picture and reports 4.
    for (const int position : {1, 5}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pointAt(position),
                                Edit().viewport()->mapToGlobal(pointAt(position)));
        QApplication::sendEvent(Edit().viewport(), &event);
    }
    EXPECT_EQ(kinds, (QList<uint8_t>{3, 4}));
    EXPECT_EQ(Edit().textCursor().selectionStart(), 5);  // the picture was selected

    QStringList hints;
    int leaves = 0;
    editor_->SetOnLinkHint([&](const QString& address, uint8_t, bool) { hints.append(address); });
    editor_->SetOnLinkLeave([&] { ++leaves; });
    // The pointer first goes onto the link and then back to the text. That gives one hint with the
    // address and one leave; the move over plain text must add no hint.
    for (const int position : {8, 1}) {
        QMouseEvent move(QEvent::MouseMove, pointAt(position),
                         Edit().viewport()->mapToGlobal(pointAt(position)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Edit().viewport(), &move);
    }
    EXPECT_EQ(hints, QStringList{QStringLiteral("http://a.example/")});
    EXPECT_EQ(leaves, 1);
}

}  // namespace

namespace {

TEST_F(RichTextEditorTest, UpdatePictureFileReachesPicturesInNestedTables) {
    Paragraphs({QString()});
    const QString old = WritePicture(folder_.path(), QStringLiteral("old.png"), Qt::red, 4, 4);
    const QString fresh = WritePicture(folder_.path(), QStringLiteral("new.png"), Qt::blue, 9, 7);
    // The second table goes into the cell where the first one left the caret, so the picture lies
    // two tables deep and a search of the top level alone would miss it.
    editor_->InsertTable(2, 2);
    editor_->InsertTable(1, 1);  // inside the first cell
    TJovArticlePictureRec picture;
    picture.Picture.HTMLAttributes = {{QStringLiteral("src"), old}};
    editor_->InsertPicture(picture, false);
    // The caret stands behind the picture just inserted. The position is kept now, before the
    // update, so the check doesn't depend on where the caret is later.
    const int position = Edit().textCursor().position() - 1;

    editor_->UpdatePictureFile(old, fresh);
    const QTextCharFormat item = FormatOfChar(position);
    const QString tag = item.stringProperty(JovRVItems::PropItemText);
    // The new file is noted under its own name while src keeps the old address. Size and image are
    // taken from the new file, so 4 by 4 becomes 9 by 7.
    EXPECT_EQ(TagValue(tag, QStringLiteral("jebtpfile")), fresh);
    EXPECT_EQ(TagValue(tag, QStringLiteral("src")), old);
    EXPECT_EQ(item.intProperty(JovRVItems::PropWidth), 9);
    EXPECT_EQ(JovRVNative::ImageOf(Doc(), item).size(), QSize(9, 7));
}

TEST_F(RichTextEditorTest, DroppedFilesGoToTheHostFirst) {
    const QString first = WritePicture(folder_.path(), QStringLiteral("d1.png"), Qt::red);
    const QString second = WritePicture(folder_.path(), QStringLiteral("d2.png"), Qt::red);
    QStringList offered;
    editor_->SetOnDropFiles([&](TJovDragDropFilesArray& files) {
        // The records are changed through the reference: setting Taken tells the editor that the
        // host deals with the file itself. With both taken, the drop still counts as accepted.
        for (TJovDragDropFilesRec& file : files) {
            offered.append(file.FileName);
            file.Taken = 1;
        }
    });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The enter event goes first, in the order of a real drag, although it was created after the
    // drop event.
    QApplication::sendEvent(Edit().viewport(), &enter);
    QApplication::sendEvent(Edit().viewport(), &drop);
    EXPECT_EQ(offered, (QStringList{first, second}));
    EXPECT_TRUE(drop.isAccepted());
}

}  // namespace

namespace {

TEST_F(RichTextEditorTest, InsertedPicturesTakeAlignmentAndSizeFromTheirTag) {
    using JovRVItems::VAlign;
    const QString file = WritePicture(folder_.path(), QStringLiteral("a.png"), Qt::red, 12, 10);
    // Alignment names are read without regard to case, and "center" falls back to the same value
    // as no alignment at all. A width in the tag sets the shown size: 30 for a file 12 wide.
    const struct {
        QString align, width;
        VAlign expected;
        int shownWidth;
    } cases[] = {{QStringLiteral("Middle"), QString(), VAlign::AbsMiddle, 12},
                 {QStringLiteral("center"), QString(), VAlign::AbsBottom, 12},
                 {QStringLiteral("texttop"), QStringLiteral("30"), VAlign::AbsTop, 30},
                 {QString(), QString(), VAlign::AbsBottom, 12}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.align.toStdString());
        Paragraphs({QString()});
        TJovArticlePictureRec picture;
        picture.Picture.HTMLAttributes = {{QStringLiteral("src"), file}};
        // An attribute is added only when the case has a value, so the last row tests a tag
        // without it and not one with an empty value.
        if (!item.align.isEmpty())
            picture.Picture.HTMLAttributes.append({QStringLiteral("align"), item.align});
        if (!item.width.isEmpty())
            picture.Picture.HTMLAttributes.append({QStringLiteral("width"), item.width});
        editor_->InsertPicture(picture, true);
        TJovArticlePictureRec read;
        ASSERT_TRUE(editor_->GetPictureAtCaret(read));
        EXPECT_EQ(FormatOfChar(0).intProperty(JovRVItems::PropVAlign),
                  static_cast<int>(item.expected));
        EXPECT_EQ(read.Picture.DisplayWidth, item.shownWidth);
        // The record keeps both sizes apart: Width stays that of the file, 12, while DisplayWidth
        // follows the tag. SecondByte is 1 only in the row where the picture is shown wider than
        // its file.
        EXPECT_EQ(read.Picture.Width, 12);
        EXPECT_EQ(read.Picture.SecondByte, item.shownWidth > 12 ? 1 : 0);
    }

    // A picture whose file is missing is refused and nothing goes in.
    Paragraphs({QStringLiteral("x")});
    TJovArticlePictureRec missing;
    missing.Picture.HTMLAttributes = {
        {QStringLiteral("src"), folder_.path() + QStringLiteral("/none.png")}};
    // The exception must come before the document is changed, so the text is still just "x"
    // afterwards.
    EXPECT_THROW(editor_->InsertPicture(missing, false), std::runtime_error);
    EXPECT_EQ(Doc().toPlainText(), QStringLiteral("x"));
}

}  // namespace
