// The editor with its views shown offscreen: content carried into the
// WYSIWYG view, across to the source view and back, the working folders,
// pictures at the caret and the repeated search.
#include "../../../app/editor/TestEmoticon.h"
#include "EditorFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QWebEngineView>
#include <atomic>
#include <ostream>
#include <thread>

namespace {

// Gives the view tests a second shown widget for the source view, two picture files and a host
// that answers picture and emoticon queries. Shown() brings up the WYSIWYG view; ShowSource() must
// follow before view mode 4 can be used.
class EditorViews : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        source = std::make_unique<QWidget>();
        source->resize(800, 600);
        source->show();
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // A fatal failure in SetUp skips the test body, so no test runs without its pictures. Both
        // are 8 by 8, the size the host's record states.
        ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("pic.png"))));
        ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("smile.png"))));
    }
    // The host's store: picture 1 (store id 7) and emoticon 5.
    void AttachHost(IJovEditor& editor) {
        const QString pic = dir.filePath(QStringLiteral("pic.png"));
        const QString smile = dir.filePath(QStringLiteral("smile.png"));
        // Captures by value, as do the handlers below: they stay on the editor after this function
        // has returned and its locals are gone.
        const auto fill = [pic](TJovArticlePictureRec& r) {
            r.ItemId = 1;
            r.Picture.PhotoId = 7;
            r.Picture.Name = QStringLiteral("pic.png");
            r.Picture.LocalFile = pic;
            r.Picture.PictureKind = kJovPictureLocalFile;
            r.Picture.Height = 8;
            r.Picture.Width = 8;
        };
        editor.SetOnGetPictureById([fill](int32_t key, bool& found, TJovArticlePictureRec& r) {
            found = key == 1;
            if (found)
                fill(r);
        });
        editor.SetOnGetPictureByStoreId([fill](int32_t id, bool& found, TJovArticlePictureRec& r) {
            found = id == 7;
            if (found)
                fill(r);
        });
        editor.SetOnGetPictureByFile(
            [fill, pic](const QString& file, int32_t& result, int32_t, TJovArticlePictureRec& r) {
                // Takes a file URL as well as a plain path, and compares QFileInfo objects rather
                // than strings: pic.png given in either form yields 1, another file 0.
                result = QFileInfo(QUrl(file).isLocalFile() ? QUrl(file).toLocalFile() : file) ==
                                 QFileInfo(pic)
                             ? 1
                             : 0;
                if (result)
                    fill(r);
            });
        editor.SetOnGetNextPictureNumber([](int32_t& number) { number = 1; });
        editor.SetOnGetEmoticonByTag([smile](const QString& id, IPtr<IJovEmoticonInfo>& e) {
            if (id != QLatin1String("5"))
                return;
            auto emoticon = MakeInterfaced<TTestEmoticonInfo>();
            emoticon->Id = 5;
            emoticon->Names << QStringLiteral("smile");
            emoticon->LocalPath = smile;
            e = IPtr<IJovEmoticonInfo>(emoticon);
        });
        editor.SetOnGetEmoticonURL([](const QString&, QString& address) {
            address = QStringLiteral("http://e.example/smile.gif");
        });
    }
    void TearDown() override {
        source.reset();
        EditorTest::TearDown();
    }

    // Attaches the host before loading, so its handlers are in place when the content names
    // pictures or emoticons, and loads before the view exists, so the view has to pick the content
    // up. Empty content skips the load. A null editor goes back for the caller to assert on.
    IPtr<IJovEditor> Shown(const QString& content) {
        IPtr<IJovEditor> editor = NewEditor();
        if (!editor)
            return editor;
        AttachHost(*editor);
        if (!content.isEmpty())
            Load(*editor, content);
        static_cast<void>(editor->ShowEditView(container.get()));
        return editor;
    }
    // Hands over both containers, the WYSIWYG one being that of Shown(), so the editor gains a
    // source view beside the view it has.
    void ShowSource(IJovEditor& editor) {
        TJovEditViewContainerRec rec;
        rec.EditContainer = container.get();
        rec.SourceContainer = source.get();
        static_cast<void>(editor.ShowEditViewEx(rec));
    }
    // Selects the first occurrence of the word in the WYSIWYG page.
    bool SelectWord(IJovEditor& editor, const QString& word) {
        // The 4 is NodeFilter.SHOW_TEXT: the walk visits text nodes only and searches each on its
        // own, so a word split by markup is not found. Anchor in its own paragraph becomes the
        // range 0 to 6. The word is put into the script unescaped, so it must hold no quote or
        // backslash. Gives false when no node has the word.
        return Kit(editor,
                   QStringLiteral("(() => { const w = document.createTreeWalker(document.body, 4);"
                                  " for (let n = w.nextNode(); n; n = w.nextNode()) {"
                                  "  const at = n.data.indexOf('%1'); if (at < 0) continue;"
                                  "  const r = document.createRange(); r.setStart(n, at);"
                                  "  r.setEnd(n, at + %2); const s = getSelection();"
                                  "  s.removeAllRanges(); s.addRange(r); return true; }"
                                  " return false; })()")
                       .arg(word)
                       .arg(word.size()))
            .toBool();
    }
    static QString Selected(IJovEditor& editor) {
        QString text;
        editor.GetSelectedText(text);
        return text;
    }

    std::unique_ptr<QWidget> source;
};

