// ChinaCom against replays of its servlet pages and thread lists, in GBK.

#include "KibChinaComClass.h"
#include "SiteGroupSupport.h"
#include "VeyCNStockChinaCom10JQKACCStockHosts.h"

#include <QTemporaryDir>

#include <thread>

namespace chinacom_test {

using namespace providers_test;
using namespace site_group_test;

// The address is looked up by role, and the fixture registers the same value with its bench.
// Expected links and Referers built from it therefore follow the host entry without any change to
// the tests.
std::string CcmBlog() {
    return Host(VeyProviderRole::ChinaComBlog);
}

// The texts in these tests are written as UTF-8; the Charset tells the replay that the answer
// belongs to a GBK page. Without it the Chinese success phrases and titles would reach the
// provider in the wrong encoding.
TReplayExchange CcmPage(const std::string& target, const std::string& body) {
    TReplayExchange e = Get("blog", target, body);
    e.Charset = "GBK";
    return e;
}

// Starts from the GET exchange and changes the method, so a posted form's answer keeps the GBK
// charset too.
TReplayExchange CcmPost(const std::string& target, const std::string& answer) {
    TReplayExchange e = CcmPage(target, answer);
    e.Method = "POST";
    return e;
}

// A text form-encoded from its GBK bytes; upper case when it goes into an address.
std::string CcmForm(const std::string& utf8, bool address = false) {
    // Works on GBK bytes, not on characters: 春 is the two bytes B4 BA and comes out as %b4%ba in a
    // form body, or %B4%BA in an address. Expected bodies are compared as raw text, so the case of
    // the hex digits matters.
    std::string out;
    for (const char c : Gbk(utf8)) {
        // A plain char may be signed, and B4 would then be negative: outside the range isalnum
        // accepts, and printed by the hex format with more than two digits. The cast keeps the
        // value between 0 and 255.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("!$'()*-.@_").find(c) != std::string::npos) {
            out += c;
        } else if (c == ' ') {
            // A space becomes a plus sign, so 春 天 gives %b4%ba+%cc%ec.
            out += '+';
        } else {
            // Room for the percent sign, two digits and the terminating zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, address ? "%%%02X" : "%%%02x", unsigned(byte));
            out += hex;
        }
    }
    return out;
}

// A thread as the list's script data writes it: published or a draft.
std::string CcmThread(const std::string& id, const std::string& title, bool draft) {
    // A draft has no public address: its title stands inside the edit link and the date follows
    // directly. The spelling theadid belongs to the address and has to match the requests scripted
    // elsewhere.
    if (draft)
        return "{ data: [\"<a href='/thread.do?method=show_Edit&theadid=" + id + "'>" + title +
               "</a>\", \"2010-05-04 10:11:12.0\"], hidden: [\"" + id + "\"]\n}";
    // A published row has two more cells than a draft: a link to the public page before the title
    // and a category after it. A reader therefore can't take title and date from the same
    // positions in both kinds of row. The dates differ by a day, which lets a test tell which row
    // a post came from.
    return "{ data: [\"<a href='" + CcmBlog() + "/u/jane/201005/" + id +
           ".html'>看</a>\", \"<a href='x.html'>" + title +
           "</a>\", \"分类\",\n"
           "\"2010-05-03 10:11:12.0\"], hidden: [\"" +
           id + "\"]\n}";
}

// Each test scripts the exchanges on the bench in the order the provider should send them, runs
// one or more fresh provider objects, then reads the status, the result and the bench's verdict.
// The sign-in outlives a single provider object, so SignedIn and its flag keep track of whether
// the test still has to script one. Clock and sleeper are replaced as well, which makes dates
// predictable and lets waits be checked without waiting.
class ChinaCom : public ::testing::Test {
protected:
    // The sign-in is a GET that carries the password in its address, hence the upper-case
    // encoding. It comes back as a script of one exchange, so it can be joined with others, or
    // changed first, as the test of the failed sign-in does with its status.
    TScript SignIn(const std::string& answer = "SUCCESS") {
        TReplayExchange login =
            CcmPage("/LogonByAjax?username=jane&password=" + CcmForm(Std(password_), true), answer);
        login.Headers = {{"Referer", CcmBlog() + "/jsp/main/logon08.html"}};
        return {login};
    }
    // Gives the sign-in exchange on the first call in a test and an empty script afterwards. Loops
    // over rows can thus join it every time: row one signs in, and the later rows check that a new
    // object goes on without signing in.
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    IPtr<TKibChinaComClass> NewChinaCom() { return MakeInterfaced<TKibChinaComClass>(); }
    // The start index counts requests of every method, while the result holds POSTs alone, each as
    // its target, a space and the raw body. Taking the request count before a step and passing it
    // here leaves out what earlier rows have posted.
    std::vector<std::string> Posted(size_t from) const {
        std::vector<std::string> bodies;
        const std::vector<TReplayRequest> seen = bench_.Requests();
        for (size_t i = from; i < seen.size(); ++i)
            if (seen[i].Method == "POST")
                bodies.push_back(seen[i].Target + " " + seen[i].Body);
        return bodies;
    }

