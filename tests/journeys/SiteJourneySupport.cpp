/*
 * Walks a blog site from adding the account to deleting a post in the running program, against a
 * bench that replays the site's answers. WalkSiteJourney is the spine: before each step it tells
 * the bench what to expect, then works the program's windows, then asks for the verdict and hands
 * the sent requests to the journey's checks. Timer-driven watchers close error windows and answer
 * captchas meanwhile. The small builders near the end make the expected exchanges, and the form
 * readers take the sent ones apart. The bench works on the program's own HTTP settings, so it must
 * outlive the steps.
 */
#include "SiteJourneySupport.h"

#include "JourneyHarness.h"
#include "TestPaths.h"

#include "JebDBTreeList.h"
#include "JebHTTPIntf.h"
#include "JebNavBar.h"
#include "KibDialogs.h"
#include "KibDlgCaptchaAuthentication.h"
#include "KibFrameBlogCategories.h"
#include "KibLibDlg.h"
#include "KibRichTextEditor.h"
#include "KibWizardBlogAccount.h"
#include "Library.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace journey {

struct TProgramSiteBench::TSettings {
    IPtr<IJebHTTPSettings> Http;
};

namespace {

// Throws when the module or its export is missing, as a bench on other settings would not catch
// the program's requests. GetModuleHandleW finds a loaded module; it does not load one.
IPtr<IJebHTTPSettings> ProgramHttpSettings() {
    // The program has loaded it: the providers' callers read this copy.
    const HMODULE brackel = GetModuleHandleW(QStringLiteral("Brackel.so"));
    if (!brackel)
        throw std::runtime_error("the program has not loaded Brackel.so");
    const auto get =
        reinterpret_cast<void (*)(IInterface**)>(GetProcAddress(brackel, "GetHTTPSettings"));
    if (!get)
        throw std::runtime_error("Brackel.so has no GetHTTPSettings");
    IInterface* raw = nullptr;
    get(&raw);
    return IntfCast<IJebHTTPSettings>(IPtr<IInterface>::Attach(raw));
}

// The bench refuses every target it does not serve; the peer's address joins
// its table for as long as it lives.
void KeepPeerReachable(IJebHTTPSettings& settings) {
    const int port = Peer().Value("WP_PORT").toInt();
    QStringList table = settings.GetConnectTo();
    if (port <= 0 || table.isEmpty())
        return;
    // The last entry is taken out and its final field read as the port for refused targets (9 from
    // an entry ending in :9). Port and table are handed back separately, so the peer's entry
    // stands with the served ones.
    const int refused = table.takeLast().section(QLatin1Char(':'), -1).toInt();
    // An entry that leads to itself: host and port asked for, then host and port to connect to,
    // the same on both sides.
    table << QStringLiteral("127.0.0.1:%1:127.0.0.1:%1").arg(port);
    if (!settings.SetConnectTo(table, refused))
        throw std::runtime_error("the peer's address was refused in the connect-to table");
}

}  // namespace

TProgramSiteBench::TProgramSiteBench(std::vector<std::pair<std::string, std::string>> roles)
    : settings_(std::make_unique<TSettings>()) {
    settings_->Http = ProgramHttpSettings();
    replay_ = std::make_unique<TSiteReplay>(*settings_->Http, std::move(roles));
    // Comes after the bench is made: it takes the table's last entry for the refusing one, and an
    // empty table is left alone.
    KeepPeerReachable(*settings_->Http);
}

// settings_ still holds the interface at this point, which the bench needs to restore the table.
TProgramSiteBench::~TProgramSiteBench() {
    // The bench puts the table it found back.
    replay_.reset();
}

// One line for each request, such as "POST blog /xmlrpc.php (wp.newPost)"; the brackets come only
// when the body names an XML-RPC method.
std::string TProgramSiteBench::Transcript() const {
    std::string text;
    for (const TReplayRequest& r : replay_->Requests()) {
        text += r.Method + " " + r.Role + " " + r.Target;
        const std::string method = XmlRpcMethod(r);
        if (!method.empty())
            text += " (" + method + ")";
        text += "\n";
    }
    return text;
}

