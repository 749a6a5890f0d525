/*
 * Drives TJovArticleTask against a real signed-in store while mock editors take the place of the
 * rich-text and HTML editors. The fixture copies a store, signs in and installs two editor
 * factories that keep each mock they make in rich_ or html_. A test makes a task, takes its mock
 * from those lists, and checks either what the task asks of the editor or what it passes on to the
 * host's events. The factories are shared by all tasks in the process, so they are put back after
 * each test. What an editor must do while it is being made has to be set in onMade_ beforehand.
 */
#include "Exception.h"
#include "FbDatabase.h"
#include "JovArticleManager.h"
#include "JovArticleTask.h"
#include "JovArticleTaskFactory.h"
#include "JovArticleTaskPreview.h"
#include "JovWordCountDialogFactory.h"
#include "KibArticleTaskThreadSafe.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "LannixArticleIntf.h"
#include "LannixIntf.h"
#include "LannixPhotoIntf.h"
#include "LannixTestStore.h"
#include "MessageWindow.h"
#include "MockJovEditor.h"
#include "SyncObjects.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <thread>

using ::testing::_;
using ::testing::InSequence;
using ::testing::Invoke;
using ::testing::NiceMock;
using ::testing::Return;

namespace {

using TEditor = NiceMock<TMockJovEditor>;

// Widgets need a QApplication, and there can be just one, so an existing instance is kept. The
// arguments are static because QApplication holds on to argc and argv for its whole life.
void EnsureWidgetsApp() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The UTF-8 byte order mark is dropped, so a text compares equal whether or not its file was
// written with one.
QString ReadText(const QString& fileName) {
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

// A failed ASSERT leaves this function only; the calling test goes on and fails later on the
// missing text.
void WriteText(const QString& fileName, const QByteArray& text) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A signed-in store with the real libraries loaded; both editor factories
// hand out mock editors that the test keeps.
class ArticleTask : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetsApp();
        TLannixTestStore::LoadSystemService();
        for (const char* library : {"Lannix.dll", "Dunmere.dll", "Eskrow.dll"})
            ASSERT_TRUE(LoadServiceLibrary(QString::fromLatin1(library))) << library;
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        {
            // The row is added through a connection of its own, which is closed before the sign-in
            // opens the same file. NewTask puts its documents into group -2, the group added here.
            TFbConnection connection;
            connection.Open(path_);
            connection.Transaction().Start();
            connection.ExecuteImmediate(
                QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, "
                               "CVKDAG_TYPE) values (-2, 'Unclassified', 0)"));
            connection.Close();
        }
        GetDBTask(root_);
        ASSERT_EQ(root_->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                               kLannixLoginKindOrdinary, token_),
                  kLannixLoginOk);
        // The factory captures the fixture, so it must not stay installed after the test. The mock
        // is kept in the list and shown to onMade_ before the task receives it, so expectations
        // can cover the very first calls.
        oldRich_ = TKibArticleTaskThreadSafe::SetEditorFactory([this] {
            auto editor = MakeInterfaced<TEditor>();
            rich_.push_back(editor);
            if (onMade_)
                onMade_(*editor, true);
            return IPtr<IJovEditor>(editor);
        });
        oldHTML_ = TJovArticleTask::SetHTMLEditorFactory([this](const TJovCreateInfoRec&) {
            auto editor = MakeInterfaced<TEditor>();
            html_.push_back(editor);
            if (onMade_)
                onMade_(*editor, false);
            return IPtr<IJovEditor>(editor);
        });
    }

    void TearDown() override {
        TKibArticleTaskThreadSafe::SetEditorFactory(std::move(oldRich_));
        TJovArticleTask::SetHTMLEditorFactory(std::move(oldHTML_));
    }

    // Gives a task that is signed in and has its fonts but holds no document, ready for
    // LoadArticle or NewDocument.
    IPtr<TJovArticleTask> MakeTask() {
        auto task = MakeInterfaced<TJovArticleTask>();
        task->Initialize(token_, 0);
        TJovDefaultFontRec fonts;
        // The two fonts differ so that a test can tell which one was used: the font events compare
        // with the stored Arial 10, while the preview page and the source gutter use the shown
        // Verdana.
        fonts.ShownFont = {QStringLiteral("Verdana"), 11, 0x0000FF};
        fonts.StoredFont = {QStringLiteral("Arial"), 10, 0};
        task->SetDefaultFont(fonts);
        return task;
    }

    IPtr<TJovArticleTask> NewTask(uint8_t type) {
        auto task = MakeTask();
        task->NewDocument(1, type, -2, 0);
        return task;
    }

    static void SetContent(TJovArticleTask& task, const QByteArray& bytes) {
        auto stream = std::make_unique<QBuffer>();
        // The data has to be set before the buffer is opened, as QBuffer refuses new data while it
        // is open.
        stream->setData(bytes);
        stream->open(QIODevice::ReadWrite);
        IPtr<IJovArticleTaskProperties> properties;
        task.GetProperties(properties);
        // Ownership of the stream passes to the article's properties; the helper keeps no pointer
        // to it.
        properties->SetContentStream(std::move(stream));
    }

    // The object returned is the one the task works with, so a title, a tag or a picture set
    // through it takes effect in the task.
    static IPtr<IJovArticleTaskProperties> PropertiesOf(TJovArticleTask& task) {
        IPtr<IJovArticleTaskProperties> properties;
        task.GetProperties(properties);
        return properties;
    }

    // Members are destroyed in reverse order, so the folder goes last, after the sign-in and the
    // editors.
    QTemporaryDir dir_;
    QString path_;
    TJovDBAuthenticateToken token_;
    IPtr<ILannix> root_;  // the sign-in lives as long as its root
    // These lists hold a reference to each mock, so an editor stays available for checks after its
    // task has released it.
    std::vector<IPtr<TEditor>> rich_;
    std::vector<IPtr<TEditor>> html_;
    std::function<void(TEditor&, bool rich)> onMade_;
    TJovRichEditorFactory oldRich_;
    TJovHTMLEditorFactory oldHTML_;
};

