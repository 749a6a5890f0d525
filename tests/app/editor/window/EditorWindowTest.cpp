/*
 * Checks the editor window and the dialogs, colour picker and symbol grid that belong to it from
 * the user's side: keys, clicks and triggered actions go in, and widget state, recorded message
 * boxes, reload calls and stored rows are compared. The window tests share the EditorWindow
 * fixture and open their window through it, while the collection dialog and the colour picker have
 * small fixtures of their own. Several tests walk a table of cases and reset the recorded answers
 * between them, since the recorders pile up. The last test compares nothing and writes pictures
 * when a folder is named.
 */
#include "EditorWindowFixture.h"
#include "JovArticleLimits.h"
#include "KibDataImages.h"

#include <QIcon>
#include <QTextTable>

namespace {

// One article with text, a list, a link, a table and its properties makes the whole trip. The
// result is checked in separate ways: by an outside tool reading the row, by a fresh task and
// window, by saving again and comparing bytes, and by the exported HTML.
TEST_F(EditorWindow, AnArticleIsWrittenSavedClosedAndOpenedAgainAsItWas) {
    TfrmKibRichTextEditor& window = OpenNew();
    TypeTitle(QStringLiteral("A walk by the river"));
    TypeIntoEditor(QStringLiteral("Plain "));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("bold"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    window.Action(QStringLiteral("acBullet"))->trigger();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("first item"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The first trigger starts the list and Return opens a second item; triggering the command
    // again ends the list, so the link is typed in an ordinary paragraph.
    window.Action(QStringLiteral("acBullet"))->trigger();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("See "));
    // The answer has to be in place before Ctrl+K, because the hook runs while the key is being
    // handled. Returning 0 accepts the link with the text and address set here.
    linkAnswer_ = [](TJovHyperlinkInfoRec& link) {
        link.LinkMarker = 0;
        link.LinkText = QStringLiteral("the ferry times");
        link.LinkAttributes = {{QStringLiteral("href"), QStringLiteral("http://ferry.example/")}};
        return uint8_t(0);
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
    ASSERT_EQ(links_.size(), 1u) << "Ctrl+K asks the hyperlink dialog";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The table is inserted through the task and not through a window command, so the focus is put
    // back into the editor before the cell is typed.
    task_->InsertTable(2, 2);
    FocusEditor();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cell"));
    window.findChild<QDateEdit*>(QStringLiteral("deEntryDate"))->setDate(QDate(2026, 3, 14));
    window.findChild<QSpinBox*>(QStringLiteral("seTemperature"))->setValue(-7);
    window.findChild<QComboBox*>(QStringLiteral("cbTemperatureUnit"))->setCurrentIndex(1);
    PickMood(false, 104);
    PickMood(true, 203);
    ASSERT_TRUE(window.IsModified());
    FocusEditor();

    QTest::keyClick(EditorView(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(window.IsModified()) << answers_.Texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(reloaded_.size(), 1u);
    // The new id reaches the test through the reload hook, which the window calls once after the
    // successful save. It is used both for the SQL query and for loading the article again.
    const int32_t id = reloaded_.front().ArticleId;
    ASSERT_GT(id, 0);
    IPtr<IJovArticleTaskProperties> saved;
    task_->GetProperties(saved);
    QIODevice* content = saved->GetContentStream();
    content->seek(0);
    const QByteArray stored = content->readAll();
    // An empty stream would make the byte comparison after the second save pass without proving
    // anything.
    ASSERT_FALSE(stored.isEmpty());

    const QString row = RunIsql(
        path_, QStringLiteral("select CVKDAR_ARTICLE_TITLE, CVKDAR_MOOD, CVKDAR_WHEATHER, "
                              "CVKDAR_TEMPERATURE, CVKDAR_TEMPERATURE_UNIT, CVKDAR_ARTICLE_DATE "
                              "from JEB_VKD_ARTICLE where CVKDAR_ID = %1;")
                   .arg(id));
    // The blanks around 104 and 203 keep the codes from matching as part of a longer number in the
    // tool's output.
    EXPECT_TRUE(row.contains(QStringLiteral("A walk by the river"))) << row.toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral(" 104 "))) << row.toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral(" 203 "))) << row.toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("-7"))) << row.toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("2026-03-14"))) << row.toStdString();

    window.close();
    QApplication::processEvents();
    EXPECT_TRUE(answers_.Shown.empty()) << "an unmodified article closes without a question";
    delete window_.data();
    task_ = nullptr;

    // A new task loads the article by its id, so what the second window shows comes from the store
    // and not from the first task's memory.
    task_ = MakeTask();
    task_->LoadArticle(id);
    TfrmKibRichTextEditor& again = Open(task_);
    EXPECT_FALSE(again.IsModified());
    EXPECT_EQ(again.TitleBox()->text(), QStringLiteral("A walk by the river"));
    EXPECT_EQ(again.findChild<QDateEdit*>(QStringLiteral("deEntryDate"))->date(),
              QDate(2026, 3, 14));
    EXPECT_EQ(again.findChild<QSpinBox*>(QStringLiteral("seTemperature"))->value(), -7);
    EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("cbTemperatureUnit"))->currentIndex(), 1);
    // The button keeps the chosen code in its Tag property. The tool tip is the caption
    // MakeMoodGrid gave the picture, so code 104 has to read \"Feeling 104\".
    for (const auto& [name, code] : {std::pair{"btnMood", 104}, std::pair{"btnWeather", 203}}) {
        auto* button = again.findChild<QToolButton*>(QString::fromLatin1(name));
        EXPECT_EQ(button->property("Tag").toInt(), code) << name;
        EXPECT_FALSE(button->icon().isNull()) << name << " shows the chosen picture";
        EXPECT_EQ(button->toolTip(), QStringLiteral("Feeling %1").arg(code)) << name;
    }
    EXPECT_FALSE(again.findChild<QCheckBox*>(QStringLiteral("chkTime"))->isChecked());

    QString plain;
    IPtr<IJovArticleTaskProperties> loaded;
    task_->GetProperties(loaded);
    EXPECT_TRUE(loaded->GetPlainText().contains(QStringLiteral("bold")));
    EXPECT_TRUE(loaded->GetPlainText().contains(QStringLiteral("first item")));
    EXPECT_TRUE(loaded->GetPlainText().contains(QStringLiteral("cell")));

    // The second save writes the very bytes the first one stored.
    ASSERT_TRUE(task_->SaveArticle());
    IPtr<IJovArticleTaskProperties> resaved;
    task_->GetProperties(resaved);
    resaved->GetContentStream()->seek(0);
    EXPECT_EQ(resaved->GetContentStream()->readAll(), stored);

    TJovHTMLFilesRec files;
    files.Whole = dir_.filePath(QStringLiteral("reread.html"));
    task_->ExportHTML(false, false, files);
    QFile exported(files.Whole);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(exported.readAll());
    // The groups around the link text let the export wrap it in formatting tags, so the test fixes
    // the address and the text but not the markup between them.
    const QRegularExpression link(QStringLiteral(
        "<a href=\"http://ferry\\.example/\">(<[^>]+>)*the ferry times(<[^>]+>)*</a>"));
    EXPECT_TRUE(html.contains(link)) << html.toStdString();
}