struct TErrorWindows::TState {
    QTimer Timer;
    QStringList Texts;
};

TErrorWindows::TErrorWindows() : state_(std::make_unique<TState>()) {
    TState* state = state_.get();
    // The timer also fires inside the event loop of a modal window, which is how an error window
    // can be closed while the code that opened it is still waiting.
    QObject::connect(&state->Timer, &QTimer::timeout, &state->Timer, [state] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("frmKibWizardAlertDetails"))
            return;
        QString text;
        if (auto* label = modal->findChild<QLabel*>(QStringLiteral("lblDetails")))
            text = label->text();
        if (auto* memo = modal->findChild<QPlainTextEdit*>(QStringLiteral("memDetails")))
            text += QLatin1Char(' ') + memo->toPlainText();
        state->Texts << text.trimmed();
        Shot(QStringLiteral("error-details"), modal);
        if (auto* close = modal->findChild<QPushButton*>(QStringLiteral("btnClose")))
            close->click();
        else
            modal->close();
    });
    state->Timer.start(50);
}

TErrorWindows::~TErrorWindows() {
    state_->Timer.stop();
}

QString TErrorWindows::Shown() const {
    return state_->Texts.join(QStringLiteral(" | "));
}

struct TCaptchaWindows::TState {
    QTimer Timer;
    QString Code;
    int Answered = 0;
    int Pictures = 0;
    QElapsedTimer Since;
};

TCaptchaWindows::TCaptchaWindows(QString code) : state_(std::make_shared<TState>()) {
    TState* state = state_.get();
    state->Code = std::move(code);
    state->Since.start();
    QObject::connect(&state->Timer, &QTimer::timeout, &state->Timer, [state] {
        // One answer per picture: the window clears its field for the next.
        if (state->Since.elapsed() < 300)
            return;
        // An empty field marks a window that waits for a code; one with text in it was answered
        // and has not moved on.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<TfrmKibDlgCaptchaAuthentication*>(w);
            if (!dialog || !dialog->isVisible() || !dialog->cxedPictureCharacters()->isVisible() ||
                !dialog->cxedPictureCharacters()->text().isEmpty())
                continue;
            // Counted apart from the answers, so that the walk can tell a code typed over a real
            // picture from one typed over a blank. A picture one pixel wide does not count.
            const QPixmap shown = dialog->imgCaptcha()->pixmap();
            if (!shown.isNull() && shown.width() > 1)
                ++state->Pictures;
            Type(dialog->cxedPictureCharacters(), state->Code);
            Shot(QStringLiteral("captcha"), dialog);
            auto* confirmed = dialog->findChild<QPushButton*>(QStringLiteral("cxbtnConfirmed"));
            Click(confirmed && confirmed->isVisible() ? confirmed : dialog->btnOk());
            ++state->Answered;
            // The pause starts anew with each answer: the timer goes on ticking at 50 ms, but the
            // next window is looked for no sooner than 300 ms later.
            state->Since.restart();
            return;
        }
    });
    state->Timer.start(50);
}

TCaptchaWindows::~TCaptchaWindows() {
    state_->Timer.stop();
}

int TCaptchaWindows::Answered() const {
    return state_->Answered;
}

int TCaptchaWindows::PicturesShown() const {
    return state_->Pictures;
}

