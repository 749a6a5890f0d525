/*
 * Tests how the view answers input and which events it raises to its host: Tab in tables and text,
 * emoticon shortcuts, dropped files, right clicks, focus and changes. Events are sent to the
 * widget that Input() returns or to the container, and host callbacks record what arrives in local
 * variables. Effects in the page come later than the event, so expected changes are awaited with
 * WaitFor. Where nothing may happen, the test waits a fixed 200 ms and then compares, as there is
 * no event to wait for.
 */
#include "FenwyrFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTest>

namespace {

// An emoticon with a shortcut; only what the view reads is filled.
class TShortcutEmoticon final : public TInterfacedObjectOf<IJovEmoticonInfo> {
public:
    // The fields are public so that a test can fill them directly; the setters below do nothing.
    QString Code;
    TKibEmoticonNameArray Names;
    QString CachePath;

    uint8_t GetKind() const override { return 0; }
    int32_t GetId() const override { return 1; }
    const QString& GetCode() const override { return Code; }
    // Hands out the stored array itself, so a caller can change the names through it.
    TKibEmoticonNameArray& GetNames() override { return Names; }
    const QString& GetFileName() const override { return empty_; }
    const QString& GetAlias() const override { return empty_; }
    const QString& GetLocalPath() const override { return empty_; }
    const QString& GetCachePath() const override { return CachePath; }
    // There is no picture data here; the test supplies only the cache path.
    QBuffer* GetPicture() override { return nullptr; }
    const QString& GetKeyword() const override { return empty_; }
    const QString& GetExtraText() const override { return empty_; }
    int32_t GetExtraValue1() const override { return 16; }
    int32_t GetExtraValue2() const override { return 16; }
    void SetKind(uint8_t) override {}
    void SetId(int32_t) override {}
    void SetCode(const QString&) override {}
    void SetNames(const TKibEmoticonNameArray&) override {}
    void SetFileName(const QString&) override {}
    void SetAlias(const QString&) override {}
    void SetLocalPath(const QString&) override {}
    void SetCachePath(const QString&) override {}
    void SetPicture(std::unique_ptr<QBuffer>) override {}
    void SetKeyword(const QString&) override {}
    void SetExtraText(const QString&) override {}
    void SetExtraValue1(int32_t) override {}
    void SetExtraValue2(int32_t) override {}

private:
    // The getters return references, so the empty answer must be a member that lives as long as
    // the object; a temporary would leave them dangling.
    QString empty_;
};

// Adds key presses and a look at the caret's table cell to the common fixture.
class FenwyrKeysTest : public FenwyrTest {
protected:
    // Takes the focus anew before the key, so a press does not depend on what had the focus
    // earlier.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        view->SetFocus();
        QTest::keyClick(Input(), static_cast<Qt::Key>(key), modifiers);
    }
    // The caret's cell as "row,cell", or "" outside a table.
    QString CaretCell() {
        // Climbs from the node that holds the caret through its parents to the nearest TD, passing
        // text nodes and inline elements. The second cell of the first row gives "0,1"; running
        // out of parents gives "". Header cells (TH) are not matched. The page needs a selection,
        // since the first range is read without a check.
        return Kit(QStringLiteral(
                       "(function(){let n=window.getSelection().getRangeAt(0).startContainer;"
                       "for(;n&&n.nodeType!==1||n&&n.tagName!=='TD';n=n.parentNode);"
                       "return n?n.parentElement.rowIndex+','+n.cellIndex:'';})()"))
            .toString();
    }
};

TEST_F(FenwyrKeysTest, TabMovesThroughCellsAndAddsARowAfterTheLast) {
    Load(QStringLiteral(
        "<table><tr><td width=\"30%\">a</td><td width=\"70%\">b|</td></tr></table>"));
    // The caret is in the last cell of the only row, so there is no next cell and a row has to be
    // added; the caret goes to its first cell.
    Press(Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([&] { return CaretCell() == QStringLiteral("1,0"); }))
        << CaretCell().toStdString() << Body().toStdString();
    EXPECT_EQ(Kit(QStringLiteral("document.querySelectorAll('tr').length")).toInt(), 2);
    // The new cells take over the widths of the row above, column by column.
    EXPECT_EQ(Kit(QStringLiteral("Array.from(document.querySelectorAll('tr')[1].cells)"
                                 ".map(c => c.getAttribute('width')).join()"))
                  .toString()
                  .toStdString(),
              "30%,70%");
    // Now a next cell exists, so the caret moves on and the table keeps its two rows.
    Press(Qt::Key_Tab);
    EXPECT_TRUE(WaitFor([&] { return CaretCell() == QStringLiteral("1,1"); }));
    EXPECT_EQ(Kit(QStringLiteral("document.querySelectorAll('tr').length")).toInt(), 2);
}