// A click on the button that has just closed its menu must not open it again. The window ignores
// clicks until a posted message has gone through, so the order of hide, click and processEvents is
// what this test is about.
TEST_F(EditorWindow, TheMoodMenuOpensAgainOnlyOnceItsClosingIsThrough) {
    TfrmKibRichTextEditor& window = OpenNew();
    auto* mood = window.findChild<QToolButton*>(QStringLiteral("btnMood"));
    auto* weather = window.findChild<QToolButton*>(QStringLiteral("btnWeather"));
    mood->click();
    QMenu* menu = window.GridMenu(false);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(window.GridMode(), 1);
    EXPECT_TRUE(menu->isAncestorOf(moods_.get()));
    // The press that closes the menu comes back as a click on the button.
    menu->hide();
    // No events have run since the hide, so this click is swallowed; the same click after
    // processEvents opens the menu.
    mood->click();
    EXPECT_FALSE(menu->isVisible());
    QApplication::processEvents();
    mood->click();
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    QApplication::processEvents();

    weather->click();
    EXPECT_EQ(window.GridMode(), 2);
    // A mood cell in weather mode chooses nothing.
    const QPoint first = moods_->Grid()->CellRects().first().center();
    // GridMode is 2 here, so the mood grid's click arrives while the weather menu is the open one.
    // The article staying unmodified shows that the click was dropped.
    moods_->Grid()->HoverAt(first);
    QTest::mouseClick(moods_->Grid(), Qt::LeftButton, {}, first);
    EXPECT_FALSE(window.IsModified());
    window.GridMenu(true)->hide();
    QApplication::processEvents();

    // The grids are lent: closing the window hands them back unbound.
    CloseWindow();
    for (TframEmoticonGrid* grid : {moods_.get(), weathers_.get()}) {
        EXPECT_EQ(grid->parentWidget(), nullptr);
        // A handler left behind would still point into the closed window, and the next window to
        // borrow the grid would inherit it.
        EXPECT_FALSE(grid->OnEmoticonClick);
    }
}

TEST_F(EditorWindow, EveryRibbonTabIsReadableAndContextualTabsWaitForTheirContext) {
    TfrmKibRichTextEditor& window = OpenNew();
    window.show();
    TJebRibbon* ribbon = window.Ribbon();
    EXPECT_FALSE(ribbon->IsContextVisible(QStringLiteral("Picture Tools")));
    EXPECT_FALSE(ribbon->IsContextVisible(QStringLiteral("Print")));
    EXPECT_FALSE(ribbon->IsTabVisible(ribbon->TabIndex(QStringLiteral("rtFormat"))));
    // The contextual tabs start hidden; both sets are turned on so that their tabs are measured
    // too.
    ribbon->SetContextVisible(QStringLiteral("Picture Tools"), true);
    ribbon->SetContextVisible(QStringLiteral("Print"), true);
    QApplication::processEvents();
    // The quick-access bar leaves the tab strip the ribbon's whole width.
    QTabBar* tabs = ribbon->TabBar();
    for (int tab = 0; tab < ribbon->TabCount(); ++tab) {
        if (!ribbon->IsTabVisible(tab))
            continue;
        // A tab that is scrolled away or cut off has a rectangle reaching outside the strip, so
        // containment means its caption can be seen in full.
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(tab)))
            << ribbon->TabCaption(tab).toStdString();
    }
}

TEST_F(EditorWindow, TheCaptionShowsThirtyCharactersOfTheTitle) {
    struct Case {
        const char* Name;
        QString Title;
        QString Caption;
    };
    const QString app = QGuiApplication::applicationDisplayName().isEmpty()
                            ? QCoreApplication::applicationName()
                            : QGuiApplication::applicationDisplayName();
    // The limit is inclusive: thirty letters stand unchanged, while thirty-one are cut to thirty
    // and get three dots. An empty title shows the placeholder in the caption as well.
    const Case cases[] = {
        {"short", QStringLiteral("Morning"), QStringLiteral("Morning")},
        {"thirty", QString(30, QLatin1Char('a')), QString(30, QLatin1Char('a'))},
        {"thirty-one", QString(31, QLatin1Char('b')), QString(30, QLatin1Char('b')) + "..."},
        {"empty", QString(), QStringLiteral("[Enter Title Here]")},
    };
    TfrmKibRichTextEditor& window = OpenNew();
    for (const Case& c : cases) {
        window.SetTitleText(c.Title);
        EXPECT_EQ(window.windowTitle(), c.Caption + " - " + app) << c.Name;
    }
}

TEST_F(EditorWindow, ATitleOfSpacesGivesThePlaceholderAndRefusesTheSave) {
    TfrmKibRichTextEditor& window = OpenNew();
    TypeTitle(QStringLiteral("   "));
    // Moving the focus out of the title box is what makes the window judge the title. Three spaces
    // count as empty, so the box goes back to the placeholder and the state to 255.
    FocusEditor();
    EXPECT_EQ(window.TitleState(), 255);
    EXPECT_EQ(window.TitleBox()->text(), QStringLiteral("[Enter Title Here]"));
    EXPECT_TRUE(window.IsTitleEmpty());

    EXPECT_FALSE(window.SaveArticle());
    ASSERT_EQ(answers_.Shown.size(), 1u);
    EXPECT_EQ(answers_.Shown[0].Text,
              QStringLiteral("Entry title cannot be empty. Please enter a proper entry title."));
    EXPECT_EQ(answers_.Shown[0].Icon, TKibMessageIcon::Warning);
    // Besides warning, the refused save puts the cursor where the user has to type. The empty
    // reload list shows that the main window was not told of a save.
    EXPECT_EQ(QApplication::focusWidget(), window.TitleBox());
    EXPECT_TRUE(reloaded_.empty());
}

