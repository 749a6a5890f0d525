// The tag providers and the blog-comment template of the loaded Gistrel.so.
#include "LoadedGistrel.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Both tests call the interface that LoadGistrel binds from the shared library and follow its
// calling pattern: a bool tells success, the answer and the error text come back through reference
// arguments. The provider test passes in stale values to show that a call replaces them, and the
// template test reads the written page back from disk and then forces a failure.
TEST(GistrelTagging, ProvidersHaveDistinctIdsAndATagPlaceInTheirLink) {
    const IPtr<IGistrel> gistrel = LoadGistrel();
    ASSERT_TRUE(gistrel);
    TVeyTagProviderArray providers = {{99, QStringLiteral("stale"), QString(), QString()}};
    QString error = QStringLiteral("stale");
    ASSERT_TRUE(gistrel->GetTagProviders(providers, error));
    EXPECT_TRUE(error.isEmpty());
    ASSERT_GE(providers.size(), 7);
    QSet<int32_t> ids;
    for (const TVeyTagProviderRec& p : providers) {
        ids.insert(p.Id);
        EXPECT_TRUE(p.TagLink.startsWith(QStringLiteral("https://"))) << p.Name.toStdString();
        EXPECT_TRUE(p.TagLink.contains(QStringLiteral("%s"))) << p.Name.toStdString();
        EXPECT_FALSE(p.TagCaption.isEmpty());
    }
    // The set drops duplicates, so equal sizes mean that no two providers share an id.
    EXPECT_EQ(ids.size(), providers.size());
    // The entry put in before the call is gone, so the array is replaced and not appended to.
    EXPECT_FALSE(ids.contains(99));
}

TEST(GistrelTagging, CommentTemplateIsWrittenIntoANewFolder) {
    const IPtr<IGistrel> gistrel = LoadGistrel();
    ASSERT_TRUE(gistrel);
    QTemporaryDir dir;
    TVeyBlogCommentTemplateRequestRec request;
    // Neither Work nor the folder below it exists yet, so the call has to create both levels.
    request.Folder = dir.filePath(QStringLiteral("Work/BlogCommentTemplate"));
    TVeyBlogCommentTemplateRec answer;
    QString error;
    ASSERT_TRUE(gistrel->GetBlogCommentTemplate(request, answer, error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(answer.TemplatePath).absolutePath(), QDir(request.Folder).absolutePath());
    QFile page(answer.TemplatePath);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray content = page.readAll();
    // The page begins with the UTF-8 byte order mark, directly followed by the doctype.
    EXPECT_TRUE(content.startsWith("\xEF\xBB\xBF<!DOCTYPE html>"));
    for (const char* place :
         {"$JEB_VEY_BC_ID", "$JEB_VEY_BC_INDEX", "$JEB_VEY_BC_TITLE", "$JEB_VEY_BC_DATE",
          "$JEB_VEY_BC_AUTHOR", "$JEB_VEY_BC_CONTENT", "$JEB_VEY_BC_PERMALINK"})
        EXPECT_TRUE(answer.CommentBlock.contains(QString::fromLatin1(place))) << place;
    // The body place belongs to the page as a whole, while the places above repeat with each
    // comment and are looked for in the separate comment block.
    EXPECT_TRUE(content.contains("$JEB_VEY_BC_BODY"));
    for (const char* script : {"function showNext()", "function showPrevious()",
                               "function showThisElement(", "JEB_VEY_NO_SELECTED_COMMENT"})
        EXPECT_TRUE(content.contains(script)) << script;

    // A folder that cannot be made: a file stands in its way.
    QFile blocker(dir.filePath(QStringLiteral("File")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    request.Folder = dir.filePath(QStringLiteral("File/Sub"));
    TVeyBlogCommentTemplateRec none;
    // The error text is empty or left over from the first call, but the record is fresh, so its
    // empty path shows that a failed call names no template.
    EXPECT_FALSE(gistrel->GetBlogCommentTemplate(request, none, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(none.TemplatePath.isEmpty());
}

}  // namespace
