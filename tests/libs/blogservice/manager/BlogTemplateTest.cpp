/*
 * Checks how a blog's template is fetched: a draft post with markers is published, its page is
 * handed to the extractor, and the draft is removed again. The operation is called directly with a
 * mapper that records each request and answers from its fields, so a test sets the answers, runs
 * once and reads the records. The cases cover the plain path, a draft that cannot be deleted,
 * failures at each stage, and hosts that need several attempts. The template settings are global
 * to the program, so the fixture changes them for a test and puts them back.
 */
#include "VeyBlogApiMapper.h"
#include "VeyBlogTaskOps.h"

#include <gtest/gtest.h>

namespace {

TVeyExecutionStatusRec Ok() {
    return {true, 0, {}, {}};
}
TVeyExecutionStatusRec Fail(uint8_t code, const QString& message = QStringLiteral("failed")) {
    return {false, code, QStringLiteral("EJebServerError"), message};
}

// Stands in for a blog server. The lists of posts, extracts, deletes and edits show how often and
// with what each call was made.
class TTemplateMapper final : public TVeyBlogApiMapper {
public:
    // Per attempt; the last entry repeats.
    QList<TVeyExecutionStatusRec> postAnswers{Ok()};
    // Clearing this makes the operation look for the page address by reading the post back.
    QString permalink = QStringLiteral("http://blog.test/?p=7");
    TVeyExecutionStatusRec readBack = Ok();
    QString readBackLink;
    QList<TVeyExecutionStatusRec> extractAnswers{Ok()};
    TVeyExecutionStatusRec deleteStatus = Ok();
    // Kept apart from the status, because a delete call can succeed and still report that nothing
    // was deleted.
    bool deleted = true;
    TJebWPCategoryInfoArray categories;

    QList<TVeyUINewPostInfoRec> posts;
    QList<TVeyUIGetTemplateInfoRec> extracts;
    QList<TVeyUIDeletePostInfoRec> deletes;
    QList<TVeyUIEditPostInfoRec> edits;

    void NewPost(TVeyUINewPostInfoRec request, uint8_t, TVeyUINewPostResultRec& result,
                 int32_t) override {
        // The number of posts recorded so far is the index of this attempt, so the request must be
        // appended after the answer is chosen. With the answers {no, no, yes} the third call
        // succeeds, and so would a fourth. The list must not be empty, since last() needs an
        // element.
        result.Status = postAnswers.value(posts.size(), postAnswers.last());
        posts.append(request);
        if (result.Status.Success) {
            result.PostId = QStringLiteral("7");
            result.Permalink = permalink;
        }
    }
    void GetPost(TVeyUIGetPostInfoRec, uint8_t, TVeyUIGetPostResultRec& result, int32_t) override {
        result.Status = readBack;
        result.Permalink = readBackLink;
    }
    void GetTemplate(TVeyUIGetTemplateInfoRec request, uint8_t, TVeyUIGetTemplateResultRec& result,
                     int32_t variant) override {
        EXPECT_EQ(variant, 78);
        // Chosen by attempt as in NewPost: a single busy answer is therefore given to every poll.
        result.Status = extractAnswers.value(extracts.size(), extractAnswers.last());
        extracts.append(request);
        if (result.Status.Success)
            result.Text = QStringLiteral("<html>{TEMPLATE}</html>");
    }
    void DeletePost(TVeyUIDeletePostInfoRec request, uint8_t, TVeyUIDeletePostResultRec& result,
                    int32_t) override {
        deletes.append(request);
        result.Status = deleteStatus;
        result.Done = deleted;
    }
    void EditPost(TVeyUIEditPostInfoRec request, uint8_t, TVeyUIEditPostResultRec& result,
                  int32_t) override {
        edits.append(request);
        result.Status = Ok();
        result.Done = true;
    }
    void GetCategories(TVeyUIGetBlogListCategoriesInfoRec, uint8_t,
                       TVeyUIGetBlogListCategoriesResultRec& result, int32_t) override {
        result.Status = Ok();
        result.Categories = categories;
    }
    // Fails on purpose, so the categories of a draft can come only from GetCategories above.
    void GetBlogListCategories(TVeyUIGetBlogListCategoriesInfoRec, uint8_t,
                               TVeyUIGetBlogListCategoriesResultRec& result, int32_t) override {
        result.Status = Fail(128);
    }
};

class BlogTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved first, because the settings outlive the fixture and TearDown has to restore them
        // for later tests.
        saved_ = TemplateSettings();
        TVeyTemplateSettings quick = saved_;
        // Takes the real time out of the waits; one case below goes through 300 seconds' worth of
        // polls.
        quick.WaitFactor = 0;
        SetTemplateSettings(quick);
        host.BlogText = QStringLiteral("1");
        // Allows the draft to be deleted. With 0 the operation has to leave it on the blog.
        host.SetRule(VeyOp::DeletePost, 1);
        request.BlogID = 5;
        request.Template = QStringLiteral("/tmp/template");
        request.Blog.BlogURL = QStringLiteral("http://blog.test/");
    }
    void TearDown() override { SetTemplateSettings(saved_); }

    // Runs on the test's own thread, so the progress list needs no lock. The list is not emptied
    // here: a test that compares it after several runs has to clear it first.
    TVeyTaskGetTemplateCompleteRec Run(TTemplateMapper& mapper) {
        TVeyTaskContext context{host, [] { return false; }};
        context.TemplateProgress = [this](int32_t value) { progress.append(value); };
        TVeyTaskGetTemplateCompleteRec record;
        VeyTaskOps::GetTemplate(context, mapper, request, record);
        return record;
    }

    TVeyTemplateSettings saved_;
    TVeyHostRec host;
    TVeyTaskGetTemplateRec request;
    QList<int32_t> progress;
};

