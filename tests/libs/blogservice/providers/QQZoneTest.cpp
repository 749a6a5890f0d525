// QQ Zone against replays of its log-in service, blog data services and
// upload hosts, with a sign-in script of the test's own that answers what it
// was given, so the transcript shows it.

#include "Registry.h"
#include "SiteGroupSupport.h"
#include "TestCoreApp.h"
#include "VeyBlogQQZoneClass.h"
#include "VeyQQZoneHosts.h"

#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace qqzone_test {

using namespace providers_test;
using namespace site_group_test;

// Shows each character code of the key, then the password and the code as
// they arrived.
const char kEchoScript[] =
    "function hex(s) { var o = []; for (var i = 0; i < s.length; ++i)"
    " o.push(s.charCodeAt(i).toString(16)); return o.join('.'); }\n"
    "function preprocessExt(uin, password, verifycode) {"
    " return hex(uin) + '|' + password + '|' + verifycode; }\n";

// The doubled backslashes keep the escapes as text, so the check's answer carries eight
// four-character groups inside a quoted argument, and not raw bytes.
const std::string kKey = "\\x00\\x00\\x00\\x00\\x00\\x00\\x27\\x11";
// The echo script prints each character in hex without padding, so the group 00 shows as 0 and 27
// as 27. Eight short groups prove that the script was handed eight decoded characters; undecoded
// text would show as thirty-two codes, beginning with 5c for the backslash.
const std::string kKeyShown = "0.0.0.0.0.0.27.11";
// "p'w\d &1" as the sign-in query carries it.
const std::string kPasswordSent = "p'w%5Cd+%261";
// Tail of the sign-in query for an account typed as a number. The tail for an e-mail account
// differs in the u1 page, ptredirect and ptlang, and it stops after fp. Picking the wrong one
// therefore shows up as a request for another target.
const std::string kU1Number =
    "&aid=15004501&u1=http%3A%2F%2Fqzs.qq.com%2Fac%2Fqzone%2Flogin%2Fsucc.html%3Fpara%3Dtoolbar"
    "&h=1&ptredirect=0&ptlang=2052&from_ui=1&dumy=&fp=loginerroralert&action=4-8-56703"
    "&mibao_css=&t=1&g=1";
const std::string kU1Mail =
    "&aid=15004501&u1=http%3A%2F%2Fimgcache.qq.com%2Fqzone%2Fv5%2Floginsucc.html%3Fpara%3Dizone"
    "&h=1&ptredirect=1&ptlang=0&from_ui=1&dumy=&fp=loginerroralert";

// Hands out a number no other caller in this process has had, beginning with 20001. Sessions
// outlive the provider object that opened them, so a number used twice would skip its check and
// log-in and leave the scripted exchanges unused. The counter is atomic, so two callers cannot
// draw the same value.
std::string NewNumber() {
    static std::atomic<int> next{20001};
    return std::to_string(next++);
}

// Takes the expected token from the provider class's own function. A match in a query therefore
// shows which skey the token came from, for example @k1 against @k2, and does not test the formula
// itself.
std::string Gtk(const char* skey) {
    return Std(TVeyBlogQQZoneClass::ComputeGtk(QString::fromLatin1(skey)));
}

// Takes its exchange by value, so a call can wrap one built in place inside a script. It changes
// the Charset alone: Chinese text in expected form fields still has to go through Gbk() at the
// call site.
TReplayExchange InGbk(TReplayExchange e) {
    e.Charset = "GBK";
    return e;
}

