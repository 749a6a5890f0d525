/*
 * Runs a window for reading through a set of entries, with a ribbon, a tree of titles on the left
 * and a stack of pages on the right. ShowTask stores the task that loads the content; ShowArticles
 * then fills both list frames from one dataset, gives the task its panels and sets the focus.
 * Focus changes in the tree arrive in ArticleFocused, which picks the page, loads the entry and
 * refreshes the actions. Printing one entry, sharing and deleting start from FocusedArticle. The
 * layout is read in the constructor and written in the destructor.
 */
#include "KibFrmArticleBrowser.h"

#include "CoreLog.h"
#include "JebNavBar.h"
#include "JebRibbon.h"
#include "JebRibbonStatusBar.h"
#include "JovArticleTaskIntf.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "JovEditorIntf.h"
#include "JovFileStorage.h"
#include "KibDataArticleList.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDataImages.h"
#include "KibDataMyArticle.h"
#include "KibDlgDeleteArticleConfirmation.h"
#include "KibDlgFindReplace.h"
#include "KibFrameArticleList.h"
#include "KibFrameMyArticle.h"
#include "KibLibDlg.h"
#include "KibPublishRecords.h"
#include "JovRVPrintPreview.h"
#include "KibWaitCursor.h"
#include "MessageWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// A null pointer is replaced by the KibNoPublishing object, so callers can use the result without
// a test.
const IKibPublishing& Publishing(const IKibPublishing* publishing) {
    return publishing ? *publishing : KibNoPublishing();
}

// The article task's view modes that the browser's panels serve.
constexpr int kEditViewMode = 1;
constexpr int kBrowserViewMode = 3;

// A missing date is stored as a null value instead of as a date the lists could display.
QVariant DateOrNull(TDateTime value) {
    return IsNoDateTime(value) ? QVariant() : QVariant(value);
}

QString ApplicationTitle() {
    const QString title = QApplication::applicationDisplayName();
    return title.isEmpty() ? QStringLiteral("Tesmar Pennolo") : title;
}

}  // namespace

