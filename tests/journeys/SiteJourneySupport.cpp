#include "SiteJourneySupport.h"

#include "JourneyHarness.h"

#include "JebHTTPIntf.h"
#include "JebNavBar.h"
#include "KibFrameBlogCategories.h"
#include "KibRichTextEditor.h"
#include "Library.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace journey {

struct TProgramSiteBench::TSettings {
    IPtr<IJebHTTPSettings> Http;
};

namespace {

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
    const int refused = table.takeLast().section(QLatin1Char(':'), -1).toInt();
    table << QStringLiteral("127.0.0.1:%1:127.0.0.1:%1").arg(port);
    if (!settings.SetConnectTo(table, refused))
        throw std::runtime_error("the peer's address was refused in the connect-to table");
}

}  // namespace

TProgramSiteBench::TProgramSiteBench(std::vector<std::pair<std::string, std::string>> roles)
    : settings_(std::make_unique<TSettings>()) {
    settings_->Http = ProgramHttpSettings();
    replay_ = std::make_unique<TSiteReplay>(*settings_->Http, std::move(roles));
    KeepPeerReachable(*settings_->Http);
}

TProgramSiteBench::~TProgramSiteBench() {
    // The bench puts the table it found back.
    replay_.reset();
}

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

QString TickCategory(TfrmKibRichTextEditor& window, const QString& name) {
    TJebNavBar* pane = window.NavBar();
    if (!pane)
        return QStringLiteral("the editor has no information pane");
    if (!pane->isVisible() && !RunCommand(QStringLiteral("acInfoBarShowHide"), &window))
        return QStringLiteral("the information pane does not show");
    if (pane->IsCollapsed())
        pane->SetCollapsed(false);
    int page = -1;
    for (int i : pane->GroupOrder())
        if (pane->GroupCaption(i).contains(QStringLiteral("Categor")))
            page = i;
    if (page < 0)
        return QStringLiteral("the editor has no Category page");
    pane->SetActiveGroup(page);
    TframBlogCategories* categories = nullptr;
    (void)WaitFor(
        [&] {
            for (QWidget* w : window.findChildren<QWidget*>())
                if (auto* frame = dynamic_cast<TframBlogCategories*>(w);
                    frame && frame->isVisible())
                    categories = frame;
            return categories != nullptr;
        },
        std::chrono::seconds(5));
    QAbstractItemView* tree = categories ? categories->cxdbtlBlogCategories() : nullptr;
    if (!tree)
        return QStringLiteral("the Category page shows no blog categories");
    QModelIndexList found;
    (void)WaitFor(
        [&] {
            found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1,
                                         Qt::MatchRecursive);
            return found.size() == 1;
        },
        std::chrono::seconds(10));
    if (found.size() != 1)
        return QStringLiteral("the category is not listed");
    const QModelIndex row = found.first();
    QModelIndex box = row;
    for (int column = 0; column < tree->model()->columnCount(row.parent()); ++column)
        if (row.siblingAtColumn(column).data(Qt::CheckStateRole).isValid())
            box = row.siblingAtColumn(column);
    tree->scrollTo(box);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(box).center());
    QApplication::processEvents();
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
    e.Body = "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + value +
             "</value></param></params></methodResponse>";
    return e;
}

std::string XmlRpcMethod(const TReplayRequest& request) {
    static const std::string open = "<methodName>";
    const size_t at = request.Body.find(open);
    if (at == std::string::npos)
        return {};
    const size_t from = at + open.size();
    const size_t to = request.Body.find('<', from);
    return request.Body.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

}  // namespace journey