// The store's title column holds 254 characters: the box takes no more, a
// title of 254 Chinese characters is stored whole, and a longer one set
// from elsewhere is refused by name before the store would cut it.
TEST_F(EditorWindow, BoundedBoxesTakeWhatTheirColumnsHoldAndALongerFieldIsNamed) {
    TfrmKibRichTextEditor& window = OpenNew();
    TypeTitle(QStringLiteral("x"));
    // The typed letter replaces the placeholder, and the selection is then overwritten by 300
    // characters, of which the box keeps the first 254. The character takes three bytes in UTF-8,
    // so a limit counted in bytes would show up here.
    window.TitleBox()->selectAll();
    window.TitleBox()->insert(QString(300, QChar(0x4E2D)));  // as a paste does
    EXPECT_EQ(window.TitleBox()->text(), QString(kArticleTitleMaxLength, QChar(0x4E2D)));
    for (const char* name : {"edtSlug", "edtPostPassword", "edtTag"})
        EXPECT_GT(window.findChild<QLineEdit*>(QString::fromLatin1(name))->maxLength(), 0) << name;
    ASSERT_TRUE(window.SaveArticle());
    EXPECT_TRUE(answers_.Shown.empty());

    IPtr<IJovArticleTaskProperties> properties;
    task_->GetProperties(properties);
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->GetTitle().size(), kArticleTitleMaxLength);
    // Setting the title on the properties goes around the box and its limit, so the check in Save
    // is the one that has to refuse it.
    properties->SetTitle(QString(300, QLatin1Char('t')));
    QString error;
    EXPECT_FALSE(properties->Save(error));
    EXPECT_EQ(error, QStringLiteral("The title holds at most 254 characters; this one has 300."));

    TJovArticleInfoRec article;
    article.Title = QStringLiteral("fits");
    // One character over the limit is refused with both numbers in the message, and the field's
    // name comes back through the optional pointer. The slug below has exactly its maximum length
    // and passes, so the limits are inclusive.
    article.Tags = {{QString(kArticleTagMaxLength + 1, QLatin1Char('g'))}};
    QString field;
    EXPECT_EQ(ArticleFieldTooLong(article, &field),
              QStringLiteral("The tag holds at most 200 characters; this one has 201."));
    EXPECT_EQ(field, QStringLiteral("tag"));
    article.Tags.clear();
    article.Slug = QString(kArticleSlugMaxLength, QLatin1Char('s'));
    EXPECT_TRUE(ArticleFieldTooLong(article).isEmpty());
}

// The modified flag, the status bar item and the Save action have to change together. They are
// read without calling UpdateActions, so the window must refresh them by itself when the key
// arrives.
TEST_F(EditorWindow, LoadingLeavesTheArticleUnmodifiedAndTheFirstKeyModifiesIt) {
    TfrmKibRichTextEditor& window = OpenNew();
    EXPECT_FALSE(window.IsModified());
    EXPECT_FALSE(window.StatusBar()->IsItemVisible(QStringLiteral("siModified")));
    EXPECT_FALSE(window.Action(QStringLiteral("acSave"))->isEnabled());
    TypeIntoEditor(QStringLiteral("x"));
    EXPECT_TRUE(window.IsModified());
    EXPECT_TRUE(window.StatusBar()->IsItemVisible(QStringLiteral("siModified")));
    EXPECT_TRUE(window.Action(QStringLiteral("acSave"))->isEnabled());
}