// The settings folder of the test's own, holding a sign-in script.
class TLoginScript {
public:
    // The old value is read in the initialiser list, before the body overwrites the variable.
    // LoginScriptFile() is asked for its path after that change, so that the folder made and the
    // file written are meant to lie in the temporary directory.
    explicit TLoginScript(const char* script) : previous_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
        QDir().mkpath(QFileInfo(TVeyBlogQQZoneClass::LoginScriptFile()).absolutePath());
        if (script)
            WriteFile(TVeyBlogQQZoneClass::LoginScriptFile(), script);
    }
    // A null array means that the variable was not set at all, which differs from set but empty,
    // so it is removed again and not set to nothing. The body runs before dir_ is destroyed, so
    // the environment has stopped pointing at the folder by the time it is deleted. Nested objects
    // must end in reverse order, as block scope ensures.
    ~TLoginScript() {
        if (previous_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", previous_);
    }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// Gives a test a number of its own, an installed echo script, a replay bench with a name for each
// host, and scripted answers to code questions. A test lists the exchanges it expects, runs an
// operation on a new provider, then compares the status and the bench's verdict. The helpers below
// build those exchanges from the same user, password and token that the provider is given.
class QQZone : public ::testing::Test {
protected:
    QQZone() { EnsureTestApp(); }

    static std::string Check(const std::string& user) {
        return "/check?uin=" + user + "&appid=15004501&r=0.5";
    }
    // The flag decides what the value is for. With 0 it is the code itself and goes straight into
    // the log-in; with 1 it goes out as vc_type in the request for a picture, and the user has to
    // read the code from that.
    TReplayExchange CheckAnswer(const std::string& user, const std::string& flag,
                                const std::string& value) {
        TReplayExchange e = Get("check", Check(user),
                                "ptui_checkVC('" + flag + "','" + value + "','" + kKey + "');");
        e.Headers = {{"Referer", Host(VeyProviderRole::QQZoneRoot) + "/"},
                     {"Accept-Language", "zh-cn"}};
        return e;
    }
    // The p field is the echo script's output, key, password and code joined by bars, with each
    // bar sent as %7C. The code stands in the query twice, inside p and as verifycode, and must be
    // given as it is sent: upper case and already percent-encoded.
    static TReplayExchange LoginAnswer(const std::string& user, const std::string& code,
                                       const std::string& body, std::vector<std::string> cookies,
                                       bool mail = false) {
        TReplayExchange e =
            Get("login",
                "/login?u=" + user + "&p=" + kKeyShown + "%7C" + kPasswordSent + "%7C" + code +
                    "&verifycode=" + code + (mail ? kU1Mail : kU1Number),
                body);
        e.SetCookies = std::move(cookies);
        return e;
    }
    // A sign-in without a code question.
    TScript SignIn(const std::string& user, const char* skey = "@k1") {
        // The value !ABC from the check comes back in the log-in with no picture in between. The
        // skey decides the token of the later requests: the default @k1 matches gtk_, and a test
        // that passes another one must compute its own token with Gtk().
        return {CheckAnswer(user, "0", "!ABC"),
                LoginAnswer(user, "!ABC", "ptuiCB('0','0','http://x','1','ok', 'n');",
                            {std::string("skey=") + skey + "; path=/"})};
    }
    // Returns a new provider wired to captcha_. Tests make one for each operation, so whatever a
    // second operation still knows about the account must have been kept outside the provider
    // object.
    IPtr<TVeyBlogQQZoneClass> NewZone() {
        IPtr<TVeyBlogQQZoneClass> zone = MakeInterfaced<TVeyBlogQQZoneClass>();
        Answering(*zone, captcha_);
        return zone;
    }
    TVeyCBACustomHostInfoRec Host_(const std::string& user) const {
        TVeyCBACustomHostInfoRec host = Account(password_, Q(user));
        host.HostName = QStringLiteral("http://qzone.qq.com");
        return host;
    }
    // Query part carried by blog_add and blog_modify. For user 20001 it begins
    // secverifykey=qzblog720001_20001, the number following the 7 directly. Draft requests and
    // deletes carry g_tk without it.
    std::string Guard() const {
        return "secverifykey=qzblog7" + user_ + "_" + user_ + "&g_tk=" + gtk_;
    }
    // The route names the first label of the host for the writes that follow: b11 leads to
    // b11.qzone.qq.com. Tests expect this request again before each such write, even within a kept
    // session, so the route is not part of what the session keeps.
    TReplayExchange RouteAnswer(const std::string& route) const {
        TReplayExchange e = Get("route", "/cgi-bin/blognew/blog_get_route?uinlist=" + user_,
                                "_Callback({\"" + user_ + "\":\"" + route + "\"});");
        e.Headers = {
            {"Referer", Host(VeyProviderRole::QQZoneStatic) + "/qzone/newblog/blogcanvas.html"}};
        return e;
    }
    static TReplayExchange Picture_(const std::string& role, const std::string& target) {
        return Picture(role, target, TinyJpeg(), "image/jpeg");
    }

    // Members are initialised in the order they are declared, and the bench reads user_ and
    // settings_ while it is being built. Moving either of them below bench_ would hand it an
    // object that does not exist yet.
    std::string user_ = NewNumber();
    std::string gtk_ = Gtk("@k1");
    // Chosen for the characters that need care on the way. The quote and the backslash would break
    // a script literal if pasted in unescaped, and the space and the ampersand have to be encoded
    // in a query. The backslash goes out as %5C, the space as + and the ampersand as %26, while
    // the quote stays as it is.
    QString password_ = QStringLiteral("p'w\\d &1");
    TLoginScript script_{kEchoScript};
    IPtr<IJebHTTPSettings> settings_ = Settings();
    // The left names are what the exchanges use to say which host they expect. The zone entry is
    // built from user_, so a test that signs in with a further NewNumber() has no host here for
    // that account's own page.
    TSiteReplay bench_{*settings_,
                       {{"check", Host(VeyProviderRole::QQZoneCheck)},
                        {"login", Host(VeyProviderRole::QQZoneLogin)},
                        {"captcha", Host(VeyProviderRole::QQZoneCaptcha)},
                        {"blogdata", Host(VeyProviderRole::QQZoneBlogData)},
                        {"route", Host(VeyProviderRole::QQZoneRoute)},
                        {"static", Host(VeyProviderRole::QQZoneStatic)},
                        {"up1", Host(VeyProviderRole::QQZoneUpload1)},
                        {"up2", Host(VeyProviderRole::QQZoneUpload2)},
                        {"up3", Host(VeyProviderRole::QQZoneUpload3)},
                        {"up4", Host(VeyProviderRole::QQZoneUpload4)},
                        {"zone", "http://" + user_ + ".qzone.qq.com"},
                        {"b11", "http://b11.qzone.qq.com"},
                        {"b", "http://b.qzone.qq.com"}}};
    // The expected targets rely on time and chance standing still: r and rand are written as 0.5,
    // and the list of recent posts expects a timestamp of 4 May 2026, 09:30.
    TFixedEnvironment clock_;
    // Two answers, both given with 1, the reply that carries a code. The codes are typed in lower
    // case: sign-in sends them in upper case, as K7X2, while the forms of the write operations
    // send them as typed, as k7x2.
    TScriptedCaptcha captcha_{{{1, "k7x2"}, {1, "ab12"}}};
};

// ------------------------------------------------------------------ sign-in

TEST_F(QQZone, ANumberSignsInWithTheChecksValueAndReadsItsBlog) {
    // The title has blanks at its front and the zone's address in brackets after the name. The
    // blog name expected below is what remains once both are cut off.
    bench_.Expect(Join(SignIn(user_), {Get("zone", "/",
                                           "<html><head><title> 简的空间 [http://" + user_ +
                                               ".qzone.qq.com]</title></head></html>")}));
    const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
    TVeyCBAGetUsersBlogsResultRec result;
    zone->GetUsersBlogs(Host_(user_), result);
    ASSERT_TRUE(StatusOf(*zone).Success) << Std(StatusOf(*zone).ErrorMessage);
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), user_);
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的空间");
    EXPECT_EQ(Std(result.Blogs[0].URL), "http://" + user_ + ".qzone.qq.com/");
    EXPECT_EQ(Std(result.Text2), "http://qzs.qq.com/qzonestyle/qzone_client_v5/img/favicon.ico");
    // The check answered with flag 0, so the sign-in must go through without putting a question to
    // the user.
    EXPECT_EQ(captcha_.Calls(), 0);
    EXPECT_EQ(bench_.Verdict(), "");

    // A kept session sends no check; the blog list always signs in afresh.
    bench_.Expect(InGbk(
        Get("blogdata", "/cgi-bin/blognew/blog_get_category?uin=" + user_ + "&r=0.5&g_tk=" + gtk_,
            "_Callback({\"data\":[]});")));
    // A second object for the same account. The one expected request already carries gtk_, so the
    // token must come from the session opened by the first object.
    const IPtr<TVeyBlogQQZoneClass> again = NewZone();
    TVeyCBAGetCategoriesResultRec categories;
    TVeyCBAGetCategoriesInfoRec request;
    request.BlogId = Q(user_);
    again->GetCategories(Host_(user_), request, categories);
    EXPECT_TRUE(StatusOf(*again).Success) << Std(StatusOf(*again).ErrorMessage);
    EXPECT_EQ(bench_.Verdict(), "");
}