TEST_F(EditorViews, ContentLoadedBeforeTheViewShowsInIt) {
    IPtr<IJovEditor> editor = Shown(QStringLiteral("<p>Loaded while hidden</p>"));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->IsAvailable(1));
    EXPECT_TRUE(Body(*editor).contains(QStringLiteral("Loaded while hidden")));
    EXPECT_TRUE(Saved(*editor).contains(QStringLiteral("Loaded while hidden")));
    // Publishing is for headless editors only.
    EXPECT_FALSE(editor->GetPublishHTML(dir.filePath(QStringLiteral("a.html")),
                                        dir.filePath(QStringLiteral("b.html")), false));
}

struct TRoundTrip {
    const char* Name;
    const char* Content;
    const char* Kept;  // a piece of the saved form that must survive
};

// Test names show the case, not its bytes.
void PrintTo(const TRoundTrip& c, std::ostream* os) {
    *os << c.Name;
}

// Rows carry things that a trip through a page and back to text can easily change: relative and
// same-page links, a style ahead of the body text, line breaks inside pre, textarea and a title, a
// no-break space.
const TRoundTrip kRoundTrips[] = {
    {"Table", "<table border=\"1\"><tbody><tr><td>a1</td><td>b1</td></tr></tbody></table>",
     "<td>b1</td>"},
    {"Lists", "<ul><li>one</li><li>two</li></ul><ol><li>first</li></ol>", "<li>first</li>"},
    {"Links", "<p><a name=\"top\"></a><a href=\"page.html\">rel</a> <a href=\"#top\">up</a></p>",
     "href=\"#top\""},
    {"Video",
     "<p>clip</p><iframe src=\"https://video.example/embed/1\" width=\"320\" "
     "height=\"200\"></iframe>",
     "video.example/embed/1"},
    {"LeadingStyle", "<style>p { color: red; }</style><p>styled</p>", "color: red"},
    {"IntroShown",
     "<p>intro</p><img id=\"introflagshow\" src=\"[JEBTAG_INTROFLAG]\" alt=\"Intro Flag\">"
     "<p>more</p>",
     "introflagshow"},
    {"IntroHidden",
     "<p>intro</p><img id=\"introflaghide\" src=\"[JEBTAG_INTROFLAG]\" alt=\"Intro Flag\">"
     "<p>more</p>",
     "introflaghide"},
    {"NonASCII", "<p>Grüße, 你好 — ✓</p>", "你好"},
    {"SelfLinkedPicture", "<p><a href=\"[P:1]\"><img src=\"[P:1]pic.png\"></a></p>",
     "<a href=\"[P:1]"},
    {"Emoticon", "<p>smiling <img src=\"[E:5]smile\"></p>", "[E:5]"},
    {"Preformatted",
     "<pre>one\n  two</pre><div><textarea>a\n b</textarea></div>"
     "<p title=\"x\ny\">a<br>b <b>c</b>\u00a0d</p>",
     "  two"},
};

class EditorRoundTrip : public EditorViews, public ::testing::WithParamInterface<TRoundTrip> {};

