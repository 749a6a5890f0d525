// The member blogs of Discuz forums, one suite over the four forums'
// variants, against replays of the forum pages.

#include "KibDiscuzClass.h"
#include "Registry.h"
#include "Support.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace providers_test;

namespace {

// Plays scripted forum pages to TKibDiscuzClass and checks both the requests it sends and the
// results it returns. A test queues exchanges on the replay bench in the order they must be asked
// for, runs an operation on a newly made forum object, and then wants an empty Verdict(). The
// parameterized tests run once per host id and read the variant's flags to decide which requests
// and outcomes to expect. A sign-in can outlast the forum object that made it, so a script that
// starts with a sign-in needs a member name not used before. The plain tests at the end of each
// group cover the fourth forum alone, or code that needs no bench.
const std::string kForum = "http://forum.sites.test";

// Every forum at the bench's address, set as a user sets it, in a settings
// folder of the test's own.
class TForumAddresses {
public:
    // The old value is read in the initializer list, before the body overwrites it. The variable
    // has to point at dir_ before the registry object is made, or the addresses would be written
    // to the settings of whoever runs the tests.
    TForumAddresses() : previous_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
        TRegistry registry;
        if (registry.OpenKey(QStringLiteral("Software\\Tesmar\\Pennolo\\SiteHosts"), true))
            for (const char* role : {VeyProviderRole::LidroidForum, VeyProviderRole::FuLingForum,
                                     VeyProviderRole::HFTogoForum, VeyProviderRole::DiscuzForum})
                registry.WriteString(QString::fromLatin1(role), Q(kForum));
    }
    ~TForumAddresses() {
        // qgetenv gives a null array for a variable that was not set and an empty one for a
        // variable set to nothing, so the two are put back differently. This runs before dir_ is
        // destroyed, so the variable never names a removed folder.
        if (previous_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", previous_);
    }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// The counter lives as long as the process, so the names run member1, member2 and so on across all
// tests and variants. A sign-in remembered for an earlier member therefore can't satisfy a later
// script that expects the sign-in pages.
QString NewMember() {
    static int n = 0;
    return QStringLiteral("member%1").arg(++n);
}

// The charset is set apart from the body because the variants differ in it. Tests pass Charset()
// for pages in the forum's own encoding and leave the default for the verify code's pages.
TReplayExchange Page(const std::string& target, std::string body, const char* charset = "UTF-8") {
    TReplayExchange e = Get("forum", target, std::move(body));
    e.Charset = charset;
    return e;
}

// Changes the method and nothing else, so what is posted is not compared yet. A test that cares
// about the fields sets CheckForm or CheckParts and fills in the list itself.
TReplayExchange Posted(const std::string& target, std::string body, const char* charset = "UTF-8") {
    TReplayExchange e = Page(target, std::move(body), charset);
    e.Method = "POST";
    return e;
}

// The parameter is the host id, which picks the variant and also goes into the account. The order
// of the fields at the end matters, since later ones are built from earlier ones.
class Discuz : public ::testing::TestWithParam<int32_t> {
protected:
    // The pointer is dereferenced at once, so an id added to the list of parameters must be one
    // that DiscuzVariant knows.
    const TKibDiscuzVariant& Variant() const { return *DiscuzVariant(GetParam()); }
    // Encoding 4 stands for GBK here, the same number PageEncoding() must give after a page in GBK
    // in the fourth forum's own test.
    const char* Charset() const { return Variant().Encoding == 4 ? "GBK" : "UTF-8"; }

    // Makes a separate object per call, so nothing held in one object reaches the next. The
    // handler captures the fixture and looks up captcha_ when a code is asked for, so a test may
    // replace captcha_ and the forum sees the new script.
    IPtr<TKibDiscuzClass> NewForum() {
        IPtr<TKibDiscuzClass> forum = MakeInterfaced<TKibDiscuzClass>(Variant());
        forum->SetOnVerifyCode([this](TVeyVerifyCodeInfoRec& r, TKibVerifyCodeReturnInfoRec& a) {
            captcha_.Answer(r, a);
        });
        return forum;
    }
    // Reads member_ at the moment of the call, so a test that changes member_ must do so before
    // building the account. The & and + in the password would be misread by the forum if they were
    // posted without escaping.
    TVeyCBACustomHostInfoRec Host() const {
        TVeyCBACustomHostInfoRec host;
        host.HostId = GetParam();
        host.UserName = member_;
        host.Password = QStringLiteral("p&ss+1");
        host.BlogURL = Q(kForum + "/?1234");
        return host;
    }
    // The form sits in a CDATA section, where XML leaves &amp; as it stands. It therefore has to
    // be decoded as HTML: the action written with &amp;action=login must be posted to the address
    // with a plain &action=login.
    std::string LoginForm(bool sechash) const {
        return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><root><![CDATA[") +
               "<form method=\"post\" action=\"member.php?mod=logging&amp;action=login&amp;"
               "loginsubmit=yes\"><input type=\"hidden\" name=\"formhash\" value=\"fh01\" />"
               "<input type=\"hidden\" name=\"referer\" value=\"http://forum.sites.test/./\" />" +
               (sechash ? "<input name=\"sechash\" type=\"hidden\" value=\"S7\" />" : "") +
               "</form>]]></root>";
    }
    // Builds the sign-in in request order: the form, then with sechash the code's page and its
    // picture, then the post. That is two entries without a code and four with one. Tests rely on
    // this order when they drop the last entry or copy entries 1 and 2. The member's name is taken
    // when this is called.
    std::vector<TReplayExchange> SignIn(bool sechash, const std::string& answer,
                                        const std::string& code = "k7x2") const {
        std::vector<TReplayExchange> e;
        TReplayExchange form = Page(
            "/member.php?mod=logging&action=login&infloat=yes&handlekey=login&inajax=1&"
            "ajaxtarget=fwin_content_login",
            LoginForm(sechash), Charset());
        // The form is to be asked for the way the forum's own script does it, with the portal page
        // as referer.
        form.Headers = {{"X-Requested-With", "XMLHttpRequest"},
                        {"Referer", kForum + "/portal.php"}};
        e.push_back(form);
        // The hidden sechash value S7 becomes the idhash of both requests. The first answers with
        // an img tag, and the picture is then fetched from the address in that tag.
        if (sechash) {
            e.push_back(
                Page("/misc.php?mod=seccode&action=update&idhash=S7&inajax=1&ajaxtarget="
                     "seccode_S7",
                     "<img src=\"misc.php?mod=seccode&update=1&idhash=S7\" />"));
            TReplayExchange pin = Page("/misc.php?mod=seccode&update=1&idhash=S7", TinyPng());
            pin.ContentType = "image/png";
            e.push_back(pin);
        }
        TReplayExchange post =
            Posted("/member.php?mod=logging&action=login&loginsubmit=yes", answer, Charset());
        // formhash and referer must come back exactly as the form gave them. The password is
        // listed unescaped, as p&ss+1, so this also proves that it survives the trip.
        post.CheckForm = true;
        post.Form = {{"formhash", "fh01"},       {"referer", "http://forum.sites.test/./"},
                     {"username", Std(member_)}, {"password", "p&ss+1"},
                     {"questionid", "0"},        {"answer", ""}};
        // The code's two fields are expected only when the form asked for a code; a sign-in
        // without sechash has to leave them out.
        if (sechash) {
            post.Form.emplace_back("sechash", "S7");
            post.Form.emplace_back("seccodeverify", code);
        }
        e.push_back(post);
        return e;
    }

    // Declared first, so the forum addresses are in the settings before the other fields are
    // built, and are taken away after those are gone.
    TForumAddresses addresses_;
    IPtr<IJebHTTPSettings> settings_ = Settings();
    // Built from *settings_, which therefore has to be declared above it. Exchanges name their
    // site by the key "forum", which stands for kForum.
    TSiteReplay bench_{*settings_, {{"forum", kForum}}};
    // In each pair 1 means that a code is given and 0, as used further down, that the user
    // refuses. The code equals SignIn's default, so the expected post matches without further
    // setup.
    TScriptedCaptcha captcha_{{{1, "k7x2"}, {1, "k7x2"}}};
    QString member_ = NewMember();
};

// What marks a sign-in as accepted is the phrase about visiting one's space. The fourth forum's
// own test answers with that phrase alone, without a link, and the run still goes on.
const std::string kWelcome = "<p>欢迎您回来，<a href=\"home.php\">访问我的空间</a></p>";

// Three steps follow one another: the sign-in, the portal page whose script names the member's
// number, and a page of the member's space whose keywords give the blog its name. The number 1234
// then becomes both the blog's id and the end of its address.
TEST_P(Discuz, TheBlogListSignsInAndNamesTheMembersSpace) {
    bench_.Expect(SignIn(false, kWelcome));
    bench_.Expect(Page("/portal.php", "<script>var discuz_uid = '1234';</script>", Charset()));
    // Where NamesBlogFromSpace is set the name is read from /?1234, an address that can be formed
    // only once the number is known. The other variants use an address without the number.
    bench_.Expect(Page(Variant().NamesBlogFromSpace ? "/?1234" : "/home.php?mod=space",
                       "<meta name=\"keywords\" content=\"我的空间\" />", Charset()));
    const IPtr<TKibDiscuzClass> forum = NewForum();
    TVeyCBAGetUsersBlogsResultRec result;
    forum->GetUsersBlogs(Host(), result);
    ASSERT_TRUE(StatusOf(*forum).Success) << Std(StatusOf(*forum).ErrorMessage);
    // An ASSERT, not an EXPECT, because the lines below index Blogs[0] and must not run on an
    // empty list.
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "1234");
    EXPECT_EQ(Std(result.Blogs[0].URL), kForum + "/?1234");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "我的空间");
    // Variants with channels hand out the full channel list as tags, the same 12 names that
    // GetChannelNames() returns; the others give none.
    EXPECT_EQ(result.Blogs[0].Tags.size(), Variant().Channels ? 12 : 0);
    EXPECT_EQ(bench_.Verdict(), "");
}

// The answer to the post lacks the phrase that marks a sign-in, so the run must end with 98 and
// the answer's text, tags included. One call to the captcha shows that a wrong password does not
// start another round.
TEST_P(Discuz, ASignInWithAVerifyCodeAndAnAnswerWithoutTheSpaceLink) {
    bench_.Expect(SignIn(true, "<p>密码错误</p>"));
    const IPtr<TKibDiscuzClass> forum = NewForum();
    TVeyCBAGetRecentPostsResultRec result;
    forum->GetRecentPosts(Host(), {QStringLiteral("1234"), 5}, result);
    const TVeyExecutionStatusRec status = StatusOf(*forum);
    EXPECT_EQ(status.ErrorCode, 98);
    EXPECT_EQ(Std(status.ErrorMessage), "<p>密码错误</p>");
    EXPECT_EQ(captcha_.Calls(), 1);
    EXPECT_EQ(bench_.Verdict(), "");
}

// Covers the two ways of ending up without a code. A picture that can't be read is tried twice and
// gives 103 without asking the user; a user who declines gives 4.
TEST_P(Discuz, ASignInRoundWithoutACodeStopsWith103AndARefusalWith4) {
    const std::string update =
        "/misc.php?mod=seccode&action=update&idhash=S7&inajax=1&ajaxtarget=seccode_S7";
    std::vector<TReplayExchange> e = SignIn(true, kWelcome);
    // Drops the sign-in post, since without a code it must never be sent. The picture is now the
    // last entry, which is the one altered next.
    e.pop_back();
    // The picture is no picture: no code can come of it.
    e.back().Body = "<html>busy</html>";
    e.back().ContentType = "text/html";
    // Entry 1 is the code's page and entry 2 the picture, copied after it was spoilt. The script
    // becomes form, page, bad picture, page, bad picture: two rounds and then the end.
    e.push_back(e[1]);
    e.push_back(e[2]);
    bench_.Expect(e);
    const IPtr<TKibDiscuzClass> forum = NewForum();
    TVeyCBAGetRecentPostsResultRec result;
    forum->GetRecentPosts(Host(), {QStringLiteral("1234"), 5}, result);
    EXPECT_EQ(StatusOf(*forum).ErrorCode, 103);
    EXPECT_EQ(captcha_.Calls(), 0);
    EXPECT_EQ(bench_.Verdict(), "");

    // Refused: nothing is posted.
    member_ = NewMember();
    // Called after member_ has changed, so that the script and Host() agree on the name.
    std::vector<TReplayExchange> refused = SignIn(true, kWelcome);
    refused.pop_back();
    bench_.Expect(refused);
    // The 0 makes the handler report a refusal. The picture itself is good this time, so the user
    // does get asked.
    captcha_ = TScriptedCaptcha({{0, ""}});
    const IPtr<TKibDiscuzClass> other = NewForum();
    other->GetRecentPosts(Host(), {QStringLiteral("1234"), 5}, result);
    EXPECT_EQ(StatusOf(*other).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

// The formhash fh02 differs from the sign-in's fh01, so a post that sent the older one would not
// match. Option 7 comes first, which matters to the variant that picks the first category. The
// extra text lands inside the form.
std::string BlogForm(const char* extra = "") {
    return std::string(
               "<form><select id=\"catid\" name=\"catid\"><option value=\"7\">Seven</option>"
               "<option value=\"8\">Eight</option></select>") +
           extra +
           "<input type=\"hidden\" name=\"blogsubmit\" value=\"true\" />"
           "<input type=\"hidden\" name=\"formhash\" value=\"fh02\" /></form>";
}

// The whole path of a new post: sign in, read the form, send the parts, take the id from the
// redirect, then read the category list to learn the number of the category that the post created.
TEST_P(Discuz, ANewPostIsAcceptedByItsRedirectAndFindsItsNewCategory) {
    bench_.Expect(SignIn(false, kWelcome));
    bench_.Expect(Page("/home.php?mod=spacecp&ac=blog", BlogForm(), Charset()));
    TReplayExchange post = Posted("/home.php?mod=spacecp&ac=blog&blogid=", "");
    // The redirect is what counts as success, since the body is empty. Its Location is relative:
    // id=25 becomes the post's id, and the permalink is the same address with the forum's own put
    // in front.
    post.Status = 302;
    post.Location = "home.php?mod=space&uid=1234&do=blog&id=25";
    post.CheckParts = true;
    // Three rules for catid. Channel looks up the keyword 美食美刻 and sends 11, FirstOption sends the
    // form's first value 7, and any other setting must send no catid part at all, which the empty
    // string stands for here.
    const std::string catid = Variant().CatId == TKibDiscuzVariant::TCatId::Channel       ? "11"
                              : Variant().CatId == TKibDiscuzVariant::TCatId::FirstOption ? "7"
                                                                                          : "";
    // Text that a person typed goes out as GBK bytes for the code page variants and as UTF-8 for
    // the rest. Both are kept in a std::string, since GBK bytes are not valid as a QString's UTF-8
    // source.
    const auto text = [this](const QString& value) {
        return Variant().PostText == TKibDiscuzVariant::TText::CodePage
                   ? QByteArray(QStringEncoder("GBK").encode(value)).toStdString()
                   : Std(value);
    };
    std::vector<TReplayPart> parts = {{"subject", "", "", text(QStringLiteral("春游")), false},
                                      {"message", "", "", "<p>x</p>", false}};
    if (!catid.empty())
        parts.push_back({"catid", "", "", catid, false});
    // The category 旅行 is not among the form's options, so it is sent with the prefix new: and the
    // forum creates it along with the post. With PostStatus 1 the friend field is expected to be
    // 3. blogsubmit and formhash are carried over from the form.
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"classid", text(QStringLiteral("new:旅行"))},
             {"tag", text(QStringLiteral("美食美刻"))},
             {"clickbutton[]", text(QStringLiteral("<em>自动获取</em>"))},
             {"friend", "3"},
             {"password", ""},
             {"selectgroup", ""},
             {"target_names", ""},
             {"makefeed", "1"},
             {"blogsubmit", "true"},
             {"formhash", "fh02"}})
        parts.push_back({name, "", "", value, false});
    post.Parts = parts;
    bench_.Expect(post);
    // The new category, listed twice: the later one is the post's.
    bench_.Expect(Page("/home.php?mod=space&uid=1234&do=blog&view=me&from=space",
                       "<div id=\"classid1\"><a href=\"home.php?mod=space&amp;uid=1234&amp;do=blog"
                       "&amp;classid=40&amp;view=me\">旅行</a></div><div id=\"classid2\"><a href="
                       "\"home.php?mod=space&amp;uid=1234&amp;do=blog&amp;classid=41&amp;view=me\">"
                       "旅行</a></div>",
                       Charset()));
    const IPtr<TKibDiscuzClass> forum = NewForum();
    TVeyCBANewPostInfoRec request;
    request.BlogId = QStringLiteral("1234");
    request.PostStatus = 1;
    request.Post.Title = QStringLiteral("春游");
    request.Post.Content = QStringLiteral("<p>x</p>");
    request.Post.Keywords = QStringLiteral("美食美刻");
    request.Post.ExtraCategoryNames = {QStringLiteral("旅行")};
    TVeyCBANewPostResultRec result;
    forum->NewPost(Host(), request, result);
    EXPECT_TRUE(StatusOf(*forum).Success) << Std(StatusOf(*forum).ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "25");
    EXPECT_EQ(Std(result.Permalink), kForum + "/home.php?mod=space&uid=1234&do=blog&id=25");
    // The list below the post names 旅行 twice, as 40 and 41. Exactly one entry must come back, with
    // the later number.
    ASSERT_EQ(result.Categories.size(), 1);
    EXPECT_EQ(Std(result.Categories[0].CategoryId), "41");
    EXPECT_EQ(bench_.Verdict(), "");
}

// Here the save is answered by an ordinary page with a success message and a script that moves on,
// not by a redirect. Whether that counts depends on the variant: either the edit is done with id
// 25, or it ends with 98.
TEST_P(Discuz, AnOperationDonePageIsAcceptedWhereTheForumAnswersSo) {
    bench_.Expect(SignIn(false, kWelcome));
    bench_.Expect(Page("/home.php?mod=spacecp&ac=blog&blogid=25&op=edit", BlogForm(), Charset()));
    bench_.Expect(Posted("/home.php?mod=spacecp&ac=blog&blogid=25",
                         "<p>操作成功</p><script>location.href ='home.php?mod=space&do=blog&id=25'"
                         ";</script>",
                         Charset()));
    const IPtr<TKibDiscuzClass> forum = NewForum();
    TVeyCBAEditPostInfoRec request;
    request.BlogId = QStringLiteral("1234");
    request.PostId = QStringLiteral("25");
    request.Post.Title = QStringLiteral("t");
    // The value after the equals sign must come back in the friend field, so 1=4 leads to a friend
    // part of 4.
    request.Post.ExtraText = QStringLiteral("1=4");
    TVeyCBAEditPostResultRec result;
    forum->EditPost(Host(), request, result);
    EXPECT_EQ(result.Done, Variant().AcceptsSuccessPage) << Std(StatusOf(*forum).ErrorMessage);
    if (Variant().AcceptsSuccessPage) {
        EXPECT_EQ(Std(result.PostId), "25");
    } else {
        EXPECT_EQ(StatusOf(*forum).ErrorCode, 98);
    }
    const std::vector<TReplayRequest> seen = bench_.Requests();
    // The requests are the sign-in form, the sign-in post, the edit form and the save, so index 3
    // is the save. The count is asserted first because that index is used right after.
    ASSERT_EQ(seen.size(), 4u);
    for (const TReplayPart& part : seen[3].Parts)
        if (part.Name == "friend") {
            EXPECT_EQ(part.Content, "4") << "the stored choice goes back unchanged";
        }
    EXPECT_EQ(bench_.Verdict(), "");
}

// Runs the same deletion twice, once answered by a redirect and once by a success page, to show
// that the first is enough for all variants while the second depends on DeleteAcceptsSuccessPage.
TEST_P(Discuz, ADeleteIsAcceptedOnItsRedirectOrWhereTheForumSaysSoOnItsPage) {
    const std::string list = kForum + "/home.php?mod=space&uid=1234&do=blog&view=me&from=space";
    for (const bool redirect : {true, false}) {
        SCOPED_TRACE(redirect ? "redirect" : "page");
        // Each round has its own bench, so its script and Verdict() cover that round alone. The
        // new member below it makes the sign-in pages necessary again, even for a variant that
        // remembers sign-ins.
        TSiteReplay bench(*settings_, {{"forum", kForum}});
        member_ = NewMember();
        bench.Expect(SignIn(false, kWelcome));
        // The confirmation page has to be read first: its three inputs, fh03 among them, are what
        // the deletion must send back.
        TReplayExchange ask = Page(
            "/home.php?mod=spacecp&ac=blog&blogid=25&op=delete&handlekey=delbloghk_25&infloat=yes"
            "&handlekey=blog_delete_25&inajax=1&ajaxtarget=fwin_content_blog_delete_25",
            "<input name=\"referer\" value=\"http://forum.sites.test/home.php\" /><input "
            "name=\"deletesubmit\" value=\"true\" /><input name=\"formhash\" value=\"fh03\" />",
            Charset());
        ask.Headers = {{"Referer", list}};
        TReplayExchange del = Posted("/home.php?mod=spacecp&ac=blog&op=delete&blogid=25",
                                     redirect ? "" : "<p>操作成功</p>", Charset());
        if (redirect) {
            // A 301 here and a 302 for the new post, so both kinds of redirect are shown to be
            // taken as acceptance.
            del.Status = 301;
            del.Location = "home.php?mod=space&uid=1234&do=blog&view=me";
        }
        del.CheckForm = true;
        // The first three fields are the confirmation page's own; btnsubmit is not on that page
        // and has to be added by the forum class.
        del.Form = {{"referer", "http://forum.sites.test/home.php"},
                    {"deletesubmit", "true"},
                    {"formhash", "fh03"},
                    {"btnsubmit", "<STRONG>确定</STRONG>"}};
        bench.Expect({ask, del});
        const IPtr<TKibDiscuzClass> forum = NewForum();
        TVeyCBADeletePostInfoRec request;
        request.BlogId = QStringLiteral("1234");
        request.PostId = QStringLiteral("25");
        // With a redirect this is true whatever the variant. With a page it is the variant's flag,
        // and where that is false the call must return false and leave 98.
        const bool accepted = redirect || Variant().DeleteAcceptsSuccessPage;
        EXPECT_EQ(forum->DeletePost(Host(), request), accepted);
        EXPECT_EQ(StatusOf(*forum).Success, accepted);
        if (!accepted) {
            EXPECT_EQ(StatusOf(*forum).ErrorCode, 98);
        }
        EXPECT_EQ(bench.Verdict(), "");
    }
}

// Holds two traps for the parser: a date of the year 2000 before the first entry, and a share link
// that repeats each post's id. PostList(1, 10, 3) gives posts 1 to 10 and links to pages 2 and 3;
// a count of 0 gives a page without posts, and pages 1 gives no page links.
std::string PostList(int first, int count, int pages) {
    std::string page = "<span class=\"xg1\">2000-1-1 00:00</span>";
    for (int i = first; i < first + count; ++i)
        page +=
            "<dl class=\"bbda\"><dt><a href=\"home.php?mod=space&amp;uid=1234&amp;do=blog&amp;"
            "id=" +
            std::to_string(i) +
            "\">p</a> <a href=\"home.php?mod=spacecp&ac=share&id=" + std::to_string(i) +
            "&type=blog\">p</a></dt><dd><span class=\"xg1\">2011-3-5 "
            "14:20</span></dd></dl>";
    page += "<div class=\"pg\">";
    for (int p = 2; p <= pages; ++p)
        page += "<a href=\"home.php?mod=space&uid=1234&do=blog&view=me&page=" + std::to_string(p) +
                "\">" + std::to_string(p) + "</a>";
    return page + "</div><div class=\"hm\"></div>";
}

// The first half wants 5 of the 10 posts on page 1, so although the pager names 3 pages no second
// one may be asked for. The second half wants 100 and must read all 3 pages.
TEST_P(Discuz, RecentPostsReadPagesOnlyUntilTheCountIsReached) {
    const std::string list = "/home.php?mod=space&uid=1234&do=blog&view=me&from=space&page=";
    bench_.Expect(SignIn(false, kWelcome));
    bench_.Expect(Page(list + "1", PostList(1, 10, 3), Charset()));
    const IPtr<TKibDiscuzClass> forum = NewForum();
    TVeyCBAGetRecentPostsResultRec five;
    forum->GetRecentPosts(Host(), {QStringLiteral("1234"), 5}, five);
    ASSERT_EQ(five.Posts.size(), 5);
    EXPECT_EQ(Std(five.Posts[0].PostId), "1");
    // The entry's own date must be used, not the one from 2000 at the top of the page.
    EXPECT_EQ(QDateTimeFromDateTime(five.Posts[0].DateCreated),
              QDateTime(QDate(2011, 3, 5), QTime(14, 20)));
    EXPECT_EQ(Std(five.Posts[0].Link), kForum + "/home.php?mod=space&uid=1234&do=blog&id=1");
    EXPECT_EQ(bench_.Verdict(), "");

    // Only the fourth forum keeps its sign-in for the next operation.
    if (!Variant().RecordsLogin)
        bench_.Expect(SignIn(false, kWelcome));
    // The pages hold posts 10 and 11, 20 and 21, 30 and 31. That makes 6 posts, short of the 100
    // wanted, so the end of the pager is what stops the reading.
    for (int page = 1; page <= 3; ++page)
        bench_.Expect(Page(list + std::to_string(page), PostList(page * 10, 2, 3), Charset()));
    // A new object, so a sign-in that is still in force here must be kept somewhere outside the
    // object.
    const IPtr<TKibDiscuzClass> again = NewForum();
    TVeyCBAGetRecentPostsResultRec all;
    again->GetRecentPosts(Host(), {QStringLiteral("1234"), 100}, all);
    EXPECT_EQ(all.Posts.size(), 6);
    EXPECT_EQ(bench_.Verdict(), "");
}

// The pager claims 2147483647 pages, the largest 32-bit signed number. Page 2 brings no posts, and
// that has to end the loop; going by the pager alone would ask for page after page.
TEST_P(Discuz, RecentPostsStopAtAPageThatAddsNothingWhateverCountTheSiteNames) {
    const std::string list = "/home.php?mod=space&uid=1234&do=blog&view=me&from=space&page=";
    std::string first = PostList(1, 2, 1);
    const std::string pager = "<div class=\"pg\">";
    // Puts the link just inside the pager's div. The search can't fail, as PostList writes that
    // tag on each page it builds.
    first.insert(first.find(pager) + pager.size(),
                 "<a href=\"home.php?mod=space&uid=1234&do=blog&view=me&page=2147483647\">"
                 "2147483647</a>");
    bench_.Expect(SignIn(false, kWelcome));
    bench_.Expect(Page(list + "1", first, Charset()));
    bench_.Expect(Page(list + "2", PostList(3, 0, 1), Charset()));
    const IPtr<TKibDiscuzClass> forum = NewForum();
    TVeyCBAGetRecentPostsResultRec all;
    forum->GetRecentPosts(Host(), {QStringLiteral("1234"), 100}, all);
    EXPECT_EQ(all.Posts.size(), 2);
    EXPECT_EQ(bench_.Verdict(), "");
}

// The ids appear in the test names, as in Forums/Discuz.X/Host4001, so a failure tells which
// variant it belongs to.
INSTANTIATE_TEST_SUITE_P(Forums, Discuz, ::testing::Values(4001, 4002, 4003, 8014),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return "Host" + std::to_string(info.param);
                         });

