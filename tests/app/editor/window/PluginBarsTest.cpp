/*
 * Runs the plug-in bars against a real plug-in library copied into the test's own folder. A test
 * writes an enciphered list of enabled names when it needs one, has the fixture build and start
 * the bars over a bare ribbon, and then loads the functions. Results are read from three places:
 * the messages caught in answers_, the hidden state of the bars for kinds 0 to 2, and the actions
 * in the group's menu. The list has to be on disk before the bars are started, because they are
 * handed only its path.
 */
#include "EditorWindowFixture.h"
#include "JebPluginManager.h"
#include "JovOptionFrames.h"
#include "KibEditorPlugins.h"
#include "TestPaths.h"

#include <QDir>
#include <QMenu>

namespace {

// The bars on a ribbon of their own, with the article library's manager
// loading the test plug-ins from a folder of the test's.
class PluginBars : public EditorWindow {
protected:
    void SetUp() override {
        EditorWindow::SetUp();
        const QDir built(TestBuildDir() + QStringLiteral("/tests/plugins"));
        // QFile::copy does not overwrite, so this also fails if the folder already holds a copy.
        ASSERT_TRUE(QFile::copy(built.filePath(QStringLiteral("TestEffects.mtkx")),
                                dir_.filePath(QStringLiteral("TestEffects.mtkx"))));
        listFile_ = dir_.filePath(QStringLiteral("PluginSettings.dat"));
        owner_ = std::make_unique<QWidget>();
        // The ribbon is a child of owner_, which deletes it; ribbon_ is only a borrowed pointer.
        ribbon_ = new TJebRibbon(owner_.get());
        ribbon_->AddTab(QStringLiteral("rtPlugin"), QStringLiteral("Plugin"));
        ribbon_->AddTab(QStringLiteral("rtFormat"), QStringLiteral("Format"));
    }

    void TearDown() override {
        // The bars are local to each test body, so they are gone before the widgets they refer to
        // are deleted here.
        owner_.reset();
        EditorWindow::TearDown();
    }

    void WriteList(const QString& names) {
        QFile file(listFile_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncipherPluginList(names).toUtf8());
    }

    std::unique_ptr<TKibEditorPluginBars> Start() {
        // The callback looks at task_ on every call, so the bars follow whichever task the test
        // has at that moment and get null when there is none. The cast gives both branches the
        // interface type.
        auto bars = std::make_unique<TKibEditorPluginBars>(*ribbon_, *owner_, [this] {
            return task_ ? static_cast<IJovArticleTaskUI*>(task_.get()) : nullptr;
        });
        bars->Start(MakeInterfaced<TJebPluginManager>(dir_.path()), listFile_);
        return bars;
    }

    std::unique_ptr<QWidget> owner_;
    TJebRibbon* ribbon_ = nullptr;
    QString listFile_;
};

TEST_F(PluginBars, WithoutAListOnlyTheDefaultPluginIsTried) {
    // No list was written, so only Pimbrel.mtkx is asked for. It is not in the folder, and
    // TestEffects.mtkx, which is, stays unloaded because nothing names it.
    const std::unique_ptr<TKibEditorPluginBars> bars = Start();
    bars->LoadTextFunctions();
    EXPECT_EQ(
        answers_.Texts(),
        QStringList{QStringLiteral("Failed to load the following plugins: \n\nPimbrel.mtkx")});
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_TRUE(bars->Bar(kind)->isHidden()) << kind;
}

TEST_F(PluginBars, OnlyPlainPluginNamesLoadAndTheOthersAreReported) {
    // Names are separated by a bar, and one with a space is quoted. The four entries are a plain
    // name, a relative path, a full path and a missing file; reading strips the quotes but keeps
    // the paths as written.
    WriteList(QStringLiteral("TestEffects.mtkx|../TestEffects.mtkx|") + dir_.path() +
              QStringLiteral("/TestEffects.mtkx|\"Missing one.mtkx\""));
    EXPECT_EQ(
        TKibEditorPluginBars::ReadEnabledList(listFile_),
        (QStringList{QStringLiteral("TestEffects.mtkx"), QStringLiteral("../TestEffects.mtkx"),
                     dir_.path() + QStringLiteral("/TestEffects.mtkx"),
                     QStringLiteral("Missing one.mtkx")}));
    const std::unique_ptr<TKibEditorPluginBars> bars = Start();
    bars->LoadTextFunctions();
    bars->LoadTextFunctions();  // once per window
    ASSERT_EQ(answers_.Shown.size(), 1u);
    // Refused names come in list order, one to a line. The full path is refused although it leads
    // to the very file the first entry loaded.
    EXPECT_EQ(answers_.Shown[0].Text,
              QStringLiteral("Failed to load the following plugins: \n\n../TestEffects.mtkx\n") +
                  dir_.path() + QStringLiteral("/TestEffects.mtkx\nMissing one.mtkx"));

    // Both text functions of the plug-in share its group's one sub-menu.
    QMenu* group = bars->GroupMenu(QStringLiteral("test"));
    ASSERT_NE(group, nullptr);
    QStringList captions;
    for (QAction* action : group->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Hello"), QStringLiteral("Upper case")}));
    EXPECT_FALSE(bars->Bar(0)->isHidden());
    EXPECT_FALSE(bars->Bar(1)->isHidden());
    EXPECT_TRUE(bars->Bar(2)->isHidden()) << "no picture function registered yet";
    bars->LoadPictureFunctions();
    EXPECT_FALSE(bars->Bar(2)->isHidden());

    bars->SetEditMode(false);
    EXPECT_FALSE(group->actions()[0]->isEnabled());
    EXPECT_FALSE(group->actions()[1]->isEnabled());
    bars->SetEditMode(true);
    EXPECT_TRUE(group->actions()[0]->isEnabled());
}

TEST_F(PluginBars, AnInsertFunctionWritesItsHtmlAtTheCaretAndFormatNeedsASelection) {
    // The editor is opened first so that task_ is set when an action asks the callback for it.
    OpenNew();
    TypeIntoEditor(QStringLiteral("Start "));
    WriteList(QStringLiteral("TestEffects.mtkx"));
    const std::unique_ptr<TKibEditorPluginBars> bars = Start();
    bars->LoadTextFunctions();
    QMenu* group = bars->GroupMenu(QStringLiteral("test"));
    ASSERT_NE(group, nullptr);
    FocusEditor();
    group->actions()[0]->trigger();
    auto* text = qobject_cast<QTextEdit*>(EditorView());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Start Hello from the plug-in")))
        << text->toPlainText().toStdString();

    // Drops anything shown so far, so the next check sees only the message of the format action,
    // which runs with nothing selected.
    answers_.Shown.clear();
    group->actions()[1]->trigger();
    EXPECT_EQ(answers_.Texts(),
              QStringList{QStringLiteral("Please select the text to be formatted.")});
}

}  // namespace