// Blog passes through three values: 0 while nothing succeeded, -1 when the wizard reports the
// account, then the id from the store. The caller sees no -1, since the query below overwrites it.
TSiteAccountAdded AddSiteAccount(const TSiteAccount& account) {
    TSiteAccountAdded added;
    // Lives only inside this function, so it is gone before the walk makes its own, and no two of
    // them type into one window.
    const TCaptchaWindows captchas(account.Code);
    const QString stem = account.Name.section(QLatin1Char(' '), 0, 0).toLower();
    TModalAnswer wizardAnswer(Named(QStringLiteral("frmKibWizardBlogAccount")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardBlogAccount&>(w);
        const auto page = [&wizard] { return WizardPage(wizard); };
        const auto settled = [&] { return WizardSettled(wizard); };
        TypeBlogAddress(wizard, account.Homepage);
        Shot(stem + QStringLiteral("-homepage"), &w);
        wizard.acNext()->trigger();
        if (page() == 12)
            wizard.acNext()->trigger();
        if (!WaitFor([&] { return page() == 3; }, std::chrono::seconds(20))) {
            added.Why = QStringLiteral("no account page (page %1)").arg(page());
            w.close();
            return;
        }
        TypeAccount(wizard, account.Name, account.User, account.Password);
        Shot(stem + QStringLiteral("-account"), &w);
        wizard.acNext()->trigger();
        (void)settled();
        // Storage and back-up skipped; the template fetched when asked.
        bool fetched = false;
        // Five rounds hold a way such as 13 cancelled, 17 taken with Next, 17 again cancelled, 18
        // cancelled, and page 4, which ends the loop. The bound keeps a page that does not give
        // way from holding the loop forever.
        for (int step = 0; step < 5; ++step) {
            if (page() == 17 && account.Template && !fetched) {
                Shot(stem + QStringLiteral("-template-page"), &w);
                wizard.acNext()->trigger();
                fetched = true;
            } else if (page() == 13 || page() == 17 || page() == 18) {
                wizard.PressCancel();
            } else {
                break;
            }
            (void)settled();
        }
        // Why set here also keeps Blog at 0 below, so a missing template fails the account even
        // when the wizard ended well.
        if (account.Template && !fetched)
            added.Why = QStringLiteral("the wizard offered no template");
        Shot(stem + QStringLiteral("-setup-complete"), &w);
        if (page() == 4 && wizard.AccountAdded() && added.Why.isEmpty())
            added.Blog = -1;
        else if (added.Why.isEmpty())
            added.Why = QStringLiteral("the wizard ended on page %1").arg(page());
        if (page() == 4)
            wizard.acNext()->trigger();
        if (w.isVisible())
            w.close();
    });
    if (!RunCommand(QStringLiteral("acNewBlogAccount")))
        return {0, 0, QStringLiteral("no Blog Account command")};
    if (!WaitFor([&] { return wizardAnswer.Answered(); }, std::chrono::seconds(20)))
        return {0, 0, QStringLiteral("no account wizard")};
    added.Captchas = captchas.Answered();
    if (added.Blog == 0)
        return added;
    // A quote in the name would end the SQL text early: Jane's becomes Jane''s. The copy is needed
    // because replace changes the string it is called on.
    const QString name = QString(account.Name).replace(QLatin1Char('\''), QStringLiteral("''"));
    added.Blog = StoreScalar(QStringLiteral("select first 1 l.CVKDBL_ID from JEB_VKD_BLOG_LIST l "
                                            "join JEB_VKD_BLOG_ACCOUNT a on a.CVKDBA_ID = "
                                            "l.CVKDBL_CVKDBA_ID where a.CVKDBA_NAME = '%1'")
                                 .arg(name))
                     .toInt();
    if (added.Blog == 0)
        added.Why = QStringLiteral("the account's blog is not stored");
    return added;
}

