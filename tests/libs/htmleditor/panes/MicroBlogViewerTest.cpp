// The micro-blog viewer: statuses added and cleared, clicks on elements with
// a callback attribute, links and scripts of statuses from outside.
#include "JebHTMLKitRunner.h"
#include "JebOpenLink.h"
#include "KibMicroBlogViewer.h"
#include "PageMarkers.h"
#include "TestWait.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>
#include <ostream>

namespace {

// The page starts with an empty timeline element, which the tests fill and clear by its id.
const char kPage[] =
    "<html><head><style>body { font: 14px sans-serif; } .status { border-bottom: 1px solid #ccc;"
    " padding: 6px; }</style></head><body><div id=\"timeline\"></div></body></html>";

struct TAttributeCase {
    const char* Name;
    const char* Id;
    const char* Parameters;
    const char* Expected;
};

// Test names show the case, not its bytes.
void PrintTo(const TAttributeCase& c, std::ostream* os) {
    *os << c.Name;
}

// Needs no viewer: the attribute is made by a free function from two strings.
class MicroBlogAttribute : public ::testing::TestWithParam<TAttributeCase> {};

TEST_P(MicroBlogAttribute, MakesTheCallText) {
    const TAttributeCase& c = GetParam();
    EXPECT_EQ(KibMakeCallbackAttribute({QString::fromUtf8(c.Id), QString::fromUtf8(c.Parameters)}),
              QString::fromUtf8(c.Expected));
}

// Two layers of escaping are at work, first for the script string and then for the HTML attribute:
// a'b becomes a\'b, and x"y becomes x&quot;y. Empty parameters give a bare null instead of an
// empty string.
INSTANTIATE_TEST_SUITE_P(
    Table, MicroBlogAttribute,
    ::testing::Values(TAttributeCase{"NoParameters", "17", "",
                                     "onClick=\"TriggerCallBack('17','OnClick',null);\""},
                      TAttributeCase{"WithParameters", "17", "click",
                                     "onClick=\"TriggerCallBack('17','OnClick','click');\""},
                      // A quote in a value stays inside the script's string and the attribute.
                      TAttributeCase{"Quotes", "a'b", "x\"y",
                                     "onClick=\"TriggerCallBack('a\\'b','OnClick','x&quot;y');\""},
                      TAttributeCase{"BackslashAndBracket", "c\\d<", "",
                                     "onClick=\"TriggerCallBack('c\\\\d&lt;','OnClick',null);\""}),
    [](const auto& info) { return std::string(info.param.Name); });

// Shows a viewer on a page from a file and records the clicked ids and the links that would open.
// Set-up ends only when the kit's own object exists in the page, since clicks and scripts depend
// on it.
class MicroBlogViewer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        container.resize(700, 500);
        container.show();
        viewer = MakeInterfaced<TKibMicroBlogViewer>();
        viewer->SetOnElementClick([this](QString& id) { clicked.append(id); });
        // The opener is shared by the whole process, so the previous one is kept for TearDown. The
        // recorder returns true, as if the link had opened.
        previousOpener = TJebOpenLink::SetOpener([this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        });
        uintptr_t handle = 0;
        viewer->ShowInContainer(&container, handle);
        ASSERT_NE(handle, 0u);
        // The space in the name is part of the test: the path has to survive its way into a file
        // address.
        const QString file = dir.filePath(QStringLiteral("timeline page.html"));
        QFile page(file);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(kPage);
        // Closing writes out the buffered text, so that the viewer does not read an empty or
        // partial file.
        page.close();
        viewer->LoadFromFile(file);
        ASSERT_TRUE(ProcessEventsUntil([&] { return viewer->Loaded(); }));
        // The kit's world is set up once the document is ready.
        ASSERT_TRUE(ProcessEventsUntil([&] { return Script("!!window.__jebViewer").toBool(); }));
    }
    void TearDown() override {
        // The viewer goes first, so that it cannot open anything through the desktop's opener once
        // that is back.
        viewer = nullptr;
        TJebOpenLink::SetOpener(std::move(previousOpener));
    }
    QVariant Script(const QString& script) { return RunJebKit(viewer->View()->page(), script); }
    QVariant Script(const char* script) { return Script(QString::fromUtf8(script)); }
    void Click(const QString& selector) {
        // A null point means that no place was found to click; failing here names the selector
        // instead of letting a later wait run out.
        const QPoint at = ElementCenter(viewer->View()->page(), selector);
        ASSERT_FALSE(at.isNull()) << qPrintable(selector);
        // A web view receives its input through an inner widget, which is its focus proxy; a click
        // sent to the view itself could miss the page.
        QWidget* input =
            viewer->View()->focusProxy() ? viewer->View()->focusProxy() : viewer->View();
        QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, at);
    }
    void AddStatus(const QString& id, const QString& text) {
        QString attribute;
        // The attribute carries the id in escaped form, apart from the raw id attribute below, and
        // it is the one that reports the click.
        viewer->MakeCallbackAttribute({id, QStringLiteral("click")}, attribute);
        viewer->InsertHTML(
            QStringLiteral("timeline"),
            QStringLiteral("<div class=\"status\" id=\"%1\" %2>%3</div>").arg(id, attribute, text),
            true);
    }

    QTemporaryDir dir;
    QWidget container;
    IPtr<TKibMicroBlogViewer> viewer;
    QStringList clicked;
    QStringList opened;
    TJebOpenLink::TOpener previousOpener;
};