// A sign-in whose answer never comes: the reason the job keeps and the log
// name the address, without the number, the hash or the password.
TEST_F(QQZone, AFailedSignInKeepsItsSecretsOutOfTheReasonAndTheLog) {
    TReplayExchange login = LoginAnswer(user_, "!ABC", "ptuiCB('0','0','x','1','ok', 'n');", {});
    // The answer is held for 5000 ms against a deadline of 300 ms set further down, so the request
    // runs out of time long before a reply could arrive.
    login.HoldMs = 5000;
    bench_.Expect({CheckAnswer(user_, "0", "!ABC"), login});
    // Messages may come from the bench's threads too.
    static std::mutex lock;
    // Qt takes a plain function pointer as its message handler, so the lambda cannot capture
    // anything and has to reach its list and lock as statics. Being static, the list outlives the
    // test body, hence the clear before use.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            const std::lock_guard guard(lock);
            logged << text;
        });
    // The short deadline covers just the making of the provider and its Login call. The old value
    // is put back before the first expectation.
    const int32_t deadline = settings_->GetRequestDeadline();
    settings_->SetRequestDeadline(300);
    const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
    const bool signedIn = zone->Login(Host_(user_));
    settings_->SetRequestDeadline(deadline);
    qInstallMessageHandler(previous);
    EXPECT_FALSE(signedIn);
    const QString reason = StatusOf(*zone).ErrorMessage;
    EXPECT_TRUE(reason.contains(QStringLiteral("/login?u=…&p=…"))) << Std(reason);
    // Taken after the previous handler is back. The mutex is not recursive, so a message logged by
    // this thread while it holds the lock would block for good if the capturing handler were still
    // installed.
    const std::lock_guard guard(lock);
    const QString texts = reason + u'\n' + logged.join(u'\n');
    // The password is looked for both as typed and as encoded in the query, since either form
    // could end up in a message. The key is looked for together with its following %7C, which is
    // how the p field begins.
    for (const std::string& secret : {user_, kPasswordSent, std::string("p'w\\d &1"),
                                      kKeyShown + "%7C"})
        EXPECT_FALSE(texts.contains(Q(secret))) << secret << ": " << Std(texts);
}