// Uses neither the fixture nor TForumAddresses, so no forum address is set up and the account is
// empty too. The run has to stop with 98 before any page could be read.
TEST(DiscuzForum, WithoutAnAddressTheForumCannotBeFound) {
    const IPtr<TKibDiscuzClass> forum = MakeInterfaced<TKibDiscuzClass>(*DiscuzVariant(8014));
    TVeyCBAGetRecentPostsResultRec result;
    forum->GetRecentPosts({}, {QString(), 5}, result);
    EXPECT_EQ(StatusOf(*forum).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*forum).ErrorMessage), "网站主页分析出错");
}

// The keyword text may hold several names parted by commas, and here the one for channel 11 is
// second. Text that matches no channel falls back to channel 1, and both outputs are overwritten,
// so nothing of the earlier result stays.
TEST(DiscuzForum, ChannelsAreFoundByTheirNames) {
    QString id;
    QString name;
    TKibDiscuzClass::FindChannel(QStringLiteral("晚饭,美食美刻"), id, name);
    EXPECT_EQ(Std(id), "11");
    TKibDiscuzClass::FindChannel(QStringLiteral("nothing"), id, name);
    EXPECT_EQ(Std(id), "1");
    EXPECT_EQ(Std(name), "个人日记");
    EXPECT_EQ(TKibDiscuzClass::GetChannelNames().size(), 12);
}

}  // namespace