TfrmKibArticleBrowser::TfrmKibArticleBrowser(QWidget* parent, const IKibPublishing* publishing)
    : publishing_(publishing) {
    // The flags are passed along because setParent with the parent alone resets them and would
    // embed the form in its parent instead of keeping it a window.
    if (parent)
        setParent(parent, windowFlags());
    setObjectName(QStringLiteral("frmKibArticleBrowser"));
    // Closing the form also deletes it, so it must be created with new, and pointers to it end
    // with close().
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ribbon_ = new TJebRibbon(this);
    ribbon_->setObjectName(QStringLiteral("dxribArticleBrowser"));
    ribbon_->ApplicationButton()->setText(tr("File"));
    const int home = ribbon_->AddTab(QStringLiteral("dxribtHome"), tr("Home"));
    TJebRibbonGroup* entry = ribbon_->AddGroup(home, QStringLiteral("dxbarArticle"), tr("Entry"));
    TJebRibbonGroup* blog = ribbon_->AddGroup(home, QStringLiteral("dxbarBlog"), tr("Web Diary"));
    TJebRibbonGroup* output = ribbon_->AddGroup(home, QStringLiteral("dxbarOutput"), tr("Output"));
    entry->AddButton(AddAction("dxblbDeleteArticle", tr("Delete"), [this] { DeleteArticle(); }),
                     true);
    QAction* find = AddAction("acFind", tr("Find Text"), [this] { Find(); });
    entry->AddButton(find, true);
    blog->AddButton(AddAction("dxblbPublish", tr("Share"), [this] { Publish(); }), true);
    output->AddButton(
        AddAction("dxblbPrintSelected", tr("Print Selected"), [this] { PrintCurrent(); }), true);
    output->AddButton(AddAction("dxblbPrintAll", tr("Print All"), [this] { PrintAll(); }), true);
    output->AddButton(
        AddAction("dxblbPrintPreview", tr("Print Preview"), [this] { ShowPrintPreview(); }), true);
    TJebRibbonGroup* view = ribbon_->AddGroup(home, QStringLiteral("dxbarView"), tr("View"));
    view->AddButton(AddAction("dxblbShowHideInfoBar", tr("Hide Information Pane"),
                              [this] {
                                  // navBar_ is created further down. The lambda reads the member
                                  // when the command runs, so the order here does not matter.
                                  navBar_->SetCollapsed(!navBar_->IsCollapsed());
                                  UpdatePaneButtons();
                              }),
                    true);
    view->AddButton(AddAction("dxblbShowHideRibbon", tr("Minimize the Ribbon"),
                              [this] {
                                  ribbon_->SetMinimized(!ribbon_->IsMinimized());
                                  UpdatePaneButtons();
                              }),
                    true);
    output->AddButton(AddAction("dxblbClose", tr("Close"), [this] { close(); }), true);
    // Pictures from the program's 16 and 32 lists, as the editor's buttons.
    const struct {
        const char* name;
        int small;
        int large;
    } pictures[] = {{"dxblbDeleteArticle", 1, -1},
                    {"acFind", 112, -1},
                    {"dxblbPublish", 14, 4},
                    {"dxblbPrintSelected", 7, 58},
                    {"dxblbPrintAll", 7, 58},
                    {"dxblbPrintPreview", 7, 58},
                    {"dxblbShowHideInfoBar", 11, -1},
                    {"dxblbShowHideRibbon", 41, -1},
                    {"dxblbClose", 1, -1}};
    // at() throws for an unknown name, so each name in the table must have been registered through
    // AddAction before this loop.
    for (const auto& picture : pictures)
        SetRibbonCommandImages(*ribbon_, actions_.at(QString::fromLatin1(picture.name)),
                               picture.small, picture.large);
    layout->addWidget(ribbon_);

    auto* splitter = new QSplitter(this);
    navBar_ = new TJebNavBar(splitter);
    navBar_->setObjectName(QStringLiteral("dxnbArticleList"));
    tree_ = new TframArticleList(navBar_);
    tree_->SetViewMode(0);
    // Every way of moving the focus in the tree ends in this callback, which shows the entry.
    tree_->OnArticleFocused = [this](int32_t id, uint8_t kind) { ArticleFocused(id, kind); };
    navBar_->AddGroup(QStringLiteral("dxnbgArticleList"), tr("Entry List"), 0, tree_);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    browseStrip_ = new QWidget(right);
    browseStrip_->setObjectName(QStringLiteral("lmdpnfBrowseArticle"));
    auto* strip = new QHBoxLayout(browseStrip_);
    strip->setContentsMargins(4, 2, 4, 2);
    // The numbers are what MoveFocus takes: 0 first, 1 previous, 2 next, 3 last. ShowArticles also
    // passes 0 to start at the first entry.
    const struct {
        const char* name;
        const char* caption;
        uint8_t direction;
    } moves[] = {{"acFirstArticle", "First Entry", 0},
                 {"acPreviousArticle", "Previous Entry", 1},
                 {"acNextArticle", "Next Entry", 2},
                 {"acLastArticle", "Last Entry", 3}};
    for (const auto& m : moves) {
        // The direction is copied into the lambda, because the table and the loop variable are
        // gone when the button is clicked.
        QAction* action = AddAction(m.name, tr(m.caption), [this, d = m.direction] {
            tree_->MoveFocus(d);
            UpdateActions();
        });
        auto* button = new QToolButton(browseStrip_);
        button->setDefaultAction(action);
        strip->addWidget(button);
    }
    strip->addStretch(1);
    rightLayout->addWidget(browseStrip_);

    pages_ = new QStackedWidget(right);
    pages_->setObjectName(QStringLiteral("cxpcArticleEditor"));
    auto* listRoot = new QWidget(pages_);
    listRoot->setObjectName(QStringLiteral("cxtsArticleListRoot"));
    flat_ = new TframArticleList(listRoot);
    flat_->SetViewMode(1);
    // Opening an entry in the flat list only moves the focus of the tree; the tree's own callback
    // then shows it, so both lists share one path.
    flat_->OnArticleOpen = [this](int32_t id, uint8_t) { tree_->FocusArticleById(id); };
    auto* listLayout = new QVBoxLayout(listRoot);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(flat_);
    // The order of the addWidget calls on pages_ fixes the page numbers used as plain integers
    // below: 0 for the list, 1 for HTML, 2 for rich text.
    pages_->addWidget(listRoot);
    auto* html = new QWidget(pages_);
    html->setObjectName(QStringLiteral("cxtsHTMLEditor"));
    htmlBrowser_ = new QWidget(html);
    htmlBrowser_->setObjectName(QStringLiteral("pnHTMLBrowser"));
    // The task shows each view in the panel whose tag is that view's mode.
    htmlBrowser_->setProperty("Tag", kBrowserViewMode);
    (new QVBoxLayout(htmlBrowser_))->setContentsMargins(0, 0, 0, 0);
    auto* htmlLayout = new QVBoxLayout(html);
    htmlLayout->setContentsMargins(0, 0, 0, 0);
    htmlLayout->addWidget(htmlBrowser_);
    pages_->addWidget(html);
    auto* rv = new QWidget(pages_);
    rv->setObjectName(QStringLiteral("cxtsRVEditor"));
    auto* rvLayout = new QVBoxLayout(rv);
    rvLayout->setContentsMargins(0, 0, 0, 0);
    title_ = new QLineEdit(rv);
    title_->setObjectName(QStringLiteral("edTitle"));
    title_->setReadOnly(true);
    rvLayout->addWidget(title_);
    editor_ = new QWidget(rv);
    editor_->setObjectName(QStringLiteral("pnEditor"));
    // Matches this panel to the edit view, in the same way as the browser panel above.
    editor_->setProperty("Tag", kEditViewMode);
    auto* editorLayout = new QVBoxLayout(editor_);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    rvLayout->addWidget(editor_, 1);
    pages_->addWidget(rv);
    rightLayout->addWidget(pages_, 1);
    splitter->addWidget(navBar_);
    splitter->addWidget(right);
    // Index 1 is the right-hand side, which takes the extra width when the window grows while the
    // navigation pane keeps its own.
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto* bar = new TJebRibbonStatusBar(this);
    bar->setObjectName(QStringLiteral("dxribsbArticleBrowser"));
    status_ = bar->AddItem(QStringLiteral("Panel0"), QString());
    layout->addWidget(bar);

    // The fields have to be defined before CreateDataSet builds the dataset from them. FillList
    // later only empties and refills it.
    TdmArticleList::DefineFields(cdsArticleList);
    cdsArticleList.CreateDataSet();
    RestoreLayout();
    // Has to follow RestoreLayout, since the captions depend on whether the pane is collapsed and
    // the ribbon minimized.
    UpdatePaneButtons();
    resize(960, 680);
    RegisterThemeClient();
}