TEST_P(EditorRoundTrip, ToTheSourceViewAndBackKeepsTheDocument) {
    // Gives each row the same word to select; no row's own content has it, and SelectWord takes
    // the first it finds.
    const QString content = QString::fromUtf8(GetParam().Content) + QStringLiteral("<p>Anchor</p>");
    IPtr<IJovEditor> editor = Shown(content);
    ASSERT_TRUE(editor);
    int changes = 0;
    // Set after loading and showing, so only changes from here on are counted.
    editor->SetOnChange([&changes](QObject*, int32_t) { ++changes; });
    ShowSource(*editor);
    const QString before = Saved(*editor);
    // A piece already lost in loading would be missing from the later saves too, and the
    // comparisons would still pass, so it is checked here.
    ASSERT_TRUE(before.contains(QString::fromUtf8(GetParam().Kept))) << qPrintable(before);
    ASSERT_TRUE(SelectWord(*editor, QStringLiteral("Anchor")));

    editor->SetViewMode(4);
    // Mode 4 is the source view, mode 1 the WYSIWYG one. The source view must have the selection
    // at once; the way back needs a wait.
    EXPECT_EQ(Selected(*editor), QStringLiteral("Anchor"));
    EXPECT_EQ(Saved(*editor), before);
    editor->SetViewMode(1);

    EXPECT_EQ(Saved(*editor), before);
    // The page reports its selection a moment after it was set.
    EXPECT_TRUE(WaitFor([&] { return Selected(*editor) == QStringLiteral("Anchor"); }))
        << qPrintable(Selected(*editor));
    // Switching views alone is no change of the article.
    (void)editor->CanUndo();
    EXPECT_EQ(changes, 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EditorRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TEncoded {
    const char* Name;
    QByteArray Bytes;
};

void PrintTo(const TEncoded& c, std::ostream* os) {
    *os << c.Name;
}

// Has characters of one, two and three bytes in UTF-8, each a single unit in UTF-16. It stands
// above kEncodings because that table is built from it at start-up, and globals of one file are
// initialised in the order they are defined.
const QString kEncodedText = QStringLiteral("<p>Grüße, 你好 — ✓</p>");

QByteArray Utf16Of(const QString& text, bool bigEndian) {
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // Turns each pair round: ü, U+00FC, lies as FC 00 on a little-endian host and becomes 00 FC.
    if (bigEndian)
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

// Posts brought in from a blog are UTF-8, marked or not; the editor's own
// save is unmarked UTF-16.
const TEncoded kEncodings[] = {
    {"Utf8", kEncodedText.toUtf8()},
    {"Utf8Marked", "\xEF\xBB\xBF" + kEncodedText.toUtf8()},
    {"Utf16Unmarked", Utf16Of(kEncodedText, false)},
    {"Utf16Marked", "\xFF\xFE" + Utf16Of(kEncodedText, false)},
    {"Utf16BigEndianMarked", "\xFE\xFF" + Utf16Of(kEncodedText, true)},
};

class EditorEncodings : public EditorViews, public ::testing::WithParamInterface<TEncoded> {};

// All rows take the same call, so the loader has only the bytes to go by. Unmarked UTF-16 must
// load as well: its text starts 3C 00, where the UTF-8 rows have 3C 70 after any mark.
TEST_P(EditorEncodings, AStreamIsReadByItsMarkElseAsUTF8) {
    IPtr<IJovEditor> editor = NewEditor();
    ASSERT_TRUE(editor);
    QBuffer stream;
    stream.setData(GetParam().Bytes);
    editor->LoadFromStream(&stream, true);
    static_cast<void>(editor->ShowEditView(container.get()));
    EXPECT_TRUE(Body(*editor).contains(QStringLiteral("Grüße, 你好 — ✓")))
        << qPrintable(Body(*editor));
    EXPECT_TRUE(Saved(*editor).contains(QStringLiteral("Grüße, 你好 — ✓")));
}

INSTANTIATE_TEST_SUITE_P(Streams, EditorEncodings, ::testing::ValuesIn(kEncodings),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditorViews, SwitchingToASourceViewNotMadeDoesNothing) {
    IPtr<IJovEditor> editor = Shown(QStringLiteral("<p>stay</p>"));
    ASSERT_TRUE(editor);
    QWidget* handle = editor->GetViewHandle();
    editor->SetViewMode(4);
    EXPECT_EQ(editor->GetViewHandle(), handle);
    EXPECT_FALSE(editor->IsAvailable(4));
}

TEST_F(EditorViews, EachEditorHasItsOwnFolderAndRemovesOnlyThat) {
    IPtr<IJovEditor> first = Shown({});
    IPtr<IJovEditor> second = Shown({});
    ASSERT_TRUE(first && second);
    const QString a = WorkFolder(*first);
    const QString b = WorkFolder(*second);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    // dir() of a path without a trailing slash is its parent, so this checks the folder that holds
    // the working folders, not their own names.
    EXPECT_EQ(QFileInfo(a).dir().dirName(), QStringLiteral("HTMLEdit"));
    for (const char* name : {"temp.html", "introtag.png"})
        EXPECT_TRUE(QFileInfo::exists(a + QLatin1Char('/') + QLatin1String(name))) << name;
    first = {};
    // The folder may go a little after the last reference does, so its removal is waited for; the
    // other editor's folder must still be there afterwards.
    EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(a); }));
    EXPECT_TRUE(QFileInfo::exists(b + QStringLiteral("/temp.html")));
}