namespace {

// The pages are in GBK and the user cancels during a wait. Both are checked in one run: the
// encoding has to be learnt from the pages, and the cancelled wait must end the post with 4 before
// anything is sent.
TEST(DiscuzForum, TheFourthForumLearnsItsEncodingAndAWaitEndedByACancelSendsNothing) {
    TForumAddresses addresses;
    const IPtr<IJebHTTPSettings> settings = Settings();
    TSiteReplay bench(*settings, {{"forum", kForum}});
    const std::string form =
        "<?xml version=\"1.0\" encoding=\"gbk\"?><root><![CDATA[<form action=\"member.php?a=1\">"
        "<input name=\"formhash\" value=\"f\" /><input name=\"referer\" value=\"r\" />"
        "</form>]]></root>";
    TReplayExchange login = Page(
        "/member.php?mod=logging&action=login&infloat=yes&handlekey=login&inajax=1&"
        "ajaxtarget=fwin_content_login",
        form, "GBK");
    TReplayExchange in = Posted("/member.php?a=1", "访问我的空间", "GBK");
    // The post's form asks for a verify code. No exchange is queued after it, so a request for the
    // code's picture or for the save would go against the script.
    TReplayExchange blog = Page("/home.php?mod=spacecp&ac=blog",
                                "<input name=\"sechash\" type=\"hidden\" value=\"S9\" />", "GBK");
    bench.Expect({login, in, blog});
    std::vector<int32_t> waits;
    TVeyProviderEnvironment environment = DefaultProviderEnvironment();
    // Copied before Sleep is replaced, so that the default can be put back as it was.
    const TVeyProviderEnvironment previous = environment;
    // Records the length of the wait instead of sleeping, which keeps the test fast. It refers to
    // waits, which is declared before the forum object and so outlives it.
    environment.Sleep = [&waits](int32_t ms) {
        waits.push_back(ms);
        return false;  // as a cancel ends it
    };
    SetDefaultProviderEnvironment(environment);
    const IPtr<TKibDiscuzClass> forum = MakeInterfaced<TKibDiscuzClass>(*DiscuzVariant(8014));
    // The default is put back as soon as the object exists, so later tests are not affected. The
    // object must already have taken its environment by then, as the recorded wait of 1000 proves.
    SetDefaultProviderEnvironment(previous);
    TVeyCBACustomHostInfoRec host;
    host.UserName = NewMember();
    host.BlogURL = Q(kForum + "/?9");
    TVeyCBANewPostInfoRec request;
    request.Post.Title = QStringLiteral("t");
    TVeyCBANewPostResultRec result;
    forum->NewPost(host, request, result);
    EXPECT_EQ(forum->PageEncoding(), 4);
    EXPECT_EQ(waits, std::vector<int32_t>{1000});
    EXPECT_EQ(StatusOf(*forum).ErrorCode, 4);
    EXPECT_EQ(bench.Verdict(), "");
}

}  // namespace

