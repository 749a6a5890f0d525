// An HTML article's three pages and the template preview.

#include "EditorWindowFixture.h"

#include <QLabel>

namespace {

// Two blogs: 7 with a downloaded template, 9 without one.
class TFakeTemplateTree : public IKibTemplateBlogTree {
public:
    QWidget* Widget() override { return &widget_; }
    int32_t FocusedBlogId() override { return Focused; }
    QString FocusedBlogName() override {
        return Focused == 7 ? QStringLiteral("Harbour Blog") : QStringLiteral("Quiet Blog");
    }
    int32_t FocusedAccountId() override { return 3; }
    // Every id except 9 lands on blog 7, so a stored id of -1, for example, focuses "Harbour
    // Blog".
    void FocusBlog(int32_t blogId) override { Focused = blogId == 9 ? 9 : 7; }
    // Blog 7 always has its file, and blog 9 only once Downloaded is set. On failure the output
    // arguments stay untouched.
    bool LocalTemplate(QString& file, bool& builtInPage) override {
        // Counts failed requests too, so a test can tell how often the window asked.
        ++Asked;
        if (Focused != 7 && !Downloaded)
            return false;
        file = TemplateFile;
        builtInPage = false;
        return true;
    }

    int32_t Focused = 7;
    int Asked = 0;
    bool Downloaded = false;
    QString TemplateFile;

private:
    QWidget widget_;
};

class TemplatePreview : public EditorWithArchive {
protected:
    void SetUp() override {
        EditorWithArchive::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(LoadServiceLibrary(QStringLiteral("Fenwyr.dll")));
        templateFile_ = dir_.filePath(QStringLiteral("template.html"));
        QFile file(templateFile_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A minimal template with one placeholder for the title and one for the body.
        file.write("<html><body><h1><$BlogItemTitle$></h1><$BlogItemBody$></body></html>");
        file.close();
        TKibEditorWindowHooks hooks = SetKibEditorWindowHooks({});
        hooks.MakeTemplateBlogTree = [this](QWidget*) {
            auto tree = std::make_unique<TFakeTemplateTree>();
            tree->TemplateFile = templateFile_;
            // The caller owns the tree; this plain pointer is for the tests and is valid only as
            // long as the tree lives. Each new tree replaces it.
            tree_ = tree.get();
            return tree;
        };
        // Records account and blog, then answers 1 for success or 0 for failure. On success the
        // tree also starts to report a local file for blog 9, as it would after a real download.
        hooks.DownloadTemplate = [this](QWidget*, int32_t account, int32_t blog) {
            downloads_.push_back({account, blog});
            tree_->Downloaded = downloadWorks_;
            return downloadWorks_ ? 1 : 0;
        };
        SetKibEditorWindowHooks(std::move(hooks));
    }

    // The window holds the last reference, so that the editor goes before
    // the window's panels that hold its views, as in the program.
    void TearDown() override {
        task_ = nullptr;
        EditorWithArchive::TearDown();
    }

    TfrmKibRichTextEditor& OpenHtml() {
        task_ = MakeTask();
        task_->NewDocument(1, 1, -2, EncodeDateTime(2026, 3, 14));
        return Open(task_);
    }

    // Selects the header tab of the caption and lets the preview timer fire.
    void ShowPage(TfrmKibRichTextEditor& window, const QString& caption) {
        QTabBar* tabs = window.HeaderTabs();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                tabs->setCurrentIndex(i);
        QTest::qWait(100);
    }

    // Gives -1 when no template blog has been stored yet.
    int32_t DefaultTemplate() {
        int32_t value = 0;
        dmOptions()->GetIntOption(QStringLiteral("DEF_TEMPLATE"), value, -1);
        return value;
    }

    QString templateFile_;
    TFakeTemplateTree* tree_ = nullptr;
    std::vector<std::pair<int32_t, int32_t>> downloads_;
    bool downloadWorks_ = false;
};

// Entry shows the title panel and hides the template strip, Preview does the reverse, and going
// back restores the first state.
TEST_F(TemplatePreview, AnHtmlArticleHasThreePagesAndThePreviewTradesTheTitleForTheTemplate) {
    TfrmKibRichTextEditor& window = OpenHtml();
    QTabBar* tabs = window.HeaderTabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ((QStringList{tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}),
              (QStringList{QStringLiteral("Entry"), QStringLiteral("Preview"),
                           QStringLiteral("HTML Source")}));
    EXPECT_TRUE(window.TitlePanel()->isVisible());
    ASSERT_NE(window.TemplateStrip(), nullptr);
    EXPECT_FALSE(window.TemplateStrip()->isVisible());
    EXPECT_EQ(window.TemplateEdit()->text(), QStringLiteral("Harbour Blog"));

    ShowPage(window, QStringLiteral("Preview"));
    EXPECT_FALSE(window.TitlePanel()->isVisible());
    ASSERT_TRUE(window.TemplateStrip()->isVisible());
    const auto labels = window.TemplateStrip()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("Template:"));
    // One visit to the preview asks for the template exactly once, and blog 7 is then stored as
    // the default.
    EXPECT_EQ(tree_->Asked, 1);
    EXPECT_EQ(DefaultTemplate(), 7);
    EXPECT_TRUE(answers_.Shown.empty()) << answers_.Texts().join(u'\n').toStdString();