TEST_F(FenwyrKeysTest, TabInTextInsertsSpacesAndShiftTabIsLeftAlone) {
    Load(QStringLiteral("<p>a|b</p>"));
    Press(Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([&] { return Body() != QStringLiteral("<p>ab</p>"); }));
    // Three non-breaking spaces and a plain one: four columns wide, as ordinary spaces in a row
    // would collapse to one in HTML.
    EXPECT_EQ(Body().toStdString(), "<p>a&nbsp;&nbsp;&nbsp; b</p>");
    const QString before = Body();
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::qWait(200);
    EXPECT_EQ(Body(), before);
}

TEST_F(FenwyrKeysTest, TypedShortcutBecomesAPictureOnlyWithAutoReplace) {
    // Held by a counted reference, as the lookup callback below hands the same object to the view.
    auto emoticon = MakeInterfaced<TShortcutEmoticon>();
    emoticon->Code = QStringLiteral(":)");
    emoticon->Names = {QStringLiteral("smile")};
    emoticon->CachePath = QStringLiteral("/home/u/lumivo/cache/emoticons/smile.gif");
    int asked = 0;
    // Tells the view which typed characters can complete a shortcut; here only ")" does, so ":"
    // alone need not start a lookup.
    view->SetOnEmoticonKey([](QChar typed, bool& mayEnd) { mayEnd = typed == u')'; });
    // Gets the text before the caret and matches its end, so a shortcut is found after other text,
    // as in "x:)".
    view->SetOnFindEmoticon([&](const QString& before, bool& found, IPtr<IJovEmoticonInfo>& e) {
        ++asked;
        found = before.endsWith(QStringLiteral(":)"));
        if (found)
            e = emoticon;
    });
    // The way back from a picture's source to its shortcut, which the Backspace step at the end
    // relies on to have ":)" to restore.
    view->SetOnFindPictureBySource([&](const QString& source, TJebPhotoInfo& info) {
        if (!source.contains(u"smile.gif"))
            return false;
        info.Kind = TJebPhotoInfo::KindEmoticon;
        info.Shortcut = QStringLiteral(":)");
        return true;
    });

    Load(QStringLiteral("<p>x|</p>"));
    view->SetFocus();
    QTest::keyClicks(Input(), QStringLiteral(":)"));
    ASSERT_TRUE(WaitFor([&] { return Body().contains(u":)"); }));
    QTest::qWait(200);
    EXPECT_EQ(Body().toStdString(), "<p>x:)</p>") << "auto-replace is off";
    // With auto-replace off the host is not even asked, which the unchanged text alone would not
    // prove.
    EXPECT_EQ(asked, 0);

    view->SetEmoticonAutoReplace(true);
    // Starts from a fresh body so that the ":)" left by the first half cannot be mistaken for new
    // input.
    Load(QStringLiteral("<p>x|</p>"));
    view->SetFocus();
    QTest::keyClicks(Input(), QStringLiteral(":)"));
    ASSERT_TRUE(WaitFor([&] { return Body().contains(u"<img"); })) << Body().toStdString();
    EXPECT_EQ(Kit(QStringLiteral("document.querySelector('img').alt")).toString(),
              QStringLiteral("smile"));
    // The picture takes the place of the typed characters; they must not remain beside it.
    EXPECT_FALSE(Body().contains(u":)")) << Body().toStdString();

    // Backspace right behind the picture undoes the replacement and brings the typed text back,
    // rather than deleting it outright.
    Press(Qt::Key_Backspace);
    ASSERT_TRUE(WaitFor([&] { return !Body().contains(u"<img"); })) << Body().toStdString();
    EXPECT_EQ(Body().toStdString(), "<p>x:)</p>");
}