TEST_F(EditorWindow, EscapeLeavesTheWindowOpenAndLinesCountFromOne) {
    TfrmKibRichTextEditor& window = OpenNew();
    TypeIntoEditor(QStringLiteral("first"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
    EXPECT_EQ(window.StatusBar()->Item(QStringLiteral("siLine"))->text(),
              QStringLiteral("Line: 2"));
    EXPECT_EQ(window.StatusBar()->Item(QStringLiteral("siColumn"))->text(),
              QStringLiteral("Column: 3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Escape is sent to the window itself too, in case the editor had used up the first one.
    // window_ is tested before the window is touched, because it would be null had the window been
    // deleted.
    QTest::keyClick(&window, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(window_ && window.isVisible());
    EXPECT_TRUE(answers_.Shown.empty()) << answers_.Texts().join(u'\n').toStdString();
}

TEST_F(EditorWindow, TabInATableCellGoesToTheNextCellAndElsewhereTypesATab) {
    OpenNew();
    FocusEditor();
    auto* text = qobject_cast<QTextEdit*>(EditorView());
    ASSERT_NE(text, nullptr);
    QTextCursor cursor = text->textCursor();
    // The table is built straight on the document, so the test depends on the key handling alone.
    // In a two by two table Tab goes from (0,0) to (0,1) and then to (1,0), and Shift+Tab goes
    // back to (0,1).
    QTextTable* table = cursor.insertTable(2, 2);
    text->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    const auto cell = [&] {
        const QTextTableCell at = table->cellAt(text->textCursor());
        return std::pair{at.row(), at.column()};
    };
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_EQ(cell(), (std::pair{0, 1}));
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_EQ(cell(), (std::pair{1, 0})) << "the next row";
    // Qt reports Shift+Tab as Key_Backtab, so that is the key to send.
    QTest::keyClick(text, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(cell(), (std::pair{0, 1}));
    text->setTextCursor(table->cellAt(1, 1).firstCursorPosition());
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_EQ(cell(), (std::pair{1, 1})) << "the last cell keeps the caret";
    EXPECT_FALSE(text->toPlainText().contains(u'\t'));

    // The end of the last cell is still inside the table; one character further is the paragraph
    // behind it, where Tab has to type a tab again.
    QTextCursor after = table->lastCursorPosition();
    after.movePosition(QTextCursor::NextCharacter);
    text->setTextCursor(after);
    ASSERT_EQ(text->textCursor().currentTable(), nullptr);
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_TRUE(text->toPlainText().contains(u'\t'));
}

TEST_F(EditorWindow, TheTextMenuOffersTheParagraphAndListDialogs) {
    TfrmKibRichTextEditor& window = OpenNew();
    TJovOnContextMenuEvent popup = TaskHandler(&IJovArticleTaskUI::GetOnContextPopup);
    ASSERT_TRUE(popup);
    // Fires the callback the editor uses to ask for its menu. The names are collected while the
    // menu is up, and it is closed before the checks so that a failure does not leave a popup
    // open.
    popup(0, 0, 0);
    QStringList names;
    for (QAction* action : window.ContextMenu()->actions())
        names << action->objectName();
    window.ContextMenu()->close();
    EXPECT_TRUE(names.contains(QStringLiteral("acPopupParagraph")));
    EXPECT_TRUE(names.contains(QStringLiteral("acPopupBulletsNumbering")));
    EXPECT_EQ(window.Action(QStringLiteral("acPopupParagraph"))->text(),
              QStringLiteral("&Paragraph..."));
    EXPECT_EQ(window.Action(QStringLiteral("acPopupBulletsNumbering"))->text(),
              QStringLiteral("Bullets and &Numbering"));
}

TEST_F(EditorWindow, RibbonCommandsTakeTheProgramsPicturesAndThePaneToggleFollowsItsState) {
    (void)LoadServiceLibrary(QStringLiteral("Harrowin.dll"));
    // The picture module is set before the window opens, and the window is closed at the end
    // before the module is taken away.
    SetdmImages(std::make_unique<TdmImages>());
    TfrmKibRichTextEditor& window = OpenNew();
    const auto picture = [&](const char* command) {
        // Both sides are brought to 16 by 16 pixels in the same format, since images of different
        // formats do not compare as equal.
        return window.Action(QString::fromLatin1(command))
            ->icon()
            .pixmap(16, 16)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    const auto listed = [](int index) {
        return dmImages()->cximgl16x16.Image(index).convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_EQ(picture("acSave"), listed(27));
    EXPECT_EQ(picture("acPublish"), listed(14));
    EXPECT_EQ(picture("acCut"), listed(161));
    EXPECT_EQ(picture("acHelp"), listed(62));
    // The toggle has a picture for either state: 11 while the pane is shown and 10 while it is
    // hidden.
    window.ShowInfoPane();
    EXPECT_EQ(picture("acInfoBarShowHide"), listed(11));
    window.HideInfoPane();
    EXPECT_EQ(picture("acInfoBarShowHide"), listed(10));
    CloseWindow();
    SetdmImages(nullptr);
}

TEST_F(EditorWindow, TheCloseQuestionKeepsOrClosesTheWindow) {
    struct Case {
        const char* Name;
        QString Title;
        int Answer;
        bool Closes;
        bool Saved;
    };
    // Only a yes with a usable title both saves and closes. With an empty title the yes leads to a
    // save that is refused, so the window has to stay open with its changes.
    const Case cases[] = {
        {"cancel keeps the changes", QStringLiteral("Kept"), IDCANCEL, false, false},
        {"no closes unsaved", QStringLiteral("Dropped"), IDNO, true, false},
        {"yes saves and closes", QStringLiteral("Saved"), IDYES, true, true},
        {"yes with an empty title stays", QString(), IDYES, false, false},
    };
    for (const Case& c : cases) {
        // Answers and reloads are cleared for each case, because Shown[0] has to be this case's
        // question and the reload count is compared with 0 or 1.
        answers_ = {};
        reloaded_.clear();
        TfrmKibRichTextEditor& window = OpenNew();
        if (!c.Title.isEmpty())
            TypeTitle(c.Title);
        TypeIntoEditor(QStringLiteral("words"));
        // One answer is queued for the question. In the empty title case a second box follows,
        // finds the queue empty and gets the default answer.
        answers_.Queue = {c.Answer};
        window.close();
        QApplication::processEvents();
        ASSERT_FALSE(answers_.Shown.empty()) << c.Name;
        EXPECT_EQ(answers_.Shown[0].Text,
                  c.Title.isEmpty()
                      ? QStringLiteral("Do you want to save changes made to this entry?")
                      : QStringLiteral("Do you want to save changes made to \"%1\"?").arg(c.Title))
            << c.Name;
        // A closed window may already be gone: its delete is deferred.
        EXPECT_EQ(window_ && window_->isVisible(), !c.Closes) << c.Name;
        EXPECT_EQ(reloaded_.size(), c.Saved ? 1u : 0u) << c.Name;
        // The reference is used only when the window was meant to stay; after a real close the
        // object behind it may be gone.
        if (!c.Closes) {
            EXPECT_TRUE(window.IsModified()) << c.Name;
        }
        CloseWindow();
    }
}

TEST_F(EditorWindow, TheTaskClosesTheWindowWithoutAsking) {
    OpenNew();
    TypeIntoEditor(QStringLiteral("words"));
    // The text is modified, so closing by the user would ask. A close that comes from the task
    // goes through without a box, and the window may end up hidden or already deleted.
    task_->CloseEditor(true);
    QApplication::processEvents();
    EXPECT_TRUE(answers_.Shown.empty());
    EXPECT_TRUE(!window_ || !window_->isVisible());
}

TEST_F(EditorWindow, ARefusedSaveKeepsTheArticleModifiedAndTheWindowOpen) {
    // The store has no collection -99.
    task_ = MakeTask();
    // Only the store can notice the missing collection: the title is filled in, so the window's
    // own check lets the save through.
    task_->NewDocument(1, 0, -99, 0);
    TfrmKibRichTextEditor& window = Open(task_);
    TypeTitle(QStringLiteral("Nowhere to go"));
    answers_.Queue = {IDYES};
    window.close();
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.IsModified());
    EXPECT_TRUE(window.StatusBar()->IsItemVisible(QStringLiteral("siModified")));
    EXPECT_TRUE(reloaded_.empty());
    // The first box is the question answered with yes, the second the error from the failed save.
    // The window then has to look as it did before the attempt, still modified and with no reload
    // sent.
    ASSERT_EQ(answers_.Shown.size(), 2u);
    EXPECT_EQ(answers_.Shown[1].Icon, TKibMessageIcon::Error);
}

// Commands that act on the text under the caret and so make no sense while the focus is in another
// field. The list mixes clipboard, formatting, search and insert commands.
const char* const kEditingCommands[] = {
    "acPaste",  "acCut",         "acCopy",      "acBold",      "acItalic",   "acUnderline",
    "acUndo",   "acRedo",        "acSelectAll", "acFind",      "acReplace",  "acChangeFontColor",
    "acBullet", "acAlignCenter", "acTable",     "acHyperlink", "acWordCount"};

TEST_F(EditorWindow, WithoutEditorFocusEveryEditingCommandIsOff) {
    TfrmKibRichTextEditor& window = OpenNew();
    TypeIntoEditor(QStringLiteral("some text"));
    window.UpdateActions();
    // These two are checked as enabled first, so that finding them off later can be put down to
    // the lost focus and not to a command that was off from the start.
    EXPECT_TRUE(Enabled("acBold"));
    EXPECT_TRUE(Enabled("acUndo"));
    window.TitleBox()->setFocus();
    QApplication::processEvents();
    window.UpdateActions();
    for (const char* command : kEditingCommands)
        EXPECT_FALSE(Enabled(command)) << command;
    EXPECT_FALSE(window.FontNameBox()->isEnabled());
    EXPECT_FALSE(window.FontSizeBox()->isEnabled());
}

// The rich-text editor has no spell checker or thesaurus: their commands
// stay off where the other proofing command works.
TEST_F(EditorWindow, ARichTextEntryOffersNoSpellCheckOrThesaurus) {
    TfrmKibRichTextEditor& window = OpenNew();
    TypeIntoEditor(QStringLiteral("some text"));
    window.UpdateActions();
    // This one works on the same text and focus, which shows that the two below are off for their
    // own reason.
    EXPECT_TRUE(Enabled("acWordCount"));
    EXPECT_FALSE(Enabled("acSpellCheck"));
    EXPECT_FALSE(Enabled("acThesaurus"));
}

TEST_F(EditorWindow, SelectionKindsSwitchFormattingAndClipboardCommands) {
    struct Case {
        const char* Name;
        uint8_t Kind;
        bool Formatting;
        bool CutCopy;
    };
    // For a picture, kind 4, formatting is off, cut and copy are on and the Picture Tools tab
    // appears. For a table cell, kind 6, it is the other way round, and splitting the cell is
    // offered as well.
    const Case cases[] = {
        {"text selection", 1, true, true}, {"picture", 4, false, true},
        {"emoticon", 5, false, true},      {"table cell", 6, true, false},
        {"caret only", 0, true, false},
    };
    TfrmKibRichTextEditor& window = OpenNew();
    FocusEditor();
    const TJovOnStateChangeEvent kindChange =
        TaskHandler(&IJovArticleTaskUI::GetOnSelectionKindChange);
    ASSERT_TRUE(kindChange);
    for (const Case& c : cases) {
        // Firing the callback tells the window a kind without a real selection in the text.
        // UpdateActions then works out the commands from that kind.
        kindChange(c.Kind);
        window.UpdateActions();
        for (const char* formatting :
             {"acBold", "acItalic", "acChangeFontColor", "acFillColor", "acIncreaseSize"})
            EXPECT_EQ(Enabled(formatting), c.Formatting) << c.Name << " " << formatting;
        EXPECT_EQ(window.FontSizeBox()->isEnabled(), c.Formatting) << c.Name;
        EXPECT_EQ(Enabled("acCut"), c.CutCopy) << c.Name;
        EXPECT_EQ(Enabled("acCopy"), c.CutCopy) << c.Name;
        EXPECT_TRUE(Enabled("acPaste")) << c.Name;
        EXPECT_EQ(Enabled("acPopupSpliCell"), c.Kind == 6) << c.Name;
        EXPECT_EQ(window.Ribbon()->IsContextVisible(QStringLiteral("Picture Tools")), c.Kind == 4)
            << c.Name;
    }
}

TEST_F(EditorWindow, TheFontSizeBoxTakesOneTo1638AndDigitsOnly) {
    TfrmKibRichTextEditor& window = OpenNew();
    int beeps = 0;
    window.Beep = [&beeps] { ++beeps; };
    QLineEdit* box = window.FontSizeBox()->lineEdit();
    ASSERT_NE(box, nullptr);
    FocusEditor();
    // The focus leaves the text but stays with the editor's own controls, so unlike the title box
    // this must not switch the size box off.
    box->setFocus();
    window.UpdateActions();
    ASSERT_TRUE(box->isEnabled()) << "the size box is the editor's, not a place away from it";
    // One value below the range and one above it; either has to bring up the message exactly once
    // when Return is pressed.
    for (const char* typed : {"0", "2000"}) {
        answers_ = {};
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(typed));
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_EQ(answers_.Shown.size(), 1u) << typed;
        EXPECT_EQ(answers_.Shown[0].Text, QStringLiteral("The number must be between 1 and 1638."));
    }
    answers_ = {};
    box->clear();
    // The letter is refused as it is typed and beeps once, leaving 12. That lies in the range, so
    // Return brings up no message.
    QTest::keyClicks(box, QStringLiteral("1a2"));
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    EXPECT_EQ(beeps, 1);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(answers_.Shown.empty());
}

TEST_F(EditorWindow, FindAndReplaceReachTheTaskAndItsResultsAreShown) {
    TfrmKibRichTextEditor& window = OpenNew();
    TypeIntoEditor(QStringLiteral("one two one"));
    window.Action(QStringLiteral("acFind"))->trigger();
    TfrmKibDlgFindReplace* dialog = window.FindDialog();
    ASSERT_TRUE(dialog->isVisible());
    // The word is not in the text, so the request has to travel from the dialog through the window
    // to the task and come back as a message.
    dialog->edtFind()->setText(QStringLiteral("missing"));
    dialog->btnFindNext()->click();
    ASSERT_FALSE(answers_.Shown.empty());
    EXPECT_EQ(answers_.Shown.back().Text, QStringLiteral("The specified text was not found."));

    const TJovOnFindResultEvent result = TaskHandler(&IJovArticleTaskUI::GetOnFindResult);
    const std::pair<int, const char*> messages[] = {{2, "Reached the beginning of entry."},
                                                    {3, "Reached the end of entry."}};
    for (const auto& [code, text] : messages) {
        // Fires the task's result callback directly, so both messages are covered without steering
        // a real search to either end of the entry.
        result(code);
        EXPECT_EQ(answers_.Shown.back().Text, QString::fromLatin1(text));
    }

    window.Action(QStringLiteral("acReplace"))->trigger();
    EXPECT_EQ(dialog->Pages()->currentIndex(), 1);
    dialog->edtFind()->setText(QStringLiteral("one"));
    dialog->edtReplace()->setText(QStringLiteral("three"));
    // The text \"one two one\" holds two matches, hence 2 replacements and \"three two three\".
    // The dialog is the one opened for finding, now switched to its replace page.
    dialog->btnReplaceAll()->click();
    // Only the end of the sentence is compared, because the message begins with words this test
    // does not fix.
    EXPECT_TRUE(answers_.Shown.back().Text.endsWith(
        QStringLiteral("has completed its search of the document and has made 2 replacements.")))
        << answers_.Shown.back().Text.toStdString();
    IPtr<IJovArticleTaskProperties> properties;
    task_->GetProperties(properties);
    QString text;
    task_->GetSelectedText(text);
    // The text is read back through the selection; selecting everything first makes
    // GetSelectedText return the whole entry.
    task_->SelectAll();
    task_->GetSelectedText(text);
    EXPECT_EQ(text.trimmed(), QStringLiteral("three two three"));
}

TEST(FindReplaceDialog, NewSearchFollowsTheTextAndEventsMustBeSet) {
    EnsureWidgetTestApp();
    TfrmKibDlgFindReplace dialog(nullptr, false);
    std::vector<std::pair<QString, bool>> finds;
    std::vector<TKibFindReplaceOptionsRec> options;
    dialog.OnFindNext = [&](const QString& text, const TKibFindReplaceOptionsRec& o,
                            bool newSearch) {
        finds.emplace_back(text, newSearch);
        options.push_back(o);
    };
    dialog.Open();
    dialog.edtFind()->setText(QStringLiteral("river"));
    dialog.btnFindNext()->click();
    dialog.btnFindNext()->click();
    // The flag tells the receiver whether to start over. It is true for the first search, false
    // when the same text is searched again, and true once the text changes or the dialog is opened
    // anew.
    dialog.edtFind()->setText(QStringLiteral("rivers"));
    QTest::keyClick(dialog.edtFind(), Qt::Key_Return);
    dialog.Open();
    dialog.btnFindNext()->click();
    const std::vector<std::pair<QString, bool>> expected = {{QStringLiteral("river"), true},
                                                            {QStringLiteral("river"), false},
                                                            {QStringLiteral("rivers"), true},
                                                            {QStringLiteral("rivers"), true}};
    EXPECT_EQ(finds, expected);
    ASSERT_FALSE(options.empty());
    EXPECT_EQ(options[0].Direction, 1);
    EXPECT_EQ(options[0].Start, 0);
    EXPECT_FALSE(options[0].MatchCase);
    EXPECT_FALSE(options[0].WholeWord);

    // One replace event alone is not enough.
    int replaces = 0;
    dialog.OnReplace = [&](const QString&, const QString&, bool, const TKibFindReplaceOptionsRec&) {
        ++replaces;
    };
    // OnReplaceAll is still unset, so neither button may call OnReplace, not even the one whose
    // own event is there.
    dialog.btnReplace()->click();
    dialog.btnReplaceAll()->click();
    EXPECT_EQ(replaces, 0);

    dialog.OnFindNext = {};
    // With the event removed the click has to be harmless, and the number of recorded searches
    // stays at four.
    dialog.btnFindNext()->click();
    EXPECT_EQ(finds.size(), expected.size());
    dialog.btnCancel()->click();
    EXPECT_FALSE(dialog.isVisible());

    // The second argument makes a dialog for finding alone: its replace page is hidden and its
    // title is the shorter one.
    TfrmKibDlgFindReplace findOnly(nullptr, true);
    EXPECT_EQ(findOnly.windowTitle(), QStringLiteral("Find"));
    EXPECT_FALSE(findOnly.Pages()->isTabVisible(1));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Find And Replace"));
}

TEST_F(EditorWindow, TheLayoutComesBackAfterTheWindowCloses) {
    TfrmKibRichTextEditor& window = OpenNew();
    EXPECT_TRUE(window.NavBar()->IsCollapsed())
        << "without a pane layout the pane starts collapsed";
    window.Ribbon()->SetMinimized(true);
    window.ShowInfoPane();
    window.NavBar()->SetPaneWidth(312);
    EXPECT_EQ(window.Action(QStringLiteral("acRibbonShowHide"))->text(),
              QStringLiteral("Maximize the Ribbon"));
    // The layout is written when the window closes, so the next window finds the minimized ribbon,
    // the open pane and its width of 312.
    CloseWindow();

    TfrmKibRichTextEditor& again = OpenNew();
    EXPECT_TRUE(again.Ribbon()->IsMinimized());
    EXPECT_FALSE(again.NavBar()->IsCollapsed());
    EXPECT_EQ(again.NavBar()->PaneWidth(), 312);
    EXPECT_EQ(again.Action(QStringLiteral("acInfoBarShowHide"))->text(),
              QStringLiteral("Hide Information Pane"));
    again.HideInfoPane();
    CloseWindow();
    // The starting values differ from both expected ones, so a read that changes nothing cannot
    // pass. Collapsing the pane must not overwrite its width, which is still 312.
    TJovNavBarStateRec state{0, false};
    TJovFileStorage::ReadNavBarState(JovFileStorage()->GetFilePath(19), state);
    EXPECT_EQ(state.Width, 312);
    EXPECT_TRUE(state.Collapsed);
}

// The library's collection choice list: two roots, a child and a root
// sorted last by its SortField.
class ChangeCollection : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        collections_.AddField(QStringLiteral("CVKDAG_ID"), TFieldType::Integer);
        collections_.AddField(QStringLiteral("CVKDAG_PID"), TFieldType::Integer);
        collections_.AddField(QStringLiteral("CVKDAG_NAME"), TFieldType::String, 100);
        collections_.AddField(QStringLiteral("CVKDAG_TYPE"), TFieldType::Integer);
        collections_.AddField(QStringLiteral("SortField"), TFieldType::Integer);
        collections_.CreateDataSet();
        struct Row {
            int Id, Parent;
            const char* Name;
            int Type, Sort;
        };
        // A parent of -1 marks a root, and Rivers hangs under Travel through id 10. The first row
        // has the highest sort number, so the order of insertion differs from the order by
        // SortField.
        for (const Row& r : {Row{-2, -1, "Unclassified Entries", 1, 4}, Row{10, -1, "Travel", 0, 1},
                             Row{11, 10, "Rivers", 0, 0}, Row{12, -1, "Work", 0, 2}}) {
            collections_.Append();
            collections_.SetFieldValue(QStringLiteral("CVKDAG_ID"), r.Id);
            collections_.SetFieldValue(QStringLiteral("CVKDAG_PID"), r.Parent);
            collections_.SetFieldValue(QStringLiteral("CVKDAG_NAME"), QString::fromLatin1(r.Name));
            collections_.SetFieldValue(QStringLiteral("CVKDAG_TYPE"), r.Type);
            collections_.SetFieldValue(QStringLiteral("SortField"), r.Sort);
            collections_.Post();
        }
    }

    // Runs the dialog; act works inside its modal run.
    int Run(TfrmKibDlgChangeCollection& dialog, int32_t id,
            const std::function<void(TfrmKibDlgChangeCollection&)>& act) {
        // The dialog lives on the caller's stack and is asked for its choice after the run, so it
        // must not delete itself when it closes.
        dialog.SetFreeOnClose(false);
        dialog.resize(360, 420);
        // Execute blocks in its own event loop, so the work is queued beforehand and runs as soon
        // as that loop starts. Capturing by reference is fine because Run does not return before
        // the loop ends.
        QTimer::singleShot(0, &dialog, [&] {
            act(dialog);
            // If act leaves no result, also when an ASSERT inside it returns early, cancelling
            // here ends the modal loop; otherwise the test would hang.
            if (dialog.ModalResult() == mrNone)
                dialog.SetModalResult(mrCancel);
        });
        return dialog.Execute(id);
    }

    static QModelIndex NodeNamed(QTreeView* tree, const QString& name) {
        // The search goes down into child nodes and stops at the first hit. Without a hit the list
        // is empty, and value(0) gives an invalid index instead of reading past the end.
        const QModelIndexList found = tree->model()->match(
            tree->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchRecursive);
        return found.value(0);
    }

    TClientDataSet collections_{QStringLiteral("cdsArticleCategoryChoose")};
};

TEST_F(ChangeCollection, OkHandsBackTheFocusedCollectionAndAnUnknownIdStaysWhereTheListWas) {
    struct Case {
        const char* Name;
        int32_t Start;
        int32_t Chosen;
        const char* ChosenName;
    };
    const Case cases[] = {
        {"a child", 11, 11, "Rivers"},
        {"a root", -2, -2, "Unclassified Entries"},
        {"no such id", 999, 12, "Work"},
    };
    for (const Case& c : cases) {
        // Parks the data set on Work before the dialog is made. Id 999 does not exist, so the
        // dialog has to stay on that row and hand back 12.
        ASSERT_TRUE(collections_.Locate(QStringLiteral("CVKDAG_ID"), 12));
        TfrmKibDlgChangeCollection dialog(collections_);
        QString current;
        const int result = Run(dialog, c.Start, [&](TfrmKibDlgChangeCollection& shown) {
            // Read inside the modal run, while the tree still shows where the dialog started, and
            // compared after it has closed.
            current = shown.Tree()->currentIndex().data().toString();
            shown.SetModalResult(mrOk);
        });
        EXPECT_EQ(result, mrOk) << c.Name;
        EXPECT_EQ(current, QString::fromLatin1(c.ChosenName)) << c.Name;
        EXPECT_EQ(dialog.ChosenId(), c.Chosen) << c.Name;
        EXPECT_EQ(dialog.ChosenName(), QString::fromLatin1(c.ChosenName)) << c.Name;
        EXPECT_EQ(dialog.ChosenType(), c.Chosen == -2 ? 1 : 0) << c.Name;
    }
}

TEST_F(ChangeCollection, EveryCollectionShowsThePictureOfItsType) {
    (void)LoadServiceLibrary(QStringLiteral("Harrowin.dll"));
    SetdmImages(std::make_unique<TdmImages>());
    TfrmKibDlgChangeCollection dialog(collections_);
    QAbstractItemModel* model = dialog.Tree()->model();
    // The collection of type 1 is shown with picture 26 and those of type 0 with picture 52,
    // whether they are roots or children.
    const struct {
        const char* name;
        int image;
    } nodes[] = {{"Unclassified Entries", 26}, {"Travel", 52}, {"Rivers", 52}};
    for (const auto& n : nodes) {
        const QModelIndex node = NodeNamed(dialog.Tree(), QString::fromLatin1(n.name));
        ASSERT_TRUE(node.isValid()) << n.name;
        const QIcon icon = model->data(node, Qt::DecorationRole).value<QIcon>();
        EXPECT_EQ(icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
                  dmImages()->cximgl16x16.Image(n.image).convertToFormat(QImage::Format_ARGB32))
            << n.name;
    }
    SetdmImages(nullptr);
}

TEST_F(ChangeCollection, ADoubleClickClosesOnlyOnANodeAndTakesThatNode) {
    TfrmKibDlgChangeCollection dialog(collections_);
    bool openAfterEmptySpace = false;
    const int result = Run(dialog, 11, [&](TfrmKibDlgChangeCollection& shown) {
        QTreeView* tree = shown.Tree();
        QWidget* viewport = tree->viewport();
        // Run sizes the dialog so that the few nodes leave room below them. The point lies four
        // pixels above the lower edge, and the next line makes sure that no node is there.
        const QPoint empty(viewport->width() / 2, viewport->height() - 4);
        ASSERT_FALSE(tree->indexAt(empty).isValid());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, empty);
        // Still having no modal result means the double click on empty space did not close the
        // dialog. It is noted here because the later double click sets one.
        openAfterEmptySpace = shown.ModalResult() == mrNone;
        const QRect work = tree->visualRect(NodeNamed(tree, QStringLiteral("Work")));
        ASSERT_TRUE(work.isValid());
        QTest::mouseClick(viewport, Qt::LeftButton, {}, work.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, work.center());
    });
    EXPECT_TRUE(openAfterEmptySpace);
    EXPECT_EQ(result, mrOk);
    // The dialog opened on Rivers, so 12 can only come from the node that was clicked. The shared
    // data set has to have moved to the same row.
    EXPECT_EQ(dialog.ChosenId(), 12);
    EXPECT_EQ(collections_.FieldByName(QStringLiteral("CVKDAG_ID")).AsInteger(), 12);
}

TEST_F(ChangeCollection, CancelGivesTheCancelResult) {
    TfrmKibDlgChangeCollection dialog(collections_);
    // The empty action does nothing, so Run sets the cancel result itself and the test sees
    // whether Execute passes it on.
    EXPECT_EQ(Run(dialog, 10, [](TfrmKibDlgChangeCollection&) {}), mrCancel);
}

class ColorPicker : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        menu_ = std::make_unique<QMenu>();
        target_ = std::make_unique<QAction>(nullptr);
        TColorPickerController::TCreateInfo info;
        info.Title = QStringLiteral("Font Colors");
        info.Menu = menu_.get();
        // The gallery is a child of the menu, which deletes it. The two glyphs are plain white and
        // plain black, so one pixel tells which of them was drawn.
        info.Gallery = new TJebRibbonGallery(menu_.get());
        info.Glyph = QImage(16, 16, QImage::Format_ARGB32);
        info.Glyph.fill(Qt::white);
        info.GlyphForMagenta = QImage(16, 16, QImage::Format_ARGB32);
        info.GlyphForMagenta.fill(Qt::black);
        info.TargetGlyph = target_.get();
        info.AutomaticCaption = QStringLiteral("&Default Color");
        info.MoreCaption = QStringLiteral("&More Colors...");
        info.RecentCaption = QStringLiteral("Recently Used Colors");
        picker_ = std::make_unique<TColorPickerController>(std::move(info));
    }
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QAction> target_;
    // Declared last and so destroyed first, before the menu and the action it was given plain
    // pointers to.
    std::unique_ptr<TColorPickerController> picker_;
};

TEST_F(ColorPicker, PaletteColoursSelectTheirItemAndOthersOneRecentItem) {
    TJebRibbonGallery* gallery = picker_->Gallery();
    const int standard = picker_->StandardGroup();
    const int recent = picker_->RecentGroup();
    EXPECT_EQ(gallery->ItemCount(standard), 40);
    EXPECT_EQ(gallery->ItemCaption(standard, 1), QStringLiteral("$003090"));

    // This colour is one of the 40 in the palette: item 9 is selected and nothing goes to the
    // recent group, whose header stays hidden while it is empty.
    picker_->SetColor(0x0068FF);
    EXPECT_EQ(gallery->SelectedItem(), std::make_pair(standard, 9));
    EXPECT_EQ(gallery->ItemCount(recent), 0);
    EXPECT_FALSE(gallery->IsGroupHeaderVisible(recent));

    picker_->SetColor(0x123456);
    EXPECT_EQ(gallery->ItemCount(recent), 1);
    EXPECT_TRUE(gallery->IsGroupHeaderVisible(recent));
    EXPECT_EQ(gallery->SelectedItem(), std::make_pair(recent, 0));
    // Going to a palette colour and back must find the recent entry again instead of adding a
    // second one.
    picker_->SetColor(0x0068FF);
    picker_->SetColor(0x123456);
    EXPECT_EQ(gallery->ItemCount(recent), 1);
    EXPECT_EQ(gallery->SelectedItem(), std::make_pair(recent, 0));

    // Zero stands for the automatic colour here: the button is checked, and the gallery selects
    // nothing, which it reports as the pair of -1.
    picker_->SetColor(0);
    EXPECT_TRUE(picker_->AutomaticButton()->isChecked());
    EXPECT_EQ(gallery->SelectedItem(), std::make_pair(-1, -1));

    // A cancelled dialog after the automatic entry leaves More Colors released.
    picker_->AutomaticClick();
    picker_->RunColorDialog = [](int32_t&) { return false; };
    picker_->MoreColorsClick();
    EXPECT_FALSE(picker_->MoreColorsButton()->isChecked());
}

TEST_F(ColorPicker, MagentaDrawsTheBarIntoTheAlternateGlyph) {
    struct Case {
        int32_t Color;
        QColor Glyph;
        QColor Bar;
    };
    // Colour values carry red in the lowest byte, so 0x0000FF has to paint a red bar. Magenta
    // reads the same in both directions, and it is the one that switches to the black glyph.
    const Case cases[] = {
        {0xFF00FF, Qt::black, QColor(0xFF, 0x00, 0xFF)},
        {0x0000FF, Qt::white, QColor(0xFF, 0x00, 0x00)},
    };
    int changes = 0;
    picker_->OnColorChanged = [&changes](TColorPickerController&) { ++changes; };
    for (const Case& c : cases) {
        picker_->SetColor(c.Color);
        const QImage& glyph = picker_->TargetImage();
        // Row 2 lies in the picture above the bar and row 13 inside it, so the two pixels check
        // glyph and bar separately.
        EXPECT_EQ(glyph.pixelColor(8, 2), c.Glyph) << std::hex << c.Color;
        EXPECT_EQ(glyph.pixelColor(5, 13), c.Bar) << std::hex << c.Color;
    }
    EXPECT_EQ(changes, 2);
    picker_->SetColor(0x0000FF);
    EXPECT_EQ(changes, 2) << "an unchanged colour fires nothing";
}

TEST(SymbolGrid, TwoHundredPixelsHoldFourCellsARow) {
    EnsureWidgetTestApp();
    TJebSymbolGridView grid;
    grid.resize(200, 300);
    grid.SetSymbols({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
    EXPECT_EQ(grid.HorzSymbolCount, 4);
    EXPECT_EQ(grid.RowCount(), 2);
    ASSERT_EQ(grid.CellRects().size(), 9);
    // Cells are 40 pixels wide with gaps of 5, so column n starts at 5 + 45n: 5, 50, 95 and 140. A
    // fifth would end at 225, beyond the width of 200, so cell 4 starts the next row at y 50.
    EXPECT_EQ(grid.CellRects()[3], QRect(140, 5, 40, 40));
    EXPECT_EQ(grid.CellRects()[4], QRect(5, 50, 40, 40));

    QString clicked;
    grid.OnCellClick = [&clicked](const QString& symbol) { clicked = symbol; };
    grid.show();
    // The point (60,60) lies in the second column of the second row, which is index 4 + 1 = 5, the
    // symbol f.
    QTest::mouseMove(&grid, QPoint(60, 60));
    EXPECT_EQ(grid.HoveredIndex(), 5);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(clicked, QStringLiteral("f"));
    clicked.clear();
    // The first cell ends before 45 and the next starts at 50, so this point falls into the gap:
    // nothing is hovered and no click is reported.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(47, 47));
    EXPECT_EQ(grid.HoveredIndex(), -1);
    EXPECT_TRUE(clicked.isEmpty());
}

}  // namespace

namespace {

// Pictures of the window and of each ribbon tab, for a look under Xvfb:
// set TARNWICK_SCREENSHOT_DIR to a folder.
TEST_F(EditorWindow, Screenshots) {
    const QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "no TARNWICK_SCREENSHOT_DIR";
    TfrmKibRichTextEditor& window = OpenNew();
    TypeTitle(QStringLiteral("A walk by the river"));
    TypeIntoEditor(QStringLiteral("The water was high after the rain."));
    window.ShowInfoPane();
    TJebRibbon* ribbon = window.Ribbon();
    const auto shoot = [&](const QString& name) {
        // The wait runs the event loop, so pending layout and painting are done before the window
        // is grabbed.
        QTest::qWait(50);
        window.grab().save(QStringLiteral("%1/editor-%2.png").arg(folder, name));
    };
    shoot(QStringLiteral("window"));
    for (int tab = 0; tab < ribbon->TabCount(); ++tab) {
        if (!ribbon->IsTabVisible(tab))
            continue;
        ribbon->SetActiveTab(tab);
        shoot(QStringLiteral("tab-%1").arg(tab));
    }
    // Each contextual tab in its own context.
    const TJovOnStateChangeEvent kindChange =
        TaskHandler(&IJovArticleTaskUI::GetOnSelectionKindChange);
    // Kind 4 is the picture selection, which brings up the Picture Tools tab. Kind 0 afterwards
    // puts the window back to a plain caret before the Print context is shown.
    kindChange(4);
    ribbon->SetActiveTab(ribbon->TabIndex(QStringLiteral("rtFormat")));
    shoot(QStringLiteral("picture-tools"));
    kindChange(0);
    ribbon->SetContextVisible(QStringLiteral("Print"), true, true);
    shoot(QStringLiteral("print-preview"));
    ribbon->HideContextualTabs();
    PickMood(false, 104);
    window.findChild<QToolButton*>(QStringLiteral("btnMood"))->click();
    QTest::qWait(50);
    // The popup is a window of its own and would be missing from a grab of the editor, so it is
    // grabbed separately.
    window.GridMenu(false)->grab().save(folder + QStringLiteral("/editor-mood-menu.png"));
    window.GridMenu(false)->hide();
    ribbon->Backstage()->Open();
    shoot(QStringLiteral("backstage"));
}

}  // namespace
