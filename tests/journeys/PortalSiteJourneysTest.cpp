// Portal blogs with no publishing interface of their own, replayed on
// 127.0.0.1: a new user adds the account in the blog-account wizard, the code
// typed into the captcha window; writes an entry with a picture, publishes
// it, edits it and deletes the post, each job done in the outbox, and the
// site sees exactly the requests a browser would have sent.

#include "JourneyHarness.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibLibDlg.h"
#include "KibRichTextEditor.h"
#include "SiteJourneyPortals.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>
#include <QTextEdit>

#include <functional>

using namespace journey;

namespace {

// gtest prints std::string as readable text, so messages and comparisons go through this UTF-8
// conversion.
std::string Std(const QString& text) {
    return text.toStdString();
}

// Takes the exchange by value, so it can wrap a Page() call directly and leaves a shared exchange
// unchanged.
TReplayExchange Post(TReplayExchange e) {
    e.Method = "POST";
    return e;
}

// The content type is set after Page() has built the exchange, since the body is PNG data and not
// HTML.
TReplayExchange Picture(const std::string& role, const std::string& target) {
    TReplayExchange e = Page(role, target, TinyPng());
    e.ContentType = "image/png";
    return e;
}

// A request whose query carries the clock or a random number.
TReplayExchange Matching(TReplayExchange e, std::string pattern) {
    // The pattern is a regular expression, so callers escape the dots and question marks of the
    // address. The plain target keeps a readable note such as (clock) where the changing digits
    // go.
    e.TargetPattern = std::move(pattern);
    return e;
}

// The journey's title holds an ampersand, so a page must carry it escaped: "Spring & blossom"
// becomes "Spring &amp; blossom". Reading the post back then has to undo this.
std::string Escaped(const std::string& title) {
    return QString::fromStdString(title).toHtmlEscaped().toStdString();
}

// A request's body as the site reads it: form values decoded.
std::string Readable(const TReplayRequest& request) {
    if (request.Parts.empty()) {
        // Plus signs become spaces before the percent codes are decoded. In the other order a real
        // plus, sent as %2B, would be lost: "a+b%2Bc" must read "a b+c".
        QByteArray body = QByteArray::fromStdString(request.Body);
        return QByteArray::fromPercentEncoding(body.replace('+', ' ')).toStdString();
    }
    // Parts of a multipart body are not percent-encoded, so they are joined as they came, one
    // name=content line for each part.
    std::string parts;
    for (const TReplayPart& part : request.Parts)
        parts += part.Name + "=" + part.Content + "\n";
    return parts;
}

// The article's request among those sent since `from`; null when none.
const TReplayRequest* ArticleRequest(const std::vector<TReplayRequest>& sent, size_t from,
                                     const std::vector<std::string>& targets) {
    // The search does not stop at a hit, so the last matching POST wins. Targets are compared by
    // their leading part, which lets one entry cover addresses that end in a post's id. The result
    // points into `sent` and is valid only as long as that vector is neither changed nor
    // destroyed.
    const TReplayRequest* found = nullptr;
    for (size_t i = from; i < sent.size(); ++i)
        for (const std::string& target : targets)
            if (sent[i].Method == "POST" && sent[i].Target.starts_with(target))
                found = &sent[i];
    return found;
}

// One site's answers to each step of the journey; what differs between the
// sites is only what they answer.
struct TPortalRow {
    // Serves as the name of the gtest case, so it has to be unique and made of letters and digits.
    // In lower case it also starts the names of the screenshots, and it is part of the account's
    // name.
    const char* Name;
    int32_t HostId;  // the host row the wizard finds from the homepage
    // Role names and the site addresses behind them. The exchanges name a role and not a host, so
    // a role used in a row's exchanges has to be listed here.
    std::vector<std::pair<std::string, std::string>> Roles;
    QString Homepage;
    QString User;
    QStringList Codes;   // typed into the captcha window, in turn
    // Checked right after the wizard. Code windows that come up later, while posting or deleting,
    // are not counted.
    int WizardCaptchas;  // of them, the windows the wizard shows
    // The steps are functions and not ready-made lists because the title is made during the test
    // and has to appear in the pages the site answers with.
    std::function<std::vector<TReplayExchange>()> Wizard;
    std::function<std::vector<TReplayExchange>(const std::string& title)> Publish;
    std::function<std::vector<TReplayExchange>(const std::string& title)> Edit;
    std::function<std::vector<TReplayExchange>()> Delete;
    // The request that carries the article, and the address the site gave
    // the uploaded picture, which the article's body names.
    std::vector<std::string> ArticleTargets;  // a new post's, an edit's (leading part)
    // Must agree with the address in the upload's answer, after the program has completed or
    // unescaped it. Discuz answers with a relative path, and RenRen escapes its slashes.
    std::string PictureUrl;
};

// gtest finds this overload through the namespace of TPortalRow and prints the site's name for the
// parameter. Without it a failure would show the row as raw bytes.
void PrintTo(const TPortalRow& row, std::ostream* out) {
    *out << row.Name;
}

// ------------------------------------------------------------- Alibaba

const std::string kAliLogin = "https://login.china.alibaba.com";
// No trailing slash, here and in the other sites' addresses: paths are appended with their own
// leading slash.
const std::string kAliBlog = "http://blog.china.alibaba.com";
const std::string kAliMember = "http://jane.blog.china.alibaba.com";

// For the pages served as GBK. The pages of this site with Chinese text go through here; those
// that go through plain Page() are pure ASCII.
TReplayExchange AliPage(const std::string& role, const std::string& target, std::string body) {
    return Page(role, target, std::move(body), "GBK");
}

// Sign-in form, code picture, sign-in, then the pages that name the user, the blog and its
// chapters, and last the icon. The form gives the picture's address with &amp;, while the next
// exchange expects a plain &, so the program has to unescape it. The blog index and the member's
// front page are asked for twice: the first front page carries the blog's title, the second the
// chapter links with ids 30 and 31.
std::vector<TReplayExchange> AliWizard() {
    const std::string chapters =
        "<div class=\"middle_wz middle_xu\"><a href=\"" + kAliMember +
        "/chapter/i30-p1.html\">默认</a></div><div class=\"middle_wz middle_xu\"><a href=\"" +
        kAliMember + "/chapter/i31-p1.html\">随笔</a></div><div class=\"middle_bag\"></div>";
    return {
        Page("login", "/member/signin.htm?tracelog=account_verify",
             "<form><input name=\"formSubmit\" value=\"fs1\"><input name=\"checkCodeNeed\" "
             "value=\"Need\"><img src=\"" +
                 kAliLogin + "/code.jpg?a=1&amp;b=2\"></form>"),
        Picture("login", "/code.jpg?a=1&b=2"),
        Post(Page("login", "/member/signin.htm", "ok")),
        Page("work", "/home/page/index.htm?app=aliblog&menu=myBlogManage", "work"),
        AliPage("blog", "/bizblog/index.html", "<p>欢迎 jane</p>"),
        AliPage("member", "/",
                "<link rel=\"alternate\" title=\"简单生意-阿里巴巴博客\" href=\"/rss\">"),
        AliPage("blog", "/bizblog/index.html", "<p>欢迎 jane</p>"),
        AliPage("member", "/", chapters),
        Picture("member", "/favicon.ico"),
    };
}

// The post read back from its modify form, as the site keeps it.
std::vector<TReplayExchange> AliReadBack(const std::string& title, const std::string& text) {
    // Always two exchanges, the index and then the filled-in form; callers pick them as [0] and
    // [1]. The body is entity-escaped inside the textarea, so it has to be decoded once to give
    // HTML again.
    return {AliPage("blog", "/bizblog/index.html", "<p>欢迎 jane</p>"),
            AliPage("blog", "/bizblog/article/modify.html?id=901",
                    "<input name=\"_fmbi.n._0.s\" value=\"" + title +
                        "\"><textarea name=\"_fmbi.n._0.bo\">&lt;p&gt;" + text +
                        " &lt;img src=\"http://img.ali.test/1.png\"&gt;&lt;/p&gt;</textarea>"
                        "<select name=\"_fmbi.n._0.c\"><option value=\"1\" "
                        "selected>默认</option></select>")};
}

std::vector<TReplayExchange> AliPublish(const std::string& title) {
    // The index and the new-post form are fetched once for the picture upload and again for the
    // article, so both are kept in variables and listed twice. The success page links to
    // b0-i901.html, and from there comes the id 901 that the read-back asks for.
    const TReplayExchange index = AliPage("blog", "/bizblog/index.html", "<p>欢迎 jane</p>");
    const TReplayExchange form =
        Page("blog", "/bizblog/article/new.html", "<input name='_csrf_token' value='tk1'>");
    return {index,
            form,
            Post(Page("picture", "/album/ajax/image_upload_ajax.json?_input_charset=UTF-8",
                      "{\"imgUrls\":[\"http://img.ali.test/1.png\"]}")),
            index,
            form,
            Post(AliPage("blog", "/bizblog/article/new.html",
                         "发表文章成功！<a href=\"" + kAliBlog +
                             "/blog/jane/article/b0-i901.html\">看</a>")),
            AliReadBack(title, "Blossom everywhere.")[0],
            AliReadBack(title, "Blossom everywhere.")[1]};
}

// The three exchanges that an edit starts with: the picture is uploaded again even though the post
// already holds it. They match the first three of AliPublish, and the form is the new-post one
// even for an edit.
std::vector<TReplayExchange> AliUpload() {
    return {AliPage("blog", "/bizblog/index.html", "<p>欢迎 jane</p>"),
            Page("blog", "/bizblog/article/new.html", "<input name='_csrf_token' value='tk1'>"),
            Post(Page("picture", "/album/ajax/image_upload_ajax.json?_input_charset=UTF-8",
                      "{\"imgUrls\":[\"http://img.ali.test/1.png\"]}"))};
}

// After the upload the index is fetched again, then the modify form and not the new one. That form
// hands out its own token, tk4, where the upload's form gave tk1.
std::vector<TReplayExchange> AliEdit(const std::string& title) {
    std::vector<TReplayExchange> all = AliUpload();
    return {all[0],
            all[1],
            all[2],
            AliPage("blog", "/bizblog/index.html", "<p>欢迎 jane</p>"),
            Page("blog", "/bizblog/article/modify.html?id=901",
                 "<input name='_csrf_token' value='tk4'><input name=\"oldTag\" value=\"\">"),
            Post(AliPage("blog", "/bizblog/article/modify.html?id=901", "修改文章成功！")),
            AliReadBack(title, "Blossom everywhere. Second thoughts.")[0],
            AliReadBack(title, "Blossom everywhere. Second thoughts.")[1]};
}

// The token comes from the list at manage.html, but the delete is posted to manager.html. The two
// addresses differ by one letter and both are meant as written.
std::vector<TReplayExchange> AliDelete() {
    return {AliPage("blog", "/bizblog/index.html", "<p>欢迎 jane</p>"),
            Page("blog", "/bizblog/article/manage.html?page=1",
                 "<input type='hidden' name='_csrf_token' value='tk2'>"),
            Post(AliPage("blog", "/bizblog/article/manager.html", "删除文章成功！"))};
}

// ------------------------------------------------------------- KaiXin001

const std::string kKxMain = "http://www.kaixin001.com";
// The backslashes before the quotes are part of the answer the program receives, as are those
// before the slashes. The address inside reads /home/ once they are removed, and that is the page
// the wizard asks for next.
const std::string kKxHome = "{\\\"errno\\\":0,\\\"loc\\\":\\\"\\/home\\/\\\"}";

// Ids and names are separate inputs paired by their number: id_0 goes with title_0, giving
// category 5, and id_1 with title_1, giving category 6. Some attributes have no quotes.
const std::string kKxClasses =
    "<input name=id_0 value=\"5\"><input id=title_0 value=\"默认\">"
    "<input name=id_1 value=\"6\"><input id=title_1 value=\"游记\">";

std::vector<TReplayExchange> KxWizard() {
    const TReplayExchange logIn =
        Post(Page("security", "/login/login_auth.php", "{\\\"errno\\\":10}"));
    // The same request is answered twice. The first time errno 10 leads to the code picture, the
    // second time errno 0 comes with the session cookie and the address to go on to. Copying logIn
    // keeps the two targets equal.
    TReplayExchange coded = logIn;
    coded.Body = kKxHome;
    coded.SetCookies = {"kx=1; path=/"};
    return {Page("main", "/", "home"),
            logIn,
            Matching(Picture("main", "/interface/getcaptcha.php?key=(clock)&keytype=login"),
                     "/interface/getcaptcha\\.php\\?key=[0-9]+&keytype=login"),
            coded,
            Page("main", "/home/", "<a href=\"/home/?uid=77\">我</a>"),
            Page("main", "/diary/clist.php", kKxClasses),
            Picture("static", "/i/favicon.ico")};
}

// The upload's answer is a script, and the picture's address is the argument of uploadComplete().
std::vector<TReplayExchange> KxUpload() {
    return {Page("main", "/diary/write.php?classid=0", "form"),
            Post(Page("main", "/interface/getimg.php",
                      "<script>uploadComplete(\"http://p.kx.test/1.png\");</script>"))};
}

// The post's text sits in a script call and not in a form field, so the body has to be taken from
// the setHtml() argument. The id in did=31 is the one KxPublish gives away in its list.
TReplayExchange KxReadBack(const std::string& title, const std::string& text) {
    return Page("main", "/diary/write.php?did=31&start=0",
                "<html><head><title>写日记</title></head><body><input name=\"title2\" value=\"" +
                    Escaped(title) +
                    "\"><select name=\"classid\"><option value=\"5\" selected>默认</option>"
                    "</select><script>content_editor.setHtml( \"<p>" +
                    text + "</p>\",true );</script></body></html>");
}

std::vector<TReplayExchange> KxPublish(const std::string& title) {
    std::vector<TReplayExchange> all = KxUpload();
    // No category chosen: the first one.
    all.push_back(Page("main", "/diary/clist.php", kKxClasses));
    // The answer to the submit names no post, only the diary's index. The id has to be found there
    // by the title: the link view_77_31.html holds user 77 and post 31.
    all.push_back(Post(Page("main", "/diary/write_submit.php",
                            "<script>location.href='/diary/index.php?uid=77';</script>")));
    all.push_back(Page("main", "/diary/index.php?uid=77",
                       "<html><body><div class=\"diarymodule_title\"><a "
                       "href=\"/diary/view_77_31.html\">" +
                           Escaped(title) +
                           "</a></div><span>2026-05-04 09:30</span></body></html>"));
    all.push_back(KxReadBack(title, "Blossom everywhere."));
    return all;
}

std::vector<TReplayExchange> KxEdit(const std::string& title) {
    // The category the post has now.
    std::vector<TReplayExchange> all = KxUpload();
    // The post's id is known by now, so the index is not searched again and the read-back follows
    // at once.
    all.push_back(Post(Page("main", "/diary/write_submit.php", "<p>ok</p>")));
    all.push_back(KxReadBack(title, "Blossom everywhere. Second thoughts."));
    return all;
}

// The redirect itself is the sign of success. No exchange is listed for its target, so following
// it would be a request the replay does not expect.
std::vector<TReplayExchange> KxDelete() {
    TReplayExchange e = Post(Page("main", "/diary/del.php", ""));
    e.Status = 302;
    e.Location = kKxMain + "/diary/index.php?start=0";
    return {e};
}

// ------------------------------------------------------------- BabyTree

const std::string kBtMain = "http://www.babytree.com";
// Both the homepage typed into the wizard and the start of the links in the site's pages, so the
// user id u123 has to match the one in kBtUser.
const std::string kBtDiary = "http://home.babytree.com/u/u123/j";
// Already carries a query, so callers append &view=... and not ?view=...
const std::string kBtUser = "/user/showuser.php?uid=u123&tab=journal";

// The one sign-in answer sets the cookie, with no code asked. The category ids are the last part
// of the links: /list/cid/3 gives 3 and /list/cid/9 gives 9.
std::vector<TReplayExchange> BtWizard() {
    TReplayExchange logIn = Post(Page("main", "/common/reg.ajax.php", "{\"status\":\"success\"}"));
    logIn.SetCookies = {"bt=1; path=/"};
    return {logIn, Page("main", "/user/my.php", "<a href=\"" + kBtDiary + "\">我的日记</a>"),
            Page("main", kBtUser + "&view=cadmin",
                 "<a href=\"" + kBtDiary + "/list/cid/3\">默认</a><a href=\"" + kBtDiary +
                     "/list/cid/9\">游记</a>"),
            Picture("static", "/img/common/favicon.ico")};
}

// The popup page supplies the session id and the selected album for the upload. The upload answers
// with a redirect, and the picture's address is taken from photo_url in its Location; the target
// page itself has no exchange.
std::vector<TReplayExchange> BtUpload() {
    TReplayExchange up = Post(Page("upload", "/content/post_single_myphoto_new.php", ""));
    up.Status = 302;
    up.Location =
        kBtMain + "/user/popalbum_new.php?photo_url=http://p.bt.test/1.png&photoType=photo_url";
    return {Page("main", "/user/popalbum_new.php?tab=photo&action=new_s_ph",
                 "<input id=\"session_id\" value=\"s9\"><select id=\"id_albumList\" "
                 "name=\"a\"><option value='42' selected>二</option></select>"),
            up};
}

// The whole post is in input values, the text entity-escaped in the one named content. The journal
// id 77 is the jid that BtPublish's answer returns.
TReplayExchange BtReadBack(const std::string& title, const std::string& text) {
    return Page("main", kBtUser + "&view=update&journalid=77",
                "<html><head><title>编辑</title></head><body><input name=\"title\" value=\"" +
                    Escaped(title) +
                    "\"><input name=\"date\" value=\"2026-05-04 09:30\"><select "
                    "name=\"category\"><option value=\"3\" selected>默认</option></select>"
                    "<input name=\"content\" value=\"&lt;p&gt;" +
                    text +
                    "&lt;/p&gt;\"><input name=\"overall\" value=\"open\" "
                    "checked></body></html>");
}

// The form's crumb, cr1, is fetched only after the upload and just before the article. The
// answer's jid, 77, is then used by the read-back, the edit and the delete.
std::vector<TReplayExchange> BtPublish(const std::string& title) {
    std::vector<TReplayExchange> all = BtUpload();
    all.push_back(Page("main", kBtUser + "&view=new",
                       "<form><input type=\"hidden\" id=\"crumb\" value=\"cr1\"></form>"));
    all.push_back(Post(Page("main", "/user/showuser.php", "{\"status\":\"ok\",\"jid\":\"77\"}")));
    all.push_back(BtReadBack(title, "Blossom everywhere."));
    return all;
}

std::vector<TReplayExchange> BtEdit(const std::string& title) {
    std::vector<TReplayExchange> all = BtUpload();
    // This address is asked for twice in an edit: first for a fresh crumb, then as the read-back.
    // The two answers differ, so their order in the list matters.
    all.push_back(
        Page("main", kBtUser + "&view=update&journalid=77", "<input id=\"crumb\" value=\"cr2\">"));
    all.push_back(Post(Page("main", "/user/showuser.php", "{\"status\":\"ok\"}")));
    all.push_back(BtReadBack(title, "Blossom everywhere. Second thoughts."));
    return all;
}

// The list that is answered holds journal 78 but not 77, which is how the deleted post is seen to
// be gone. A list still showing 77 would mean the delete has not succeeded.
std::vector<TReplayExchange> BtDelete() {
    // Done only once the list no longer holds it.
    return {Page("main", kBtUser + "&view=list&action=delete&journalid=77", "ok"),
            Page("home", "/u/u123/j/list/1",
                 "<html><body><form><input name=\"ids[]\" value=\"78\"><a href=\"" + kBtDiary +
                     "/78\">t</a></form></body></html>")};
}

// Kept apart from the table because the title-length test opens its own bench with the same roles.
const std::vector<std::pair<std::string, std::string>> kBtRoles = {
    {"main", kBtMain},
    {"home", "http://home.babytree.com"},
    {"upload", "http://upload.babytree.com"},
    {"static", "http://static.babytree.com"}};

// ------------------------------------------------------- Discuz (Lidroid)

const std::string kDzForum = "http://bbs.lidroid.com";
const std::string kDzWelcome = "<p>欢迎您回来，<a href=\"home.php\">访问我的空间</a></p>";

// The forum keeps no sign-in: every operation signs in; the first is asked
// for a code.
std::vector<TReplayExchange> DzSignIn(bool code) {
    // The login form arrives as XML with the HTML inside a CDATA section. A sechash input is added
    // only when a code is wanted.
    std::vector<TReplayExchange> e = {Page(
        "forum",
        "/member.php?mod=logging&action=login&infloat=yes&handlekey=login&inajax=1&"
        "ajaxtarget=fwin_content_login",
        std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><root><![CDATA[<form "
                    "method=\"post\" action=\"member.php?mod=logging&amp;action=login&amp;"
                    "loginsubmit=yes\"><input type=\"hidden\" name=\"formhash\" value=\"fh01\" "
                    "/><input type=\"hidden\" name=\"referer\" value=\"" +
                    kDzForum + "/./\" />") +
            (code ? "<input name=\"sechash\" type=\"hidden\" value=\"S7\" />" : "") +
            "</form>]]></root>")};
    // These two go between the form and the sign-in POST: S7, the form's sechash, is used to ask
    // for the code's address, and that answer names the picture. Without a code the form is
    // followed directly by the POST.
    if (code) {
        e.push_back(Page("forum",
                         "/misc.php?mod=seccode&action=update&idhash=S7&inajax=1&ajaxtarget="
                         "seccode_S7",
                         "<img src=\"misc.php?mod=seccode&update=1&idhash=S7\" />"));
        e.push_back(Picture("forum", "/misc.php?mod=seccode&update=1&idhash=S7"));
    }
    e.push_back(
        Post(Page("forum", "/member.php?mod=logging&action=login&loginsubmit=yes", kDzWelcome)));
    return e;
}

// Joins two lists in order, and nested calls build up a whole operation. The first list is a copy,
// so the lists passed in stay as they were.
std::vector<TReplayExchange> Then(std::vector<TReplayExchange> first,
                                  const std::vector<TReplayExchange>& next) {
    first.insert(first.end(), next.begin(), next.end());
    return first;
}

// Serves as the new-post form and also as the edit form. Its formhash, fh02, differs from fh01 in
// the login form, so a value carried over from signing in would be the wrong one.
const std::string kDzBlogForm =
    "<form><select id=\"catid\" name=\"catid\"><option value=\"7\">Seven</option></select>"
    "<input type=\"hidden\" name=\"blogsubmit\" value=\"true\" /><input type=\"hidden\" "
    "name=\"formhash\" value=\"fh02\" /></form>";

// Signs in twice: with a code to find the user, then without one to read the categories. The user
// id 1234 comes from a script on the portal page and makes the address /?1234, which is also the
// row's homepage. The one coded sign-in is the single window the row counts.
std::vector<TReplayExchange> DzWizard() {
    return Then(Then(DzSignIn(true),
                     {Page("forum", "/portal.php", "<script>var discuz_uid = '1234';</script>"),
                      Page("forum", "/?1234", "<meta name=\"keywords\" content=\"我的空间\" />")}),
                Then(DzSignIn(false),
                     {Page("forum", "/home.php?mod=space&uid=1234&do=blog&view=me&from=space",
                           "<div id=\"classid1\"><a href=\"home.php?mod=space&amp;uid=1234&amp;"
                           "do=blog&amp;classid=40&amp;view=me\">旅行</a></div>"),
                      Picture("forum", "/favicon.ico")}));
}

// The upload answers with an id, not an address. picid 88 leads to the album page, and its img has
// the relative src data/attachment/p.png, which has to be completed with the forum's address to
// match the row's PictureUrl.
std::vector<TReplayExchange> DzUpload() {
    return Then(
        DzSignIn(false),
        {Page("forum", "/home.php?mod=spacecp&ac=blog", kDzBlogForm),
         Post(Page("forum", "/home.php?mod=spacecp&ac=upload", "<script>var picid = 88;</script>")),
         Page("forum", "/home.php?mod=space&uid=1234&do=album&picid=88",
              "<a href=\"home.php?mod=space&picid=88\"><img "
              "src=\"data/attachment/p.png\" /></a>")});
}

// The post read back from its edit form.
std::vector<TReplayExchange> DzReadBack(const std::string& title, const std::string& text) {
    return Then(DzSignIn(false), {Page("forum", "/home.php?mod=spacecp&ac=blog&blogid=25&op=edit",
                                       "<form><input name=\"subject\" value=\"" + Escaped(title) +
                                           "\" /><textarea name=\"message\">&lt;p&gt;" + text +
                                           "&lt;/p&gt;</textarea></form>")});
}

// A new post is sent with an empty blogid. The id 25 comes back in the redirect, whose Location is
// relative here. Upload, article and read-back each begin with their own sign-in, so publishing
// signs in three times.
std::vector<TReplayExchange> DzPublish(const std::string& title) {
    TReplayExchange post = Post(Page("forum", "/home.php?mod=spacecp&ac=blog&blogid=", ""));
    post.Status = 302;
    post.Location = "home.php?mod=space&uid=1234&do=blog&id=25";
    return Then(
        Then(DzUpload(), Then(DzSignIn(false),
                              {Page("forum", "/home.php?mod=spacecp&ac=blog", kDzBlogForm), post})),
        DzReadBack(title, "Blossom everywhere."));
}

std::vector<TReplayExchange> DzEdit(const std::string& title) {
    // With blogid=25 this target still begins with the row's single article target, which ends in
    // "blogid=". The edit form's address begins the same way, but it is not a POST, so
    // ArticleRequest passes over it.
    TReplayExchange post = Post(Page("forum", "/home.php?mod=spacecp&ac=blog&blogid=25", ""));
    post.Status = 302;
    post.Location = "home.php?mod=space&uid=1234&do=blog&id=25";
    return Then(
        Then(DzUpload(),
             Then(DzSignIn(false),
                  {Page("forum", "/home.php?mod=spacecp&ac=blog&blogid=25&op=edit", kDzBlogForm),
                   post})),
        DzReadBack(title, "Blossom everywhere. Second thoughts."));
}

// The confirmation box is fetched first for its formhash, fh03, and then the delete is posted. The
// box's address names handlekey twice, and both are part of the expected request.
std::vector<TReplayExchange> DzDelete() {
    TReplayExchange del =
        Post(Page("forum", "/home.php?mod=spacecp&ac=blog&op=delete&blogid=25", ""));
    del.Status = 301;
    del.Location = "home.php?mod=space&uid=1234&do=blog&view=me";
    return Then(DzSignIn(false),
                {Page("forum",
                      "/home.php?mod=spacecp&ac=blog&blogid=25&op=delete&handlekey=delbloghk_25&"
                      "infloat=yes&handlekey=blog_delete_25&inajax=1&ajaxtarget=fwin_content_"
                      "blog_delete_25",
                      "<input name=\"referer\" value=\"" + kDzForum +
                          "/home.php\" /><input name=\"deletesubmit\" value=\"true\" /><input "
                          "name=\"formhash\" value=\"fh03\" />"),
                 del});
}

// ------------------------------------------------------------------ JRJ

const std::string kJrjMember = "http://i.jrj.com.cn";
const std::string kJrjBlog = "http://blog.jrj.com.cn";
// Used for the redirect's Location and for the request after it, so the two cannot drift apart.
const std::string kJrjProxy = "/app/blog/proxyLogin.html";

// For the member site, whose pages are served as GBK.
TReplayExchange JrjPage(const std::string& target, std::string body) {
    return Page("member", target, std::move(body), "GBK");
}

// Here the sign-on redirect is followed: its target is the next exchange, on another host. The
// category's id is not in a value but in the input's own id, so classID3 stands for category 3.
std::vector<TReplayExchange> JrjWizard() {
    TReplayExchange signOn = Post(Page("signon", "/sso/ssologin", ""));
    signOn.Status = 302;
    signOn.Location = kJrjMember + kJrjProxy;
    signOn.SetCookies = {"myjrj_userid=55; path=/"};
    return {signOn, JrjPage(kJrjProxy, "<a>进入我的博客</a>"),
            JrjPage("/app/blog/myblogset.jspa",
                    "<div class=\"bgf\"><a href=\"" + kJrjBlog +
                        "/jane\">我的</a></div><input name=\"title\" value=\"简的博客\">"),
            JrjPage("/app/blog/myblogclass.jspa",
                    "<input class=\"text text_noframe\" id=\"classID3\" value=\"默认\">"),
            Picture("blog", "/favicon.ico")};
}

// The redirect gives only the path /2026/p.png. The row expects it on the picture host, so the
// program has to add that host itself.
std::vector<TReplayExchange> JrjUpload() {
    TReplayExchange up = Post(Page("upload", "/upload", ""));
    up.Status = 302;
    up.Location = kJrjMember + "/app/blog/uploadPic.jsp?filename=/2026/p.png";
    return {JrjPage("/app/blog/mypicmange.jspa", "m"), JrjPage("/app/blog/tomypicadd.jspa", "a"),
            up};
}

// The textarea holds plain HTML, where most of the other sites escape it. The title is still
// escaped, because it sits in an attribute.
TReplayExchange JrjReadBack(const std::string& title, const std::string& text) {
    return JrjPage("/app/blog/articleDoView.jspa?ArticleId=71&source=myjrj",
                   "<html><body><input name=\"title\" value=\"" + Escaped(title) +
                       "\"><select name=\"articleclassid\"><option value=\"0\" "
                       "selected>无</option></select><textarea name=\"srccontenthtml\"><p>" +
                       text +
                       "</p></textarea><form id=\"articledoupdateform\"></form></body></html>");
}

std::vector<TReplayExchange> JrjPublish(const std::string& title) {
    std::vector<TReplayExchange> all = JrjUpload();
    all.push_back(JrjPage("/app/blog/myblogwrite.jspa?source=blog", "form"));
    // Success and the post's address both come out of a script. The number in jane,71a.html is the
    // 71 that the read-back, the edit and the delete use as the article's id.
    all.push_back(Post(
        JrjPage("/app/blog/articleDoAdd.jspa", "<script>alert('发表成功');parent.location = \"" +
                                                   kJrjBlog + "/jane,71a.html\";</script>")));
    all.push_back(JrjReadBack(title, "Blossom everywhere."));
    return all;
}

// articleDoView is asked for before the update and again after it. The first answer is just the
// word "form", so in this replay the update cannot depend on fields read from that page.
std::vector<TReplayExchange> JrjEdit(const std::string& title) {
    std::vector<TReplayExchange> all = JrjUpload();
    all.push_back(JrjPage("/app/blog/articleDoView.jspa?ArticleId=71&source=myjrj", "form"));
    all.push_back(Post(JrjPage("/app/blog/articleDoUpdate.jspa", "<p>发表成功</p>")));
    all.push_back(JrjReadBack(title, "Blossom everywhere. Second thoughts."));
    return all;
}

// One request without a form or token before it. Success is read from the text of the answer, as
// the status is not changed here.
std::vector<TReplayExchange> JrjDelete() {
    // A published post: its address names the blog.
    return {JrjPage("/app/blog/articleDeleted.jspa?ArticleID=71&deleted=2", "<p>操作已完成！</p>")};
}

// ------------------------------------------------------------- EastMoney

const std::string kEmBlog = "http://blog.eastmoney.com";
const std::string kEmControl = "http://control.blog.eastmoney.com";

// Wraps a finished exchange, POST or not, and turns its answer into a 302 with the given address.
TReplayExchange Redirected(TReplayExchange e, const std::string& location) {
    e.Status = 302;
    e.Location = location;
    return e;
}

// The first sign-in asks for a code, and the second goes to a different address once the code is
// known. The user name from the JSON answer makes the blog's path, /jane. The one category has the
// id 0, so 0 is a real category here and must not be taken for "none".
std::vector<TReplayExchange> EmWizard() {
    // Asked for a code at sign-in; the code picture's address carries random numbers.
    return {
        Post(Page("passport", "/BlogLogin.EmUser", "请输入验证码")),
        Matching(Picture("code", "/VerifyCode.aspx?t=0.09(random)"),
                 "/VerifyCode\\.aspx\\?t=0\\.09[0-9]+"),
        Post(Page("passport", "/ToLogin.EmUser", "ok")),
        Matching(Page("blog", "/www/common_checklog_1.html?(random)", "{\"UserName\":\"jane\"}"),
                 "/www/common_checklog_1\\.html\\?[0-9]+"),
        Page("blog", "/jane",
             "<title>简单理财——东方财富网博客</title><script>var b = {uid: "
             "\"5501\"};</script>"),
        Matching(Page("blog", "/jane/common_gettype_0.html?a=(random)",
                      "[{\"TypeID\":0,\"TypeName\":\"默认\",\"n\":1}]"),
                 "/jane/common_gettype_0\\.html\\?a=[0-9]+"),
        Picture("blog", "/favicon.ico")};
}

// The page's hidden fields have to go back with the upload. The value vs+1 holds a plus sign,
// which a form must send as %2B or it arrives as a space. The picture's address is the p parameter
// of the redirect.
std::vector<TReplayExchange> EmUpload() {
    return {Page("control", "/control/blog_upimg.aspx",
                 "<input id=\"__VIEWSTATE\" value=\"vs+1\"><input id=\"__EVENTVALIDATION\" "
                 "value=\"ev\">"),
            Redirected(Post(Page("control", "/control/blog_upimg.aspx", "")),
                       kEmControl + "/tips.aspx?p=http://img.em.test/1.png")};
}

// A code before each post: its picture, then its check.
std::vector<TReplayExchange> EmCode() {
    // The check's address holds k7x2, the code the row has typed into the window, so a change to
    // either has to be made in both. The answer "1" lets the post go ahead.
    return {Matching(Picture("code", "/VerifyCode.aspx?0.41(random)"),
                     "/VerifyCode\\.aspx\\?0\\.41[0-9]+"),
            Matching(Page("control", "/control/VerifyCheck.aspx?code=k7x2&0.42(random)", "1"),
                     "/control/VerifyCheck\\.aspx\\?code=k7x2&0\\.42[0-9]+")};
}

// The attributes stand in another order than on the other sites: value comes before name, and
// selected before value. Reading the form must not depend on their order.
TReplayExchange EmReadBack(const std::string& title, const std::string& text) {
    return Page("control", "/control/blog_edit.aspx?id=77",
                "<form><input type=\"text\" value=\"" + Escaped(title) +
                    "\" name=\"blogtitle\"><textarea name=\"blogcontent\">&lt;p&gt;" + text +
                    "&lt;/p&gt;</textarea><select name=\"blogtype\"><option selected "
                    "value=\"0\">默认</option></select></form>");
}

// The code comes after the upload and right before the article. The redirect's m=77 is the new
// post's id, which the read-back uses.
std::vector<TReplayExchange> EmPublish(const std::string& title) {
    return Then(Then(EmUpload(), EmCode()),
                {Redirected(Post(Page("control", "/control/blog_add_post.aspx", "")),
                            kEmControl + "/control/tips.aspx?t=1&m=77&r=2"),
                 EmReadBack(title, "Blossom everywhere.")});
}

// No code step here, unlike publishing. The form is fetched from the address it is posted to, and
// its hidden value holds +, / and =, which have to be escaped to arrive unchanged.
std::vector<TReplayExchange> EmEdit(const std::string& title) {
    return Then(EmUpload(),
                {Page("control", "/control/blog_edit.aspx?id=77",
                      "<input type=\"hidden\" id=\"__VIEWSTATE\" value=\"/wEPDw+a/b=\"><input "
                      "id=\"__EVENTVALIDATION\" value=\"ev1\">"),
                 Redirected(Post(Page("control", "/control/blog_edit.aspx?id=77", "")),
                            kEmControl + "/tips.aspx?t=2&m=77"),
                 EmReadBack(title, "Blossom everywhere. Second thoughts.")});
}

// The address does not name the post, so the target alone cannot tell which post the request
// deletes. The code 1 in the answer means success.
std::vector<TReplayExchange> EmDelete() {
    return {Post(Page("blog", "/jane/common_dblog_0.html", "{\"code\":1}"))};
}

// --------------------------------------------------------------- RenRen

const std::string kRrBlog = "http://blog.renren.com";
// Carries the user id 4321, which is also the number in the row's homepage, and a get_check value
// for requests made outside the blog's own forms.
const std::string kRrGuidePage = "<script>XN.user.id = '4321'; var x = {get_check:'gc1'};</script>";
// The values a post has to send back. The id9 in it also becomes part of the address of the code
// picture that an edit asks for.
const std::string kRrForm =
    "<script>get_check:'t1', get_check_x:'t2'</script><input id=\"postFormId\" value=\"pf1\">"
    "<input name=\"id\" value=\"id9\"><input id=\"isVip\" value=\"0\"><input "
    "id=\"jf_vip_em\" value=\"e\">";

// Fetched anew at the start of the upload, the article, the read-back and the delete, so it
// appears several times in one operation.
TReplayExchange RrGuide() {
    return Page("guide", "/guide", kRrGuidePage);
}

// The code a published post's edit (and delete) asks for; its address
// carries the clock.
TReplayExchange RrCode(const std::string& kind) {
    // The kind is put into the pattern as it is, so it must not hold characters with a meaning in
    // a regular expression. The kinds in use are plain letters and digits.
    return Matching(Picture("code", "/getcode.do?t=" + kind + "&rnd=(clock)"),
                    "/getcode\\.do\\?t=" + kind + "&rnd=[0-9]+");
}

// The answer "1" to ShowCaptcha is what brings up the code picture before the sign-in. The guide
// page then comes twice in a row, once after signing in and once before the categories are read.
std::vector<TReplayExchange> RrWizard() {
    return {Post(Page("main", "/ajax/ShowCaptcha", "1")),
            Matching(Picture("code", "/getcode.do?t=login&rnd=(random)"),
                     "/getcode\\.do\\?t=login&rnd=0\\.[0-9]+"),
            Post(Page("main", "/ajaxLogin/login", "{\"code\":true}")),
            RrGuide(),
            RrGuide(),
            Page("blog", "/blog/0/categoryList",
                 "<a href=\"" + kRrBlog + "/blog/0?categoryId=11\">随笔</a>"),
            Picture("static", "/favicon-rr.ico?ver=2")};
}

// The JSON answer escapes its slashes, so http:\/\/img.rr.test\/1.png has to be unescaped to give
// the row's PictureUrl.
std::vector<TReplayExchange> RrUpload() {
    return {RrGuide(), Page("blog", "/blog/0/addBlog", "form"),
            Post(Page("upload", "/uploadblog.do", "{\"url\":\"http:\\/\\/img.rr.test\\/1.png\"}"))};
}

// The page begins with the hidden values of kRrForm, followed by the filled-in form, so an edit
// page can serve both for posting and for reading back.
std::vector<TReplayExchange> RrReadBack(const std::string& title, const std::string& text) {
    return {RrGuide(), Page("blog", "/blog/0/905/editBlog",
                            kRrForm + "<form><input name=\"title\" value=\"" + Escaped(title) +
                                "\"><textarea name=\"body\">&lt;p&gt;" + text +
                                "&lt;/p&gt;</textarea><select name=\"categoryid\"><option selected "
                                "value=\"11\">随笔</option></select><input type=\"radio\" "
                                "name=\"blogcontrol\" value=\"99\" checked></form>")};
}

// The new post's id is the last part of the path, before the query: /blog/4321/905?from=x gives
// 905. No code is asked for a new post.
std::vector<TReplayExchange> RrPublish(const std::string& title) {
    return Then(
        Then(RrUpload(), {RrGuide(), Page("blog", "/blog/0/addBlog", kRrForm),
                          Post(Page("blog", "/NewEntry.do",
                                    "{\"code\":0,\"url\":\"\\/blog\\/4321\\/905?from=x\"}"))}),
        RrReadBack(title, "Blossom everywhere."));
}

// Unlike a new post, an edit asks for a code, under a kind built from the form's id9. The article
// is posted to the address its form came from.
std::vector<TReplayExchange> RrEdit(const std::string& title) {
    return Then(
        Then(RrUpload(),
             {RrGuide(), Page("blog", "/blog/0/905/editBlog", kRrForm), RrCode("blogInfoid9"),
              Post(Page("blog", "/blog/0/905/editBlog",
                        "{\"code\":0,\"url\":\"\\/blog\\/4321\\/905?ref=1\"}"))}),
        RrReadBack(title, "Blossom everywhere. Second thoughts."));
}

// The code's kind is built from the post's id, 905, and not from the form's id9 as in an edit. The
// typed code travels in the address of the delete, so k7x2 must match the row's Codes.
std::vector<TReplayExchange> RrDelete() {
    return {RrGuide(), Page("blog", "/blog/0/905/editBlog", kRrForm), RrCode("blogDelInfo905"),
            Post(Page("blog", "/blog/0/905/delete?basicInfoValidateCode=k7x2", "true"))};
}

// The addresses used here are strings set up at program start, in the order they are defined in
// this file. They have to stay above the table, or its rows would copy strings that are not yet
// constructed. A new site needs its four step functions and a row here; the test itself does not
// change.
const TPortalRow kRows[] = {
    {"Alibaba",
     8003,
     {{"login", kAliLogin},
      {"work", "http://work.china.alibaba.com"},
      {"blog", kAliBlog},
      {"picture", "http://picture.china.alibaba.com"},
      {"member", kAliMember}},
     QString::fromStdString(kAliMember + "/"),
     QStringLiteral("jane"),
     {QStringLiteral("k7x2")},
     1,
     AliWizard,
     AliPublish,
     AliEdit,
     AliDelete,
     {"/bizblog/article/new.html", "/bizblog/article/modify.html"},
     "http://img.ali.test/1.png"},
    {"KaiXin001",
     3020,
     {{"main", kKxMain},
      {"security", "https://security.kaixin001.com"},
      {"static", "http://img.kaixin001.com.cn"}},
     QString::fromStdString(kKxMain + "/diary/?uid=77"),
     QStringLiteral("jane@mail.test"),
     {QStringLiteral("k7x2")},
     1,
     KxWizard,
     KxPublish,
     KxEdit,
     KxDelete,
     {"/diary/write_submit.php"},
     "http://p.kx.test/1.png"},
    {"BabyTree",
     3021,
     kBtRoles,
     QString::fromStdString(kBtDiary),
     QStringLiteral("jane"),
     {},
     0,
     BtWizard,
     BtPublish,
     BtEdit,
     BtDelete,
     {"/user/showuser.php"},
     "http://p.bt.test/1.png"},
    {"Discuz",
     4001,
     {{"forum", kDzForum}},
     QString::fromStdString(kDzForum + "/?1234"),
     QStringLiteral("member7"),
     {QStringLiteral("k7x2")},
     1,
     DzWizard,
     DzPublish,
     DzEdit,
     DzDelete,
     {"/home.php?mod=spacecp&ac=blog&blogid="},
     kDzForum + "/data/attachment/p.png"},
    {"JRJ",
     8004,
     {{"signon", "https://sso.jrj.com.cn"},
      {"member", kJrjMember},
      {"blog", kJrjBlog},
      {"upload", "http://upload.jrj.com.cn"}},
     QString::fromStdString(kJrjBlog + "/jane"),
     QStringLiteral("jane"),
     {},
     0,
     JrjWizard,
     JrjPublish,
     JrjEdit,
     JrjDelete,
     {"/app/blog/articleDoAdd.jspa", "/app/blog/articleDoUpdate.jspa"},
     "http://pic.jrj.com.cn/2026/p.png"},
    {"EastMoney",
     8002,
     {{"passport", "http://passport.eastmoney.com"},
      {"blog", kEmBlog},
      {"control", kEmControl},
      {"code", "http://vcode.eastmoney.com"}},
     QString::fromStdString(kEmBlog + "/jane"),
     QStringLiteral("jane@mail.test"),
     {QStringLiteral("k7x2")},
     1,
     EmWizard,
     EmPublish,
     EmEdit,
     EmDelete,
     {"/control/blog_add_post.aspx", "/control/blog_edit.aspx"},
     "http://img.em.test/1.png"},
    {"RenRen",
     3019,
     {{"main", "http://www.renren.com"},
      {"guide", "http://guide.renren.com"},
      {"blog", kRrBlog},
      {"code", "http://icode.renren.com"},
      {"upload", "http://upload.renren.com"},
      {"static", "http://s.xnimg.cn"}},
     QString::fromStdString(kRrBlog + "/blog/4321"),
     QStringLiteral("jane@mail.test"),
     {QStringLiteral("k7x2")},
     1,
     RrWizard,
     RrPublish,
     RrEdit,
     RrDelete,
     {"/NewEntry.do", "/blog/0/905/editBlog"},
     "http://img.rr.test/1.png"},
};

class PortalSiteJourney : public ::testing::TestWithParam<TPortalRow> {
protected:
    // Skipping here also skips the test's body. Messages and answers are cleared because the
    // program goes on running from one test to the next.
    void SetUp() override {
        if (!ProgramStarted())
            GTEST_SKIP()
                << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
        ClearMessages();
        SetMessageAnswers({});
    }
    // Runs even when an ASSERT has ended the test early, so an editor left open does not reach the
    // next test.
    void TearDown() override { CloseEditors(); }
};

TEST_P(PortalSiteJourney, AnAccountAddedInTheWizardPublishesEditsAndDeletesAPostWithAPicture) {
    const TPortalRow& row = GetParam();
    // The bench, the error watcher and the captcha typist must all exist before the wizard starts,
    // since they act while the calls below are running. They go away in reverse order, the bench
    // last.
    TProgramSiteBench bench(row.Roles);
    const TErrorWindows errors;
    const TPortalCaptchas captchas(row.Codes);
    const QString shots = QString::fromLatin1(row.Name).toLower();
    // Hands over the site's answers for the next action, so it has to be called before that
    // action. The trace names the step for failures raised inside Expect().
    const auto step = [&](const char* name, const std::vector<TReplayExchange>& exchanges) {
        SCOPED_TRACE(name);
        bench.Replay().Expect(exchanges);
    };

    step("wizard", row.Wizard());
    QString failure;
    // The unique part keeps accounts from earlier runs apart, so the query by name further down
    // finds this account alone.
    const QString account = QStringLiteral("Jane on ") + QString::fromLatin1(row.Name) +
                            UniqueTitle(QString()).trimmed();
    // The password holds &, + and =, characters that would split or change a form body if they
    // were sent unescaped.
    const int32_t blog = AddPortalAccount(
        {row.Homepage, account, row.User, QStringLiteral("p&ss+w=rd"), shots, {}, nullptr},
        failure);
    // Checked before the ASSERT on the blog, so a wizard that failed still reports what the replay
    // found wrong.
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    ASSERT_GT(blog, 0) << Std(failure) << "\n" << Std(errors.Shown()) << "\n" << bench.Transcript();
    EXPECT_EQ(captchas.Shown(), row.WizardCaptchas);
    // Shows that the wizard recognised the site from its homepage and stored the matching host
    // row.
    EXPECT_EQ(StoreScalar(QStringLiteral("select CVKDBA_CVKDBH_ID from JEB_VKD_BLOG_ACCOUNT where "
                                         "CVKDBA_NAME = '%1'")
                              .arg(account)),
              QString::number(row.HostId));

    // Written with a picture, published.
    const QString title = UniqueTitle(QStringLiteral("Spring & blossom"));
    // The text ends in a space because the picture is inserted after it.
    TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Blossom everywhere. "));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(InsertPortalPicture(*window, PortalPicture())) << "no picture in the body";
    Shot(shots + QStringLiteral("-editor"), window);
    ASSERT_TRUE(Save(*window));
    // Marks where the publishing requests start, so the search for the article passes over the
    // wizard's requests.
    size_t sent = bench.Replay().Requests().size();
    step("publish", row.Publish(Std(title)));
    ASSERT_TRUE(Share(*window, {{blog}, {}, {}}));
    EXPECT_TRUE(JobDone(title)) << Std(Jobs()) << "\n" << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    // The entry's status is polled, as it may change a little after the job is done.
    EXPECT_TRUE(WaitFor([&] { return EntryPublishStatus(title) == QStringLiteral("2"); }))
        << Std(Jobs());
    // Finds the article among the requests from `from` on and looks for the title, the text and
    // the picture's address in its decoded body. It returns nothing because ASSERT needs a void
    // function. The requests are kept in a local copy, since `article` points into it.
    const auto articleCarries = [&](size_t from, const std::string& text) {
        const std::vector<TReplayRequest> all = bench.Replay().Requests();
        const TReplayRequest* article = ArticleRequest(all, from, row.ArticleTargets);
        ASSERT_NE(article, nullptr) << bench.Transcript();
        const std::string body = Readable(*article);
        EXPECT_NE(body.find(Std(title)), std::string::npos) << body;
        EXPECT_NE(body.find(text), std::string::npos) << body;
        EXPECT_NE(body.find(row.PictureUrl), std::string::npos) << body;
    };
    articleCarries(sent, "Blossom everywhere.");
    // Done: the job has left the outbox.
    EXPECT_NE(ShowOutbox(), nullptr) << "no outbox";
    EXPECT_TRUE(JobField(title, QStringLiteral("CVKDNJ_STATUS")).isNull()) << Std(Jobs());
    Shot(shots + QStringLiteral("-outbox-published"), MainWindow());

    // Edited and shared again.
    QTextEdit* body = Body(*window);
    // Puts the new sentence after the picture, whatever the cursor's place was after the first
    // save.
    body->moveCursor(QTextCursor::End);
    Type(body, QStringLiteral(" Second thoughts."));
    ASSERT_TRUE(Save(*window));
    // The mark is moved on, so the article sent when publishing cannot pass for the edited one.
    sent = bench.Replay().Requests().size();
    step("edit", row.Edit(Std(title)));
    ASSERT_TRUE(Share(*window, {{blog}, {}, {}}));
    EXPECT_TRUE(JobDone(title)) << Std(Jobs()) << "\n" << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    articleCarries(sent, "Second thoughts.");
    EXPECT_TRUE(JobField(title, QStringLiteral("CVKDNJ_STATUS")).isNull()) << Std(Jobs());
    window->CloseByProgram();

    // Deleted from the blog.
    step("delete", row.Delete());
    // An empty result means the delete was started; otherwise the text says why not.
    const QString deleted = DeletePortalPost(blog, title);
    ASSERT_TRUE(deleted.isEmpty()) << Std(deleted);
    EXPECT_TRUE(JobDone(title)) << Std(Jobs()) << "\n" << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    EXPECT_TRUE(JobField(title, QStringLiteral("CVKDNJ_STATUS")).isNull()) << Std(Jobs());
    // The row disappears from the list some time after the job ends, so it is polled for up to ten
    // seconds. A negative row means not found.
    EXPECT_TRUE(
        WaitFor([&] { return FindRow(LibraryGrid(), title) < 0; }, std::chrono::seconds(10)))
        << "the deleted post is still listed";
    Shot(shots + QStringLiteral("-blog-after-delete"), MainWindow());
    EXPECT_NE(ShowOutbox(), nullptr) << "no outbox";
    Shot(shots + QStringLiteral("-outbox-deleted"), MainWindow());
    EXPECT_TRUE(errors.Shown().isEmpty()) << Std(errors.Shown());
}

// BabyTree takes titles of at most 25 characters: a longer one is refused in
// the outbox before anything is sent.
TEST_F(PortalSiteJourney, ABabyTreeTitleOf26CharactersIsRefusedInTheOutboxWithNothingSent) {
    // This test has no table row, so GetParam() must not be used here; the roles and the wizard's
    // answers are named directly.
    TProgramSiteBench bench(kBtRoles);
    bench.Replay().Expect(BtWizard());
    const TErrorWindows errors;
    QString failure;
    const QString account = QStringLiteral("Jane on BabyTree ") + UniqueTitle(QString()).trimmed();
    const int32_t blog =
        AddPortalAccount({QString::fromStdString(kBtDiary),
                          account,
                          QStringLiteral("jane.b") + UniqueTitle(QString()).trimmed(),
                          QStringLiteral("p&ss+w=rd"),
                          QStringLiteral("babytree-long"),
                          {},
                          nullptr},
                         failure);
    ASSERT_GT(blog, 0) << Std(failure) << "\n" << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    // The count after the wizard. It is compared again after the refusal and after the clean-up,
    // and an equal count proves that nothing was sent.
    const size_t sent = bench.Replay().Requests().size();

    const QString title = QStringLiteral("Twenty-six ") + UniqueTitle(QStringLiteral("chars"));
    // "Twenty-six " has 11 characters, so UniqueTitle has to add 14 to reach 25. The check stops
    // the test if that length ever changes; the added '!' then makes exactly 26, one over the
    // limit.
    ASSERT_EQ(title.size(), 25);
    const QString longer = title + QLatin1Char('!');
    TfrmKibRichTextEditor* window = WriteEntry(longer, QStringLiteral("Too long a title."));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Save(*window));
    ASSERT_TRUE(Share(*window, {{blog}, {}, {}}));
    ASSERT_TRUE(WaitFor([&] {
        return JobField(longer, QStringLiteral("CVKDNJ_STATUS")).toInt() == kKibJobFail;
    })) << Std(Jobs());
    EXPECT_EQ(bench.Replay().Requests().size(), sent) << bench.Transcript();
    const QString reason = StoreScalar(QStringLiteral("select CVKDNJ_FAILED_REASON from "
                                                      "JEB_VKD_ROTASK_JOB where CVKDNJ_DESCRIPTION "
                                                      "= '%1'")
                                           .arg(longer));
    // The stored reason is the site's limit in Chinese, and it names the number 25. The outbox row
    // is searched for that number below.
    EXPECT_TRUE(reason.contains(QStringLiteral("标题不能超过25个字"))) << Std(reason);
    QAbstractItemView* outbox = ShowOutbox();
    ASSERT_NE(outbox, nullptr) << "no outbox";
    int row = -1;
    // The predicate stores the row as it polls; the text check and the deletion below both use it.
    ASSERT_TRUE(
        WaitFor([&] { return (row = FindRow(outbox, longer)) >= 0; }, std::chrono::seconds(10)))
        << "the outbox does not list the refused job";
    EXPECT_TRUE(RowTexts(outbox, row).join(QLatin1Char(' ')).contains(QStringLiteral("25")))
        << Std(RowTexts(outbox, row).join(QLatin1Char('|')));
    Shot(QStringLiteral("babytree-outbox-refused"), MainWindow());
    window->CloseByProgram();
    // Deleted from the outbox, as the user clears it.
    SetMessageAnswers({{QStringLiteral("stop processing"), IDYES}});
    SelectRow(outbox, row);
    // If the command cannot be run, the Delete key does the same job. The list needs the focus
    // first, so that it is the one handling the key.
    if (!RunCommand(QStringLiteral("acDeleteBlog"))) {
        outbox->setFocus();
        QTest::keyClick(outbox, Qt::Key_Delete);
    }
    EXPECT_TRUE(WaitFor([&] { return FindRow(outbox, longer) < 0; }, std::chrono::seconds(20)))
        << Std(Jobs());
    // Clearing the refused job must not reach the site either.
    EXPECT_EQ(bench.Replay().Requests().size(), sent) << bench.Transcript();
}

// Makes one test for each row of the table, named after the site, so a single site can be picked
// with a gtest filter.
INSTANTIATE_TEST_SUITE_P(Sites, PortalSiteJourney, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