TEST_F(FenwyrTest, DroppedFilesGoToTheHostWithoutFoldersAndInsertNothing) {
    Load(QStringLiteral("<p>a|b</p>"));
    const QString before = Body();
    QList<QUrl> urls;
    for (const char* name : {"one.txt", "two.png", "three.html"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        urls.append(QUrl::fromLocalFile(f.fileName()));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // The folder goes in as the second entry, so leaving it out has to close a gap in the middle
    // of the list, not just shorten its end.
    urls.insert(1, QUrl::fromLocalFile(dir.filePath(QStringLiteral("folder"))));
    TJovDragDropFilesArray received;
    int calls = 0;
    view->SetOnDropFiles([&](TJovDragDropFilesArray& files) {
        ++calls;
        received = files;
    });
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(20, 20);
    // A drop follows an accepted drag enter, so both events are sent in that order with the same
    // data and actions.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                          Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Input(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(Input(), &drop);
    ASSERT_EQ(calls, 1);
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[0].FileName, dir.filePath(QStringLiteral("one.txt")));
    // The third entry being the last file shows that the order survives the removal of the folder.
    EXPECT_EQ(received[2].FileName, dir.filePath(QStringLiteral("three.html")));
    QTest::qWait(200);
    // The files belong to the host alone; the page must not insert or open them by itself.
    EXPECT_EQ(Body(), before);
}

TEST_F(FenwyrTest, RightClickOnAPictureRaisesTheContextMenuEventOnly) {
    Load(QStringLiteral("<p>a<img src=\"x.png\" width=\"40\" height=\"40\">b</p>"));
    // No uint8_t can turn into -1, so this value means that the callback has not run yet.
    int kind = -1;
    QPoint point;
    view->SetOnContextMenu([&](uint8_t k, int32_t x, int32_t y) {
        kind = k;
        point = QPoint(x, y);
    });
    const QPoint picture = CenterOf(QStringLiteral("img"));
    QTest::mouseClick(Input(), Qt::RightButton, Qt::NoModifier, picture);
    ASSERT_TRUE(WaitFor([&] { return kind >= 0; }));
    EXPECT_EQ(kind, 4);
    // The host gets the position in the same coordinates as the click on the input widget.
    EXPECT_EQ(point, picture);
    QTest::qWait(200);
    // Showing a menu is left to the host: no popup may be open, and the engine may not have built
    // one either.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(view->Engine()->findChildren<QMenu*>().isEmpty());
}

TEST_F(FenwyrTest, EnterExitAndChangeEvents) {
    int enters = 0;
    int exits = 0;
    int changes = 0;
    view->SetOnEnter([&] { ++enters; });
    view->SetOnExit([&] { ++exits; });
    view->SetOnChange([&] { ++changes; });
    Load(QStringLiteral("<p>a|b</p>"));
    // Load ran with the change callback already set, so a count of exactly one also shows that
    // loading does not report a change.
    view->InsertBookmark(QStringLiteral("here"));
    EXPECT_EQ(changes, 1);
    QFocusEvent in(QEvent::FocusIn);
    // The focus events are sent straight to the container, so the test does not depend on the
    // window system giving it the focus.
    QApplication::sendEvent(view->Container(), &in);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(view->Container(), &out);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
}

}  // namespace

namespace {

TEST_F(FenwyrTest, Screenshot) {
    const QString shots = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "TARNWICK_SCREENSHOT_DIR not set";
    // A plain coloured square made on the spot, so the picture needs no file from elsewhere.
    QImage flag(14, 14, QImage::Format_RGB32);
    flag.fill(QColor(0x2a, 0x7a, 0xd0));
    ASSERT_TRUE(flag.save(dir.filePath(QStringLiteral("intro.png"))));
    view->SetDefaultFont(TJovDefaultFontRec{{QStringLiteral("DejaVu Sans"), 11, 0x333333},
                                            {QStringLiteral("DejaVu Sans"), 11, 0x333333}});
    Load(
        QStringLiteral("<h2>Spring notes</h2><p>The <b>first</b> warm day, <i>finally</i>, and "
                       "a <u>long</u> walk by the river.|</p>"));
    view->InsertIntroFlag();
    view->ToggleIntroFlag();
    TJovFontInfoRec font;
    font.Name = QStringLiteral("DejaVu Serif");
    font.Size = 14;
    font.Color = 0x0000C0;
    font.Style = 1 | 2;
    view->InsertText(QStringLiteral("<p>After the flag:</p>"), false);
    view->InsertFormattedText(QStringLiteral(" a formatted line"), font, false);
    view->InsertText(QStringLiteral("<blockquote><p>A quoted thought.</p></blockquote><p>x</p>"),
                     false);
    view->InsertTable(2, 3);
    // Numbers the six cells in document order, so the picture shows rows and columns instead of an
    // empty grid.
    Kit(
        QStringLiteral("document.querySelectorAll('td').forEach((c, i) => c.textContent = 'cell '"
                       " + (i + 1))"));
    // The page is drawn outside this process, and the grab takes what has reached the widget;
    // without the pause, the last changes could be missing.
    QTest::qWait(500);
    EXPECT_TRUE(view->Engine()->grab().save(shots + QStringLiteral("/wysiwyg-view.png")));
}

}  // namespace