    // Members are initialised in the order of their declaration: the bench is built on the
    // settings, and the host record further down reads the password. Moving either one above what
    // it uses would read an object that doesn't exist yet.
    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_, {{"blog", CcmBlog()}}};
    // The month of this clock ends up in a permalink: May 2010 gives the folder 201005 in the edit
    // test.
    TFixedEnvironment clock_{QDateTime(QDate(2010, 5, 20), QTime(9, 30))};
    TRecordedSleeper sleeper_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_);
        host.BlogURL = Q(CcmBlog() + "/u/jane");
        return host;
    }();
    bool fresh_ = true;
};

// Goes through three operations that treat the sign-in differently. The blog list signs in, the
// category list sent by a second object relies on that sign-in, and adding a category signs in
// once more although the earlier one is still there.
TEST_F(ChinaCom, SignInFindsTheBlogThenCategoriesComeWithoutAndANewOneSignsInAgain) {
    // The control page holds a decoy link to the root before the blog's own link. The name is what
    // follows the prefix in the title, so 中华网BLOG-简的茶馆 gives 简的茶馆, and the id 515 comes out of a
    // settings link's query.
    bench_.Expect(Join(
        SignIn(),
        {CcmPage("/control/",
                 "<title>中华网BLOG-简的茶馆</title><a href=\"/\">HOME</a> <a href=\"" + CcmBlog() +
                     "/u/jane\">我的首页</a>"
                     "<a href=\"x?blogid=515\">设置</a>")}));
    const IPtr<TKibChinaComClass> ccm = NewChinaCom();
    TVeyCBAGetUsersBlogsResultRec result;
    ccm->GetUsersBlogs(host_, result);
    ASSERT_TRUE(StatusOf(*ccm).Success) << Std(StatusOf(*ccm).ErrorMessage);
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的茶馆");
    EXPECT_EQ(Std(result.Blogs[0].URL), CcmBlog() + "/u/jane");
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "515");
    // The replayed page lists no tags, so these come from the provider itself.
    EXPECT_EQ(result.Blogs[0].Tags.size(), 23);
    EXPECT_EQ(bench_.Verdict(), "");
    fresh_ = false;

    const std::string types = "{data:[\"茶\"], hidden:[\"3\"]},{data:[\"酒\"], hidden:[\"4\"]}";
    bench_.Expect(CcmPage("/threadtype.do?method=showThreadType", types));
    TVeyCBAGetCategoriesResultRec categories;
    NewChinaCom()->GetCategories(host_, {}, categories);
    ASSERT_EQ(categories.Categories.size(), 2);
    EXPECT_EQ(Std(categories.Categories[1].Name), "酒");
    EXPECT_EQ(Std(categories.Categories[1].CategoryId), "4");
    EXPECT_EQ(bench_.Verdict(), "");

    TReplayExchange add = CcmPost("/threadtype.do?method=threadTypeSave", "分类添加成功");
    add.CheckForm = true;
    // The form is compared field by field after decoding, so the name is given here as GBK bytes
    // and not as percent codes.
    add.Form = {{"typename[]", Gbk("酒")}, {"typeid[]", ""}, {"key[]", "0"}};
    add.Headers = {{"Referer", CcmBlog() + "/threadtype.do?method=showThreadType"}};
    // After the save the list is read again to learn the new id. It now holds 酒 twice, with ids 4
    // and 9, and the expected answer is 9: a lookup that stopped at the first match would return
    // the old category.
    bench_.Expect(Join(SignIn(), {add, CcmPage("/threadtype.do?method=showThreadType",
                                               types + ",{data:[\"酒\"], hidden:[\"9\"]}")}));
    TVeyCBANewCategoryResultRec made;
    NewChinaCom()->NewCategory(host_, {QString(), QString(), QStringLiteral("酒")}, made);
    ASSERT_TRUE(made.Status.Success) << Std(made.Status.ErrorMessage);
    EXPECT_EQ(Std(made.Category.CategoryId), "9");
    EXPECT_EQ(bench_.Verdict(), "");
}

