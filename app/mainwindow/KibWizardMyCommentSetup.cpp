/*
 * Runs a wizard that records one post to be notified about a comment, by TrackBack, by Pingback,
 * or by searching the post's permalink for either address. Next and Back arrive in NextPage and
 * PreviousPage, which check or prefill fields and hand over to ShowPage. A search ends in
 * DiscoveryCompleted, on whatever thread reports it: the result is stored under resultLock_, and a
 * message to window_ makes WndProc open the result page or return to the permalink. Save builds
 * the record for the details page that ShowPage opened last and needs the module set by StartAdd
 * or StartEdit.
 */
#include "KibWizardMyCommentSetup.h"

#include "KibDataArticlePingServer.h"
#include "KibLibDlg.h"
#include "MessageWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Serves both as the starting text of the address fields and as the mark of an unfilled one:
// Validate refuses a field that holds just this prefix, so UrlEdit and Reset have to write the
// same text.
const QString kHttp = QStringLiteral("http://");

// Visible stays true for each button built here, so a page that switches Back or Next off shows it
// disabled instead of taking it away.
TJovButtonPropertiesRec Button(bool enabled, uint8_t kind) {
    TJovButtonPropertiesRec rec;
    rec.Enabled = enabled;
    rec.CaptionKind = kind;
    rec.Visible = true;
    return rec;
}

QLineEdit* UrlEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(kHttp, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// A double click on a choice works as Next.
class TDoubleClickNext final : public QObject {
public:
    // The parent owns the filter, so passing the watched button ties their lifetimes together.
    // Ownership alone watches nothing: installEventFilter still has to be called on the button.
    TDoubleClickNext(QObject* parent, std::function<void()> next)
        : QObject(parent), next_(std::move(next)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The first click of the pair has already checked the radio button, so next_ moves on with
        // the choice under the mouse. The event then goes on to the button as usual.
        if (event->type() == QEvent::MouseButtonDblClick)
            next_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> next_;
};

// Takes over widgets created without a parent: the page becomes their owner and stacks them in
// list order, with the stretch keeping them at the top. Radio buttons given to the same page
// become siblings, which is what lets Qt keep them exclusive without a button group.
QWidget* Page(const char* name, QList<QWidget*> widgets) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    for (QWidget* w : widgets) {
        w->setParent(page);
        layout->addWidget(w);
    }
    layout->addStretch(1);
    return page;
}

QLabel* Caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

}  // namespace