// A picture at the caret that the photo queue does not know: an existing
// file is a local picture; one the host has in its store becomes that.
struct TCaretPicture {
    const char* Name;
    const char* File;
    int32_t PhotoId;
    // Expected ItemId: -2 for a file the host does not know, -3 for one it has in its store.
    // Neither is the key 1 that the host's by-file handler fills in.
    int32_t Key;
};

void PrintTo(const TCaretPicture& c, std::ostream* os) {
    *os << c.Name;
}

class EditorCaretPicture : public EditorViews,
                           public ::testing::WithParamInterface<TCaretPicture> {};

TEST_P(EditorCaretPicture, IsReadAsALocalFile) {
    const QString file = dir.filePath(QString::fromUtf8(GetParam().File));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    // For pic.png this overwrites the picture from SetUp; the path stays the same, so the host
    // still recognises it.
    ASSERT_TRUE(image.save(file));
    IPtr<IJovEditor> editor = Shown({});
    ASSERT_TRUE(editor);
    int32_t asked = 0;
    editor->SetOnGetPictureSize([&](const QString&, int32_t& width, int32_t& height) {
        ++asked;
        width = 8;
        height = 8;
    });
    // Writes the image straight into the page, so the editor has not met it through a load or an
    // insert. The closing true gives the script a plain value to return.
    Kit(*editor,
        QStringLiteral("document.body.innerHTML = '<p>x<img id=\"p\" src=\"%1\"></p>'; true")
            .arg(QUrl::fromLocalFile(file).toString()));
    ASSERT_TRUE(WaitFor([&] {
        return Kit(*editor, QStringLiteral("document.getElementById('p').complete")).toBool();
    }));
    Kit(*editor,
        QStringLiteral("window.__jeb.internals.selectControl(document.getElementById('p')); true"));
    TJovArticlePictureRec picture;
    ASSERT_TRUE(editor->GetPictureAtCaret(picture));
    EXPECT_EQ(picture.Picture.PictureKind, kJovPictureLocalFile);
    EXPECT_EQ(picture.Picture.PhotoId, GetParam().PhotoId);
    EXPECT_EQ(picture.ItemId, GetParam().Key);
    EXPECT_GT(asked, 0);
    // The image now shows the local file of the record.
    const QString src =
        Kit(*editor, QStringLiteral("document.getElementById('p') ? "
                                    "document.getElementById('p').getAttribute('src') : ''"))
            .toString();
    EXPECT_TRUE(src.contains(GetParam().File)) << qPrintable(src);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorCaretPicture,
                         ::testing::Values(TCaretPicture{"UnknownFile", "unknown.png", 0, -2},
                                           TCaretPicture{"StoredPicture", "pic.png", 7, -3}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditorViews, F3RepeatsTheSearchInBothViews) {
    IPtr<IJovEditor> editor = Shown(QStringLiteral("<p>needle one needle two needle</p>"));
    ASSERT_TRUE(editor);
    ShowSource(*editor);
    QList<int32_t> results;
    editor->SetOnFindResult([&](int32_t r) { results.append(r); });
    TJovFindOptionsRec options;
    options.Origin = 0;
    editor->FindText(QStringLiteral("needle"), options);
    // FindText reports before it returns, so no wait is needed here; the key press below travels
    // through the page and is waited for.
    ASSERT_EQ(results, QList<int32_t>{kJovFindFound});

    QWidget* design = editor->GetViewHandle()->findChild<QWebEngineView*>();
    ASSERT_TRUE(design);
    // QWebEngineView takes keyboard input in an inner widget, its focus proxy; a key sent to the
    // view itself would not reach the page.
    QWidget* input = design->focusProxy() ? design->focusProxy() : design;
    QTest::keyClick(input, Qt::Key_F3);
    EXPECT_TRUE(WaitFor([&] { return results.size() == 2; }));
    EXPECT_EQ(results.value(1, -1), kJovFindFound);

    editor->SetViewMode(4);
    results.clear();
    editor->FindText(QStringLiteral("needle"), options);
    ASSERT_EQ(results, QList<int32_t>{kJovFindFound});
    // The source control's type is not known here, so it is taken as whatever has the focus after
    // the search.
    QWidget* control = QApplication::focusWidget();
    ASSERT_TRUE(control);
    QTest::keyClick(control, Qt::Key_F3);
    EXPECT_TRUE(WaitFor([&] { return results.size() == 2; }));
    EXPECT_EQ(results.value(1, -1), kJovFindFound);
}

}  // namespace

