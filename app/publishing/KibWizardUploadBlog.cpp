/*
 * Runs the modal window in which the user ticks blogs for an article, and turns the ticks into
 * publish targets with a picture storage each. Load copies the caller's arguments into the
 * controls, Share checks the choice and builds targets_ and settings_, and HandBack writes these
 * back once the window has closed with mrOk. ExecuteReview takes a shorter path: it skips the
 * controls and sends the caller's targets straight through CompleteTargets. The default picture
 * storage and its set-up page come from two callbacks shared by all windows.
 */
#include "KibWizardUploadBlog.h"

#include "KibBlogSignature.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

namespace {

// A function-local static is built on first use, so the reader can be set before any window exists
// and regardless of static initialization order. It stays empty until SetDefaultStorageReader
// runs.
TfrmKibWizardUploadBlog::TDefaultStorageReader& StorageReader() {
    static TfrmKibWizardUploadBlog::TDefaultStorageReader reader;
    return reader;
}

TfrmKibWizardUploadBlog::TStorageSetup& StorageSetup() {
    static TfrmKibWizardUploadBlog::TStorageSetup setup;
    return setup;
}

// Asks the reader anew on every call, so a storage set up while the window is open is seen by the
// next call. With no reader the result is a default record, whose Id 0 means none.
TVeySelectedAlbumRec DefaultStorage() {
    return StorageReader() ? StorageReader()() : TVeySelectedAlbumRec{};
}

// A storage of this album type is itself a blog: CompleteTargets takes its Id as a blog id and
// looks it up in the tree.
constexpr uint8_t kStorageBlog = 11;
const QString kSelectBlog = QStringLiteral("(Select Blog)");

const QString kStorageQuestion = QStringLiteral(
    "The entry(s) that you are about to publish contain some photos that need to be uploaded "
    "too, but you have not yet set up a default picture upload storage. Do you want to set up a "
    "default picture upload storage now?\r\n\r\nClick \"Yes\" to set up a default picture upload "
    "storage.\r\nClick \"No\" to cancel publishing blogs.");

const QString kScheduleNote = QStringLiteral(
    "Pennolo publishes a web diary with a time to publish at that time and "
    "must be running then; a time missed while Pennolo was closed is published "
    "at its next start.");

}  // namespace

void TfrmKibWizardUploadBlog::SetDefaultStorageReader(TDefaultStorageReader reader) {
    StorageReader() = std::move(reader);
}

void TfrmKibWizardUploadBlog::SetStorageSetup(TStorageSetup setup) {
    StorageSetup() = std::move(setup);
}

TfrmKibWizardUploadBlog::TfrmKibWizardUploadBlog(QWidget* parent) : TfrmJovWizard(parent) {
    setObjectName(QStringLiteral("frmKibWizardUploadBlog"));
    setWindowTitle(QStringLiteral("Share To Web Diary"));
    connect(acCancel(), &QAction::triggered, this, [this] { CancelWizard(); });
    QWidget* page = cxtsMain();
    auto* grid = new QGridLayout(page);
    tree_ = new TframSelectBlogListTree(page, 0);
    TKibBlogListTreeViewOptions options;
    // A click selects the row; only the check box ticks it, so a click on
    // a name never unticks a blog unseen.
    options.ClickToggles = false;
    options.ExpandOnRefresh = false;
    tree_->SetViewOptions(options);
    tree_->SetSelectionColumnVisible(true);
    // The user sets a time to publish per blog right here.
    tree_->SetScheduleColumnsVisible(true);
    grid->addWidget(tree_, 0, 0, 1, 4);
    auto* scheduleNote = new QLabel(kScheduleNote, page);
    scheduleNote->setObjectName(QStringLiteral("lblScheduleNote"));
    scheduleNote->setWordWrap(true);
    grid->addWidget(scheduleNote, 5, 0, 1, 4);

    grid->addWidget(new QLabel(QStringLiteral("Primary blog:"), page), 1, 0);
    primary_ = new QComboBox(page);
    primary_->setObjectName(QStringLiteral("cxpeBlogList"));
    grid->addWidget(primary_, 1, 1, 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("Signature:"), page), 2, 0);
    signature_ = new QComboBox(page);
    signature_->setObjectName(QStringLiteral("cxcbSignature"));
    signature_->addItems(TKibBlogSignature::GetCaptions());
    const int stored = TKibBlogSignature::GetSelectedIndex();
    // The stored index may no longer fit the captions: with 3 captions a stored 3 or -1 falls back
    // to row 0.
    signature_->setCurrentIndex(stored >= 0 && stored < signature_->count() ? stored : 0);
    grid->addWidget(signature_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Icon size:"), page), 2, 2);
    iconSize_ = new QComboBox(page);
    iconSize_->setObjectName(QStringLiteral("cxcbIconSize"));
    // The row order is the stored value: HandBack returns the row number as the icon size, so
    // reordering these rows changes what a saved size means.
    iconSize_->addItems({QStringLiteral("Large"), QStringLiteral("Medium"), QStringLiteral("Small"),
                         QStringLiteral("No Icon")});
    iconSize_->setCurrentIndex(std::min<int>(TKibBlogSignature::GetIconSize(), 3));
    grid->addWidget(iconSize_, 2, 3);

    draft_ = new QCheckBox(QStringLiteral("Publish as draft"), page);
    draft_->setTristate(true);
    draft_->hide();

    action_ = new QPushButton(QStringLiteral("&Action"), page);
    action_->setObjectName(QStringLiteral("btnAction"));
    auto* menu = new QMenu(action_);
    menu->addAction(QStringLiteral("&Select All"), this, [this] { tree_->CheckAll(0); });
    menu->addAction(QStringLiteral("&Unselect All"), this, [this] { tree_->UncheckAll(0); });
    action_->setMenu(menu);
    grid->addWidget(action_, 3, 0);
    grid->setRowStretch(0, 1);

    resize(520, 440);
    // Needs tree_ and primary_, so it comes after both are created; the blog count below is taken
    // once the list kind is set.
    EnterTargetPage();
    if (tree_->GetBlogCount() == 1)
        tree_->CheckAll(0);
}