TfrmKibWizardMyCommentSetup::TfrmKibWizardMyCommentSetup(QWidget* parent) : TfrmJovWizard(parent) {
    setObjectName(QStringLiteral("frmKibWizardMyCommentSetup"));
    setWindowTitle(QStringLiteral("My Comment"));
    connect(acCancel(), &QAction::triggered, this, [this] { CancelWizard(); });
    resize(500, 380);
    // Exists before the discovery receiver is registered below, because DiscoveryCompleted sends
    // its page change to this window's handle.
    window_ = std::make_unique<TMessageWindow>(
        [this](UINT msg, WPARAM w, LPARAM l) { return WndProc(msg, w, l); });

    cxrbTrackback = new QRadioButton(QStringLiteral("TrackBack"));
    cxrbTrackback->setObjectName(QStringLiteral("cxrbTrackback"));
    cxrbPingBack = new QRadioButton(QStringLiteral("Pingback"));
    cxrbPingBack->setObjectName(QStringLiteral("cxrbPingBack"));
    cxrbAutoDiscover = new QRadioButton(QStringLiteral("Auto Discovery"));
    cxrbAutoDiscover->setObjectName(QStringLiteral("cxrbAutoDiscover"));
    cxrbTrackback->setChecked(true);
    for (QRadioButton* r : {cxrbTrackback, cxrbPingBack, cxrbAutoDiscover}) {
        QFont bold = r->font();
        bold.setBold(true);
        r->setFont(bold);
        r->installEventFilter(new TDoubleClickNext(r, [this] { GoNext(); }));
    }
    auto* main = cxtsMain();
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->addWidget(cxrbTrackback);
    mainLayout->addWidget(Caption(QStringLiteral("Enter the TrackBack URL of the target post.")));
    mainLayout->addWidget(cxrbPingBack);
    mainLayout->addWidget(
        Caption(QStringLiteral("Enter the Pingback URL and the permalink of the target post.")));
    mainLayout->addWidget(cxrbAutoDiscover);
    mainLayout->addWidget(Caption(
        QStringLiteral("Find the notification URL from the permalink of the target post.")));
    mainLayout->addStretch(1);

    // The AddPage calls from here on follow the page constants: permalink 1, Pingback 2, TrackBack
    // 3, progress 4, result 5, with cxtsMain as page 0. A page inserted between them shifts the
    // later ones, and the constants have to move with it.
    cxedBlogPermalink = UrlEdit(nullptr, "cxedBlogPermalink");
    AddPage(
        Page("cxtsAutoDiscoverInfo", {Caption(QStringLiteral("Permalink:")), cxedBlogPermalink}));
    cxedPingbackPingURL = UrlEdit(nullptr, "cxedPingbackPingURL");
    cxedPingbackTargetPermalink = UrlEdit(nullptr, "cxedPingbackTargetPermalink");
    AddPage(Page("cxtsPingbackInfo", {Caption(QStringLiteral("Pingback URL:")), cxedPingbackPingURL,
                                      Caption(QStringLiteral("Target Blog Article URL:")),
                                      cxedPingbackTargetPermalink}));
    cxedTrackbackPingURL = UrlEdit(nullptr, "cxedTrackbackPingURL");
    AddPage(Page("cxtsTrackbackInfo",
                 {Caption(QStringLiteral("TrackBack URL:")), cxedTrackbackPingURL}));
    lblProgress = new QLabel;
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setAlignment(Qt::AlignCenter);
    AddPage(Page("cxtsProgress", {lblProgress}));
    cxrbResult1 = new QRadioButton(QStringLiteral("TrackBack"));
    cxrbResult1->setObjectName(QStringLiteral("cxrbResult1"));
    cxrbResult2 = new QRadioButton(QStringLiteral("Pingback"));
    cxrbResult2->setObjectName(QStringLiteral("cxrbResult2"));
    lblTrackbackLink = new QLabel;
    lblTrackbackLink->setObjectName(QStringLiteral("lblTrackbackLink"));
    lblPingbackLink = new QLabel;
    lblPingbackLink->setObjectName(QStringLiteral("lblPingbackLink"));
    for (QRadioButton* r : {cxrbResult1, cxrbResult2})
        r->installEventFilter(new TDoubleClickNext(r, [this] { GoNext(); }));
    AddPage(Page("cxtsAutoDiscoverResult",
                 {cxrbResult1, lblTrackbackLink, cxrbResult2, lblPingbackLink}));

    // Registered once the pages are built, since a completion leads to WndProc, which writes to
    // the labels and radio buttons of the result page.
    SetKibPingDiscoveryReceiver(
        this, [this](const TKibPingDiscoveryRec& result) { DiscoveryCompleted(result); });
    ShowPage(kMain);
}

TfrmKibWizardMyCommentSetup::~TfrmKibWizardMyCommentSetup() {
    // First: a completion under way ends before anything here goes.
    ClearKibPingDiscoveryReceiver(this);
    window_.reset();
}

// Keeps a plain pointer to Module, so the module has to outlive the wizard's use of it. The record
// is emptied so that nothing from an earlier edit reaches the new entry.
void TfrmKibWizardMyCommentSetup::StartAdd(TdmArticlePingServer& Module) {
    module_ = &Module;
    record_ = {};
    editMode_ = false;
    ShowPage(kMain);
}

void TfrmKibWizardMyCommentSetup::StartEdit(TdmArticlePingServer& Module) {
    module_ = &Module;
    // Set before ShowPage, which reads it to switch Back off: an edited entry stays with the
    // protocol it was stored under.
    editMode_ = true;
    Module.GetFocusedServer(record_);
    // Type 0 opens the Pingback page with both addresses; any other value opens the TrackBack
    // page, which has no permalink field. The texts go in before ShowPage because setText drops a
    // selection, and ShowPage selects the focused field's text.
    if (record_.Type == 0) {
        cxedPingbackPingURL->setText(record_.PingURL);
        cxedPingbackTargetPermalink->setText(record_.BlogPermalink);
        ShowPage(kPingbackInfo);
    } else {
        cxedTrackbackPingURL->setText(record_.PingURL);
        ShowPage(kTrackbackInfo);
    }
}