// The setters in the order the task must call them, compared as a whole: a missing, added or moved
// connection fails CreateEditorTwiceMakesOneEditorAndConnectsInOrder. A handler added to the task
// needs its place here as well.
const std::vector<std::string> kConnectOrder = {"SetOnCaretMove",
                                                "SetOnFontChange",
                                                "SetOnParagraphChange",
                                                "SetOnGetPictureById",
                                                "SetOnGetPictureBySource",
                                                "SetOnGetPictureByStoreId",
                                                "SetOnGetPictureByFile",
                                                "SetOnGetNextPictureNumber",
                                                "SetOnGetPlaceholderPicture",
                                                "SetOnEmoticonReplaced",
                                                "SetOnGetEmoticonByTag",
                                                "SetOnGetEmoticonURL",
                                                "SetOnIsEmoticonShortcut",
                                                "SetOnGetEmoticonByShortcut",
                                                "SetOnChange",
                                                "SetOnEnter",
                                                "SetOnExit",
                                                "SetOnContextMenu",
                                                "SetOnStateChange",
                                                "SetOnSourceViewNotify",
                                                "SetOnLinkHint",
                                                "SetOnLinkLeave",
                                                "SetOnSelectionFontChange",
                                                "SetOnGetPictureSize",
                                                "SetOnFindResult",
                                                "SetOnReplaceResult",
                                                "SetOnProcessHTML",
                                                "SetOnDropFiles",
                                                "SetOnPastePictureFile",
                                                "SetOnGetPictureFileName",
                                                "SetOnPreviewPageChange",
                                                "SetOnGetVideoHTML"};

// ---- core ----

TEST_F(ArticleTask, TypesChooseTheEditorAndAreStoredAsTheyLoad) {
    // Types 1, 50 and 51 share the HTML editor and are all stored as 1, so 50 and 51 do not
    // survive a save and a load. Type 0 has the rich editor and stays 0.
    struct Case {
        uint8_t type;
        bool rich, html;
        uint8_t stored;
    };
    for (const Case c : {Case{0, true, false, 0}, Case{1, false, true, 1}, Case{50, false, true, 1},
                         Case{51, false, true, 1}}) {
        SCOPED_TRACE(c.type);
        // Clearing the lists makes index 0 the editor of this round; the task loaded further down
        // adds another one.
        rich_.clear();
        html_.clear();
        auto task = NewTask(c.type);
        EXPECT_EQ(rich_.size(), c.rich ? 1u : 0u);
        EXPECT_EQ(html_.size(), c.html ? 1u : 0u);
        const IPtr<IJovEditor> current = task->GetCurrentEditor();
        ASSERT_TRUE(current);
        // The conditional indexes just the list that was filled for this type; element 0 of the
        // other one does not exist.
        EXPECT_EQ(current.get(), c.rich ? static_cast<IJovEditor*>(rich_[0].get())
                                        : static_cast<IJovEditor*>(html_[0].get()));
        ASSERT_TRUE(task->SaveArticle());
        EXPECT_EQ(task->GetCurrentEditor().get(), current.get());  // still the same editor

        // The type is read back through a second task, so it comes from the store and not from the
        // memory of the first.
        auto loaded = MakeTask();
        loaded->LoadArticle(PropertiesOf(*task)->GetArticleId());
        EXPECT_EQ(PropertiesOf(*loaded)->GetArticleType(), c.stored);
        EXPECT_TRUE(loaded->GetCurrentEditor());
    }
}

// A type without an editor is not refused when the document is made. The failure comes later, as
// an exception from the first command that needs an editor.
TEST_F(ArticleTask, AnUnknownTypeMakesNoEditorAndItsCommandsFail) {
    auto task = NewTask(7);
    EXPECT_TRUE(rich_.empty());
    EXPECT_TRUE(html_.empty());
    EXPECT_FALSE(task->GetCurrentEditor());
    EXPECT_THROW(task->SaveArticle(), Exception);
    EXPECT_THROW(task->SetBold(true), Exception);
}

TEST_F(ArticleTask, AMissingHTMLEditorLibraryLeavesTheTaskWithoutEditor) {
    // The factory returned by this call is the fixture's own and can be dropped, because TearDown
    // installs the one that was there before the fixture.
    TJovArticleTask::SetHTMLEditorFactory([](const TJovCreateInfoRec&) { return nullptr; });
    auto task = NewTask(1);
    EXPECT_FALSE(task->GetCurrentEditor());
    EXPECT_THROW(task->Undo(), Exception);
}

// A second CreateEditor keeps the editor, switches it to edit mode and connects the handlers
// again, but must not call Initialize a second time.
TEST_F(ArticleTask, CreateEditorTwiceMakesOneEditorAndConnectsInOrder) {
    auto task = NewTask(0);
    ASSERT_EQ(rich_.size(), 1u);
    EXPECT_CALL(*rich_[0], SetEditMode(true)).Times(1);
    EXPECT_CALL(*rich_[0], Initialize(_)).Times(0);
    // NewTask has already connected the handlers once, so the log is emptied to leave a single
    // round for the comparison.
    rich_[0]->SetterLog.clear();
    task->CreateEditor(0);
    EXPECT_EQ(rich_.size(), 1u);
    EXPECT_EQ(rich_[0]->SetterLog, kConnectOrder);
    EXPECT_EQ(task->GetEditorKey() > 0, true);
}

// Importing HTML into a rich-text task makes an HTML editor for the purpose and turns the article
// into type 1; the rich editor is not asked to load the parts.
TEST_F(ArticleTask, HTMLPartsGoIntoAnHTMLEditorOfARichTextTask) {
    auto task = NewTask(0);
    ASSERT_EQ(html_.size(), 0u);
    // The HTML editor is made and loaded within the one ImportHTMLFiles call, so its expectation
    // can be set only from here.
    onMade_ = [](TEditor& editor, bool rich) {
        if (!rich)
            EXPECT_CALL(editor, LoadFromHTMLWithPictures(QStringLiteral("/tmp/whole.html"), _));
    };
    EXPECT_CALL(*rich_[0], LoadFromHTMLWithPictures(_, _)).Times(0);
    TJovHTMLFilesRec files;
    files.Kind = 1;
    files.Whole = QStringLiteral("/tmp/whole.html");
    task->ImportHTMLFiles(files);
    ASSERT_EQ(html_.size(), 1u);
    // Loading the article makes another HTML editor, which would inherit an expectation that
    // nothing fulfils.
    onMade_ = nullptr;
    auto loaded = MakeTask();
    // No SaveArticle was called, so the import itself must have stored the article for this load
    // to find it.
    loaded->LoadArticle(PropertiesOf(*task)->GetArticleId());
    EXPECT_EQ(PropertiesOf(*loaded)->GetArticleType(), 1);
    EXPECT_EQ(PropertiesOf(*loaded)->GetCollectionId(), -2);
}

TEST_F(ArticleTask, ADestroyedTaskLeavesItsEditorsWithoutHandlers) {
    auto task = NewTask(1);
    // The extra reference keeps the mock alive past the task. Its handlers must be empty by then,
    // as a later notification would otherwise reach a destroyed task.
    const IPtr<TEditor> editor = html_[0];
    task = nullptr;
    EXPECT_FALSE(editor->OnChange);
    EXPECT_FALSE(editor->OnCaretMove);
}