QString DeleteFromBlog(int32_t blog, const QString& title) {
    if (!ShowWebDiaryNode(blog))
        return QStringLiteral("the blog is not in the Web Diary tree");
    int row = -1;
    if (!WaitFor([&] { return (row = FindRow(LibraryGrid(), title)) >= 0; },
                 std::chrono::seconds(10)))
        return QStringLiteral("the blog's posts do not list the post");
    SelectRow(LibraryGrid(), row);
    TModalAnswer confirm(Named(QStringLiteral("frmKibDlgDeleteBlogConfirmation")),
                         [&](QWidget& dialog) {
                             Shot(QStringLiteral("delete-question"), &dialog);
                             Click(Find<QRadioButton>(QStringLiteral("rbLocalWeb"), &dialog));
                             Click(Find<QPushButton>(QStringLiteral("btnYes"), &dialog));
                         });
    SetMessageAnswers({{QStringLiteral("delete"), IDYES}, {QStringLiteral("Delete"), IDYES}});
    if (!RunCommand(QStringLiteral("acDeleteBlog")))
        return QStringLiteral("Delete Post is not enabled");
    // The answered question only starts the work, so the job has to end well first and then the
    // row has to leave the list; both are waited for.
    if (!JobDone(title))
        return QStringLiteral("the delete did not end well: ") + Jobs();
    if (!WaitFor([&] { return FindRow(LibraryGrid(), title) < 0; }, std::chrono::seconds(10)))
        return QStringLiteral("the deleted post is still listed");
    Shot(QStringLiteral("blog-posts-after-delete"), MainWindow());
    return {};
}

namespace {

std::vector<TReplayRequest> SentSince(TProgramSiteBench& bench, size_t from) {
    std::vector<TReplayRequest> all = bench.Replay().Requests();
    // A start beyond the end is cut to the end and gives an empty list. With 8 requests before a
    // step, from is 8, and the step's first request is index 0 for its check.
    return {all.begin() + long(std::min(from, all.size())), all.end()};
}

bool Published(const QString& title) {
    return WaitFor([&] {
        return StoreScalar(QStringLiteral("select CVKDAR_PUBLISH_STATUS from JEB_VKD_ARTICLE "
                                          "where CVKDAR_ARTICLE_TITLE = '%1'")
                               .arg(title)) == QStringLiteral("2");
    });
}

}  // namespace