int TfrmKibWizardMyCommentSetup::Execute(TdmArticlePingServer& Module) {
    StartAdd(Module);
    return ShowModal();
}

int TfrmKibWizardMyCommentSetup::EditEntry(TdmArticlePingServer& Module) {
    StartEdit(Module);
    return ShowModal();
}

// Builds title, description and button states for one page and applies them in a single step. It
// does no validation, so NextPage has to check the fields before calling it. An index without a
// case of its own gets the texts of the result page.
void TfrmKibWizardMyCommentSetup::ShowPage(int Page) {
    TJovPageInfoRec info;
    info.PageIndex = Page;
    switch (Page) {
        case kMain:
            info.Title = QStringLiteral("Notification Protocol");
            info.Description =
                QStringLiteral("Choose the method for notifying target blog about your comment");
            info.Back = Button(false, 1);
            info.Next = Button(true, 1);
            info.Cancel = Button(true, 1);
            break;
        case kAutoDiscoverInfo:
            info.Title = QStringLiteral("Auto Discovery");
            info.Description = QStringLiteral("Enter information about target blog's permalink");
            info.Back = Button(true, 1);
            info.Next = Button(true, 1);
            info.Cancel = Button(true, 2);
            info.FocusControl = cxedBlogPermalink;
            break;
        case kPingbackInfo:
        case kTrackbackInfo:
            info.Title =
                Page == kPingbackInfo ? QStringLiteral("Pingback") : QStringLiteral("TrackBack");
            info.Description = Page == kPingbackInfo
                                   ? QStringLiteral("Pingback information about the target blog")
                                   : QStringLiteral("TrackBack information about the target blog");
            info.Back = Button(!editMode_, 1);
            info.Next = Button(true, 2);
            info.Cancel = Button(true, 2);
            info.FocusControl = Page == kPingbackInfo ? cxedPingbackPingURL : cxedTrackbackPingURL;
            // Remembers which details page is open, since Save takes the record's type and its
            // source fields from pageKind_: 0 for Pingback, 1 for TrackBack.
            pageKind_ = Page == kPingbackInfo ? 0 : 1;
            break;
        case kProgress:
            info.Title = QStringLiteral("Auto Discovery");
            info.Description =
                QStringLiteral("Notification method and URL found at the target blog's permalink");
            info.Back = Button(false, 1);
            info.Next = Button(false, 1);
            info.Cancel = Button(true, 2);
            break;
        default:
            info.Title = QStringLiteral("Notification Protocol Found");
            info.Description =
                QStringLiteral("Notification method and URL found at the target blog's permalink");
            info.Back = Button(true, 1);
            info.Next = Button(true, 1);
            info.Cancel = Button(true, 2);
            break;
    }
    ApplyPageInfo(info);
    // Pages without a focus control, or with one that is no line edit, give a null cast here and
    // are left alone. Otherwise the text is selected, so typing replaces the prefix or the old
    // address.
    if (auto* edit = qobject_cast<QLineEdit*>(info.FocusControl))
        edit->selectAll();
}

void TfrmKibWizardMyCommentSetup::Reset(QLineEdit* Edit) {
    Edit->setText(kHttp);
}

bool TfrmKibWizardMyCommentSetup::Validate(QLineEdit* Edit, const QString& FieldName) {
    const QString text = Edit->text().trimmed();
    Edit->setText(text);
    if (!text.isEmpty() && text.compare(kHttp, Qt::CaseInsensitive) != 0)
        return true;
    ShowInfoMessage(QStringLiteral("Please enter your %1.").arg(FieldName), this);
    Edit->setFocus();
    Edit->selectAll();
    return false;
}

void TfrmKibWizardMyCommentSetup::FocusBlogPermalink() {
    cxedBlogPermalink->setFocus();
    cxedBlogPermalink->selectAll();
}

void TfrmKibWizardMyCommentSetup::FocusPingbackPingURL() {
    cxedPingbackPingURL->setFocus();
    cxedPingbackPingURL->selectAll();
}

void TfrmKibWizardMyCommentSetup::FocusPingbackTargetPermalink() {
    cxedPingbackTargetPermalink->setFocus();
    cxedPingbackTargetPermalink->selectAll();
}

