// A DedeCMS site at the user's own address, replayed on 127.0.0.1: added in
// the blog-account wizard as a Common Blog Server, the code typed into the
// captcha window; an entry with a picture and a category added in the
// editor's Category page is published, edited and deleted, each job done in
// the outbox, the site seeing one sign-in for all of it.

#include "JourneyHarness.h"
#include "KibLibDlg.h"
#include "KibRichTextEditor.h"
#include "SiteJourneyPortals.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

#include <QTextEdit>

using namespace journey;

namespace {

const std::string kSite = "http://www.dede.test";
const std::string kAdmin = "/site/dede";

std::string Std(const QString& text) {
    return text.toStdString();
}

TReplayExchange Posted(TReplayExchange e) {
    e.Method = "POST";
    return e;
}

TReplayExchange Png(const std::string& target) {
    TReplayExchange e = Page("site", target, TinyPng());
    e.ContentType = "image/png";
    return e;
}

std::vector<TReplayExchange> Joined(std::vector<std::vector<TReplayExchange>> parts) {
    std::vector<TReplayExchange> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::string kColumns =
    "<select name='typeid'><option value='0'>请选择栏目...</option>"
    "<option value='3'>随笔</option><option value='5'>─旅行</option>";

std::vector<TReplayExchange> Wizard() {
    // The homepage has no discovery link: the user names the engine.
    return {Page("site", "/site/", "<html><head><title>花园的站</title></head></html>"),
            Page("site", "/site/", "<html><head><title>花园的站</title></head></html>"),
            Page("site", kAdmin + "/login.php?gotopage=%2Fdede%2Findex.php",
                 "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"),
            Png("/site/include/vdimgck.php?"),
            Posted(Page("site", kAdmin + "/login.php", "<p>成功登录，正在转向管理主页！</p>")),
            Page("site", "/site/index.html", "<html><title>花园的站</title></html>"),
            Page("site", kAdmin + "/article_add.php?channelid=1", kColumns + "</select>"),
            Png("/site/favicon.ico")};
}

std::vector<TReplayExchange> Upload() {
    return {Posted(Page("site",
                        "/site/include/dialog/select_images_post.php?CKEditor=body&"
                        "CKEditorFuncNum=2&langCode=zh-cn",
                        "<script>window.parent.CKEDITOR.tools.callFunction(2, "
                        "'/uploads/p.png', '');</script>"))};
}

std::vector<TReplayExchange> ReadBack(const std::string& title, const std::string& text) {
    return {Page("site", kAdmin + "/article_edit.php?aid=77",
                 "<form><input name='title' value='" +
                     QString::fromStdString(title).toHtmlEscaped().toStdString() +
                     "'><select name='typeid'><option value='3'>随笔</option>"
                     "<option value='12' selected>花园</option></select><textarea name='body'>"
                     "&lt;p&gt;" +
                     text + "&lt;/p&gt;</textarea></form>"),
            Page("site", "/site/a/huayuan/77.html",
                 "<small>时间:</small>2026-05-04 09:30<small>来源:</small>")};
}

TEST(EngineSiteJourney, ADedeCmsSitePublishesEditsAndDeletesAnArticleWithAPictureAndANewColumn) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    TProgramSiteBench bench({{"site", kSite}});
    ClearMessages();
    SetMessageAnswers({{QStringLiteral("does not support Auto-Discovery"), IDNO}});
    const TErrorWindows errors;
    const TPortalCaptchas captchas({QStringLiteral("k7x2")});
    bench.Replay().Expect(Wizard());
    QString endPoint;
    QString failure;
    const QString account = QStringLiteral("My garden site ") + UniqueTitle(QString()).trimmed();
    TPortalAccount details{QString::fromStdString(kSite + "/site/"),
                           account,
                           QStringLiteral("ed") + UniqueTitle(QString()).trimmed(),
                           QStringLiteral("p&s+w"),
                           QStringLiteral("dede"),
                           QStringLiteral("DedeCMS"),
                           &endPoint};
    const int32_t blog = AddPortalAccount(details, failure);
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    ASSERT_GT(blog, 0) << Std(failure) << "\n" << Std(errors.Shown()) << "\n" << bench.Transcript();
    EXPECT_EQ(endPoint, QStringLiteral("www.dede.test/site/dede/"));
    EXPECT_EQ(captchas.Shown(), 1);
    const size_t signedIn = bench.Replay().Requests().size();

    // A picture and a column made in the Category page: one article. (A user
    // name of 16 characters is not used: the store refuses it, see the notes.)
    const QString title = UniqueTitle(QStringLiteral("Garden & pond"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Lilies out. "));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(InsertPortalPicture(*window, PortalPicture())) << "no picture in the body";
    const QString added =
        AddBlogCategory(*window, QStringLiteral("花园的站"), QStringLiteral("花园"));
    ASSERT_TRUE(added.isEmpty()) << Std(added);
    ASSERT_TRUE(Save(*window));
    TReplayExchange column =
        Posted(Page("site", kAdmin + "/catalog_add.php", "成功创建一个分类！"));
    TReplayExchange article =
        Posted(Page("site", kAdmin + "/article_add.php",
                    "<p>成功发布文章：<a href='" + kAdmin +
                        "/article_add.php?cid=12'>继续发布文章</a> <a "
                        "href='/a/huayuan/77.html'>查看文章</a> <a "
                        "href='archives_do.php?aid=77&dopost=editArchives'>更改文章</a></p>"));
    bench.Replay().Expect(
        Joined({Upload(),
                {column, Page("site", kAdmin + "/article_add.php?channelid=1",
                              kColumns + "<option value='12'>花园</option></select>")},
                {article},
                ReadBack(Std(title), "Lilies out.")}));
    ASSERT_TRUE(Share(*window, {{blog}, {}, {}}));
    EXPECT_TRUE(JobDone(title)) << Std(JobFailure(title)) << "\n" << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    EXPECT_TRUE(WaitFor([&] { return EntryPublishStatus(title) == QStringLiteral("2"); }))
        << Std(Jobs());
    EXPECT_TRUE(JobField(title, QStringLiteral("CVKDNJ_STATUS")).isNull()) << Std(Jobs());
    EXPECT_NE(ShowOutbox(), nullptr) << "no outbox";
    Shot(QStringLiteral("dede-outbox-published"), MainWindow());
    {
        const std::vector<TReplayRequest> sent = bench.Replay().Requests();
        ASSERT_GT(sent.size(), signedIn + 3) << bench.Transcript();
        // No second sign-in: the picture, the column, the article.
        EXPECT_EQ(sent[signedIn + 1].Target, kAdmin + "/catalog_add.php");
        std::map<std::string, std::string> fields;
        for (const TReplayPart& part : sent[signedIn + 3].Parts)
            fields[part.Name] = part.Content;
        EXPECT_EQ(fields["title"], Std(title));
        EXPECT_EQ(fields["typeid"], "12");
        EXPECT_NE(fields["body"].find("Lilies out."), std::string::npos) << fields["body"];
        EXPECT_NE(fields["body"].find(kSite + "/site/uploads/p.png"), std::string::npos)
            << fields["body"];
    }

    // Edited and shared again: the same article changed.
    QTextEdit* body = Body(*window);
    body->moveCursor(QTextCursor::End);
    Type(body, QStringLiteral(" Frogs too."));
    ASSERT_TRUE(Save(*window));
    bench.Replay().Expect(
        Joined({Upload(),
                {Page("site", kAdmin + "/article_edit.php?aid=77",
                      "<form><input name=\"source\" value=\"\"><input name=\"writer\" value=\"\">"
                      "</form>"),
                 Posted(Page("site", kAdmin + "/article_edit.php", "<p>成功更改文章</p>"))},
                ReadBack(Std(title), "Lilies out. Frogs too.")}));
    ASSERT_TRUE(Share(*window, {{blog}, {}, {}}));
    EXPECT_TRUE(JobDone(title)) << Std(Jobs()) << "\n" << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    EXPECT_TRUE(JobField(title, QStringLiteral("CVKDNJ_STATUS")).isNull()) << Std(Jobs());
    window->CloseByProgram();

    // Deleted from the blog: the site confirms it.
    bench.Replay().Expect(
        {Page("site", kAdmin + "/archives_do.php?qstr=77&aid=77&dopost=delArchives",
              "<form></form>"),
         Posted(Page("site", kAdmin + "/archives_do.php", "成功删除指定的文档！"))});
    const QString deleted = DeletePortalPost(blog, title);
    ASSERT_TRUE(deleted.isEmpty()) << Std(deleted);
    EXPECT_TRUE(JobDone(title)) << Std(Jobs()) << "\n" << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    EXPECT_TRUE(
        WaitFor([&] { return FindRow(LibraryGrid(), title) < 0; }, std::chrono::seconds(10)))
        << "the deleted article is still listed";
    Shot(QStringLiteral("dede-blog-after-delete"), MainWindow());
    // One sign-in for all of it.
    int signIns = 0;
    for (const TReplayRequest& r : bench.Replay().Requests())
        signIns += r.Method == "POST" && r.Target == kAdmin + "/login.php";
    EXPECT_EQ(signIns, 1) << bench.Transcript();
    EXPECT_TRUE(errors.Shown().isEmpty()) << Std(errors.Shown());
    CloseEditors();
}

}  // namespace