TfrmKibWizardUploadBlog::~TfrmKibWizardUploadBlog() = default;

void TfrmKibWizardUploadBlog::EnterTargetPage() {
    settings_.clear();
    TJovPageInfoRec info;
    info.Title = QStringLiteral("Select Web Diary");
    info.Description = QStringLiteral("Select the web diary to which you want to share your entry");
    info.Back = {false, 0, QString(), false};
    info.Next = {true, 0, QStringLiteral("&Share"), true};
    info.Cancel = {true, 0, QStringLiteral("&Cancel"), true};
    ApplyPageInfo(info);
    tree_->SetListKind(7);
    tree_->FullExpand();
    FillPrimaryList();
}

// The primary blog is the caller's preset; the field shows its name.
void TfrmKibWizardUploadBlog::FillPrimaryList() {
    primary_->clear();
    // Load rewrites this row in place with setItemText and setItemData, so row 0 has to exist
    // before Load runs.
    primary_->addItem(kSelectBlog, 0);
}

void TfrmKibWizardUploadBlog::showEvent(QShowEvent* event) {
    TfrmJovWizard::showEvent(event);
    if (tree_->HasCheckedBlog()) {
        if (auto* share = findChild<QPushButton*>(QStringLiteral("btnNext")))
            share->setFocus();
    } else
        tree_->setFocus();
}

// There is no second page, so the Next button runs Share. When Share turns the choice down it sets
// no modal result and the window stays open.
void TfrmKibWizardUploadBlog::NextPage(int, TJovPageInfoRec& info) {
    info = {};
    Share();
}

// Asks only when pictures are involved, no default storage exists and at least one ticked blog has
// nowhere to put them. For example, a blog with upload storage 5 passes, while one with storage 0
// and no media capability brings up the question. False stops Share.
bool TfrmKibWizardUploadBlog::EnsureStorage() {
    if (!mediaFlag_ || DefaultStorage().Id != 0)
        return true;
    bool missing = false;
    TVeySelectedBlogListInfoArray checked;
    tree_->GetSelectedBlogs(checked);
    TVeyBlogListDataController* blogs = tree_->Controller();
    // A blog that takes media files itself needs no other storage: its
    // pictures go up with the post.
    const auto ownUpload = [blogs](int32_t id) {
        // Without a controller the capability can't be read, so the blog counts as needing a
        // storage.
        return blogs && (blogs->GetBlogCapabilities(id) & kBlogCapNewMedia) != 0;
    };
    for (const TVeySelectedBlogListInfoRec& blog : checked)
        missing = missing || (blog.UploadStorage.Id == 0 && !ownUpload(blog.Id));
    if (!missing)
        return true;
    if (AskYesNo(kStorageQuestion, this) != IDYES)
        return false;
    if (StorageSetup())
        StorageSetup()(this);
    // The set-up callback returns nothing, so its success is judged by reading the default again.
    // A page closed without a choice, or no callback at all, leaves Id 0 and Share stops.
    return DefaultStorage().Id != 0;
}

void TfrmKibWizardUploadBlog::CollectTargets() {
    TVeySelectedBlogListInfoArray checked;
    tree_->GetSelectedBlogs(checked);
    TKibPublishTargetInfoArray targets;
    for (const TVeySelectedBlogListInfoRec& blog : checked) {
        TKibPublishTargetInfoRec t;
        t.BlogId = blog.Id;
        t.BlogName = blog.Name;
        t.ScheduleTime = blog.ScheduleTime;
        t.Storage = blog.UploadStorage;
        targets.append(t);
    }
    CompleteTargets(targets);
}