// Runs while the child widgets still exist, as Qt deletes them only after this body. StoreLayout
// can therefore read the ribbon and the pane, and the task closes its editor while the panels it
// was given are still there.
TfrmKibArticleBrowser::~TfrmKibArticleBrowser() {
    StoreLayout();
    if (task_) {
        task_->CloseEditor(true);
        task_ = nullptr;
    }
}

void TfrmKibArticleBrowser::GetStorageName(QString& name) const {
    name = QStringLiteral("Article Browser");
}

// Creates an action owned by the form and files it under its object name, by which UpdateActions
// and others find it. A second action of the same name would replace the first in the map, though
// the first would live on as a child of the form.
QAction* TfrmKibArticleBrowser::AddAction(const char* name, const QString& caption,
                                          std::function<void()> run) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(caption);
    // An empty function leaves the action unconnected. With the form as context the connection
    // ends when the form is destroyed.
    if (run)
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    actions_[action->objectName()] = action;
    return action;
}

// Gives null for an unknown name, unlike the at() calls inside this class, which throw.
QAction* TfrmKibArticleBrowser::Action(const QString& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

// Starts from a 220 wide, open pane and lets the stored files override that. Without a storage the
// folder is empty and the defaults stay. The folder is joined to the file names as it is, so it
// must bring its own separator at the end.
void TfrmKibArticleBrowser::RestoreLayout() {
    TJovFileStorage* storage = JovFileStorage();
    const QString folder = storage ? storage->GetFolder(1) : QString();
    TJovNavBarStateRec state{220, false};
    const QString ext = folder + QStringLiteral("ArticleBrowserFormNavBarExt.ini");
    if (!folder.isEmpty() &&
        QFile::exists(folder + QStringLiteral("ArticleBrowserFormNavBar.ini"))) {
        (void)navBar_->LoadFromIniFile(folder + QStringLiteral("ArticleBrowserFormNavBar.ini"));
        TJovFileStorage::ReadNavBarState(ext, state);
    }
    // A stored width of 0 or less falls back to 220, so a bad value cannot leave the pane without
    // width.
    navBar_->SetPaneWidth(state.Width > 0 ? state.Width : 220);
    navBar_->SetCollapsed(state.Collapsed);
    if (!folder.isEmpty() && QFile::exists(folder + QStringLiteral("ArticleBrowserFormRibbon.ini")))
        (void)ribbon_->LoadFromIniFile(folder + QStringLiteral("ArticleBrowserFormRibbon.ini"));
}

// Writes the three files that RestoreLayout reads; without a storage nothing is written.
void TfrmKibArticleBrowser::StoreLayout() const {
    TJovFileStorage* storage = JovFileStorage();
    if (!storage)
        return;
    const QString folder = storage->GetFolder(1);
    (void)ribbon_->SaveToIniFile(folder + QStringLiteral("ArticleBrowserFormRibbon.ini"));
    (void)navBar_->SaveToIniFile(folder + QStringLiteral("ArticleBrowserFormNavBar.ini"));
    // Width and collapsed state have a file of their own. RestoreLayout reads it only when the
    // navigation bar's main file exists, so the two belong together.
    TJovFileStorage::WriteNavBarState(folder + QStringLiteral("ArticleBrowserFormNavBarExt.ini"),
                                      {navBar_->PaneWidth(), navBar_->IsCollapsed()});
}

// Only keeps the task. Its panels are handed over in ShowArticles, so this call has to come first;
// without a task the window still shows titles but loads no content.
void TfrmKibArticleBrowser::ShowTask(IPtr<IJovArticleTaskUI> Task) {
    task_ = std::move(Task);
    if (dmArticleManagerUtils())
        title_->setFont(QFont(dmArticleManagerUtils()->DefaultFont().ShownFont.Name));
}

// Refills the dataset and both lists. An empty array returns false at once and leaves the earlier
// list as it was. The result is also false when every title is skipped by the format test, though
// by then the lists have been replaced.
bool TfrmKibArticleBrowser::FillList(const TKibArticleTitleInfoArray& Titles) {
    if (Titles.isEmpty())
        return false;
    // Keeps the whole input, including titles that get no row; FocusedArticle and PrintAll read it
    // later.
    titles_ = Titles;
    count_ = 0;
    {
        cdsArticleList.DisableControls();
        // The guard enables the controls again at the end of the block, also when an exception
        // leaves it early.
        struct TEnable {
            TClientDataSet& ds;
            ~TEnable() { ds.EnableControls(); }
        } enable{cdsArticleList};
        cdsArticleList.EmptyDataSet();
        const TDateTime now = Now();
        // The root row has the id -1, and each entry below names -1 as its ArticlePID, which hangs
        // it under this row. The root itself gets no parent and has the type 0, against 1 for
        // entries.
        cdsArticleList.Append();
        cdsArticleList.SetFieldValue(QStringLiteral("ArticleId"), -1);
        cdsArticleList.SetFieldValue(QStringLiteral("ArticleTitle"), tr("Entries"));
        cdsArticleList.SetFieldValue(QStringLiteral("PublishStatus"), 0);
        cdsArticleList.SetFieldValue(QStringLiteral("LastPublished"), now);
        cdsArticleList.SetFieldValue(QStringLiteral("LastModified"), now);
        cdsArticleList.SetFieldValue(QStringLiteral("LockStatus"), false);
        cdsArticleList.SetFieldValue(QStringLiteral("DraftStatus"), false);
        cdsArticleList.SetFieldValue(QStringLiteral("ArticleType"), 0);
        cdsArticleList.SetFieldValue(QStringLiteral("ImageIndex"), 4);
        cdsArticleList.Post();
        for (const TKibArticleTitleInfoRec& title : Titles) {
            // Only entries of format 0 get a row and are counted. Of three titles with one in
            // another format, count_ ends at 2 and the status reads \"Total: 2\".
            if (TdmArticleManagerUtils::ArticleFormat(title.Id) != 0)
                continue;
            cdsArticleList.Append();
            cdsArticleList.SetFieldValue(QStringLiteral("ArticleId"), title.Id);
            cdsArticleList.SetFieldValue(QStringLiteral("ArticlePID"), -1);
            cdsArticleList.SetFieldValue(QStringLiteral("ArticleTitle"), title.Title);
            cdsArticleList.SetFieldValue(QStringLiteral("PublishStatus"), title.PublishStatus);
            cdsArticleList.SetFieldValue(QStringLiteral("ArticleDateTime"),
                                         DateOrNull(title.ArticleDate));
            cdsArticleList.SetFieldValue(QStringLiteral("LastModified"),
                                         DateOrNull(title.LastModified));
            cdsArticleList.SetFieldValue(QStringLiteral("LastPublished"),
                                         DateOrNull(title.LastPublished));
            cdsArticleList.SetFieldValue(QStringLiteral("LockStatus"), title.Locked);
            cdsArticleList.SetFieldValue(QStringLiteral("DraftStatus"), title.Draft);
            cdsArticleList.SetFieldValue(QStringLiteral("ArticleType"), 1);
            cdsArticleList.SetFieldValue(QStringLiteral("ImageIndex"), 117);
            cdsArticleList.Post();
            ++count_;
        }
    }
    // Stands after the block, so the controls are enabled again before the two frames read the
    // rows.
    tree_->LoadFrom(cdsArticleList);
    flat_->LoadFrom(cdsArticleList);
    // The translated text holds %d, which QString::arg would not fill, so the mark is replaced by
    // hand.
    statusText_ = tr("Total: %d").replace(QStringLiteral("%d"), QString::number(count_));
    status_->setText(statusText_);
    return count_ > 0;
}

// Returns false when there is nothing to list. The form has then been closed and will be deleted,
// so the caller must not use it any more. A FocusId of 0 means the first entry.
bool TfrmKibArticleBrowser::ShowArticles(const TKibArticleTitleInfoArray& Titles, int32_t FocusId,
                                         const QString& Text) {
    Q_UNUSED(Text);
    // Only a starting page; ArticleFocused switches to page 0 or 2 when a focus change is
    // reported.
    pages_->setCurrentIndex(1);
    if (!FillList(Titles)) {
        // Qt defers the deletion to the event loop, so returning from this method is still
        // possible.
        close();
        return false;
    }
    // Must precede the focus calls below, because focusing an entry makes the task load it into
    // one of these panels.
    if (task_)
        task_->SetContainerList({htmlBrowser_, editor_});
    if (FocusId != 0)
        tree_->FocusArticleById(FocusId);
    else
        tree_->MoveFocus(0);
    // Also covers the case where focusing brings no callback.
    UpdateActions();
    return true;
}

// Cuts titles of 31 characters or more to 30 plus three dots: 30 characters stay whole, while 31
// become 33 with the dots.
QString TfrmKibArticleBrowser::EntryCaption(const QString& Title) {
    const QString shown = Title.size() >= 31 ? Title.left(30) + QStringLiteral("...") : Title;
    // Both values go into one arg call, so a title that itself contains %2 is not filled in a
    // second time.
    return QStringLiteral("%1 - %2").arg(shown, ApplicationTitle());
}

// Kind 0 is the folder row, whose id is not used; any other kind is shown as an entry.
void TfrmKibArticleBrowser::ArticleFocused(int32_t ArticleId, uint8_t Kind) {
    folderFocused_ = Kind == 0;
    if (Kind == 0)
        ShowEntryList();
    else
        ShowEntry(ArticleId);
    // Comes last because it reads the current page, which the calls above have just changed.
    UpdateActions();
}

// The article is loaded before its properties are asked for, so the title belongs to the new
// entry. An id of 0 skips the loading and shows what the task already holds. Read-only is set
// again after each load of the content.
void TfrmKibArticleBrowser::ShowEntry(int32_t ArticleId) {
    QString title;
    if (task_) {
        if (ArticleId != 0)
            task_->LoadArticle(ArticleId);
        IPtr<IJovArticleTaskProperties> properties;
        task_->GetProperties(properties);
        if (properties)
            title = properties->GetTitle();
        task_->LoadContent(false);
        task_->SetReadOnly(true);
    }
    // Without a task, without properties or with an empty title, the title known to the list is
    // used.
    if (title.isEmpty())
        title = FocusedArticle().Title;
    title_->setText(title);
    pages_->setCurrentIndex(2);
    setWindowTitle(EntryCaption(title));
    browseStrip_->show();
}

void TfrmKibArticleBrowser::ShowEntryList() {
    setWindowTitle(QStringLiteral("%1 - %2").arg(tr("Entries"), ApplicationTitle()));
    pages_->setCurrentIndex(0);
    // The browse buttons show only beside an entry; ShowEntry brings the strip back.
    browseStrip_->hide();
}

// The captions name what the next click will do, so they are the opposite of the present state.
// Call this after every change of the pane or the ribbon.
void TfrmKibArticleBrowser::UpdatePaneButtons() {
    QAction* pane = actions_.at(QStringLiteral("dxblbShowHideInfoBar"));
    pane->setText(navBar_->IsCollapsed() ? tr("Show Information Pane")
                                         : tr("Hide Information Pane"));
    pane->setToolTip(pane->text());
    QAction* ribbon = actions_.at(QStringLiteral("dxblbShowHideRibbon"));
    ribbon->setText(ribbon_->IsMinimized() ? tr("Maximize the Ribbon") : tr("Minimize the Ribbon"));
    ribbon->setToolTip(ribbon->text());
}

// Works everything out anew from the focus, the count and the current page, so it has to run after
// each of them changes. Position 1 blocks the backward moves and 3 the forward ones: with five
// entries and position 1, First and Previous are off while Next and Last are on. With fewer than
// two entries all four are off.
void TfrmKibArticleBrowser::UpdateActions() {
    const uint8_t position = tree_->FocusPosition();
    const bool several = count_ >= 2;
    for (const char* name : {"acFirstArticle", "acPreviousArticle"})
        actions_.at(QString::fromLatin1(name))->setEnabled(several && position != 1);
    for (const char* name : {"acNextArticle", "acLastArticle"})
        actions_.at(QString::fromLatin1(name))->setEnabled(several && position != 3);
    // Find searches the shown entry: the HTML or the rich-text page.
    const int page = pages_->currentIndex();
    actions_.at(QStringLiteral("acFind"))->setEnabled(task_ && (page == 1 || page == 2));
    const bool printing = dmArticleManagerUtils() && dmArticleManagerUtils()->CanPrint();
    actions_.at(QStringLiteral("dxblbPrintSelected"))->setEnabled(printing);
    actions_.at(QStringLiteral("dxblbPrintAll"))->setEnabled(printing);
    // The preview draws the shown rich-text entry.
    actions_.at(QStringLiteral("dxblbPrintPreview"))
        ->setEnabled(page == 2 && editor_->findChild<QTextEdit*>() != nullptr);
}

// The dialog is created on first use and kept, so later calls find the last text and options in
// it.
void TfrmKibArticleBrowser::Find() {
    if (!task_)
        return;
    QString selected;
    task_->GetSelectedText(selected);
    if (!findDialog_) {
        findDialog_ = new TfrmKibDlgFindReplace(this, true);
        findDialog_->OnFindNext = [this](const QString& text,
                                         const TKibFindReplaceOptionsRec& options,
                                         bool newSearch) { FindNext(text, options, newSearch); };
    }
    // Selected text replaces the search text; without a selection the earlier one stays.
    if (!selected.isEmpty())
        findDialog_->edtFind()->setText(selected);
    findDialog_->Open();
}

// Translates the dialog's options into the integer flags of the task. The first search for a text
// passes NewSearch 1 and Origin 0, and each repeat passes 0 and 1, which continues from the last
// hit.
void TfrmKibArticleBrowser::FindNext(const QString& Text, const TKibFindReplaceOptionsRec& Options,
                                     bool NewSearch) {
    if (!task_)
        return;
    TJovFindOptionsRec find;
    find.WholeWord = Options.WholeWord ? 1 : 0;
    find.MatchCase = Options.MatchCase ? 1 : 0;
    // A new text is looked for from the top, downwards; the next hit of the
    // same text follows the last one.
    find.NewSearch = NewSearch ? 1 : 0;
    find.Direction = 1;
    find.Origin = NewSearch ? 0 : 1;
    task_->FindText(Text, find);
}

// While the folder has the focus in the tree, the flat list's own focus decides. Callers must test
// for an Id of 0 or less before using the result.
TKibArticleTitleInfoRec TfrmKibArticleBrowser::FocusedArticle() const {
    TKibArticleTitleInfoRec info;
    if (tree_->IsFocusedFolder())
        flat_->GetFocusedArticle(info);
    else
        tree_->GetFocusedArticle(info);
    // The list frames know only id and title; the rest is in what was shown.
    for (const TKibArticleTitleInfoRec& title : titles_)
        if (info.Id > 0 && title.Id == info.Id)
            return title;
    // Reached when the id is not positive or not among the titles; the caller then gets only what
    // the list frame filled in. With duplicate ids the loop above takes the first match.
    return info;
}

// Does nothing without the print module or a focused entry with a positive id.
void TfrmKibArticleBrowser::PrintCurrent() {
    if (TdmArticleManagerUtils* utils = dmArticleManagerUtils(); utils && FocusedArticle().Id > 0)
        utils->PrintArticles({FocusedArticle()}, false);
}

// Draws the document held by the shown editor, not the stored entry. Without a text edit in the
// panel nothing happens, which agrees with the condition that enables the command.
void TfrmKibArticleBrowser::ShowPrintPreview() {
    auto* body = editor_->findChild<QTextEdit*>();
    if (!body)
        return;
    ShowEntryPrintPreview(this, *body->document(), title_->text().trimmed());
}

// Passes on the full array given to FillList, so it does not depend on the focus.
void TfrmKibArticleBrowser::PrintAll() {
    if (TdmArticleManagerUtils* utils = dmArticleManagerUtils())
        utils->PrintArticles(titles_, false);
}

// The checks run in order: account, lock, focused entry. Without an account the user is only led
// to the setup, and sharing has to be started again afterwards.
void TfrmKibArticleBrowser::Publish() {
    if (!dmMyArticle() || !dmMyArticle()->HasWebDiaryAccount()) {
        (void)AskSetUpWebDiaryAccount(Publishing(publishing_), this);
        return;
    }
    // Stays null without a task; the entry then counts as neither locked nor a draft.
    IPtr<IJovArticleTaskProperties> properties;
    if (task_)
        task_->GetProperties(properties);
    if (properties && properties->GetLocked()) {
        (void)ShowWarningMessage(tr("This entry has already been locked. In order to post it, "
                                    "you have to unlock it first."),
                                 this);
        return;
    }
    const TKibArticleTitleInfoRec article = FocusedArticle();
    if (article.Id <= 0)
        return;
    // Format 1 is passed on as HTML. The draft flag is inverted in the call, so a draft arrives as
    // false.
    const bool html = TdmArticleManagerUtils::ArticleFormat(article.Id) == 1;
    const bool draft = properties && properties->GetDraft();
    TKibPublishBlogListInfoArray blogs;
    TKibPublishTargetInfoArray targets;
    (void)Publishing(publishing_)
        .PublishArticle(this, article.Id, 1, blogs, targets, !draft, html, article.Title);
}

// Works on a copy of the focused title, so the focus may change while the dialog is open without
// changing which entry is deleted.
void TfrmKibArticleBrowser::DeleteArticle() {
    const TKibArticleTitleInfoRec article = FocusedArticle();
    if (article.Id <= 0)
        return;
    TKibWaitCursor cursor;
    TfrmKibDlgDeleteArticleConfirmation dialog(this);
    // The refresh is sent from a destructor, so it happens on every way out from here on,
    // including a refusal in the dialog. The object is declared last and therefore destroyed
    // first, before the dialog and the wait cursor. An empty function or a null window skips the
    // message, and SendMessage returns only after the window has handled it.
    struct TRefresh {
        const std::function<HWND()>& source;
        ~TRefresh() {
            if (source)
                if (const HWND window = source())
                    (void)SendMessage(window, WM_KIB_MAIN_ACTIVE_VIEW_REFRESH, 0, 0);
        }
    } refresh{MainMessageWindow};
    // The title is put in after translation, in place of the %s mark.
    const QString message =
        tr("Do you want to delete \"%s\"?").replace(QStringLiteral("%s"), article.Title);
    if (dialog.Execute(message) != mrYes)
        return;
    if (dialog.GetDeletePostArchives())
        dmArticle()->RemoveArticles({article});
    else
        Publishing(publishing_).DeleteArticlesWithPosts({article});
}