bool TfrmKibWizardMyCommentSetup::ValidatePermalinkPage() {
    return Validate(cxedBlogPermalink, QStringLiteral("Permalink"));
}

bool TfrmKibWizardMyCommentSetup::ValidatePingbackPage() {
    // The second check runs only if the first passes, so the user gets one message at a time and
    // the focus stays on the first field that needs filling.
    return Validate(cxedPingbackPingURL, QStringLiteral("Pingback URL")) &&
           Validate(cxedPingbackTargetPermalink, QStringLiteral("Target Blog Article URL"));
}

// UrlEdit only says which field gets the focus when the entry is refused; the values come from the
// fields that pageKind_ selects. In an edit, the other members of record_ stay as GetFocusedServer
// filled them.
void TfrmKibWizardMyCommentSetup::Save(QLineEdit* UrlEdit) {
    record_.Type = pageKind_;
    if (pageKind_ == 0) {
        record_.PingURL = cxedPingbackPingURL->text();
        record_.BlogPermalink = cxedPingbackTargetPermalink->text();
    } else {
        record_.PingURL = cxedTrackbackPingURL->text();
        // A refused Pingback save leaves its permalink in record_. Should the user then go back
        // and choose TrackBack, clearing it here keeps that permalink out of the new entry.
        record_.BlogPermalink.clear();
    }
    // A missing module is handled like a refused entry: the message appears and the page stays
    // open, so the text can be changed and saved again.
    if (!module_ || !module_->SaveServer(record_)) {
        ShowInfoMessage(QStringLiteral("The link has already been added."), this);
        UrlEdit->setFocus();
        return;
    }
    FinishWizard();
}

// Leaves the page by calling ShowPage itself, so the page info passed in is not used. A plain
// return keeps the current page, which is how a failed check stops the user.
void TfrmKibWizardMyCommentSetup::NextPage(int currentIndex, TJovPageInfoRec&) {
    switch (currentIndex) {
        case kMain:
            if (cxrbTrackback->isChecked()) {
                // Fields are reset only when the choice differs from the last one. TrackBack,
                // Back, TrackBack again keeps the typed address (0 stays 0); going to Pingback
                // instead (0 to 1) puts both Pingback fields back to the prefix.
                if (lastChoice_ != 0)
                    Reset(cxedTrackbackPingURL);
                lastChoice_ = 0;
                ShowPage(kTrackbackInfo);
            } else if (cxrbPingBack->isChecked()) {
                if (lastChoice_ != 1) {
                    Reset(cxedPingbackPingURL);
                    Reset(cxedPingbackTargetPermalink);
                }
                lastChoice_ = 1;
                ShowPage(kPingbackInfo);
            } else {
                if (lastChoice_ != 2)
                    Reset(cxedBlogPermalink);
                lastChoice_ = 2;
                ShowPage(kAutoDiscoverInfo);
            }
            return;
        case kAutoDiscoverInfo:
            if (!ValidatePermalinkPage())
                return;
            lblProgress->setText(QStringLiteral("Identifying..."));
            // The progress page comes before the request because the answer changes the page too:
            // without a discovery service, DiscoveryCompleted runs right here. In the other order
            // the wizard would end on the progress page, where Back and Next are off.
            ShowPage(kProgress);
            if (IKibPingDiscovery* discovery = KibPingDiscovery())
                discovery->DiscoverPingUrl(cxedBlogPermalink->text());
            else
                DiscoveryCompleted({});
            return;
        case kPingbackInfo:
            if (ValidatePingbackPage())
                Save(cxedPingbackPingURL);
            return;
        case kTrackbackInfo:
            if (Validate(cxedTrackbackPingURL, QStringLiteral("TrackBack URL")))
                Save(cxedTrackbackPingURL);
            return;
        case kAutoDiscoverResult: {
            // A completion may write result_ from another thread, so the addresses are read under
            // the lock.
            std::lock_guard lock(resultLock_);
            if (cxrbResult1->isChecked()) {
                cxedTrackbackPingURL->setText(result_.TrackBackURL);
                ShowPage(kTrackbackInfo);
            } else {
                cxedPingbackPingURL->setText(result_.PingbackURL);
                // The permalink that was searched is also the target article, so the user does not
                // type it twice.
                cxedPingbackTargetPermalink->setText(cxedBlogPermalink->text());
                ShowPage(kPingbackInfo);
            }
            return;
        }
        default:
            return;
    }
}