// The click lands on the bold text inside the status, so it has to rise to the enclosing element
// that carries the callback.
TEST_F(MicroBlogViewer, ClickOnAStatusFiresItsIdAndThePageStays) {
    AddStatus(QStringLiteral("17"), QStringLiteral("<b>first</b> status"));
    const QUrl before = viewer->View()->url();
    // A CSS id cannot start with a plain digit, so "1" is written as \31 followed by a space; the
    // selector means the bold text in element 17. The four backslashes here are two in the string
    // itself.
    Click(QStringLiteral("#\\\\31 7 b"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !clicked.isEmpty(); }));
    EXPECT_EQ(clicked, QStringList{QStringLiteral("17")});
    EXPECT_EQ(viewer->ClickedElement(), QStringLiteral("17"));
    EXPECT_EQ(viewer->View()->url(), before);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(MicroBlogViewer, AQuoteInTheIdReachesTheHostWhole) {
    AddStatus(QStringLiteral("x'y\"z"), QStringLiteral("quoted"));
    // Found by class, because the double quote ends the raw id attribute early: the element's own
    // id is only x'y, while the callback still carries all of x'y"z.
    Click(QStringLiteral(".status"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !clicked.isEmpty(); }));
    EXPECT_EQ(clicked.value(0), QStringLiteral("x'y\"z"));
}

// With true the new element goes to the front, so "two" ends up before "one"; with false it goes
// to the end.
TEST_F(MicroBlogViewer, InsertedStatusesGoFirstAndKeepTheirAttributes) {
    viewer->InsertHTML(QStringLiteral("timeline"), QStringLiteral("<div class=\"a\">one</div>"),
                       true);
    viewer->InsertHTML(QStringLiteral("timeline"), QStringLiteral("<div class=\"b\">two</div>"),
                       true);
    viewer->InsertHTML(QStringLiteral("timeline"), QStringLiteral("<p class=\"c\">three</p>"),
                       false);
    EXPECT_EQ(Script("document.getElementById('timeline').innerHTML").toString(),
              QStringLiteral(
                  "<div class=\"b\">two</div><div class=\"a\">one</div><p class=\"c\">three</p>"));
}

struct TLinkCase {
    const char* Name;
    const char* Href;
    bool Opens;
};

// Test names show the case, not its bytes.
void PrintTo(const TLinkCase& c, std::ostream* os) {
    *os << c.Name;
}

// Takes the whole set-up of the viewer and adds a table of links, so every link gets a fresh page.
class MicroBlogLinks : public MicroBlogViewer, public ::testing::WithParamInterface<TLinkCase> {};