// The steps build on each other: the ASSERTs stop the walk where the next step could not run, the
// EXPECTs note a failure and go on. bench is declared first and so destroyed last, after the
// watchers and the trace that refers to it.
void WalkSiteJourney(const TSiteJourney& journey) {
    TProgramSiteBench bench(journey.Roles);
    ClearMessages();
    SetMessageAnswers({});
    const TErrorWindows errors;
    const auto trace = [&] {
        return errors.Shown().toStdString() + "\n" +
               MessagesShown().join(QLatin1Char('|')).toStdString() + "\n" + bench.Transcript();
    };
    const std::string stem =
        journey.Account.Name.section(QLatin1Char(' '), 0, 0).toLower().toStdString();

    bench.Replay().Expect(journey.AddAccount());
    const TSiteAccountAdded added = AddSiteAccount(journey.Account);
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    ASSERT_GT(added.Blog, 0) << added.Why.toStdString() << "\n" << trace();
    EXPECT_EQ(added.Captchas, journey.Captchas);
    if (journey.CheckAccount)
        journey.CheckAccount(bench.Replay().Requests());

    // Written in the editor, a picture put in when the site takes one.
    const QString title = UniqueTitle(QString::fromStdString("Tea " + stem));
    // The title is the key by which the job, the store and the grid find the entry, so it has to
    // be unique among them.
    const std::string name = title.toStdString();
    TfrmKibRichTextEditor* window = WriteEntry(title, QString::fromLatin1(kJourneyBody));
    ASSERT_NE(window, nullptr);
    if (journey.WithPicture) {
        const QString picture = TestDataDir() + QStringLiteral("/peers/wordpress/picture.png");
        SetKibFileDialogHook([picture](const TKibFileDialogRequest&, QStringList& files) {
            files = {picture};
            return true;
        });
        ASSERT_TRUE(RunCommand(QStringLiteral("acPicture"), window)) << "no Picture command";
        EXPECT_TRUE(WaitObjectInBody(*window, std::chrono::seconds(10)))
            << "no picture in the body";
        SetKibFileDialogHook({});
    }
    Shot(QString::fromStdString(stem + "-editor"), window);
    ASSERT_TRUE(Save(*window));
    // Counts from here through publish and edit, which is why the edit's check adds both numbers:
    // one code for each gives 2.
    const TCaptchaWindows captchas(journey.Account.Code);
    size_t from = bench.Replay().Requests().size();
    bench.Replay().Expect(journey.Publish(name));
    ASSERT_TRUE(Share(*window, {{added.Blog}, {}, {}}));
    EXPECT_TRUE(JobDone(title)) << Jobs().toStdString() << "\n" << trace();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    EXPECT_TRUE(Published(title)) << Jobs().toStdString();
    EXPECT_EQ(captchas.Answered(), journey.PostCaptchas);
    if (journey.CheckPublish)
        journey.CheckPublish(SentSince(bench, from), name);
    EXPECT_NE(ShowOutbox(), nullptr) << "no outbox";
    Shot(QString::fromStdString(stem + "-outbox-published"), MainWindow());

    // Edited and shared again: the same post on the site.
    QTextEdit* body = Body(*window);
    // The caret goes to the end first, or the addition would land wherever it stood and differ
    // from the text the site plays back.
    body->moveCursor(QTextCursor::End);
    Type(body, QString::fromLatin1(kJourneyEdit));
    ASSERT_TRUE(Save(*window));
    from = bench.Replay().Requests().size();
    bench.Replay().Expect(journey.Edit(name));
    ASSERT_TRUE(Share(*window, {{added.Blog}, {}, {}}));
    EXPECT_TRUE(JobDone(title)) << Jobs().toStdString() << "\n" << trace();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    EXPECT_EQ(captchas.Answered(), journey.PostCaptchas + journey.EditCaptchas);
    // Each code was typed over the site's picture shown in the window.
    EXPECT_EQ(captchas.PicturesShown(), captchas.Answered());
    if (journey.CheckEdit)
        journey.CheckEdit(SentSince(bench, from), name);
    window->CloseByProgram();

    // Deleted from the blog, post and archive.
    bench.Replay().Expect(journey.Delete(name));
    const QString deleted = DeleteFromBlog(added.Blog, title);
    EXPECT_TRUE(deleted.isEmpty()) << deleted.toStdString() << "\n" << trace();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    EXPECT_NE(ShowOutbox(), nullptr) << "no outbox";
    Shot(QString::fromStdString(stem + "-outbox-deleted"), MainWindow());
    // Error windows are closed as they come, so one that did not hinder a step is judged only
    // here.
    EXPECT_TRUE(errors.Shown().isEmpty()) << errors.Shown().toStdString();
}

QString TickCategory(TfrmKibRichTextEditor& window, const QString& name) {
    if (const QString failed = OpenInfoPane(window); !failed.isEmpty())
        return failed;
    TJebNavBar* pane = window.NavBar();
    int page = -1;
    for (int i : pane->GroupOrder())
        if (pane->GroupCaption(i).contains(QStringLiteral("Categor")))
            page = i;
    if (page < 0)
        return QStringLiteral("the editor has no Category page");
    pane->SetActiveGroup(page);
    QAbstractItemView* tree = nullptr;
    QModelIndex row;
    if (const QString failed =
            FindCategoryRow(window, name, QStringLiteral("the category is not listed"), tree, row);
        !failed.isEmpty())
        return failed;
    // The box may be another index than the row's name, so it is the box that is scrolled to,
    // clicked and read.
    const QModelIndex box = TickBoxOf(tree, row);
    tree->scrollTo(box);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(box).center());
    QApplication::processEvents();
    // Read from the model after the events ran, since a click that missed raises no error of its
    // own.
    if (box.data(Qt::CheckStateRole).toInt() != Qt::Checked)
        return QStringLiteral("the click did not tick the category");
    Shot(QStringLiteral("category-ticked"), &window);
    return {};
}