void TfrmKibWizardMyCommentSetup::PreviousPage(int currentIndex, TJovPageInfoRec&) {
    switch (currentIndex) {
        case kAutoDiscoverInfo:
            ShowPage(kMain);
            return;
        case kPingbackInfo:
        case kTrackbackInfo:
            // Details reached through Auto Discovery go back to the found addresses, which still
            // stand on the result page; those reached by a direct choice go back to the start.
            ShowPage(cxrbAutoDiscover->isChecked() ? kAutoDiscoverResult : kMain);
            return;
        case kAutoDiscoverResult:
            ShowPage(kAutoDiscoverInfo);
            return;
        default:
            return;
    }
}

void TfrmKibWizardMyCommentSetup::DiscoveryCompleted(const TKibPingDiscoveryRec& Result) {
    // Any thread: the result is kept and the window takes the page change.
    bool found = false;
    {
        std::lock_guard lock(resultLock_);
        result_ = Result;
        // One address is enough: a result of 0 with an empty TrackBack and a filled Pingback
        // address counts as found. Any other result code sends the user back to the permalink
        // page.
        found =
            Result.Result == 0 && (!Result.TrackBackURL.isEmpty() || !Result.PingbackURL.isEmpty());
    }
    // Sent after the lock's block has ended. WndProc takes the same non-recursive mutex, so
    // sending while holding it would deadlock.
    SendMessage(window_->Handle(), WM_KIB_MYCOMMENT_WIZARD_PAGE,
                found ? kAutoDiscoverResult : kAutoDiscoverInfo);
}

intptr_t TfrmKibWizardMyCommentSetup::WndProc(uint32_t Msg, uintptr_t WParam, intptr_t) {
    if (Msg != WM_KIB_MYCOMMENT_WIZARD_PAGE)
        return 0;
    int page = static_cast<int>(WParam);
    // Works on a copy, so the lock is free again while the messages and the page change below run.
    TKibPingDiscoveryRec result;
    {
        std::lock_guard lock(resultLock_);
        result = result_;
    }
    // ShowPingbackSetup fills the result page as well as reporting what it found; 0 means neither
    // address, and the page turns into the permalink page.
    if (page == kAutoDiscoverResult &&
        ShowPingbackSetup(result.TrackBackURL, result.PingbackURL) == 0)
        page = kAutoDiscoverInfo;
    if (page == kAutoDiscoverInfo) {
        if (result.Result == 1)
            ShowErrorMessage(QStringLiteral("An error has occurred when executing Auto Discovery. "
                                            "Please make sure that the target blog's permalink is "
                                            "correct."),
                             this);
        else
            ShowInfoMessage(QStringLiteral("No Ping URL found."), this);
    }
    ShowPage(page);
    return 0;
}

uint8_t TfrmKibWizardMyCommentSetup::ShowPingbackSetup(const QString& TrackbackURL,
                                                       const QString& PingbackURL) {
    // TrackBack is the default choice. The Pingback choice replaces it below only when there is a
    // Pingback address and no TrackBack one, so a disabled choice is not left checked while the
    // other can be used.
    cxrbResult1->setChecked(true);
    auto fill = [](QLabel* label, QRadioButton* choice, const QString& url) {
        const bool has = !url.isEmpty();
        const QString shown = has ? url : QStringLiteral("N/A");
        label->setText(shown);
        label->setToolTip(shown);
        label->setEnabled(has);
        choice->setEnabled(has);
    };
    fill(lblTrackbackLink, cxrbResult1, TrackbackURL);
    fill(lblPingbackLink, cxrbResult2, PingbackURL);
    if (!PingbackURL.isEmpty() && !lblTrackbackLink->isEnabled())
        cxrbResult2->setChecked(true);
    // Bit 0 stands for TrackBack and bit 1 for Pingback: with only a Pingback address this gives 0
    // | 2 = 2, with both 1 | 2 = 3.
    return static_cast<uint8_t>((TrackbackURL.isEmpty() ? 0 : 1) | (PingbackURL.isEmpty() ? 0 : 2));
}