TEST_F(QQZone, AFlagOfOneAsksWithTheTypedAddressUntilTheCodeIsRight) {
    const std::string picture = "/getimage?aid=46000101&r=0.5&uin=" + user_ + "&vc_type=vt9";
    // An answer of 4 means a wrong code, and 0 ends the sign-in. The second round fetches a new
    // picture and logs in again without another check, so the key and vt9 from the one check serve
    // both rounds.
    bench_.Expect({CheckAnswer(user_, "1", "vt9"), Picture_("captcha", picture),
                   LoginAnswer(user_, "K7X2", "ptuiCB('4','0','','0','wrong', 'n');", {}),
                   Picture_("captcha", picture),
                   LoginAnswer(user_, "AB12", "ptuiCB('0','0','http://x','1','ok', 'n');",
                               {"skey=@k1; path=/"})});
    const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
    EXPECT_TRUE(zone->Login(Host_(user_))) << Std(StatusOf(*zone).ErrorMessage);
    EXPECT_EQ(captcha_.Calls(), 2);
    EXPECT_EQ(captcha_.ImagesThatExisted(), 2);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(QQZone, RefusedSignInsSayWhy) {
    const std::string picture = "/getimage?aid=46000101&r=0.5&uin=%1&vc_type=vt9";
    // The two refusals differ in how their words are found. A wrong password gives 109 and the
    // text after the opening words; another refusal gives 99 and the text inside the alert call,
    // without the script around it.
    const struct {
        const char* name;
        std::string answer;
        int code;
        std::string message;
    } rows[] = {
        {"wrong password", "登录失败 您输入的密码有误，请重试。", 109,
         "您输入的密码有误，请重试。"},
        {"another refusal", "登录失败 <script>alert(\"帐号被冻结\")</script>", 99, "帐号被冻结"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs an account without a history and a code question not yet answered, so
        // both the number and the scripted answers are replaced before the provider is made.
        const std::string user = NewNumber();
        captcha_ = TScriptedCaptcha({{1, "k7x2"}});
        bench_.Expect(
            {CheckAnswer(user, "1", "vt9"),
             Picture_("captcha", "/getimage?aid=46000101&r=0.5&uin=" + user + "&vc_type=vt9"),
             LoginAnswer(user, "K7X2", row.answer, {})});
        const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
        EXPECT_FALSE(zone->Login(Host_(user)));
        EXPECT_EQ(StatusOf(*zone).ErrorCode, row.code);
        EXPECT_EQ(Std(StatusOf(*zone).ErrorMessage), row.message);
        EXPECT_EQ(bench_.Verdict(), "");
    }
    (void)picture;

    // Signed in without a skey: the site's answer says what went wrong.
    const std::string user = NewNumber();
    bench_.Expect(
        {CheckAnswer(user, "0", "!ABC"), LoginAnswer(user, "!ABC", "<html>busy</html>", {})});
    const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
    EXPECT_FALSE(zone->Login(Host_(user)));
    EXPECT_EQ(StatusOf(*zone).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*zone).ErrorMessage), "<html>busy</html>");

    // The user's refusal of the code ends the sign-in with 4.
    const std::string refusing = NewNumber();
    // An answer of 0 is the user's refusal. The script ends with the picture, so a log-in request
    // sent after the refusal would be one that the bench does not expect.
    captcha_ = TScriptedCaptcha({{0, ""}});
    bench_.Expect(
        {CheckAnswer(refusing, "1", "vt9"),
         Picture_("captcha", "/getimage?aid=46000101&r=0.5&uin=" + refusing + "&vc_type=vt9")});
    const IPtr<TVeyBlogQQZoneClass> refused = NewZone();
    EXPECT_FALSE(refused->Login(Host_(refusing)));
    EXPECT_EQ(StatusOf(*refused).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(QQZone, AnEmailAccountTakesItsNumberFromTheCookieAndKeepsIt) {
    const std::string mail = "jane" + user_ + "@mail.test";
    // The account is typed as an address, and its number is known only once the log-in has
    // answered. The cookie holds it behind a letter o, so o20001 gives 20001, and the category
    // request that follows already uses that number as its uin.
    bench_.Expect(
        {CheckAnswer(mail, "0", "!ABC"),
         LoginAnswer(mail, "!ABC",
                     "ptuiCB('0','0','http://imgcache.qq.com/qzone/v5/loginsucc.html?para=izone',"
                     "'1','ok', 'n');",
                     {"skey=@k1; path=/", "pt2gguin=o" + user_ + "; path=/"}, true),
         InGbk(Get("blogdata",
                   "/cgi-bin/blognew/blog_get_category?uin=" + user_ + "&r=0.5&g_tk=" + gtk_,
                   "_Callback({\"data\":[{\"category\":\"个人日记\",\"catehex\":\"0\"},"
                   "{\"category\":\" 旅行 \",\"catehex\":\"a1\"}]});"))});
    TVeyCBAGetCategoriesInfoRec request;
    request.BlogId = Q(user_);
    const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
    TVeyCBAGetCategoriesResultRec result;
    zone->GetCategories(Host_(mail), request, result);
    ASSERT_TRUE(StatusOf(*zone).Success) << Std(StatusOf(*zone).ErrorMessage);
    // Two categories come back and one remains. The entry with catehex 0, whose name new posts
    // carry when no category is chosen, is left out, and the blanks around the other name are
    // trimmed.
    ASSERT_EQ(result.Categories.size(), 1);
    EXPECT_EQ(Std(result.Categories[0].Name), "旅行");
    EXPECT_EQ(Std(result.Categories[0].CategoryId), "a1");
    EXPECT_EQ(Std(result.Text), "http://" + user_ + ".qzone.qq.com/");
    EXPECT_EQ(bench_.Verdict(), "");

    // A reused e-mail session knows the number without being told it.
    bench_.Expect(RouteAnswer("b11"));
    // No BlogId is set here, and the account is given by its address. The uin field of the delete
    // form can therefore come only from the number kept with the session.
    TVeyCBADeletePostInfoRec del;
    del.PostId = QStringLiteral("9");
    bench_.Expect(InGbk(PostForm("b11", "/cgi-bin/blognew/blog_del_data?ref=qzone&g_tk=" + gtk_,
                                 {{"uin", user_}, {"blogid", "9"}, {"g_tk", gtk_}}, "删除成功")));
    const IPtr<TVeyBlogQQZoneClass> again = NewZone();
    EXPECT_TRUE(again->DeletePost(Host_(mail), del)) << Std(StatusOf(*again).ErrorMessage);
    EXPECT_EQ(bench_.Verdict(), "");
}

// A wrong code is asked again for an e-mail account too, before its number
// is looked for.
TEST_F(QQZone, AnEmailAccountWithAWrongCodeIsAskedAgain) {
    const std::string mail = "mary" + user_ + "@mail.test";
    const std::string picture = "/getimage?aid=46000101&r=0.5&uin=" + mail + "&vc_type=vt9";
    // The first answer sets no cookies. If the number were looked for before the code's result,
    // this sign-in would end with 98, as the one without a usable number does in the next test,
    // and the second picture would not be asked for.
    bench_.Expect(
        {CheckAnswer(mail, "1", "vt9"), Picture_("captcha", picture),
         LoginAnswer(mail, "K7X2", "ptuiCB('4','0','','0','wrong', 'n');", {}, true),
         Picture_("captcha", picture),
         LoginAnswer(mail, "AB12",
                     "ptuiCB('0','0','http://imgcache.qq.com/qzone/v5/loginsucc.html?para=izone',"
                     "'1','ok', 'n');",
                     {"skey=@k1; path=/", "pt2gguin=o" + user_ + "; path=/"}, true)});
    const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
    EXPECT_TRUE(zone->Login(Host_(mail))) << Std(StatusOf(*zone).ErrorMessage);
    EXPECT_EQ(captcha_.Calls(), 2);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(QQZone, AnEmailSignInWithoutANumberFails) {
    const std::string mail = "ann" + user_ + "@mail.test";
    // The answer reports success and sets a skey, but what follows the o in the cookie is not a
    // number. It has to be refused, because the value later becomes part of host names and
    // queries.
    bench_.Expect(
        {CheckAnswer(mail, "0", "!ABC"),
         LoginAnswer(mail, "!ABC",
                     "ptuiCB('0','0','http://imgcache.qq.com/qzone/v5/loginsucc.html?para=izone',"
                     "'1','ok', 'n');",
                     {"skey=@k1; path=/", "pt2gguin=oevil.test; path=/"}, true)});
    const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
    EXPECT_FALSE(zone->Login(Host_(mail)));
    EXPECT_EQ(StatusOf(*zone).ErrorCode, 98);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(QQZone, ScriptFailuresAndBadKeysAreStatuses) {
    // All rows end with code 98, so the error class and a piece of the message tell them apart.
    // The endless script also tests that a running script can be interrupted, for without that
    // Login would not return. The malformed key would close its quoted argument early, and it
    // counts as a server error and not as a script error.
    const struct {
        const char* name;
        const char* script;  // null: the built-in stand-in
        std::string key;
        const char* errorClass;
        const char* message;
    } rows[] = {
        {"the built-in stand-in", nullptr, kKey, "EJebScriptError", "is not installed"},
        {"a script that throws", "function preprocessExt() { throw 'no hash'; }", kKey,
         "EJebScriptError", "no hash"},
        {"an endless script", "function preprocessExt() { for (;;) {} }", kKey, "EJebScriptError",
         "too long"},
        {"a malformed key", kEchoScript, "\\x00'); evil(); ('", "EJebServerError", "account key"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Lives for one row and covers the fixture's own script folder. Its destructor puts that
        // folder back before the next row begins.
        const TLoginScript script(row.script);
        const std::string user = NewNumber();
        // Built by hand because CheckAnswer fixes the key to kKey. No log-in follows in the
        // script, so a row passes only if nothing is sent once the key or the script has failed.
        TReplayExchange check =
            Get("check", Check(user), "ptui_checkVC('0','!ABC','" + row.key + "');");
        bench_.Expect(check);
        const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
        EXPECT_FALSE(zone->Login(Host_(user)));
        EXPECT_EQ(StatusOf(*zone).ErrorCode, 98);
        EXPECT_EQ(Std(StatusOf(*zone).ErrorClass), row.errorClass);
        EXPECT_TRUE(StatusOf(*zone).ErrorMessage.contains(QString::fromLatin1(row.message)))
            << Std(StatusOf(*zone).ErrorMessage);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

// A typed "&" or "=" cannot add a field to the sign-in query.
TEST_F(QQZone, TypedValuesArePercentEncodedInTheQuery) {
    // The typed code is turned to upper case and then encoded: a&b=c becomes A&B=C and goes out as
    // A%26B%3DC, both inside p and as verifycode.
    captcha_ = TScriptedCaptcha({{1, "a&b=c"}});
    const std::string picture = "/getimage?aid=46000101&r=0.5&uin=" + user_ + "&vc_type=vt9";
    bench_.Expect({CheckAnswer(user_, "1", "vt9"), Picture_("captcha", picture),
                   LoginAnswer(user_, "A%26B%3DC", "ptuiCB('0','0','http://x','1','ok', 'n');",
                               {"skey=@k1; path=/"})});
    const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
    EXPECT_TRUE(zone->Login(Host_(user_))) << Std(StatusOf(*zone).ErrorMessage);
    EXPECT_EQ(bench_.Verdict(), "");
}

// ------------------------------------------------------------- questions

TEST_F(QQZone, OneQuestionAtATimeAndACancelEndsTheWait) {
    const std::string first = NewNumber(), second = NewNumber(), third = NewNumber();
    const auto picture = [](const std::string& user) {
        return Picture_("captcha", "/getimage?aid=46000101&r=0.5&uin=" + user + "&vc_type=vt9");
    };
    const auto signedIn = [](const std::string& user) {
        return LoginAnswer(user, "K1", "ptuiCB('0','0','http://x','1','ok', 'n');",
                           {"skey=@k1; path=/"});
    };
    // The second and third accounts start on two threads at once, so their checks may reach the
    // bench in either order.
    TReplayExchange secondCheck = CheckAnswer(second, "1", "vt9");
    TReplayExchange thirdCheck = CheckAnswer(third, "1", "vt9");
    secondCheck.AnyOrder = thirdCheck.AnyOrder = true;
    // Once the first question is answered, the first's sign-in and the
    // second's picture and sign-in race each other.
    TReplayExchange firstLogin = signedIn(first);
    TReplayExchange secondPicture = picture(second);
    TReplayExchange secondLogin = signedIn(second);
    firstLogin.AnyOrder = secondPicture.AnyOrder = secondLogin.AnyOrder = true;
    // The third account has a check but no picture and no log-in here. It must be cancelled while
    // it waits for its turn, before it requests anything more.
    bench_.Expect({CheckAnswer(first, "1", "vt9"), picture(first), secondCheck, thirdCheck,
                   firstLogin, secondPicture, secondLogin});

    // The first promise tells the test that the first question is open, and the second holds it
    // open until the test lets go. A promise can be set just once, so a second question to the
    // first provider would throw.
    std::promise<void> asked, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> secondAsked{0};
    const auto answer = [](TKibVerifyCodeReturnInfoRec& reply) {
        reply.Answer = 1;
        reply.VerifyInfo.VerifyCode = QStringLiteral("k1");
    };
    // These providers are made without NewZone() because each needs a handler of its own in place
    // of the shared scripted answers.
    const IPtr<TVeyBlogQQZoneClass> a = MakeInterfaced<TVeyBlogQQZoneClass>();
    a->SetOnVerifyCode([&](TVeyVerifyCodeInfoRec&, TKibVerifyCodeReturnInfoRec& reply) {
        asked.set_value();
        released.wait();
        answer(reply);
    });
    const IPtr<TVeyBlogQQZoneClass> b = MakeInterfaced<TVeyBlogQQZoneClass>();
    b->SetOnVerifyCode([&](TVeyVerifyCodeInfoRec&, TKibVerifyCodeReturnInfoRec& reply) {
        ++secondAsked;
        answer(reply);
    });
    const IPtr<TVeyBlogQQZoneClass> c = MakeInterfaced<TVeyBlogQQZoneClass>();
    c->SetOnVerifyCode([&](TVeyVerifyCodeInfoRec&, TKibVerifyCodeReturnInfoRec& reply) {
        ADD_FAILURE() << "the cancelled provider was asked";
        answer(reply);
    });
    // The third flag starts as true and the others as false, so each expected outcome has to be
    // written by its Login call and cannot be left over from here.
    bool aIn = false, bIn = false, cIn = true;
    std::thread ta([&] { aIn = a->Login(Host_(first)); });
    // The other threads start only after the first provider has its question open. Otherwise one
    // of them might take the turn first, and the order of the script would no longer hold.
    asked.get_future().wait();
    std::thread tb([&] { bIn = b->Login(Host_(second)); });
    std::thread tc([&] { cIn = c->Login(Host_(third)); });
    // Waits for up to 5 seconds, 500 steps of 10 ms, until four exchanges are used: the first
    // account's check and picture and the checks of the other two.
    for (int i = 0; i < 500 && bench_.Used() < 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The further 200 ms give the two waiting sign-ins time to go on from their checks. A second
    // question asked too early would be counted by then.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(secondAsked.load(), 0);
    // The first question is still open at this point. The join returns only if the cancel itself
    // ends the wait, since the release that would free the turn comes later.
    c->Cancel();
    tc.join();
    EXPECT_FALSE(cIn);
    EXPECT_EQ(StatusOf(*c).ErrorCode, 4);
    EXPECT_EQ(secondAsked.load(), 0);
    release.set_value();
    // Both threads are joined before the flags are read. The flags are plain bools, and the joins
    // are what make the threads' writes visible here.
    ta.join();
    tb.join();
    EXPECT_TRUE(aIn) << Std(StatusOf(*a).ErrorMessage);
    EXPECT_TRUE(bIn) << Std(StatusOf(*b).ErrorMessage);
    EXPECT_EQ(secondAsked.load(), 1);
    EXPECT_EQ(bench_.Verdict(), "");
}

// ------------------------------------------------------------------ writes

TEST_F(QQZone, ACategoryAddedAfterACodeRoundIsFoundByReadingAgain) {
    const std::string add = "/cgi-bin/blognew/blog_add_category";
    const std::string list =
        "/cgi-bin/blognew/blog_get_category?uin=" + user_ + "&r=0.5&g_tk=" + gtk_;
    // The first attempt goes out without a code. When the site asks for one, the same form is sent
    // again with verifycode placed before g_tk, and a wrong code leads to a new picture and a
    // further attempt. These pictures are requested without a uin, unlike those of the sign-in.
    TReplayExchange first =
        InGbk(PostForm("blogdata", add, {{"uin", user_}, {"category", Gbk("花园")}, {"g_tk", gtk_}},
                       "请输入验证码"));
    first.Headers = {{"Referer", Host(VeyProviderRole::QQZoneBlogData) + "/proxy.html"}};
    bench_.Expect(Join(
        SignIn(user_),
        {first, Picture_("captcha", "/getimage?aid=8000103&r=0.5"),
         InGbk(PostForm(
             "blogdata", add,
             {{"uin", user_}, {"category", Gbk("花园")}, {"verifycode", "k7x2"}, {"g_tk", gtk_}},
             "verify code 验证码错误")),
         Picture_("captcha", "/getimage?aid=8000103&r=0.5"),
         InGbk(PostForm(
             "blogdata", add,
             {{"uin", user_}, {"category", Gbk("花园")}, {"verifycode", "ab12"}, {"g_tk", gtk_}},
             "添加成功.")),
         InGbk(Get("blogdata", list,
                   "_Callback({\"data\":[{\"category\":\"花园\",\"catehex\":\"c1\"},"
                   "{\"category\":\"花园\",\"catehex\":\"c2\"}]});"))}));
    const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
    TVeyCBANewCategoryInfoRec request;
    request.BlogId = Q(user_);
    request.Name = QStringLiteral("花园");
    TVeyCBANewCategoryResultRec result;
    zone->NewCategory(Host_(user_), request, result);
    ASSERT_TRUE(result.Status.Success) << Std(result.Status.ErrorMessage);
    // The answer to the add carries no id, so the list is read again and searched by name. Two
    // entries bear the name, and the later one, c2, is taken as the new category.
    EXPECT_EQ(Std(result.Category.CategoryId), "c2");
    EXPECT_EQ(captcha_.Calls(), 2);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(QQZone, NewPostsGoOutAsFormsOnTheRouteHost) {
    const std::string html = "<p>Hi <b>it's</b></p><img src=\"http://p.example/1.jpg\">";
    // The post goes out twice, as HTML and in this bracket form. The paragraph tags vanish, the
    // bold tags and the image become bracket tags, and the quote becomes a numeric entity.
    const std::string ubb = "Hi [b]it&#39;s[/b][img]http://p.example/1.jpg[/img]";
    const std::string posted = "发表成功! {\"blogid\":1234567,\"x\":1}";
    const std::string drafted = "保存草稿成功! {\"draftid\":55,\"x\":1}";
    // The state picks the target: 0 and 2 go to blog_add, with rc and rg added for 2, and 1 goes
    // to the draft address. Tags are joined with a bar, so a,b becomes a|b, and sixsix is dropped
    // from a,sixsix. An empty route, or one that is no host label, falls back to host b; pasted
    // into an address, evil.test/x? would send the form to a different host. Draft ids get a
    // leading d, so draft 55 is returned as d55.
    const struct {
        const char* name;
        uint8_t state;
        const char* tags;
        const char* route;
        const char* role;
        std::string path;
        TFields extra;  // after cb_autograph
        std::string answer;
        std::string id, link;
    } rows[] = {
        {"published with tags",
         0,
         "a,b",
         "b11",
         "b11",
         "/cgi-bin/blognew/blog_add?ref=qzone&" + Guard(),
         {{"tweetflag", "1"}, {"tags", "a|b"}},
         posted,
         "1234567",
         "http://user.qzone.qq.com/" + user_ + "/blog/1234567"},
        {"private, empty route, no tags",
         2,
         "",
         "",
         "b",
         "/cgi-bin/blognew/blog_add?ref=qzone&" + Guard(),
         {{"rc", "4"}, {"rg", "4"}, {"tweetflag", "1"}},
         posted,
         "1234567",
         "http://user.qzone.qq.com/" + user_ + "/blog/1234567"},
        {"a route that names no host label",
         0,
         "",
         "evil.test/x?",
         "b",
         "/cgi-bin/blognew/blog_add?ref=qzone&" + Guard(),
         {{"tweetflag", "1"}},
         posted,
         "1234567",
         "http://user.qzone.qq.com/" + user_ + "/blog/1234567"},
        {"draft",
         1,
         "a,sixsix",
         "b11",
         "b11",
         "/cgi-bin/draft/draft_set_manual_data?ref=qzone&g_tk=" + gtk_,
         {{"tweetflag", "1"}, {"tags", "a"}},
         drafted,
         "d55",
         "http://b1.qzone.qq.com/cgi-bin/draft/draft_output_manual_data?uin=" + user_ +
             "&draftid=55"},
    };
    // All rows use the fixture's one account, so just the first signs in and the others run on the
    // kept session. The rows therefore depend on the order they stand in.
    bool signedIn = false;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TFields form = {{"uin", user_},  {"category", Gbk("个人日记")},
                        {"title", "T1"}, {"content", ubb},
                        {"html", html},  {"cb_autograph", "1"}};
        // The row's own fields stand between cb_autograph and g_tk, and the token closes the form.
        form.insert(form.end(), row.extra.begin(), row.extra.end());
        form.push_back({"g_tk", gtk_});
        TReplayExchange post = InGbk(PostForm(row.role, row.path, form, row.answer));
        post.Headers = {{"Referer", "http://qzs.qq.com/qzone/v5/toolpages/fp_gbk.html"}};
        bench_.Expect(Join(signedIn ? TScript{} : SignIn(user_), {RouteAnswer(row.route), post}));
        signedIn = true;
        const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
        TVeyCBANewPostInfoRec request;
        request.BlogId = Q(user_);
        request.PostStatus = row.state;
        request.Post.Title = QStringLiteral("T1");
        request.Post.Content = Q(html);
        request.Post.Keywords = QString::fromUtf8(row.tags);
        TVeyCBANewPostResultRec result;
        zone->NewPost(Host_(user_), request, result);
        EXPECT_TRUE(StatusOf(*zone).Success) << Std(StatusOf(*zone).ErrorMessage);
        EXPECT_EQ(Std(result.PostId), row.id);
        EXPECT_EQ(Std(result.Permalink), row.link);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(QQZone, EditsMoveBetweenDraftsAndPosts) {
    // A leading d in the post id marks a draft, and together with the new state it picks the
    // address. Publishing d55 calls blog_add with draftid 55 and returns the new id 777. Turning
    // 777 into a draft sends blogid 777 and returns d56. A plain edit calls blog_modify, whose
    // answer holds no id, so 777 is kept. The needfeed field is 0 for the draft and 1 for the
    // other two.
    const struct {
        const char* name;
        const char* postId;
        uint8_t state;
        std::string path;
        TFields form;
        std::string answer;
        std::string id;
        std::string link;
    } rows[] = {
        {"a draft published",
         "d55",
         0,
         "/cgi-bin/blognew/blog_add?ref=qzone&" + Guard(),
         {{"cb_autograph", "1"}, {"needfeed", "1"}, {"draftid", "55"}},
         "发表成功! {\"blogid\":777,\"x\":1}",
         "777",
         "http://user.qzone.qq.com/" + user_ + "/blog/777"},
        {"a post edited to a draft",
         "777",
         1,
         "/cgi-bin/draft/draft_set_manual_data?ref=qzone&g_tk=" + gtk_,
         {{"blogid", "777"}, {"cb_autograph", "1"}, {"needfeed", "0"}},
         "保存草稿成功! {\"draftid\":56,\"x\":1}",
         "d56",
         "http://b1.qzone.qq.com/cgi-bin/draft/draft_output_manual_data?uin=" + user_ +
             "&draftid=56"},
        {"a post edited",
         "777",
         0,
         "/cgi-bin/blognew/blog_modify?ref=qzone&" + Guard(),
         {{"blogid", "777"}, {"cb_autograph", "1"}, {"needfeed", "1"}},
         "修改成功!",
         "777",
         "http://user.qzone.qq.com/" + user_ + "/blog/777"},
    };
    bool signedIn = false;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A category is set here, so its name replaces the default one that new posts carry. No
        // tags are given, and the edit forms have no tweetflag.
        TFields form = {{"uin", user_},
                        {"category", Gbk("旅行")},
                        {"title", "T2"},
                        {"content", "x"},
                        {"html", "<p>x</p>"}};
        form.insert(form.end(), row.form.begin(), row.form.end());
        form.push_back({"g_tk", gtk_});
        TReplayExchange edit = InGbk(PostForm("b11", row.path, form, row.answer));
        edit.Headers = {{"Referer", "http://qzs.qq.com/qzone/v5/toolpages/fp_utf8.html"}};
        bench_.Expect(Join(signedIn ? TScript{} : SignIn(user_), {RouteAnswer("b11"), edit}));
        signedIn = true;
        const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
        TVeyCBAEditPostInfoRec request;
        request.BlogId = Q(user_);
        request.PostId = QString::fromLatin1(row.postId);
        request.PostStatus = row.state;
        request.Post.Title = QStringLiteral("T2");
        request.Post.Content = QStringLiteral("<p>x</p>");
        request.Post.FirstCategory = QStringLiteral("旅行");
        TVeyCBAEditPostResultRec result;
        zone->EditPost(Host_(user_), request, result);
        EXPECT_TRUE(result.Done) << Std(StatusOf(*zone).ErrorMessage);
        EXPECT_EQ(Std(result.PostId), row.id);
        EXPECT_EQ(Std(result.Permalink), row.link);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(QQZone, ALogInNeededAnswerDropsTheKeptSession) {
    // Starts as a read and then has its method and target replaced. That spells out the address
    // and the answer without listing the form's fields, which do not matter to this test.
    TReplayExchange refused = InGbk(Get("b11", "", "{\"msg\":\"请先登录\",\"login\":1}"));
    refused.Method = "POST";
    refused.Target = "/cgi-bin/draft/draft_set_manual_data?ref=qzone&g_tk=" + gtk_;
    bench_.Expect(Join(SignIn(user_), {RouteAnswer("b11"), refused}));
    TVeyCBANewPostInfoRec request;
    request.BlogId = Q(user_);
    request.PostStatus = 1;
    request.Post.Title = QStringLiteral("T");
    request.Post.Content = QStringLiteral("x");
    TVeyCBANewPostResultRec result;
    const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
    zone->NewPost(Host_(user_), request, result);
    EXPECT_FALSE(StatusOf(*zone).Success);
    EXPECT_EQ(Std(StatusOf(*zone).ErrorMessage), "请先登录");
    EXPECT_EQ(bench_.Verdict(), "");

    // The next operation signs in again, with a new token.
    bench_.Expect(Join(
        SignIn(user_, "@k2"),
        {InGbk(Get("blogdata",
                   "/cgi-bin/blognew/blog_get_category?uin=" + user_ + "&r=0.5&g_tk=" + Gtk("@k2"),
                   "_Callback({});"))}));
    const IPtr<TVeyBlogQQZoneClass> again = NewZone();
    TVeyCBAGetCategoriesInfoRec categories;
    categories.BlogId = Q(user_);
    TVeyCBAGetCategoriesResultRec none;
    again->GetCategories(Host_(user_), categories, none);
    EXPECT_TRUE(StatusOf(*again).Success) << Std(StatusOf(*again).ErrorMessage);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(QQZone, ADraftsDeleteRepeatedAfterACodeStillNamesTheDraft) {
    const std::string path = "/cgi-bin/draft/draft_del_manual_data?ref=qzone&g_tk=" + gtk_;
    // The repeated form must keep draftid 55, the id without its d, and add the code. Falling back
    // to blogid would name a post in place of the draft. The picture for this code comes from the
    // log-in host, while the one for a new category comes from the captcha host.
    TReplayExchange retry = InGbk(PostForm(
        "b11", path, {{"uin", user_}, {"draftid", "55"}, {"verifycode", "k7x2"}, {"g_tk", gtk_}},
        "删除成功"));
    retry.Headers = {{"Referer", Host(VeyProviderRole::QQZoneBlogData) + "/proxy.html"}};
    bench_.Expect(
        Join(SignIn(user_),
             {RouteAnswer("b11"),
              InGbk(PostForm("b11", path, {{"uin", user_}, {"draftid", "55"}, {"g_tk", gtk_}},
                             "请输入验证码")),
              Picture_("login", "/getimage?aid=8000103&r=0.5"), retry}));
    const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
    TVeyCBADeletePostInfoRec request;
    request.BlogId = Q(user_);
    request.PostId = QStringLiteral("d55");
    EXPECT_TRUE(zone->DeletePost(Host_(user_), request)) << Std(StatusOf(*zone).ErrorMessage);
    EXPECT_EQ(bench_.Verdict(), "");

    // A refused delete says the site's words.
    bench_.Expect({RouteAnswer("b11"),
                   InGbk(PostForm("b11", "/cgi-bin/blognew/blog_del_data?ref=qzone&g_tk=" + gtk_,
                                  {{"uin", user_}, {"blogid", "9"}, {"g_tk", gtk_}},
                                  "{\"msg\":\"没有权限\"}"))});
    const IPtr<TVeyBlogQQZoneClass> refused = NewZone();
    // Without a leading d the id names a post, so the delete goes to blog_del_data with a blogid
    // field. The request object is reused, and just its id changes.
    request.PostId = QStringLiteral("9");
    EXPECT_FALSE(refused->DeletePost(Host_(user_), request));
    EXPECT_EQ(StatusOf(*refused).ErrorCode, 99);
    EXPECT_EQ(Std(StatusOf(*refused).ErrorMessage), "没有权限");
    EXPECT_EQ(bench_.Verdict(), "");
}

// ------------------------------------------------------------------- reads

TEST_F(QQZone, APostIsReadWithItsTrimmedBody) {
    // The image shows a placeholder in src and its real address in orgsrc. The result must drop
    // the first and rename the second, which leaves two blanks after img. The 22 blanks and the
    // closing tag, 28 characters in all, must be gone from the end of the body.
    const std::string body = "<p>Hi<img src=\"/ac/b.gif\" orgsrc=\"http://p.example/1.jpg\"></p>" +
                             std::string(22, ' ') + "</div>";
    // The title holds an entity and a tab: the entity is decoded and the tab removed, so the text
    // ends in an ampersand directly followed by the last character. The body ends where the
    // paperPicArea1 image begins, and the tags are read from the links after it.
    const std::string page =
        "<html><div id=\"verytitle\"><span>标题 &amp;\t一</span></div>"
        "<div class=\"i\"><p class=\"c_tx3 info\">2026年05月03日 18:45</p><div>"
        "<a class=\"c_tx3 d\" href=\"#\">旅行</a>"
        "<div id=\"blogDetailDiv\" class=\"x\">" +
        body +
        "<img id=\"paperPicArea1\" src=\"x\">"
        "<span class=\"c_tx3 cont\"><a href=\"#\">t1</a> <a href=\"#\">t2</a></span></html>";
    bench_.Expect(Join(SignIn(user_),
                       {InGbk(Get("blogdata",
                                  "/cgi-bin/blognew/blog_output_data?uin=" + user_ +
                                      "&blogid=777&imgdm=imgcache.qq.com&bdm=b1.qzone.qq.com&mode=2"
                                      "&numperpage=15&property=GoRE&timestamp=0.5",
                                  page))}));
    const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
    TVeyCBAGetPostInfoRec request;
    request.BlogId = Q(user_);
    request.PostId = QStringLiteral("777");
    TVeyCBAGetPostResultRec result;
    zone->GetPost(Host_(user_), request, result);
    ASSERT_TRUE(StatusOf(*zone).Success) << Std(StatusOf(*zone).ErrorMessage);
    EXPECT_EQ(Std(result.Post.Title), "标题 &一");
    EXPECT_EQ(Std(result.Post.Content), "<p>Hi<img  src=\"http://p.example/1.jpg\"></p>");
    EXPECT_EQ(Std(result.Post.FirstCategory), "旅行");
    EXPECT_EQ(Std(result.Post.Keywords), "t1,t2");
    EXPECT_EQ(QDateTimeFromDateTime(result.Post.DateCreated),
              QDateTime(QDate(2026, 5, 3), QTime(18, 45)));
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(QQZone, RecentPostsPageBy15ThenTheDrafts) {
    // Local time in milliseconds, to match the clock the fixture holds still. It stands in the
    // timestamp field of the count request and of both pages.
    const std::string now =
        std::to_string(QDateTime(QDate(2026, 5, 4), QTime(9, 30)).toMSecsSinceEpoch());
    // The position counts posts and not pages, so the second page of 15 begins at 15.
    const auto page = [&](int pos) {
        return "/cgi-bin/blognew/blog_output_toppage?uin=" + user_ + "&vuin=" + user_ +
               "&property=GoRE&getall=1&imgdm=imgcache.qq.com&bdm=b1.qzone.qq.com&cate="
               "&numperpage=15&maxlen=68&sorttype=0&arch=0&pos=" +
               std::to_string(pos) + "&direct=1&timestamp=" + now + "&rand=0.5";
    };
    std::string first = "<html>";
    // Fills a whole page with the ids 100 to 114. The line break and tabs before each title must
    // be trimmed from the result.
    for (int i = 0; i < 15; ++i)
        first += "<span id=\"blogtitle_" + std::to_string(100 + i) + "\">\r\n\t\t\t标题" +
                 std::to_string(i) + "</span>";
    // Three titled spans, but two drafts. The middle span has no saved-on part and no draft link
    // and must not become a post. A draft's title ends before the two dashes, and its id is read
    // from the link that follows.
    const std::string drafts =
        "_Callback({\"html\":\"<span title=\\\"草稿一 -- 保存于 5月\\\"><a href=\\\"/x?uin=1"
        "&draftid=71\\\">a</a><span title=\\\"no date\\\"><span title=\\\"草稿二 -- 保存于 "
        "5月\\\"><a href=\\\"/x?&draftid=72\\\">\"});";
    bench_.Expect(Join(
        SignIn(user_),
        {InGbk(Get("blogdata",
                   "/cgi-bin/blognew/blog_get_category?uin=" + user_ + "&timestamp=" + now +
                       "&r=0.5&g_tk=" + gtk_,
                   "_Callback({\"blog_num\":16,\"draft_num\":2,\"x\":1});")),
         InGbk(Get("blogdata", page(0), first + "</html>")),
         InGbk(Get("blogdata", page(15), "<strong id=\"blogtitle_200\">最后</strong>")),
         InGbk(Get("blogdata",
                   "/cgi-bin/draft/draft_output_manual_list?uin=" + user_ + "&maxlen=68&r=0.5&v=1",
                   drafts))}));
    const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
    TVeyCBAGetRecentPostsInfoRec request;
    request.BlogId = Q(user_);
    // The site reports 16 posts and 2 drafts. The pages give 15 and 1, which leaves room for one
    // draft out of the 17 asked for, so d71 is the last entry and draft 72 is left out.
    request.Count = 17;
    TVeyCBAGetRecentPostsResultRec result;
    zone->GetRecentPosts(Host_(user_), request, result);
    ASSERT_TRUE(StatusOf(*zone).Success) << Std(StatusOf(*zone).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 17);
    EXPECT_EQ(Std(result.Posts[0].PostId), "100");
    EXPECT_EQ(Std(result.Posts[0].Title), "标题0");
    EXPECT_EQ(Std(result.Posts[0].Link), "http://user.qzone.qq.com/" + user_ + "/blog/100");
    EXPECT_EQ(Std(result.Posts[15].PostId), "200");
    EXPECT_EQ(Std(result.Posts[15].Title), "最后");
    EXPECT_EQ(Std(result.Posts[16].PostId), "d71");
    EXPECT_EQ(Std(result.Posts[16].Title), "草稿一");
    EXPECT_EQ(result.Posts[16].PostStatus, 1);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(QQZone, UploadsMoveOnWhileHostsAreBusy) {
    QTemporaryDir dir;
    const std::string bytes = TinyJpeg();
    const QString file = WriteFile(dir.filePath("a.jpg"), bytes);
    const std::string busy = "抱歉，当前使用相册服务的用户过多，请您稍后再试。";
    const std::vector<TReplayPart> parts = {
        Field("Filename", "a.jpg"),
        Field("diskused", "0"),
        Field("uin", user_),
        Field("output_charset", "utf-8"),
        Field("output_type", "json"),
        Field("plat", "qzone"),
        Field("albumtype", "7"),
        Field("refer", "blog"),
        Field("uploadtype", "1"),
        Field("charset", "utf-8"),
        Field("albumname", "undefined"),
        Field("albumdesc", "undefined"),
        {"filename", "a.jpg", "application/octet-stream", bytes, true},
        Field("Upload", "Submit Query")};
    // The first host is addressed without a query. From the second on, the target carries the
    // token and the length of the file in bytes, while the parts of the form stay the same.
    const std::string later = "/cgi-bin/upload/cgi_upload_image?g_tk=" + gtk_ +
                              "&filelength=" + std::to_string(bytes.size());
    // Fetched once for each upload, before the first host is tried, and not again when the upload
    // moves on to the next host.
    const TReplayExchange insert =
        Get("static", "/qzone/client/photo/pages/qzone_v4/insert_photo.html");
    // A busy answer moves the upload on to the next host, and the first answer with a url ends it.
    // The blank before the colon in that answer must not hide the address. The second row starts
    // at the first host again, although the row before it ended at the third, so the host that
    // worked is not remembered.
    const struct {
        const char* name;
        TScript uploads;
        bool done;
    } rows[] = {
        {"the third host takes it",
         {PostParts("up1", "/cgi-bin/upload/cgi_upload_image", parts, busy),
          PostParts("up2", later, parts, busy),
          PostParts("up3", later, parts, "{\"url\" : \"http://p.example/a.jpg\"}")},
         true},
        {"every host busy",
         {PostParts("up1", "/cgi-bin/upload/cgi_upload_image", parts, busy),
          PostParts("up2", later, parts, busy), PostParts("up3", later, parts, busy),
          PostParts("up4", later, parts, busy)},
         false},
    };
    bool signedIn = false;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bench_.Expect(Join(signedIn ? TScript{} : SignIn(user_), {insert}, row.uploads));
        signedIn = true;
        const IPtr<TVeyBlogQQZoneClass> zone = NewZone();
        TVeyCBANewMediaObjectInfoRec request;
        request.BlogId = Q(user_);
        request.Media.FileName = QStringLiteral("a.jpg");
        request.Media.LocalFile = file;
        TVeyCBANewMediaObjectResultRec result;
        zone->NewMediaObject(Host_(user_), request, result);
        if (row.done) {
            EXPECT_TRUE(StatusOf(*zone).Success) << Std(StatusOf(*zone).ErrorMessage);
            EXPECT_EQ(Std(result.URL), "http://p.example/a.jpg");
        } else {
            // After the fourth host there is nowhere left to go, and the last busy answer becomes
            // the error message.
            EXPECT_EQ(StatusOf(*zone).ErrorCode, 98);
            EXPECT_EQ(Std(StatusOf(*zone).ErrorMessage), busy);
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

}  // namespace qqzone_test