namespace {

// The first half follows a picture from upload to address; the second asks for a category the
// forum does not list.
TEST_P(Discuz, UploadsFindThePicturesAddressAndCategoriesAreOnlyFound) {
    bench_.Expect(SignIn(false, kWelcome));
    bench_.Expect(Page("/home.php?mod=spacecp&ac=blog", BlogForm(), Charset()));
    // The answer gives a number, not an address. That picid, 88, is used to open the album page,
    // and the src of its image, made absolute, is the result.
    TReplayExchange upload =
        Posted("/home.php?mod=spacecp&ac=upload", "<script>var picid = 88;</script>", Charset());
    upload.CheckParts = true;
    // The last value of a part marks a file, so attach alone carries a name, a type and the
    // picture's bytes. The formhash is the one read from the blog form.
    upload.Parts = {{"attach", "p.png", "image/png", TinyPng(), true},
                    {"pic_title", "", "", "", false},
                    {"uploadsubmit", "", "", "true", false},
                    {"albumid", "", "", "-1", false},
                    {"formhash", "", "", "fh02", false}};
    upload.Headers = {{"Referer", kForum + "/home.php?mod=spacecp&ac=blog"}};
    bench_.Expect(upload);
    bench_.Expect(Page("/home.php?mod=space&uid=1234&do=album&picid=88",
                       "<a href=\"home.php?mod=space&picid=88\"><img src=\"data/attachment/p.png\" "
                       "/></a>",
                       Charset()));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.png"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(TinyPng()));
    // Closing writes the buffered bytes to disk; the forum opens the file by its path and has to
    // find them there.
    out.close();
    const IPtr<TKibDiscuzClass> forum = NewForum();
    TVeyCBANewMediaObjectInfoRec media;
    media.BlogId = QStringLiteral("1234");
    media.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
    TVeyCBANewMediaObjectResultRec result;
    forum->NewMediaObject(Host(), media, result);
    EXPECT_EQ(Std(result.URL), kForum + "/data/attachment/p.png")
        << Std(StatusOf(*forum).ErrorMessage);
    EXPECT_EQ(bench_.Verdict(), "");

    // A category that is not listed is not made: the forum makes it with a post.
    member_ = NewMember();
    bench_.Expect(SignIn(false, kWelcome));
    // The list holds 旅行 while 美食 is wanted. No post is queued behind it, so the answer has to be a
    // failure after this one page.
    bench_.Expect(Page("/home.php?mod=space&uid=1234&do=blog&view=me&from=space",
                       "<div id=\"classid1\"><a href=\"home.php?do=blog&amp;classid=40&amp;v=1\">"
                       "旅行</a></div>",
                       Charset()));
    const IPtr<TKibDiscuzClass> other = NewForum();
    TVeyCBANewCategoryResultRec category;
    other->NewCategory(Host(), {QStringLiteral("1234"), QString(), QStringLiteral("美食")},
                       category);
    EXPECT_EQ(category.Status.ErrorCode, 98);
    EXPECT_EQ(Std(category.Status.ErrorMessage), "添加分类失败");
    EXPECT_EQ(bench_.Verdict(), "");
}

// All variants end with 98, but by different ways: those with StopsWithoutRight read the notice in
// the form and send nothing, while the others post and fail on an answer that is neither a
// redirect nor a success page.
TEST_P(Discuz, AMemberWithoutTheRightToWriteIsToldSoWhereTheForumSaysIt) {
    bench_.Expect(SignIn(false, kWelcome));
    bench_.Expect(Page("/home.php?mod=spacecp&ac=blog", BlogForm("<p>您目前没有权限添加日志</p>"),
                       Charset()));
    if (!Variant().StopsWithoutRight)
        bench_.Expect(Posted("/home.php?mod=spacecp&ac=blog&blogid=", "<p>?</p>", Charset()));
    const IPtr<TKibDiscuzClass> forum = NewForum();
    TVeyCBANewPostInfoRec request;
    request.Post.Title = QStringLiteral("t");
    TVeyCBANewPostResultRec result;
    forum->NewPost(Host(), request, result);
    EXPECT_EQ(StatusOf(*forum).ErrorCode, 98);
    // The notice is checked without its tags, and only for the variants that stop at it.
    if (Variant().StopsWithoutRight) {
        EXPECT_EQ(Std(StatusOf(*forum).ErrorMessage), "您目前没有权限添加日志");
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

}  // namespace