namespace {

// The blog library renders an article from its own thread: the view is made
// and loaded on the UI thread on its behalf, which keeps its loop running.
TEST_F(EditorViews, AWorkerThreadRendersThroughTheUIThread) {
    IPtr<IJovEditor> editor = NewEditor();
    ASSERT_TRUE(editor);
    const QString file = dir.filePath(QStringLiteral("article.png"));
    std::atomic<bool> done = false;
    // 255 is not a result the test accepts, so a call that never sets it fails the check. Like
    // madeHandle it is a plain variable, read only after join(); done alone is watched while the
    // worker runs.
    uint8_t result = 255;
    bool madeHandle = false;
    std::thread worker([&] {
        madeHandle = editor->ShowEditView(nullptr) != nullptr;
        Load(*editor, QStringLiteral("<p>Rendered from a worker</p>"));
        editor->SaveContentToImage(file, 440, result, false);
        done = true;
    });
    // Runs the UI thread's event loop while the worker waits on it; joining first would block the
    // very loop the worker needs.
    const bool finished = WaitFor([&] { return done.load(); });
    // Joined before the assertion, since ASSERT_TRUE returns on failure and destroying a joinable
    // thread ends the process.
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(madeHandle);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(QImage(file).width(), 440);
    editor = {};
}

TEST_F(EditorViews, Screenshot) {
    const QString shots = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "TARNWICK_SCREENSHOT_DIR not set";
    // The host's intro picture: a small flag.
    QImage flag(64, 14, QImage::Format_RGB32);
    flag.fill(QColor(0xF0, 0x90, 0x30));
    // Declared before the editor and so destroyed after it: the editor is handed a pointer to this
    // buffer.
    QBuffer flagStream;
    flagStream.open(QIODevice::ReadWrite);
    ASSERT_TRUE(flag.save(&flagStream, "PNG"));
    IPtr<IJovEditor> editor = NewEditor();
    ASSERT_TRUE(editor);
    editor->SetIntroImageStream(&flagStream);
    Load(*editor,
         QString::fromUtf8(
             "<h2>Tarnwick</h2><p>An <b>article</b> with a <a href=\"http://example.org\">link</a>,"
             " a list and a table:</p><ul><li>one</li><li>two</li></ul>"
             "<table border=\"1\"><tbody><tr><td>a1</td><td>b1</td></tr></tbody></table>"
             "<img id=\"introflagshow\" src=\"[JEBTAG_INTROFLAG]\" alt=\"Intro Flag\">"
             "<p>After the intro flag: Grüße</p>"));
    static_cast<void>(editor->ShowEditView(container.get()));
    ShowSource(*editor);
    // Lets the page paint before it is grabbed; a grab right after showing could catch an empty
    // view.
    Pump(800);
    EXPECT_TRUE(container->grab().save(shots + QStringLiteral("/editor-wysiwyg.png")));
    editor->SetViewMode(4);
    Pump(800);
    EXPECT_TRUE(source->grab().save(shots + QStringLiteral("/editor-source.png")));
}

}  // namespace
