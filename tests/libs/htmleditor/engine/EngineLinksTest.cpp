/*
 * Checks which links the editor lets out to the desktop and which clicks do it. A recorder takes
 * the place of the process-wide opener and confirm callbacks, so a link that would open only lands
 * in a list. The first test hands addresses straight to the opener; the second clicks links in a
 * loaded page, with and without Ctrl. Both rely on the recorder living until the last event they
 * wait for.
 */
#include "EngineFixture.h"
#include "JebHTMLEditorIds.h"
#include "JebOpenLink.h"
#include "TestWait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Records what would open instead of opening it, and puts the desktop's
// opener back afterwards.
class TRecordingOpener {
public:
    // Both callbacks capture this object, so it must stay where it is and outlive their use. The
    // setters return what was installed before, which the destructor puts back.
    TRecordingOpener() {
        previousOpener_ = TJebOpenLink::SetOpener([this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        });
        previousConfirm_ = TJebOpenLink::SetConfirm([this](const QUrl& url) {
            asked.append(url.toString());
            return confirm;
        });
    }
    ~TRecordingOpener() {
        TJebOpenLink::SetOpener(std::move(previousOpener_));
        TJebOpenLink::SetConfirm(std::move(previousConfirm_));
    }
    QStringList opened;
    QStringList asked;
    // The answer given to the confirm question; a test sets it to false to play a user who
    // declines.
    bool confirm = true;

private:
    TJebOpenLink::TOpener previousOpener_;
    TJebOpenLink::TConfirm previousConfirm_;
};

// Web and mail addresses open without a question, a plain local file only after a yes, and
// launchers, executables, scripts and ftp addresses are refused without asking.
TEST(EngineOpenLink, OnlyWebAndMailOpenAtOnce) {
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("notes.txt"));
    const QString launcher = folder.filePath(QStringLiteral("run.desktop"));
    const QString program = folder.filePath(QStringLiteral("tool"));
    for (const QString& path : {text, launcher, program}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The name "tool" has no suffix, so the owner's execute bit is what sets this file apart from
    // the text file.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString prefix =
        QStringLiteral("jebhttp://") + QLatin1StringView(JebHTMLEditorIds::LinkHostId) + u'/';
    struct {
        QString link;
        bool confirm;
        bool opened;
        bool asked;
    } const cases[] = {
        {QStringLiteral("http://127.0.0.1/a"), true, true, false},
        {QStringLiteral("HTTPS://127.0.0.1/a"), true, true, false},
        {QStringLiteral("mailto:someone@example.invalid"), true, true, false},
        {prefix + QStringLiteral("http://127.0.0.1/b"), true, true, false},
        {QStringLiteral("about:blankhttp://127.0.0.1/c"), true, true, false},
        {QStringLiteral("javascript:alert(1)"), true, false, false},
        {QStringLiteral("ftp://127.0.0.1/x"), true, false, false},
        {QUrl::fromLocalFile(text).toString(), true, true, true},
        {QUrl::fromLocalFile(text).toString(), false, false, true},
        {QUrl::fromLocalFile(launcher).toString(), true, false, false},
        {QUrl::fromLocalFile(program).toString(), true, false, false},
    };
    for (const auto& c : cases) {
        // A new recorder for each case starts with empty lists, so the counts of 0 or 1 below
        // belong to this link alone.
        TRecordingOpener recorder;
        recorder.confirm = c.confirm;
        EXPECT_EQ(TJebOpenLink::Open(c.link), c.opened) << c.link.toStdString();
        EXPECT_EQ(recorder.opened.size(), c.opened ? 1 : 0) << c.link.toStdString();
        EXPECT_EQ(recorder.asked.size(), c.asked ? 1 : 0) << c.link.toStdString();
    }
}

using EngineLinks = EngineTest;

TEST_F(EngineLinks, AClickOpensALinkOnlyWithCtrl) {
    TRecordingOpener recorder;
    int clicks = 0;
    editor->SetOnDocumentClick([&](TJebHTMLEditor*) { ++clicks; });
    Load(
        QStringLiteral("<p><a id=\"web\" href=\"http://127.0.0.1:9/page\">web</a> "
                       "<a id=\"js\" href=\"javascript:document.title='x'\">js</a></p>"));
    QTest::mouseClick(Input(), Qt::LeftButton, Qt::NoModifier, CenterOf(QStringLiteral("#web")));
    // The click count is the signal that the page has handled the click; without this wait the
    // empty list would prove nothing.
    ASSERT_TRUE(ProcessEventsUntil([&] { return clicks == 1; }));
    EXPECT_TRUE(recorder.opened.isEmpty());
    QTest::mouseClick(Input(), Qt::LeftButton, Qt::ControlModifier,
                      CenterOf(QStringLiteral("#js")));
    ASSERT_TRUE(ProcessEventsUntil([&] { return clicks == 2; }));
    QTest::mouseClick(Input(), Qt::LeftButton, Qt::ControlModifier,
                      CenterOf(QStringLiteral("#web")));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !recorder.opened.isEmpty(); }));
    // Comparing the whole list also settles the script link: had the second click opened it, there
    // would be two entries.
    EXPECT_EQ(recorder.opened, QStringList{QStringLiteral("http://127.0.0.1:9/page")});
    // The editing document stayed where it was.
    EXPECT_EQ(editor->page()->url().toString().toStdString(), "about:blank");
    editor->SetLinksNeedCtrl(false);
    QTest::mouseClick(Input(), Qt::LeftButton, Qt::NoModifier, CenterOf(QStringLiteral("#web")));
    // The list already holds one address, so the plain click has to add the second.
    ASSERT_TRUE(ProcessEventsUntil([&] { return recorder.opened.size() == 2; }));
}

}  // namespace
