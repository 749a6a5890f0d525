// A published post seen again from the main window: its blog in the Web Diary
// tree lists it and deletes it from the blog; the signature chosen in the
// share window ends the post on the blog.

#include "JourneyHarness.h"
#include "KibDialogs.h"
#include "KibLibDlg.h"
#include "KibRichTextEditor.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>

using namespace journey;

namespace {

class OutboxJourney : public TAdminBlogJourneyTest {
protected:
    // Written, saved and shared to the blog; null when any step failed.
    static TfrmKibRichTextEditor* Published(const QString& title, const QString& body,
                                            const QString& signature = {}) {
        TfrmKibRichTextEditor* window = WriteEntry(title, body);
        if (!window || !Save(*window) || !Share(*window, {{blog_}, signature, {}}))
            return nullptr;
        return JobDone(title) ? window : nullptr;
    }
};

TEST_F(OutboxJourney, APublishedPostDeletedFromTheWebDiaryTreeLeavesTheBlog) {
    const QString title = UniqueTitle(QStringLiteral("Deleted"));
    TfrmKibRichTextEditor* window = Published(title, QStringLiteral("Here for a moment."));
    ASSERT_NE(window, nullptr) << Jobs().toStdString();
    ASSERT_EQ(PostColumn(QStringLiteral("post_status"), title), QStringLiteral("publish"));
    window->CloseByProgram();

    // The blog in the Web Diary tree lists its posts.
    ASSERT_TRUE(ShowWebDiaryNode(blog_)) << "the blog is not in the Web Diary tree";
    int row = -1;
    ASSERT_TRUE(WaitFor([&] { return (row = FindRow(LibraryGrid(), title)) >= 0; },
                        std::chrono::seconds(10)))
        << "the blog's posts do not list the post";
    SelectRow(LibraryGrid(), row);
    Shot(QStringLiteral("blog-posts"), MainWindow());
    // The question: the shared post and its archive both go.
    bool askedWhatGoes = false;
    TModalAnswer confirm(Named(QStringLiteral("frmKibDlgDeleteBlogConfirmation")),
                         [&](QWidget& dialog) {
                             askedWhatGoes = true;
                             Shot(QStringLiteral("delete-question"), &dialog);
                             Click(Find<QRadioButton>(QStringLiteral("rbLocalWeb"), &dialog));
                             Click(Find<QPushButton>(QStringLiteral("btnYes"), &dialog));
                         });
    SetMessageAnswers({{QStringLiteral("delete"), IDYES}, {QStringLiteral("Delete"), IDYES}});
    ASSERT_TRUE(RunCommand(QStringLiteral("acDeleteBlog"))) << "Delete Post is not enabled";
    EXPECT_TRUE(askedWhatGoes || confirm.Answered());
    EXPECT_TRUE(JobDone(title)) << Jobs().toStdString();
    // WordPress keeps a deleted post in its trash: off the blog.
    EXPECT_TRUE(WaitFor([&] {
        return PostColumn(QStringLiteral("post_status"), title) != QStringLiteral("publish");
    })) << MessagesShown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(
        WaitFor([&] { return FindRow(LibraryGrid(), title) < 0; }, std::chrono::seconds(10)))
        << "the deleted post is still listed";
    Shot(QStringLiteral("blog-posts-after-delete"), MainWindow());
}

TEST_F(OutboxJourney, TheSignatureChosenInTheShareWindowEndsThePostOnceAlsoAfterAnEdit) {
    const QString signedTitle = UniqueTitle(QStringLiteral("Signed"));
    ASSERT_NE(
        Published(signedTitle, QStringLiteral("Signed at the end."), QStringLiteral("[Random]")),
        nullptr)
        << Jobs().toStdString();
    const QString content = PostColumn(QStringLiteral("post_content"), signedTitle);
    const qsizetype end = content.indexOf(QStringLiteral("Signed at the end."));
    ASSERT_GE(end, 0) << content.toStdString();
    // The signature follows the body: a link of its own, once.
    const QString after = content.mid(end);
    const QRegularExpression link(QStringLiteral("<a [^>]*href=\"https?://[^\"]+\""));
    EXPECT_TRUE(link.match(after).hasMatch()) << content.toStdString();
    EXPECT_EQ(content.count(QStringLiteral("<a ")), 1) << content.toStdString();

    // Shared again after an edit: still one signature.
    TfrmKibRichTextEditor* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* editor = dynamic_cast<TfrmKibRichTextEditor*>(w); editor && editor->isVisible())
            window = editor;
    ASSERT_NE(window, nullptr);
    QTextEdit* body = Body(*window);
    body->moveCursor(QTextCursor::End);
    Type(body, QStringLiteral(" More."));
    ASSERT_TRUE(Save(*window));
    ASSERT_TRUE(Share(*window, {{blog_}, QStringLiteral("[Random]"), {}}));
    ASSERT_TRUE(JobDone(signedTitle)) << Jobs().toStdString();
    const QString edited = PostColumn(QStringLiteral("post_content"), signedTitle);
    EXPECT_TRUE(edited.contains(QStringLiteral("More."))) << edited.toStdString();
    EXPECT_EQ(edited.count(QStringLiteral("<a ")), 1) << edited.toStdString();
    window->CloseByProgram();
}

}  // namespace