TReplayExchange Page(const std::string& role, const std::string& target, std::string body,
                     std::string charset) {
    TReplayExchange e;
    e.Role = role;
    e.Target = target;
    e.Body = std::move(body);
    e.Charset = std::move(charset);
    return e;
}

TReplayExchange XmlRpcAnswer(const std::string& role, const std::string& target,
                             const std::string& value) {
    TReplayExchange e;
    e.Role = role;
    e.Method = "POST";
    e.Target = target;
    e.ContentType = "text/xml";
    // value goes in as it is, so it has to be XML already: a typed element, with an ampersand in
    // its text escaped.
    e.Body = "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + value +
             "</value></param></params></methodResponse>";
    return e;
}

TReplayExchange FormPost(const std::string& role, const std::string& target, std::string answer,
                         std::vector<std::pair<std::string, std::string>> form) {
    TReplayExchange e = Page(role, target, std::move(answer));
    e.Method = "POST";
    // No form given means the fields are not compared, and not that the form must be empty.
    e.CheckForm = !form.empty();
    e.Form = std::move(form);
    return e;
}

// first is taken by value and returned, so calls can be nested: the inner list comes first, and
// the lists keep the order the requests are expected in.
std::vector<TReplayExchange> Then(std::vector<TReplayExchange> first,
                                  const std::vector<TReplayExchange>& next) {
    first.insert(first.end(), next.begin(), next.end());
    return first;
}

TReplayExchange Varying(TReplayExchange exchange, std::string pattern) {
    exchange.TargetPattern = std::move(pattern);
    return exchange;
}

TReplayExchange Picture(const std::string& role, const std::string& target, std::string bytes,
                        const std::string& type) {
    TReplayExchange e = Page(role, target, std::move(bytes));
    e.ContentType = type;
    return e;
}

std::vector<std::pair<std::string, std::string>> FormOf(const TReplayRequest& request,
                                                        const std::string& charset) {
    std::vector<std::pair<std::string, std::string>> fields;
    QStringDecoder decode(charset.c_str());
    for (const QByteArray& pair : QByteArray::fromStdString(request.Body).split('&')) {
        const qsizetype at = pair.indexOf('=');
        // Plus signs go before the percent codes: p%2Bq+r becomes "p%2Bq r" and then "p+q r". The
        // other way round the decoded plus would turn into a space too.
        const auto text = [&decode](QByteArray raw) {
            raw.replace('+', ' ');
            return QString(decode(QByteArray::fromPercentEncoding(raw))).toStdString();
        };
        // Only the first equals sign divides: a=b=c gives a and b=c. A pair without one is a name
        // with an empty value.
        fields.emplace_back(text(pair.left(at < 0 ? pair.size() : at)),
                            at < 0 ? std::string() : text(pair.mid(at + 1)));
    }
    return fields;
}

// Form fields are searched before multipart parts, and the first of several alike wins. A missing
// field and an empty one both give an empty text, so a check for emptiness cannot tell them apart.
std::string FieldOf(const TReplayRequest& request, const std::string& name,
                    const std::string& charset) {
    for (const auto& [n, v] : FormOf(request, charset))
        if (n == name)
            return v;
    for (const TReplayPart& part : request.Parts)
        if (part.Name == name)
            return part.Content;
    return {};
}

std::string TinyJpeg() {
    // A real picture of a code, so that the captcha window has one to show.
    QImage image(80, 28, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("k7x2"));
    // The painter has to let go of the image before it is saved.
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return buffer.data().toStdString();
}

std::string XmlRpcMethod(const TReplayRequest& request) {
    static const std::string open = "<methodName>";
    const size_t at = request.Body.find(open);
    if (at == std::string::npos)
        return {};
    const size_t from = at + open.size();
    const size_t to = request.Body.find('<', from);
    // An unclosed name runs to the end of the body: without a '<' the length is npos, and substr
    // then takes the rest.
    return request.Body.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

}  // namespace journey