TEST_P(MicroBlogLinks, OnlyWebAndMailLinksOpenAndThePaneStays) {
    viewer->InsertHTML(QStringLiteral("timeline"),
                       QStringLiteral("<p><a id=\"l\" href=\"%1\">a link in a status</a></p>")
                           .arg(QString::fromUtf8(GetParam().Href)),
                       true);
    // Taken before the click: whether or not a link opens outside, the pane must still show its
    // own page at the end.
    const QUrl before = viewer->View()->url();
    Click(QStringLiteral("#l"));
    if (GetParam().Opens) {
        ASSERT_TRUE(ProcessEventsUntil([&] { return !opened.isEmpty(); }));
        // The address has to arrive exactly as it was written in the status.
        EXPECT_EQ(opened.value(0), QString::fromUtf8(GetParam().Href));
    } else {
        // Nothing to wait for: give the click its time, then look.
        QTest::qWait(300);
        EXPECT_TRUE(opened.isEmpty()) << qPrintable(opened.join(u' '));
    }
    EXPECT_EQ(viewer->View()->url(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, MicroBlogLinks,
                         ::testing::Values(TLinkCase{"Http", "http://example.org/status/1", true},
                                           TLinkCase{"Https", "https://example.org/s", true},
                                           TLinkCase{"Mailto", "mailto:someone@example.org", true},
                                           TLinkCase{"File", "file:///etc/passwd", false},
                                           TLinkCase{"Ftp", "ftp://example.org/x", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MicroBlogViewer, ScriptsOfAStatusNeverRun) {
    // Two ways to run a script, each leaving its own mark: the picture's error handler would write
    // 1, the script element 2.
    viewer->InsertHTML(
        QStringLiteral("timeline"),
        QStringLiteral("<div id=\"s\"><img src=\"missing.png\" "
                       "onerror=\"document.body.setAttribute('data-ran','1')\">"
                       "<script>document.body.setAttribute('data-ran','2')</script></div>"),
        true);
    Click(QStringLiteral("#s"));
    // The picture's error comes at once when scripts run; wait past it.
    QTest::qWait(300);
    // A missing attribute reads as null, so neither of the two has run.
    EXPECT_TRUE(Script("document.body.getAttribute('data-ran')").isNull());
}

TEST_F(MicroBlogViewer, ClearElementLeavesItEmptyAndScrollsUp) {
    // Forty statuses, each with 12 px of padding, a border and a line of text, are far taller than
    // the 500 px pane. Without that the scrolling below would have no effect and the last check
    // would pass by itself.
    for (int i = 0; i < 40; ++i)
        AddStatus(QString::number(i), QStringLiteral("status %1").arg(i));
    Script("window.scrollTo(0, 400)");
    viewer->ClearElement(QStringLiteral("timeline"));
    EXPECT_EQ(Script("document.getElementById('timeline').childNodes.length").toInt(), 0);
    EXPECT_EQ(Script("window.scrollY").toInt(), 0);
    // The element itself has to stay, since later statuses are inserted into it by id.
    EXPECT_TRUE(Script("!!document.getElementById('timeline')").toBool());
}

// Meant for a look by eye: it runs only when the variable names a folder, and checks no more than
// that the picture could be saved.
TEST_F(MicroBlogViewer, Screenshot) {
    const QString shots = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "TARNWICK_SCREENSHOT_DIR not set";
    AddStatus(QStringLiteral("2"), QStringLiteral("<b>Tarnwick</b>: a second status with "
                                                  "<a href=\"http://example.org\">a link</a>"));
    // Added last and therefore shown on top, as the newest status.
    AddStatus(QStringLiteral("1"), QStringLiteral("<b>Tarnwick</b>: the newest status"));
    // Leaves time for the page to be painted; a grab taken too early could show an empty pane.
    QTest::qWait(500);
    EXPECT_TRUE(container.grab().save(shots + QStringLiteral("/microblog-viewer.png")));
}

}  // namespace