// The password is part of the sign-in address, so an error text that quoted the request would show
// it. Comparing the whole message, and not a part of it, is what rules this out for both kinds of
// failure.
TEST_F(ChinaCom, ARefusedOrFailedSignInSaysNothingOfThePassword) {
    bench_.Expect(SignIn("FAILED"));
    const IPtr<TKibChinaComClass> refused = NewChinaCom();
    TVeyCBAGetUsersBlogsResultRec none;
    refused->GetUsersBlogs(host_, none);
    EXPECT_EQ(StatusOf(*refused).ErrorCode, 98);
    // For a refusal the site's own answer becomes the message, with error code 98.
    EXPECT_EQ(Std(StatusOf(*refused).ErrorMessage), "FAILED");

    TScript broken = SignIn();
    // An HTTP error takes the other path: the message is a fixed sentence that names neither the
    // address nor the status.
    broken[0].Status = 500;
    bench_.Expect(broken);
    const IPtr<TKibChinaComClass> failed = NewChinaCom();
    failed->GetUsersBlogs(host_, none);
    const TVeyExecutionStatusRec status = StatusOf(*failed);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(Std(status.ErrorMessage), "The sign-in could not be sent.");
    EXPECT_TRUE(none.Blogs.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

// Three list pages give one published thread each. That is short of the 10 asked for, so the draft
// list is read as well and its thread is added last, four posts in all.
TEST_F(ChinaCom, ListsFollowTheirPagerAndDraftsFillUpToTheCount) {
    // The last link has x where a page number belongs. No exchange is scripted for it, so the
    // provider has to pass over it and stop at page 3.
    const std::string pager =
        "<a href=\"javascript:toList(2);\">2</a><a href=\"javascript:toList(3);\">3</a>"
        "<a href=\"javascript:toList(x);\">末</a>";
    TReplayExchange second =
        CcmPost("/threadlist.do?method=show_All&currentPage=2", CcmThread("12", "二", false));
    second.Headers = {{"Referer", CcmBlog() + "/threadlist.do?method=show_All"}};
    TReplayExchange third =
        CcmPost("/threadlist.do?method=show_All&currentPage=3", CcmThread("13", "三", false));
    bench_.Expect(Join(
        SignedIn(),
        {CcmPage("/threadlist.do?method=show_All", pager + CcmThread("11", "一", false)), second,
         third, CcmPage("/threadlist.do?method=show_Draft", CcmThread("14", "草", true))}));
    const IPtr<TKibChinaComClass> ccm = NewChinaCom();
    TVeyCBAGetRecentPostsResultRec result;
    ccm->GetRecentPosts(host_, {QString(), 10}, result);
    ASSERT_TRUE(StatusOf(*ccm).Success) << Std(StatusOf(*ccm).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 4);
    EXPECT_EQ(Std(result.Posts[0].PostId), "11");
    EXPECT_EQ(Std(result.Posts[0].Title), "一");
    // A published post keeps the address found in its row; a draft's relative edit link is
    // completed with the blog host further down.
    EXPECT_EQ(Std(result.Posts[0].Link), CcmBlog() + "/u/jane/201005/11.html");
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[0].DateCreated),
              QDateTime(QDate(2010, 5, 3), QTime(10, 11, 12)));
    EXPECT_EQ(result.Posts[0].PostStatus, 0);
    EXPECT_EQ(Std(result.Posts[3].Title), "草");
    EXPECT_EQ(Std(result.Posts[3].Link), CcmBlog() + "/thread.do?method=show_Edit&theadid=14");
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[3].DateCreated),
              QDateTime(QDate(2010, 5, 4), QTime(10, 11, 12)));
    EXPECT_EQ(result.Posts[3].PostStatus, 1);
    // The first page and the draft list are fetched with GET, so two POSTs remain. In each,
    // topage2 names the page being left: 1 on the way to page 2, and 2 on the way to page 3.
    const std::vector<std::string> posted = Posted(0);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0],
              "/threadlist.do?method=show_All&currentPage=2 "
              "currentPage=&wanted=&tagname=0&key=&topage2=1");
    EXPECT_EQ(posted[1],
              "/threadlist.do?method=show_All&currentPage=3 "
              "currentPage=&wanted=&tagname=0&key=&topage2=2");
    EXPECT_EQ(bench_.Verdict(), "");
}