TEST_F(BlogTemplateTest, DraftIsPublishedCutAndRemoved) {
    auto mapper = MakeInterfaced<TTemplateMapper>();
    const TVeyTaskGetTemplateCompleteRec record = Run(*mapper);
    EXPECT_TRUE(record.Header.Status.Success);
    EXPECT_EQ(record.Template, QStringLiteral("<html>{TEMPLATE}</html>"));
    EXPECT_EQ(record.PageURL, QStringLiteral("http://blog.test/?p=7"));
    EXPECT_EQ(record.DraftLeft, 0);
    // The mapper reports no progress of its own, so nothing appears between 20, where the
    // extraction starts, and the final 100.
    EXPECT_EQ(progress, (QList<int32_t>{0, 10, 15, 20, 100}));

    const TVeyTemplateSettings settings = TemplateSettings();
    ASSERT_EQ(mapper->posts.size(), 1);
    // The post carries the markers in braces, while the extractor below gets them without.
    EXPECT_EQ(mapper->posts[0].Title, settings.DraftTitle + u'{' + settings.TitleMarker + u'}');
    EXPECT_TRUE(mapper->posts[0].Description.endsWith(u'{' + settings.ContentMarker + u'}'));
    EXPECT_EQ(mapper->posts[0].PostStatus, 0);
    ASSERT_EQ(mapper->extracts.size(), 1);
    EXPECT_EQ(mapper->extracts[0].Text1, QStringLiteral("http://blog.test/?p=7"));
    EXPECT_EQ(mapper->extracts[0].Text2, settings.TitleMarker);
    EXPECT_EQ(mapper->extracts[0].Text3, settings.ContentMarker);
    EXPECT_EQ(mapper->extracts[0].Text4, request.Template);
    ASSERT_EQ(mapper->deletes.size(), 1);
    EXPECT_EQ(mapper->deletes[0].PostId, QStringLiteral("7"));
    EXPECT_TRUE(mapper->edits.isEmpty());
}