// Stores the targets first, so they are kept even when the early return skips the storage step.
void TfrmKibWizardUploadBlog::CompleteTargets(const TKibPublishTargetInfoArray& targets) {
    targets_ = targets;
    const bool anyNow = std::any_of(targets_.begin(), targets_.end(),
                                    [](const auto& t) { return IsNoDateTime(t.ScheduleTime); });
    // One target without a schedule time is enough to go on, and the loop below then fills the
    // scheduled targets too.
    if (!anyNow || !mediaFlag_)
        return;
    const TVeySelectedAlbumRec fallback = DefaultStorage();
    // Adds a blog to settings_ once, however many targets store their pictures there. The Id is
    // set again after the lookup so the duplicate check can rely on it.
    const auto addBlog = [this](int32_t id) {
        for (const TVeySelectedBlogListInfoRec& s : settings_)
            if (s.Id == id)
                return;
        TVeySelectedBlogListInfoRec rec;
        tree_->GetBlogInfo(id, rec);
        rec.Id = id;
        rec.UploadStorage = {};
        settings_.append(rec);
    };
    // Example: targets 4 and 7 have storage 0 and the default is blog 9 with album type 11. Both
    // get storage 9, and settings_ gains a single entry for blog 9.
    for (TKibPublishTargetInfoRec& t : targets_) {
        if (t.TargetFlag != 0)
            continue;
        if (t.Storage.Id == 0)
            t.Storage = fallback;
        if (t.Storage.AlbumType == kStorageBlog)
            addBlog(t.Storage.Id);
    }
    // The default blog is listed even if every target has a storage of its own.
    if (fallback.Id != 0 && fallback.AlbumType == kStorageBlog)
        addBlog(fallback.Id);
}

void TfrmKibWizardUploadBlog::Share() {
    if (!tree_->HasCheckedBlog()) {
        ShowInfoMessage(QStringLiteral("Please select a web diary to share your post."), this);
        return;
    }
    if (!EnsureStorage())
        return;
    CollectTargets();
    // Set last, because Execute calls HandBack on mrOk and that reads the targets built just
    // above.
    SetModalResult(mrOk);
}

bool TfrmKibWizardUploadBlog::Execute(TKibUploadWizardArgs& Args) {
    Load(Args);
    // The short circuit keeps Args untouched on any close other than Share.
    return ShowModal() == mrOk && HandBack(Args);
}

void TfrmKibWizardUploadBlog::Load(const TKibUploadWizardArgs& Args) {
    mediaFlag_ = Args.MediaFlag;
    articleCount_ = Args.ArticleCount;
    TVeySelectedBlogListInfoArray given;
    // Only the blog ids are carried into the tree; names, times and storages are read back from
    // the tree in CollectTargets.
    for (const TKibPublishTargetInfoRec& t : Args.Targets) {
        TVeySelectedBlogListInfoRec rec;
        rec.Id = t.BlogId;
        given.append(rec);
    }
    tree_->SelectBlogs(given);
    // The blog list is shared: a time set in an earlier run is no time for this one.
    if (TVeyBlogListDataController* controller = tree_->Controller())
        controller->ApplyScheduleTime(2, 0, NoDateTime);
    primaryId_ = 0;
    if (Args.Primary.Id > 0) {
        primaryId_ = Args.Primary.Id;
        QString name;
        tree_->GetBlogName(primaryId_, name);
        primary_->setItemText(0, name.isEmpty() ? kSelectBlog : name);
        primary_->setItemData(0, primaryId_);
    }
    draft_->setCheckState(Args.DraftState == 0   ? Qt::Checked
                          : Args.DraftState == 1 ? Qt::Unchecked
                                                 : Qt::PartiallyChecked);
    if (draft_->checkState() == Qt::Checked) {
        primary_->setEnabled(false);
        // Only the shown text changes: primaryId_ and the row's data keep the blog, so HandBack
        // still reports it.
        primary_->setItemText(0, QStringLiteral("(Publish as Draft)"));
    }
}

bool TfrmKibWizardUploadBlog::HandBack(TKibUploadWizardArgs& Args) {
    Args.Targets = targets_;
    Args.Settings = settings_;
    Args.Interval = 0;
    Args.DraftState = 2;
    Args.Primary.Id = primaryId_;
    Args.Primary.Index = -1;
    // Index is the primary blog's position among the targets: for ids 4, 7, 9 and primary 7 it is
    // 1. It stays -1 when the primary blog was not ticked.
    for (int i = 0; i < targets_.size(); ++i) {
        if (targets_[i].BlogId == primaryId_) {
            Args.Primary.Index = i;
            break;
        }
    }
    const TKibBlogSignatureEntry sig =
        TKibBlogSignature::BuildBlogSignature(signature_->currentIndex());
    Args.SignatureId = sig.Id;
    Args.SignatureIconSize = static_cast<uint8_t>(iconSize_->currentIndex());
    return true;
}

// Seeds settings_ from the caller, so blogs already listed keep their entries and only missing
// storage blogs are appended.
bool TfrmKibWizardUploadBlog::ExecuteReview(TKibUploadWizardArgs& Args) {
    mediaFlag_ = Args.MediaFlag;
    settings_ = Args.Settings;
    CompleteTargets(Args.Targets);
    Args.Targets = targets_;
    Args.Settings = settings_;
    return true;
}