// Reads one editor page whose values sit in different places: title and options in inputs, the
// category in a select, the channel and the body in script calls.
TEST_F(ChinaCom, AThreadReadBackGivesItsChannelBodyAndOptions) {
    // The selected option's text starts with a line break and a tab, which must be gone from the
    // category name. The body is a script string, so its escaped quotes and the escaped slash have
    // to be undone before it is HTML again.
    const auto editor = [](const std::string& postad) {
        return "<input name=\"title\" value=\"春天\"><select name=\"threadtypeid\"><option "
               "value=\"3\">茶</option><option value=\"4\" selected>\r\n\t酒</option></select>"
               "<input name=\"bcomment\" type=\"checkbox\" checked=\"checked\" value=\"1\">"
               "<input name=\"fatherurl\" value=\"http://f.test/\"><input name=\"postad\" "
               "value=\"" +
               postad +
               "\"><script>setChannelid('15')</script><script>E.set(\"blog_body\", "
               "\"<p class=\\\"a\\\">x<\\/p>\");</script>";
    };
    const struct {
        const char* postad;
        const char* values;
    } rows[] = {{"", "2=http://f.test/"}, {"9", "1=&postad=9\r\n2=http://f.test/"}};
    // The two rows differ in postad. With 9 the extra text gains a first line numbered 1 in front
    // of the fatherurl line numbered 2, with a CR LF between them.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.postad);
        bench_.Expect(Join(
            SignedIn(), {CcmPage("/thread.do?method=show_Edit&theadid=11", editor(row.postad))}));
        TVeyCBAGetPostResultRec read;
        NewChinaCom()->GetPost(host_, {QString(), QStringLiteral("11"), QString()}, read);
        const TVeyCBAPostInfoRec& post = read.Post;
        EXPECT_EQ(Std(post.Title), "春天");
        // The page holds the channel number 15 and the result holds a name. The edit test goes the
        // opposite way, from 财经 to channelid=15.
        EXPECT_EQ(Std(post.Keywords), "财经");
        EXPECT_EQ(Std(post.FirstCategoryId), "4");
        EXPECT_EQ(Std(post.FirstCategory), "酒");
        EXPECT_EQ(post.AllowComments, 1);
        EXPECT_EQ(Std(post.Content), "<p class=\"a\">x</p>");
        EXPECT_EQ(Std(post.ExtraText), row.values);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

// The answer to a new thread carries no id, so the provider waits, reads the list matching the
// post's state and looks for the title there. When the title isn't found the post still counts as
// a success, with no id and a message saying so.
TEST_F(ChinaCom, ANewThreadIsLookedUpByTitleAfterASecondInItsOwnList) {
    const struct {
        const char* name;
        int state;
        const char* answer;
        std::string list;
        std::string listBody;
        const char* postId;
        const char* status;
    } rows[] = {
        {"published", 0, "文章发表成功", "/threadlist.do?method=show_All",
         CcmThread("21", "春 天", false), "21", ""},
        {"draft", 1, "存为草稿成功", "/threadlist.do?method=show_Draft",
         CcmThread("22", "春 天", true), "22", "1"},
        {"published, not listed", 0, "文章发表成功", "/threadlist.do?method=show_All",
         CcmThread("23", "旧", false), "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t from = bench_.Requests().size();
        TReplayExchange add = CcmPost("/thread.do?method=add_Thread", row.answer);
        add.Headers = {{"Referer", CcmBlog() + "/thread.do?method=show_Add"}};
        bench_.Expect(Join(SignedIn(), {add, CcmPage(row.list, row.listBody)}));
        const IPtr<TKibChinaComClass> ccm = NewChinaCom();
        TVeyCBANewPostInfoRec request;
        request.PostStatus = uint8_t(row.state);
        request.Post.Title = QStringLiteral("春 天");
        request.Post.Content = QStringLiteral("<p>x</p>");
        // This keyword goes out as channelid=0, whereas 财经 gives 15 in the edit test.
        request.Post.Keywords = QStringLiteral("旅行");
        TVeyCBANewPostResultRec result;
        ccm->NewPost(host_, request, result);
        const TVeyExecutionStatusRec status = StatusOf(*ccm);
        EXPECT_TRUE(status.Success) << Std(status.ErrorMessage);
        EXPECT_EQ(Std(result.PostId), row.postId);
        // Both sides are truth values: the message has to mention the unknown id exactly when the
        // row expects none.
        EXPECT_EQ(Std(status.ErrorMessage).find("id is unknown") != std::string::npos,
                  std::string(row.postId).empty());
        // The whole body is compared as text, so field order and encoding count as well as the
        // values. The default fatherurl has upper-case codes, while title and body use lower-case
        // ones.
        EXPECT_EQ(Posted(from), std::vector<std::string>{
                                    std::string("/thread.do?method=add_Thread threadstatus=") +
                                    row.status + "&monthreplynum=0&title=" + CcmForm("春 天") +
                                    "&threadtypeid=0&sort_txt=&bcomment=1&fatherurl=http%3A%"
                                    "2F%2F&channelid=0&blog_body=" +
                                    CcmForm("<p>x</p>")});
        EXPECT_EQ(bench_.Verdict(), "");
    }
    // One wait of a second for each row. The row whose title isn't listed adds no further wait, so
    // the lookup isn't repeated.
    EXPECT_EQ(sleeper_.Waits(), std::vector<int32_t>({1000, 1000, 1000}));
}

// The returned link depends on the old link and the new state. Publishing a draft replaces its
// edit address by one made of the blog address, the clock's year and month and the id, giving
// 201005/22.html; turning a post into a draft gives the edit address.
TEST_F(ChinaCom, AFormerDraftPublishedByAnEditLinksIntoThisMonthsFolder) {
    const std::string editor = "/thread.do?method=show_Edit&theadid=22";
    const struct {
        const char* name;
        int state;
        const char* answer;
        std::string link;
        std::string expected;
    } rows[] = {
        {"draft published", 0, "文章修改成功", CcmBlog() + editor,
         CcmBlog() + "/u/jane/201005/22.html"},
        {"post made a draft", 1, "存为草稿成功", CcmBlog() + "/u/jane/201004/22.html",
         CcmBlog() + editor},
        {"draft kept", 1, "存为草稿成功", CcmBlog() + editor, CcmBlog() + editor},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t from = bench_.Requests().size();
        TReplayExchange edit = CcmPost("/thread.do?method=edit_Thread", row.answer);
        edit.Headers = {{"Referer", CcmBlog() + editor}};
        // The editor is fetched before the save because threadurl isn't part of the request. It is
        // read from that page and sent back encoded, its space as a plus sign.
        bench_.Expect(Join(
            SignedIn(),
            {CcmPage(editor, "<input name=\"threadurl\" value=\"http://t.test/a b\">"), edit}));
        TVeyCBAEditPostInfoRec request;
        request.PostId = QStringLiteral("22");
        request.PostStatus = uint8_t(row.state);
        request.Post.Title = QStringLiteral("春");
        request.Post.Keywords = QStringLiteral("财经");
        // With comments set to 2 the bcomment field is missing from the expected body; the
        // new-thread test, which leaves the setting alone, expects bcomment=1.
        request.Post.AllowComments = 2;
        request.Post.FirstCategoryId = QStringLiteral("4");
        // A line numbered 1 in the extra text is put into the form as it stands, which is how
        // postad=9 gets there.
        request.Post.ExtraText = QStringLiteral("1=&postad=9");
        request.Post.Link = Q(row.link);
        TVeyCBAEditPostResultRec result;
        const IPtr<TKibChinaComClass> ccm = NewChinaCom();
        ccm->EditPost(host_, request, result);
        ASSERT_TRUE(StatusOf(*ccm).Success) << Std(StatusOf(*ccm).ErrorMessage);
        EXPECT_TRUE(result.Done);
        EXPECT_EQ(Std(result.Permalink), row.expected);
        EXPECT_EQ(Posted(from), std::vector<std::string>{
                                    "/thread.do?method=edit_Thread threadid=22&threadstatus=" +
                                    std::to_string(row.state) +
                                    "&threadurl=http%3a%2f%2ft.test%2fa+b&title=" + CcmForm("春") +
                                    "&threadtypeid=4&sort_txt=&fatherurl=http%3A%2F%2F"
                                    "&channelid=15&postad=9&blog_body="});
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

// The delete comes first and brings the sign-in, so the upload further down is scripted without
// one.
TEST_F(ChinaCom, DeletesGoToTheWasteBinAndPicturesHaveTheirLimit) {
    TReplayExchange del = CcmPost("/threadlist.do?method=put_Garbage", "");
    del.CheckForm = true;
    del.Form = {{"threadid[]", "22"}};
    bench_.Expect(Join(SignedIn(), {del}));
    TVeyCBADeletePostInfoRec request;
    request.PostId = QStringLiteral("22");
    EXPECT_TRUE(NewChinaCom()->DeletePost(host_, request));
    EXPECT_EQ(bench_.Verdict(), "");

    QTemporaryDir dir;
    // 204800 bytes are exactly 200 times 1024 and are already refused, while 204799 bytes are
    // sent. The refusal happens before anything goes out, as the unchanged request count shows.
    const QString large =
        WriteFile(dir.filePath(QStringLiteral("big.png")), std::string(204800, 'x'));
    const size_t before = bench_.Requests().size();
    const IPtr<TKibChinaComClass> big = NewChinaCom();
    TVeyCBANewMediaObjectResultRec none;
    big->NewMediaObject(
        host_, {QString(), {QStringLiteral("big.png"), QStringLiteral("image/png"), large}}, none);
    EXPECT_EQ(StatusOf(*big).ErrorCode, 104);
    EXPECT_EQ(Std(StatusOf(*big).ErrorMessage), "图片文件大小超过200KB");
    EXPECT_EQ(bench_.Requests().size(), before);

    const std::string bytes(204799, 'y');
    const QString fits = WriteFile(dir.filePath(QStringLiteral("fits.png")), bytes);
    // The bytes aren't a real picture; the part's type comes from the request. The address of the
    // stored picture is the second argument of the script call in the answer.
    TReplayExchange up = PostParts("blog", "/upload.do?method=upload_Image",
                                   {Field("filePath", "file:///1"),
                                    Field("fileKey", "1"),
                                    {"fileContent", "fits.png", "image/png", bytes, true}},
                                   "<script>parent.report_upload_ok('1', 'http://img.china.test/"
                                   "1.png')</script>");
    up.Headers = {{"Referer", CcmBlog() + "/thread.do?method=show_Add"}};
    bench_.Expect(up);
    TVeyCBANewMediaObjectResultRec result;
    const IPtr<TKibChinaComClass> ccm = NewChinaCom();
    ccm->NewMediaObject(
        host_, {QString(), {QStringLiteral("fits.png"), QStringLiteral("image/png"), fits}},
        result);
    ASSERT_TRUE(StatusOf(*ccm).Success) << Std(StatusOf(*ccm).ErrorMessage);
    EXPECT_EQ(Std(result.URL), "http://img.china.test/1.png");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(ChinaCom, ACancelWhileAListIsHeldEndsWith4AndNothingMoreIsSent) {
    TReplayExchange held = CcmPage("/threadlist.do?method=show_All", "");
    held.HoldMs = 30000;
    bench_.Expect(Join(SignedIn(), {held}));
    const IPtr<TKibChinaComClass> ccm = NewChinaCom();
    // Two exchanges have to be taken before the cancel: the sign-in and the held list. Cancelling
    // earlier would stop the sign-in and leave the list request untested.
    const size_t until = bench_.Used() + 2;
    // The call on the main thread blocks until the held answer ends, so the cancel needs a thread
    // of its own. That thread uses the provider by reference and is joined before the provider
    // goes out of scope.
    std::thread canceller([this, &ccm, until] {
        while (bench_.Used() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ccm->Cancel();
    });
    TVeyCBAGetRecentPostsResultRec result;
    ccm->GetRecentPosts(host_, {QString(), 10}, result);
    canceller.join();
    EXPECT_EQ(StatusOf(*ccm).ErrorCode, 4);
    // Without the cancel a list shorter than 10 would lead on to the draft list, which would be
    // one more request.
    EXPECT_EQ(bench_.Requests().size(), until);
}

TEST_F(ChinaCom, AWaitEndedByACancelLooksNothingUp) {
    // The function's false stands for a wait that was cut short. This sleeper is created after the
    // fixture's own and is the one the provider asks, as its recorded wait of 1000 shows.
    const TRecordedSleeper cancelled([](int32_t) { return false; });
    bench_.Expect(Join(SignedIn(), {CcmPost("/thread.do?method=add_Thread", "文章发表成功")}));
    const IPtr<TKibChinaComClass> ccm = NewChinaCom();
    TVeyCBANewPostInfoRec request;
    request.Post.Title = QStringLiteral("春");
    TVeyCBANewPostResultRec result;
    ccm->NewPost(host_, request, result);
    // The thread has already been posted when the cancel takes effect. The result is code 4 all
    // the same, and no list request follows.
    EXPECT_EQ(StatusOf(*ccm).ErrorCode, 4);
    EXPECT_EQ(cancelled.Waits(), std::vector<int32_t>({1000}));
    EXPECT_EQ(bench_.Verdict(), "");
}

}  // namespace chinacom_test