// Whichever way the deletion is prevented, the template still counts as fetched. The draft is
// flagged as left over and edited once into a notice.
TEST_F(BlogTemplateTest, AnUndeletableDraftStaysAsANotice) {
    struct Row {
        const char* name;
        bool deleteRule;
        TVeyExecutionStatusRec deleteStatus;
        bool deleted;
    };
    // In the first row the mapper would delete gladly, so only the rule of the host stands in the
    // way.
    const QList<Row> rows = {
        {"no delete rule", false, Ok(), true},
        {"delete fails", true, Fail(15), false},
        {"nothing deleted", true, Ok(), false},
    };
    for (const Row& row : rows) {
        progress.clear();
        host.SetRule(VeyOp::DeletePost, row.deleteRule ? 1 : 0);
        auto mapper = MakeInterfaced<TTemplateMapper>();
        mapper->deleteStatus = row.deleteStatus;
        mapper->deleted = row.deleted;
        const TVeyTaskGetTemplateCompleteRec record = Run(*mapper);
        EXPECT_TRUE(record.Header.Status.Success) << row.name;
        EXPECT_EQ(record.DraftLeft, 1) << row.name;
        EXPECT_EQ(record.PageURL, QStringLiteral("http://blog.test/?p=7")) << row.name;
        ASSERT_EQ(mapper->edits.size(), 1) << row.name;
        const TVeyUIEditPostInfoRec& notice = mapper->edits[0];
        EXPECT_EQ(notice.PostStatus, 1) << row.name << ": the notice goes offline as a draft";
        EXPECT_EQ(notice.Title, TemplateSettings().DraftTitle) << row.name;
        EXPECT_EQ(notice.Description, TemplateSettings().DraftNotice) << row.name;
    }
}

TEST_F(BlogTemplateTest, FailuresKeepTheirStatusAndStillRemoveTheDraft) {
    // Neither an answer, a read-back nor the blog gives a page address.
    auto noAddress = MakeInterfaced<TTemplateMapper>();
    // Takes away the first source of an address; the next two lines take away the read-back and
    // the blog's own address.
    noAddress->permalink.clear();
    noAddress->readBack = Fail(15);
    // Stays empty for the rest of this test, so the second run can get its address only from the
    // read-back.
    request.Blog.BlogURL.clear();
    TVeyTaskGetTemplateCompleteRec record = Run(*noAddress);
    EXPECT_FALSE(record.Header.Status.Success);
    EXPECT_EQ(record.Header.Status.ErrorCode, 101);
    EXPECT_EQ(record.Header.Status.ErrorMessage,
              QStringLiteral("Cant not give Permalink from Server!"));
    EXPECT_TRUE(noAddress->extracts.isEmpty());
    // The post itself had succeeded, so the draft exists and must go although the operation
    // failed.
    EXPECT_EQ(noAddress->deletes.size(), 1);

    auto readBack = MakeInterfaced<TTemplateMapper>();
    readBack->permalink.clear();
    readBack->readBackLink = QStringLiteral("http://blog.test/read-back");
    record = Run(*readBack);
    // value(0) yields an empty record if the extractor was never called, which fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(readBack->extracts.value(0).Text1, QStringLiteral("http://blog.test/read-back"));

    auto extractFails = MakeInterfaced<TTemplateMapper>();
    extractFails->extractAnswers = {Fail(15, QStringLiteral("no markers"))};
    record = Run(*extractFails);
    EXPECT_EQ(record.Header.Status.ErrorMessage, QStringLiteral("no markers"));
    EXPECT_EQ(extractFails->deletes.size(), 1);

    auto refused = MakeInterfaced<TTemplateMapper>();
    // Nothing reached the blog, so there is nothing to extract, delete or edit, and progress jumps
    // from 0 to 100.
    refused->postAnswers = {Fail(12, QStringLiteral("no rights"))};
    progress.clear();
    record = Run(*refused);
    EXPECT_EQ(record.Header.Status.ErrorMessage, QStringLiteral("no rights"));
    EXPECT_TRUE(refused->extracts.isEmpty());
    EXPECT_TRUE(refused->deletes.isEmpty());
    EXPECT_TRUE(refused->edits.isEmpty());
    EXPECT_EQ(progress, (QList<int32_t>{0, 100}));
}