    ShowPage(window, QStringLiteral("Entry"));
    EXPECT_TRUE(window.TitlePanel()->isVisible());
    EXPECT_FALSE(window.TemplateStrip()->isVisible());
}

// Picks the blog without a template three times: declined, accepted with a failing download, and
// accepted with a working one. Only the last may change the shown name, the tag and the stored
// default.
TEST_F(TemplatePreview, AMissingTemplateIsOfferedForDownloadAndADeclineKeepsTheLastBlog) {
    TfrmKibRichTextEditor& window = OpenHtml();
    // Opening the preview first stores blog 7, which gives the declined and failed picks a blog to
    // return to.
    ShowPage(window, QStringLiteral("Preview"));
    ASSERT_EQ(DefaultTemplate(), 7);
    const QString question = QStringLiteral(
        "Blog template of \"Quiet Blog\" has not been downloaded yet, do you want to download it "
        "now?");
    const struct {
        int Answer;
        bool DownloadWorks;
        QString Shown;
        int32_t Default;
        // A running total, since downloads_ is not cleared between rows: No adds nothing, the
        // failed attempt makes 1 and the working one 2.
        size_t Downloads;
    } cases[] = {
        {IDNO, false, QStringLiteral("Harbour Blog"), 7, 0},
        {IDYES, false, QStringLiteral("Harbour Blog"), 7, 1},
        {IDYES, true, QStringLiteral("Quiet Blog"), 9, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Default);
        answers_.Shown.clear();
        answers_.Queue = {c.Answer};
        downloadWorks_ = c.DownloadWorks;
        // The focus is moved to 9 for each row, then OnPick reports the choice the way a user's
        // pick would.
        tree_->FocusBlog(9);
        tree_->OnPick();
        EXPECT_EQ(answers_.Texts(), QStringList{question});
        EXPECT_EQ(window.TemplateEdit()->text(), c.Shown);
        // The edit keeps the blog's id in its Tag property, which must agree with the name it
        // shows.
        EXPECT_EQ(window.TemplateEdit()->property("Tag").toInt(), c.Default);
        EXPECT_EQ(DefaultTemplate(), c.Default);
        EXPECT_EQ(downloads_.size(), c.Downloads);
    }
    // Account 3 comes from the fake tree's focused account, and 9 is the blog picked.
    EXPECT_EQ(downloads_.back(), (std::pair<int32_t, int32_t>{3, 9}));
}

TEST_F(TemplatePreview, TheStoredTemplateBlogIsChosenFirst) {
    // Stored before the window opens, because the window chooses its first blog while opening.
    // Blog 9 is taken although it has no local template.
    dmOptions()->SetIntOption(QStringLiteral("DEF_TEMPLATE"), 9);
    TfrmKibRichTextEditor& window = OpenHtml();
    EXPECT_EQ(window.TemplateEdit()->text(), QStringLiteral("Quiet Blog"));
    EXPECT_EQ(window.TemplateEdit()->property("Tag").toInt(), 9);
}

}  // namespace