// ---- events ----

TEST_F(ArticleTask, EditorNotificationsReachTheHostAdjusted) {
    auto task = NewTask(0);
    TEditor& editor = *rich_[0];
    TJovFontInfoRec font;
    task->SetOnFontChange([&](TJovFontInfoRec& f) { font = f; });
    // No check below expects 99. Both the context menu and the selection kind write to this one
    // variable.
    uint8_t context = 99;
    task->SetOnContextPopup([&](uint8_t kind, int32_t, int32_t) { context = kind; });
    task->SetOnSelectionKindChange([&](uint8_t kind) { context = kind; });
    QString status;
    task->SetOnStatusText([&](const QString& text, bool) { status = text; });

    struct Case {
        const char* name;
        std::function<void()> fire;
        std::function<void()> check;
    };
    // Each case fires a handler that the task has connected to the editor and checks what the
    // host's event received. Context kind 9 arrives as 0, and state 0x86 without its top bit is
    // 0x06, so the host gets 6.
    const std::vector<Case> cases = {
        {"name equal, size not",
         [&] {
             // Compared with the stored font, Arial 10, this event of Arial 12 matches by name
             // only. The flags the host sees are worked out by the task.
             TJovFontInfoRec f{QStringLiteral("Arial"), 0, 12};
             editor.OnFontChange(f);
         },
         [&] {
             EXPECT_EQ(font.IsDefaultName, 1);
             EXPECT_EQ(font.IsDefaultSize, 0);
         }},
        {"size equal, name not",
         [&] {
             // The reverse case: the size 10 equals the stored size, while Tahoma is not Arial.
             TJovFontInfoRec f{QStringLiteral("Tahoma"), 1, 10};
             editor.OnFontChange(f);
         },
         [&] {
             EXPECT_EQ(font.IsDefaultName, 0);
             EXPECT_EQ(font.IsDefaultSize, 1);
         }},
        {"kind 9 gives 0", [&] { editor.OnContextMenu(9, 1, 2); }, [&] { EXPECT_EQ(context, 0); }},
        {"top bit cleared", [&] { editor.OnStateChange(0x86); }, [&] { EXPECT_EQ(context, 6); }},
        {"link kind 4",
         [&] { editor.OnLinkHint(QStringLiteral("http://a.example/x.jpg"), 4, true); },
         [&] { EXPECT_EQ(status, QStringLiteral("Link to original picture")); }},
        {"other link kinds keep the address",
         [&] { editor.OnLinkHint(QStringLiteral("mailto:a@b"), 3, false); },
         [&] { EXPECT_EQ(status, QStringLiteral("mailto:a@b")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fire();
        c.check();
    }
}

// The task connects its own handlers to the editor even when the host has set no event, so each of
// them has to check for an unset event before passing anything on. Reaching the end without an
// exception is the whole test.
TEST_F(ArticleTask, WithNoEventSetEveryNotificationIsDropped) {
    auto task = NewTask(0);
    TEditor& editor = *rich_[0];
    TJovCaretPosRec caret;
    editor.OnCaretMove(caret);
    TJovFontInfoRec font;
    editor.OnFontChange(font);
    editor.OnSelectionFontChange(true, font);
    editor.OnContextMenu(1, 0, 0);
    editor.OnLinkHint(QString(), 0, false);
    bool found = false;
    TJovArticlePictureRec picture;
    editor.OnGetPictureById(1, found, picture);
    int32_t number = 0;
    editor.OnGetNextPictureNumber(number);
    SUCCEED();
}

// ---- view modes ----

TEST_F(ArticleTask, TheEditViewIsMadeOnceAndAnnouncedOnce) {
    auto task = NewTask(0);
    TEditor& editor = *rich_[0];
    QWidget panel;
    // The Tag value equals the view mode that is set below.
    panel.setProperty("Tag", 1);
    task->SetContainerList({&panel});
    // The first answer says that the view does not exist yet, which leads the task to
    // ShowEditView. From then on the view is there, so the second SetViewMode must neither make it
    // again nor fire the event again.
    EXPECT_CALL(editor, IsAvailable(1)).WillOnce(Return(false)).WillRepeatedly(Return(true));
    EXPECT_CALL(editor, ShowEditView(&panel)).WillOnce(Return(&panel));
    int fired = 0;
    task->SetOnViewModeChange([&](uint8_t mode, QWidget* view, QWidget*, QWidget*) {
        ++fired;
        EXPECT_EQ(mode, 1);
        EXPECT_EQ(view, &panel);
    });
    task->SetViewMode(1);
    task->SetViewMode(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(ArticleTask, TheSourceViewResetsTheEditorOptions) {
    auto task = NewTask(1);
    TEditor& editor = *html_[0];
    task->SetEditorColors(0x112233, 0x445566, 0x778899);
    TJovEditorOptionsRec set;
    // The options start at 9, so the zeros checked below must have come from the task.
    set.EmoticonAutoReplace = set.CtrlClickLinks = set.ShowBookmarks = 9;
    EXPECT_CALL(editor, SetEditorOptions(_)).WillOnce(Invoke([&](const TJovEditorOptionsRec& o) {
        set = o;
    }));
    task->SetViewMode(4);
    EXPECT_EQ(set.EmoticonAutoReplace, 0);
    EXPECT_EQ(set.CtrlClickLinks, 0);
    EXPECT_EQ(set.ShowBookmarks, 0);
    EXPECT_EQ(set.SourceOptions.Font.Name, QStringLiteral("Courier New"));
    EXPECT_EQ(set.SourceOptions.Font.Size, 11);
    // The three values of SetEditorColors go to the gutter's fill, its border and its font, in
    // that order. The gutter uses the shown font, while the source text itself is set in Courier
    // New.
    EXPECT_EQ(set.SourceOptions.Gutter.Color, 0x112233);
    EXPECT_EQ(set.SourceOptions.Gutter.BorderColor, 0x445566);
    EXPECT_EQ(set.SourceOptions.Gutter.Width, 10);
    EXPECT_EQ(set.SourceOptions.Gutter.Font.Name, QStringLiteral("Verdana"));
    EXPECT_EQ(set.SourceOptions.Gutter.Font.Color, 0x778899);
}

// Outside the edit view these commands must not reach the rich editor. GetSelectedText also leaves
// its argument alone, which the text "kept" shows.
TEST_F(ArticleTask, CommandsFollowTheViewMode) {
    auto task = NewTask(0);
    TEditor& editor = *rich_[0];
    EXPECT_CALL(editor, FindText(_, _)).Times(0);
    EXPECT_CALL(editor, GetSelectedText(_)).Times(0);
    task->SetViewMode(2);
    TJovFindOptionsRec options;
    task->FindText(QStringLiteral("x"), options);
    task->SetViewMode(4);
    QString text = QStringLiteral("kept");
    task->GetSelectedText(text);
    EXPECT_EQ(text, QStringLiteral("kept"));
}

TEST_F(ArticleTask, SupportedModesOfBothKinds) {
    auto rich = NewTask(0);
    TJovEditorEditModeArray modes;
    rich->GetSupportedEditModes(modes);
    ASSERT_EQ(modes.size(), 1);
    EXPECT_EQ(modes[0].Caption, QStringLiteral("Entry"));

    auto html = NewTask(51);
    // The editor reports just its edit mode; the task adds the preview and the source view, which
    // makes three. Commands hidden in the edit mode, such as 3, are hidden in the preview as well.
    TKibSupportedEditModeInfoRec edit;
    edit.Mode = 1;
    edit.HiddenCommands.set(3);
    EXPECT_CALL(*html_[0], GetSupportedEditModes())
        .WillOnce(Return(TKibSupportedEditModeInfoArray{edit}));
    modes.clear();
    html->GetSupportedEditModes(modes);
    ASSERT_EQ(modes.size(), 3);
    EXPECT_EQ(modes[1].Caption, QStringLiteral("Preview"));
    EXPECT_TRUE(modes[1].HiddenCommands.test(3));
    EXPECT_EQ(modes[1].DisabledCommands.count(), 48u);
    EXPECT_FALSE(modes[1].DisabledCommands.test(48));
    EXPECT_EQ(modes[2].Caption, QStringLiteral("HTML Source"));
}

// Records which files the task loads into the preview and does nothing else. The list belongs to
// the test and is held by reference, so it must outlive the pane; the tests declare it before the
// task for that reason.
class FakePane final : public TJovPreviewPane {
public:
    explicit FakePane(QStringList& loaded) : loaded_(loaded) {}
    void ShowInContainer(QWidget*) override {}
    QWidget* GetViewHandle() override { return nullptr; }
    void Stop() override {}
    void LoadFromFile(const QString& fileName) override { loaded_.append(fileName); }
    void FocusDocument() override {}
    void Copy() override {}
    void Find(const QString&, TJovFindOptionsRec&) override {}
    void GetSelectedText(QString&) override {}

private:
    QStringList& loaded_;
};

// The title is plain text and has to be escaped once. The body comes from the editor already
// escaped and must be taken over as it is, so "&amp;amp;" would show a second escaping.
TEST_F(ArticleTask, ThePreviewPageHoldsTheBodyAndTheTitleEscapedOnce) {
    QStringList loaded;
    const auto old = JovSetPreviewPaneFactory([&] { return std::make_unique<FakePane>(loaded); });
    auto task = NewTask(1);
    PropertiesOf(*task)->SetTitle(QStringLiteral("Tom & Jerry <1>"));
    EXPECT_CALL(*html_[0], GetHTML(_, 12)).WillOnce(Invoke([](const QString& file, uint32_t) {
        WriteText(file,
                  "<html><head><title>t</title></head><body class=\"a\">"
                  "<p>Fish &amp; chips</p></body></html>");
        return true;
    }));
    // Neither folder level exists yet, so the task has to create both. The true passed below marks
    // the path as a folder; the next test passes false with a template file.
    const QString folder = dir_.filePath(QStringLiteral("preview/sub"));
    task->SaveToHTMLFile(folder, true);
    // Put back before the checks, as a failed ASSERT leaves the test at once and the factory
    // refers to a local list.
    JovSetPreviewPaneFactory(old);

    ASSERT_EQ(loaded.size(), 1);
    const QFileInfo page(loaded[0]);
    EXPECT_EQ(page.absolutePath(), QDir(folder).absolutePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}\\.html$"))
                    .match(page.fileName())
                    .hasMatch());
    const QString html = ReadText(loaded[0]);
    EXPECT_EQ(html.count(QStringLiteral("Tom &amp; Jerry &lt;1&gt;")), 1);
    EXPECT_FALSE(html.contains(QStringLiteral("&amp;amp;")));
    // Just the inside of the body element is used, wrapped in a div; the editor's own head and its
    // body tag with the class are left out.
    EXPECT_TRUE(html.contains(QStringLiteral("<div><p>Fish &amp; chips</p></div>")));
    // The shown font has colour 0x0000FF and the page says #ff0000, because red is the low byte of
    // the stored value.
    EXPECT_TRUE(
        html.contains(QStringLiteral("font-family: \"Verdana\"; font-size: 11pt; "
                                     "color: #ff0000")));
    QProcess lint;
    // This needs the xmllint program on the machine that runs the test. If it cannot be started,
    // the wait returns false and the test stops here.
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--html"), QStringLiteral("--noout"), loaded[0]});
    ASSERT_TRUE(lint.waitForFinished(60000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    EXPECT_TRUE(lint.readAllStandardError().isEmpty());
}

// The page is built in the file the editor exported to, in the template's folder. With nothing in
// the template to fill in, the article's text disappears and the file ends up as a copy of the
// template.
TEST_F(ArticleTask, ATemplateWithoutPlaceholdersIsWrittenAsItIs) {
    QStringList loaded;
    const auto old = JovSetPreviewPaneFactory([&] { return std::make_unique<FakePane>(loaded); });
    auto task = NewTask(1);
    const QString templ = dir_.filePath(QStringLiteral("Template.html"));
    WriteText(templ, "<html><body>fixed</body></html>");
    QString written;
    EXPECT_CALL(*html_[0], GetHTML(_, 12)).WillOnce(Invoke([&](const QString& file, uint32_t) {
        written = file;
        WriteText(file, "<html><body>article</body></html>");
        return true;
    }));
    task->SaveToHTMLFile(templ, false);
    JovSetPreviewPaneFactory(old);
    EXPECT_EQ(loaded, QStringList{written});
    EXPECT_EQ(QFileInfo(written).absolutePath(), dir_.path());
    EXPECT_EQ(ReadText(written), QStringLiteral("<html><body>fixed</body></html>"));
}

// ---- pictures, links, tags, word count ----

TEST_F(ArticleTask, AlbumPicturesAreSeparatedBySpacesAndOnlyTheLastIsSelected) {
    auto task = NewTask(0);
    TEditor& editor = *rich_[0];
    task->SetOnGetAlbumPicture([](int32_t, int32_t id, bool& ok, TJovArticlePictureRec& p) {
        // The record is filled in even when the answer is no, so the task has to go by the flag
        // and not by the contents of the record.
        ok = id != 5;  // 5 is not in the album
        p.ItemId = id;
        p.Picture.DisplayHeight = 30;
        p.Picture.DisplayWidth = 40;
    });
    std::vector<std::pair<int32_t, bool>> inserted;
    std::vector<std::pair<int32_t, int32_t>> sizes;
    ON_CALL(editor, InsertPicture(_, _))
        .WillByDefault(Invoke([&](const TJovArticlePictureRec& p, bool select) {
            inserted.emplace_back(p.ItemId, select);
            sizes.emplace_back(p.Picture.DisplayHeight, p.Picture.DisplayWidth);
        }));
    {
        // The sequence covers the expectations made while this object is in scope, which is why
        // they stand in a block of their own. Between two pictures the selection is cleared and a
        // space typed; after the last picture nothing follows, so it stays selected.
        InSequence order;
        EXPECT_CALL(editor, InsertPicture(_, false));
        EXPECT_CALL(editor, ClearSelection());
        EXPECT_CALL(editor, InsertText(QStringLiteral(" "), false));
        EXPECT_CALL(editor, InsertPicture(_, false));
        EXPECT_CALL(editor, ClearSelection());
        EXPECT_CALL(editor, InsertText(QStringLiteral(" "), false));
        EXPECT_CALL(editor, InsertPicture(_, true));
    }
    TJovInsertPictureSelectionRec selection;
    selection.PictureIds = {1, 2, 3};
    selection.Height = -1;
    selection.Width = 200;
    task->InsertPictures(selection, false);
    ASSERT_EQ(inserted.size(), 3u);
    EXPECT_EQ(inserted[2], std::make_pair(3, true));
    EXPECT_EQ(sizes[0], std::make_pair(30, 40));  // -1 by 200 keeps the host's size
    ::testing::Mock::VerifyAndClearExpectations(&editor);

    inserted.clear();
    // Picture 5 is refused, so 1 becomes the last one inserted and has to be selected. Taking the
    // last id of the request instead would leave nothing selected.
    selection.PictureIds = {1, 5};
    ON_CALL(editor, InsertPicture(_, _))
        .WillByDefault(Invoke([&](const TJovArticlePictureRec& p, bool select) {
            inserted.emplace_back(p.ItemId, select);
        }));
    task->InsertPictures(selection, false);
    EXPECT_EQ(inserted, (std::vector<std::pair<int32_t, bool>>{{1, true}}));
}

// A web address not downloaded yet goes in as its placeholder (and is
// fetched); a missing file is left out.
TEST_F(ArticleTask, AWebPictureGoesInAsItsPlaceholderAMissingFileNot) {
    auto task = NewTask(0);
    TEditor& editor = *rich_[0];
    std::vector<uint8_t> modes;
    task->SetOnGetPictureFile(
        [&](int32_t, const QString& source, TJovArticlePictureRec& p, bool& ok, uint8_t mode) {
            modes.push_back(mode);
            // The answer is no for both pictures. The web picture goes in all the same because the
            // host gave it a local file to show, so that field decides and not the flag alone.
            ok = false;
            // As the host answers: a placeholder only when it may download.
            if (mode != 0 && source.startsWith(QStringLiteral("http")))
                p.Picture.LocalFile = QStringLiteral("placeholder.png");
        });
    int inserted = 0;
    ON_CALL(editor, InsertPicture(_, _))
        .WillByDefault(Invoke([&](const TJovArticlePictureRec&, bool) { ++inserted; }));
    TJovInsertPictureSelectionRec selection;
    selection.PictureKind = 2;
    selection.Files = {QStringLiteral("http://h/a.jpg")};
    task->InsertPictures(selection, true);
    EXPECT_EQ(inserted, 1);
    selection.PictureKind = 4;
    selection.Files = {dir_.filePath(QStringLiteral("gone.jpg"))};
    task->InsertPictures(selection, true);
    EXPECT_EQ(inserted, 1);
    // The host is asked with mode 1 for the web address and with mode 0 for the file on disk, for
    // which it offers no placeholder.
    EXPECT_EQ(modes, (std::vector<uint8_t>{1, 0}));
}

TEST_F(ArticleTask, ABitmapBecomesAReadablePngBesideIt) {
    auto task = NewTask(0);
    // The name has two dots, and only the last part may be replaced: holiday.2010.bmp becomes
    // holiday.2010.png, not holiday.png.
    QString file = dir_.filePath(QStringLiteral("holiday.2010.bmp"));
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(file, "BMP"));
    // The path is passed by reference and changed to the new file. With -1 for both sizes the
    // picture keeps its 24 by 16.
    ASSERT_TRUE(task->DoPictureConvertion(2, file, -1, -1));
    EXPECT_EQ(file, dir_.filePath(QStringLiteral("holiday.2010.png")));
    QImage png;
    ASSERT_TRUE(png.load(file, "PNG"));
    EXPECT_EQ(png.size(), QSize(24, 16));

    QString jpeg = dir_.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(image.save(jpeg, "JPG"));
    ASSERT_TRUE(task->DoPictureConvertion(2, jpeg, -1, -1));
    EXPECT_EQ(jpeg, dir_.filePath(QStringLiteral("photo.jpg")));  // only bitmaps convert

    // The dot belongs to the folder name and is no extension, so the ending is appended instead of
    // cutting the path at "/a".
    EXPECT_EQ(TJovArticleTask::PngNameFor(QStringLiteral("/a.b/picture")),
              QStringLiteral("/a.b/picture.png"));
    // A bitmap that cannot be read makes the conversion return false.
    QString missing = dir_.filePath(QStringLiteral("gone.bmp"));
    EXPECT_FALSE(task->DoPictureConvertion(1, missing, -1, -1));
}

TEST_F(ArticleTask, EditedPicturesLoseOnlyTheBlankAttributesTheyDidNotHave) {
    auto task = NewTask(0);
    TEditor& editor = *rich_[0];
    TJovArticlePictureRec picture;
    picture.ItemId = 4;
    picture.Picture.HTMLAttributes = {{QStringLiteral("border"), QStringLiteral("2")}};
    // The editor hands out the local record each time, so changing that record between the edits
    // changes what the task takes for the earlier attributes.
    EXPECT_CALL(editor, GetPictureAtCaret(_)).WillRepeatedly(Invoke([&](TJovArticlePictureRec& p) {
        p = picture;
        return true;
    }));
    TJovHTMLPropertiesArray replaced;
    EXPECT_CALL(editor, ReplacePicture(_))
        .WillRepeatedly(
            Invoke([&](const TJovArticlePictureRec& p) { replaced = p.Picture.HTMLAttributes; }));
    task->SetOnEditPicture([](uint8_t, uint8_t& result, TJovPictureInfoRec& p) {
        result = 1;
        p.HTMLAttributes = {{QStringLiteral("border"), QStringLiteral("0")},
                            {QStringLiteral("hspace"), QStringLiteral("0")},
                            {QStringLiteral("alt"), QStringLiteral("Sea")},
                            {QStringLiteral("title"), QString()}};
    });
    // "0" counts as blank just like empty text. The border stays although it is now 0, because the
    // picture had one before; hspace=0 and the empty title are new and are dropped, and alt has a
    // value.
    task->EditPicture();
    ASSERT_EQ(replaced.size(), 2);
    EXPECT_EQ(replaced[0].Name, QStringLiteral("border"));
    EXPECT_EQ(replaced[0].Value, QStringLiteral("0"));
    EXPECT_EQ(replaced[1].Name, QStringLiteral("alt"));

    // With no earlier attributes the same edit loses border=0 too, which leaves alt alone.
    picture.Picture.HTMLAttributes.clear();
    task->EditPicture();
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced[0].Name, QStringLiteral("alt"));
}

TEST_F(ArticleTask, LinksEmoticonsTagsAndWordCount) {
    auto task = NewTask(0);
    TEditor& editor = *rich_[0];

    uint8_t askedKind = 0;
    // The kind passed to EditHyperlink reaches the host in the LinkMarker of the record, so the
    // host can tell which sort of link it is to ask for.
    task->SetOnEditHyperlink([&](uint8_t& result, TJovHyperlinkInfoRec& link) {
        askedKind = link.LinkMarker;
        result = 2;
    });
    task->EditHyperlink(3);
    EXPECT_EQ(askedKind, 3);
    EXPECT_CALL(editor, RemoveHyperlink()).Times(0);
    task->RemoveHyperlink();  // nothing at the caret

    // The inner try block checks the message and throws again, so that EXPECT_THROW still sees the
    // exception; a call that does not throw fails as well.
    EXPECT_THROW(
        try { task->InsertEmoticon(17); } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("TJovArticleTask.InsertEmoticon: Can't find "
                                                  "selected emoticon with ID: 17"));
            throw;
        },
        Exception);

    PropertiesOf(*task)->SetTags({{QStringLiteral("Travel"), 15}, {QStringLiteral("Food"), 15}});
    task->SetOnGetTagList([](TVeyTagInfoArray& tags) {
        tags = {{QStringLiteral("travel"), 15}, {QStringLiteral("Food"), 15}};
    });
    QStringList added;
    task->SetOnAddTag([&](const QString& name) { added.append(name); });
    QList<TVeyTagListSelectionRec> tags;
    // Tags are compared with regard to case. The host's "travel" does not match the article's
    // "Travel" and stays unselected, Food matches, and "Travel" is added at the end as selected
    // and reported through the add event.
    task->GetTagSelection(tags);
    ASSERT_EQ(tags.size(), 3);
    EXPECT_EQ(tags[0].TagName, QStringLiteral("travel"));
    EXPECT_EQ(tags[0].Selected, 0);
    EXPECT_EQ(tags[1].Selected, 1);
    EXPECT_EQ(tags[2].TagName, QStringLiteral("Travel"));
    EXPECT_EQ(tags[2].Selected, 1);
    EXPECT_EQ(added, QStringList{QStringLiteral("Travel")});

    // Words and characters are counted from this text, 5 + 1 + 5 + 1 + 5 = 17 with spaces. The
    // paragraph count comes from the editor, which is why it can be 2 for a single line.
    EXPECT_CALL(editor, GetDocumentText(_)).WillOnce(Invoke([](QString& text) {
        text = QStringLiteral("three short words");
    }));
    EXPECT_CALL(editor, GetParagraphCount()).WillOnce(Return(2));
    TJovWordCountValues shown;
    JovSetWordCountDialog([&](QWidget*, const TJovWordCountValues& v) { shown = v; });
    task->ShowWordCount(nullptr);
    // Cleared at once, because the function writes to a local variable of this test.
    JovSetWordCountDialog({});
    EXPECT_EQ(shown.TotalWords, 3);
    EXPECT_EQ(shown.CharactersWithSpaces, 17);
    EXPECT_EQ(shown.Paragraphs, 2);
}

// ---- files, export, publishing ----

TEST_F(ArticleTask, FileKindsAndExportKinds) {
    struct Kind {
        const char* file;
        uint8_t kind;
    };
    // The kind follows from the last extension in either case, so NOTE.HTM is 4. An unlisted
    // ending such as .gz and a name without one both give 0.
    for (const Kind k : {Kind{"NOTE.HTM", 4}, Kind{"archive.tar.gz", 0}, Kind{"a.jebdoc", 1},
                         Kind{"b.TXT", 2}, Kind{"c.rtf", 3}, Kind{"d.html", 4}, Kind{"noext", 0}})
        EXPECT_EQ(TJovArticleTask::GetFileKind(QString::fromLatin1(k.file)), k.kind) << k.file;
    struct Export {
        uint8_t type;
        int32_t index;
        uint8_t kind;
    };
    // The same index means different things for the two families of article types: 1 gives kind 1
    // for type 0 but kind 2 for type 1. An index outside the list, or a type without an editor
    // such as 7, gives 0.
    for (const Export e : {Export{0, 1, 1}, Export{0, 2, 4}, Export{50, 3, 3}, Export{0, 4, 2},
                           Export{0, 5, 6}, Export{0, 6, 5}, Export{0, 7, 0}, Export{1, 1, 2},
                           Export{51, 2, 5}, Export{1, 5, 0}, Export{7, 1, 0}})
        EXPECT_EQ(TJovArticleTask::MapExportKind(e.type, e.index), e.kind)
            << int(e.type) << " " << e.index;
}

TEST_F(ArticleTask, ImportedFilesNameTheArticle) {
    auto task = NewTask(1);
    EXPECT_CALL(*html_[0], ImportFile(_, _, true)).WillRepeatedly(Return(true));
    const QString page = dir_.filePath(QStringLiteral("page.htm"));
    WriteText(page, "<html><head><title>Harbour Walk</title></head><body>x</body></html>");
    const QString untitled = dir_.filePath(QStringLiteral("untitled.html"));
    WriteText(untitled, "<html><body>x</body></html>");
    struct Case {
        QString file;
        QString title;
    };
    // A text file lends its name without the last extension, so notes.2024.txt gives notes.2024.
    // An HTML file gives the text of its title element, or its base name when it has none. A
    // jebdoc import empties the title.
    for (const Case& c :
         {Case{QStringLiteral("/x/notes.2024.txt"), QStringLiteral("notes.2024")},
          Case{QStringLiteral("/x/doc.jebdoc"), QString()},
          Case{page, QStringLiteral("Harbour Walk")}, Case{untitled, QStringLiteral("untitled")}}) {
        // The title starts with a value, so that the empty result of the jebdoc case is seen to be
        // written and not just left over.
        QString title = QStringLiteral("old");
        TDateTime date = 0;
        ASSERT_TRUE(task->ImportFile(c.file, true, title, date));
        EXPECT_EQ(title, c.title) << c.file.toStdString();
        // The date must be set even for the paths under /x, which this test does not create.
        EXPECT_GT(date, 0);
    }
}

// Index 5 of a type 0 article maps to export kind 6, as in FileKindsAndExportKinds. The title goes
// over unescaped, so the editor gets R&D and not R&amp;D.
TEST_F(ArticleTask, ExportsHandThePlainTitleToTheEditor) {
    auto task = NewTask(0);
    PropertiesOf(*task)->SetTitle(QStringLiteral("R&D <notes>"));
    EXPECT_CALL(*rich_[0],
                ExportToFile(QStringLiteral("/x/a.htm"), 6, false, QStringLiteral("R&D <notes>")))
        .WillOnce(Return(true));
    EXPECT_TRUE(task->ExportToFile(QStringLiteral("/x/a.htm"), 5, false));
}

TEST_F(ArticleTask, PublishingNeedsContentAndMakesTheHTMLEditorAnew) {
    auto task = NewTask(1);
    TJovHTMLFilesRec files;
    files.Whole = QStringLiteral("/x/whole.html");
    // Publishing without content must fail before any part is filled in, so IntroPart is still
    // empty after the exception.
    try {
        task->LoadForPublish(false, files);
        ADD_FAILURE() << "an empty article was published";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Content stream is empty!"));
    }
    EXPECT_TRUE(files.IntroPart.isEmpty());

    SetContent(*task, "<p>x</p>");
    onMade_ = [](TEditor& editor, bool) {
        ON_CALL(editor, GetPublishHTML(_, _, _)).WillByDefault(Return(false));
    };
    // A value left from an earlier publishing must be cleared when the article has no intro.
    files.IntroPart = QStringLiteral("stale");
    task->LoadForPublish(false, files);
    EXPECT_TRUE(files.IntroPart.isEmpty());  // no intro marker
    EXPECT_EQ(files.Kind, 1);
    // The first publishing still uses the editor that NewTask made. It is released afterwards, so
    // the second one has to make a new editor, and the old mock must not be asked to load again.
    ASSERT_EQ(html_.size(), 1u);
    EXPECT_CALL(*html_[0], LoadFromStream(_, _)).Times(0);  // released after the first
    task->LoadForPublish(false, files);
    EXPECT_EQ(html_.size(), 2u);
}

TEST_F(ArticleTask, PicturesOfAnHTMLEntryGoToPublishingWithTheirStoredFiles) {
    // The HTML editor's export names its pictures by key and shown size only.
    onMade_ = [](TEditor& editor, bool) {
        ON_CALL(editor, GetPublishHTML(_, _, _)).WillByDefault(Return(false));
        ON_CALL(editor, SaveToHTMLFile(_, _, _))
            .WillByDefault([](const QString&, bool, TJovArticlePictureArray& pictures) {
                for (int key : {7, 8}) {
                    TJovArticlePictureRec record;
                    record.ItemId = key;
                    record.Picture.Height = 30;
                    record.Picture.Width = 40;
                    record.Picture.DisplayHeight = 15;
                    record.Picture.DisplayWidth = 20;
                    record.Picture.Source = QStringLiteral("<img src=\"jebhttp://P:%1\">").arg(key);
                    pictures.append(record);
                }
            });
    };
    auto task = NewTask(1);
    SetContent(*task, "<p><img src=\"[P:7](H:30, W:40)\"></p>");
    TJovArticlePictureRec stored;
    stored.ItemId = 7;
    stored.Picture.PhotoId = 70;
    stored.Picture.Name = QStringLiteral("harbour.jpg");
    stored.Picture.LocalFile = QStringLiteral("/w/harbour.jpg");
    stored.Picture.PictureKind = kJovPictureLocalFile;
    PropertiesOf(*task)->SetPictures({stored});
    TJovHTMLFilesRec files;
    files.Whole = dir_.filePath(QStringLiteral("whole.html"));
    // The export's records are completed from the stored pictures by key. For 7 the file, the
    // photo id and the kind come from the article, while the shown size and the source text remain
    // those of the export; 8 has no match and still stays in the list.
    task->LoadForPublish(false, files);
    ASSERT_EQ(files.Pictures.size(), 2);
    const TJovPictureInfoRec& known = files.Pictures[0].Picture;
    EXPECT_EQ(known.LocalFile, QStringLiteral("/w/harbour.jpg"));
    EXPECT_EQ(known.PhotoId, 70);
    EXPECT_EQ(known.PictureKind, kJovPictureLocalFile);
    EXPECT_EQ(known.DisplayWidth, 20);  // the export's own shown size stays
    EXPECT_EQ(known.Source, QStringLiteral("<img src=\"jebhttp://P:7\">"));
    EXPECT_TRUE(files.Pictures[1].Picture.LocalFile.isEmpty());  // no stored picture of key 8
}

// A record without any file names ends the call early: the text keeps its value and the editor is
// not asked to save anything.
TEST_F(ArticleTask, EmptyHTMLFilesLeaveTheStreamAlone) {
    auto task = NewTask(0);
    EXPECT_CALL(*rich_[0], SaveContentToStream(_)).Times(0);
    QString text = QStringLiteral("kept");
    QBuffer stream;
    task->LoadHTMLFiles(TJovHTMLFilesRec{}, text, &stream);
    EXPECT_EQ(text, QStringLiteral("kept"));
}

// ---- threads ----

TEST_F(ArticleTask, BlogCallsFromWorkersRunOnTheUIThreadOneRichExportAtATime) {
    QThread* const ui = QThread::currentThread();
    // The counters are atomic because a hook that broke the rule would run on a worker thread, and
    // the workers update failures and done themselves.
    std::atomic<int> offThread{0};
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    onMade_ = [&](TEditor& editor, bool rich) {
        // The hooks below copy check and exportStep, since both are gone once onMade_ returns. The
        // counters are held by reference and live in the test body, longer than the tasks.
        const auto check = [ui, &offThread] {
            if (QThread::currentThread() != ui)
                ++offThread;
        };
        // Counts how many rich exports are under way at once. HTML exports are checked for their
        // thread but may overlap.
        const auto exportStep = [check, rich, &inside, &overlaps] {
            check();
            if (!rich)
                return;
            if (++inside > 1)
                ++overlaps;
            // A UI-thread wait inside the editor keeps delivering sends.
            for (int i = 0; i < 20; ++i) {
                // Delivering sends in the middle of an export gives another worker's call the
                // chance to start here. Unless the task holds such a call back, inside would reach
                // 2 and an overlap would be counted.
                DeliverPendingSends();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            --inside;
        };
        ON_CALL(editor, IsAvailable(_)).WillByDefault(Invoke([=](uint8_t) {
            check();
            return false;
        }));
        ON_CALL(editor, LoadFromStream(_, _)).WillByDefault(Invoke([=](QIODevice*, bool) {
            check();
        }));
        ON_CALL(editor, ShowEditView(_)).WillByDefault(Invoke([=](QWidget*) {
            check();
            return nullptr;
        }));
        ON_CALL(editor, SaveToHTMLFile(_, _, _))
            .WillByDefault(
                Invoke([=](const QString&, bool, TJovArticlePictureArray&) { exportStep(); }));
        // Only an image export with a width of 440 reaches this hook and is counted.
        ON_CALL(editor, SaveContentToImage(_, 440, _, _))
            .WillByDefault(Invoke([=](const QString&, int32_t, uint8_t& result, bool) {
                exportStep();
                result = 0;
            }));
    };
    std::vector<IPtr<TJovArticleTask>> tasks;
    for (const uint8_t type : {0, 0, 1, 1}) {
        tasks.push_back(NewTask(type));
        SetContent(*tasks.back(), "content");
    }
    std::atomic<int> done{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (auto& task : tasks) {
        // The worker gets a bare pointer, which stays valid because the tasks vector holds the
        // reference until after the join.
        IJovArticleTaskBlog* blog = task.get();
        workers.emplace_back([&, blog] {
            // An exception that left the thread function would end the whole process, so it is
            // counted instead. done is raised in either case, as the wait below would otherwise
            // run until its timeout.
            try {
                for (int round = 0; round < 3; ++round) {
                    TJovHTMLFilesRec files;
                    blog->LoadForPublish(false, files);
                    TKibSaveContentToImageResultRec result;
                    blog->SaveContentToImage(result, 0, QStringLiteral("/x/a.png"));
                }
            } catch (...) {
                ++failures;
            }
            ++done;
        });
    }
    // The workers' calls are carried out on this thread, so it has to keep handling messages while
    // it waits. Joining straight away would leave both sides waiting for each other.
    EXPECT_TRUE(WaitWithMessages(
        [&](int slice) {
            std::this_thread::sleep_for(std::chrono::milliseconds(slice));
            return done == static_cast<int>(workers.size());
        },
        120000));
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(overlaps, 0);
    // Each rich task keeps one editor through its three rounds. The HTML list is not checked, as
    // publishing makes those editors anew.
    EXPECT_EQ(rich_.size(), 2u);
}

TEST_F(ArticleTask, EditorKeysCountFromOneAndForgetReleasedEditors) {
    // An object of its own counts from 1, whatever editors the shared instance has given keys to
    // before.
    TKibArticleTaskThreadSafe threadSafe;
    TJovCreateInfoRec info;
    IPtr<IJovEditor> first;
    IPtr<IJovEditor> second;
    EXPECT_EQ(threadSafe.CreateEditor(info, first), 1);
    EXPECT_EQ(threadSafe.CreateEditor(info, second), 2);
    ASSERT_EQ(rich_.size(), 2u);
    // The first mock stays alive in the list after its key is removed, so a call that still got
    // through would be noticed.
    EXPECT_CALL(*rich_[0], ShowEditView(_)).Times(0);
    threadSafe.ShowEditView(99);  // no such key
    threadSafe.RemoveEditor(1);
    threadSafe.ShowEditView(1);
    // Removing key 1 does not renumber the rest: key 2 still leads to the second editor.
    EXPECT_CALL(*rich_[1], ShowEditView(nullptr)).Times(1);
    threadSafe.ShowEditView(2);

    // The entry of a task's editor goes with the task's hold on it.
    auto task = NewTask(0);
    const IPtr<TEditor> editor = rich_.back();
    const int32_t key = task->GetEditorKey();
    task->ReleaseEditor(0);
    EXPECT_CALL(*editor, ShowEditView(_)).Times(0);
    // The key is looked up in the shared instance, where the task's editor was entered. Releasing
    // the editor has removed the entry, so nothing may be called although the mock still exists.
    TKibArticleTaskThreadSafe::Instance().ShowEditView(key);
}

// ---- interfaces ----

TEST_F(ArticleTask, OneObjectBehindAllThreeInterfaces) {
    auto task = NewTask(0);
    IPtr<IJovArticleTask> full;
    IPtr<IJovArticleTaskUI> ui;
    IPtr<IJovArticleTaskBlog> blog;
    // Each interface is asked for from the one before it, which shows that a caller holding any of
    // them can reach the others.
    ASSERT_TRUE(Supports<IJovArticleTaskUI>(task.get(), ui));
    ASSERT_TRUE(Supports<IJovArticleTaskBlog>(ui.get(), blog));
    ASSERT_TRUE(Supports<IJovArticleTask>(blog.get(), full));
    // Interface pointers of different types may differ in address even for one object, so identity
    // is compared through IInterface.
    IPtr<IInterface> a, b, c;
    ASSERT_TRUE(Supports<IInterface>(full.get(), a));
    ASSERT_TRUE(Supports<IInterface>(ui.get(), b));
    ASSERT_TRUE(Supports<IInterface>(blog.get(), c));
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(b.get(), c.get());

    int shown = 0;
    ui->SetOnShowEditor([&] { ++shown; });
    TJovTaskNotifyEvent read;
    full->GetOnShowEditor(read);
    ASSERT_TRUE(read);
    // The handler was set through one interface and read through another. Calling it directly and
    // then through ShowEditor makes 2.
    read();
    full->ShowEditor();
    EXPECT_EQ(shown, 2);

    EXPECT_CALL(*rich_[0], PasteFromClipboard()).Times(1);
    ui->PasteFromClipboard();
}

}  // namespace

namespace {

TEST(ArticleTaskFactory, TheManagerMakesArticleTasks) {
    EnsureWidgetsApp();
    // Installing an empty factory first makes sure that the one found afterwards comes from
    // JovInstallArticleTaskFactory. The former factory is kept to be put back.
    const TJovArticleTaskFactory before = TJovArticleManager::SetTaskFactory({});
    JovInstallArticleTaskFactory();
    // SetTaskFactory returns the factory it replaces, so this one call both restores the old one
    // and fetches the installed one for the check.
    const TJovArticleTaskFactory installed = TJovArticleManager::SetTaskFactory(before);
    ASSERT_TRUE(installed);
    const IPtr<IJovArticleTask> task = installed();
    EXPECT_NE(dynamic_cast<TJovArticleTask*>(task.get()), nullptr);
}

}  // namespace