TEST_F(BlogTemplateTest, HostsThatNeedSecondTries) {
    // Engine 90 answers "busy" until the page is there.
    host.HostKind = 90;
    auto late = MakeInterfaced<TTemplateMapper>();
    // Four busy answers and then a good one make five calls.
    late->extractAnswers = {Fail(13), Fail(13), Fail(13), Fail(13), Ok()};
    TVeyTaskGetTemplateCompleteRec record = Run(*late);
    EXPECT_TRUE(record.Header.Status.Success);
    EXPECT_EQ(late->extracts.size(), 5);

    auto never = MakeInterfaced<TTemplateMapper>();
    never->extractAnswers = {Fail(13)};
    record = Run(*never);
    EXPECT_EQ(record.Header.Status.ErrorCode, 13);
    // One first call and 300 / 10 = 30 polls make 31, after which the busy status is returned as
    // the result.
    EXPECT_EQ(never->extracts.size(), 31) << "300 s of 10 s polls after the first call";

    // Engine 2033 refuses drafts in some columns: the last, then the second.
    host.HostKind = 2033;
    auto columns = MakeInterfaced<TTemplateMapper>();
    for (const char* id : {"a", "b", "c"})
        columns->categories.append({QString::fromLatin1(id),
                                    QStringLiteral("0"),
                                    {},
                                    QStringLiteral("Col ") + QString::fromLatin1(id),
                                    {},
                                    {}});
    // The text says that the column itself does not allow documents to be published. Code 15 also
    // stands for other failures in this file.
    const TVeyExecutionStatusRec notAllowed = Fail(15, QStringLiteral("栏目本身不允许发布文档"));
    columns->postAnswers = {notAllowed, notAllowed, Ok()};
    record = Run(*columns);
    EXPECT_TRUE(record.Header.Status.Success);
    // With the columns a, b and c the attempts go to a, then c, then b, each with a single
    // category.
    ASSERT_EQ(columns->posts.size(), 3);
    EXPECT_EQ(columns->posts[0].CategoryIds, QStringList{QStringLiteral("a")});
    EXPECT_EQ(columns->posts[1].CategoryIds, QStringList{QStringLiteral("c")});
    EXPECT_EQ(columns->posts[2].CategoryIds, QStringList{QStringLiteral("b")});
}

TEST(BlogTemplateDraftTest, TitlesAndCategoriesByBlog) {
    const TVeyTemplateSettings settings = TemplateSettings();
    struct Row {
        int32_t blogType;
        int32_t engine;
        QString title;
        QStringList categories;
        QString keywords;
    };
    const QString braces = settings.DraftTitle + u'{' + settings.TitleMarker + u'}';
    // Type 3020 gets round brackets instead of braces, and 3021 another leading text. The engines
    // 106, 110 and 113 each bring their own categories, but only 106 and 110 add a keyword.
    const QList<Row> rows = {
        {1, 3, braces, {}, {}},
        {3020, 3, settings.DraftTitle + u'(' + settings.TitleMarker + u')', {}, {}},
        {3021, 3, settings.ProductMark + u'{' + settings.TitleMarker + u'}', {}, {}},
        {1, 106, braces, {QStringLiteral("默认分类")}, settings.DraftKeyword},
        {1, 110, braces, {settings.DefaultCategory}, settings.DraftKeyword},
        {1,
         113,
         braces,
         {QStringLiteral("【创作类型:原创】"), QStringLiteral("开发技术-软件工程&测试")},
         {}},
    };
    for (const Row& row : rows) {
        TVeyHostRec host;
        host.HostId = row.blogType;
        host.HostKind = row.engine;
        const TVeyUINewPostInfoRec draft = VeyTaskOps::TemplateDraft(host, settings, {});
        EXPECT_EQ(draft.Title, row.title) << row.blogType << '/' << row.engine;
        EXPECT_EQ(draft.Categories, row.categories) << row.blogType << '/' << row.engine;
        EXPECT_EQ(draft.Keywords, row.keywords) << row.blogType << '/' << row.engine;
        EXPECT_EQ(draft.Slug, QStringLiteral(" lumivo-draft-for-template"));
        EXPECT_EQ(draft.AllowComments, 255);
    }
}

}  // namespace
