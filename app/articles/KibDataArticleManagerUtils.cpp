/*
 * Connects the program to the article manager: it asks the manager for a task and passes that task
 * to an editor window, a browser, the import wizard or the print thread. New and opened articles
 * end in ShowInEditor, while OpenInBrowser and PrintArticles first ask ArticleFormat what kind
 * each title is. The module holds the manager and one reusable print task from construction or
 * first use until its destructor. Most methods use the manager without a test, so they rely on the
 * constructor having obtained it.
 */
#include "KibDataArticleManagerUtils.h"

#include <QApplication>
#include <QTextEdit>
#include <QVBoxLayout>

#include "CoreLog.h"
#include "JovArticleManager.h"
#include "JovArticleTaskIntf.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "JovEditorIntf.h"
#include "JovFileDataUtils.h"
#include "JovRVPrintPreview.h"
#include "KibDataTavrickDB.h"
#include "KibFrmArticleBrowser.h"
#include "KibThreadPrint.h"
#include "KibWaitCursor.h"
#include "KibWizardImportFile.h"
#include "KibWizardPrintSetup.h"
#include "LannixArticleIntf.h"

namespace {

std::unique_ptr<TdmArticleManagerUtils> gUtils;

// Empty until SetPrintSetup fills it; PrintArticles then falls back to the wizard.
TdmArticleManagerUtils::TPrintSetup& PrintSetup() {
    static TdmArticleManagerUtils::TPrintSetup setup;
    return setup;
}

bool RunPrintSetupWizard(bool skipWizard, TKibPrintOptionRec& options) {
    TfrmKibWizardPrintSetup wizard;
    if (skipWizard) {
        wizard.GetDefaultOptions(options);
        return true;
    }
    return wizard.Execute(options);
}

}  // namespace

TdmArticleManagerUtils* dmArticleManagerUtils() {
    return gUtils.get();
}

// Setting null destroys the current module, and dmArticleManagerUtils() already returns null while
// that destructor runs.
void SetdmArticleManagerUtils(std::unique_ptr<TdmArticleManagerUtils> Module) {
    auto old = std::exchange(gUtils, std::move(Module));
    old.reset();
}

// Returns the previous setup, so a test can put it back when it is done.
TdmArticleManagerUtils::TPrintSetup TdmArticleManagerUtils::SetPrintSetup(TPrintSetup Setup) {
    return std::exchange(PrintSetup(), std::move(Setup));
}

TdmArticleManagerUtils::TdmArticleManagerUtils(const IKibPublishing* Publishing,
                                               IKibEditorWindows* Windows)
    : publishing_(Publishing), editorWindows_(Windows) {
    ReadDefaultFont();
    // A failure to make the manager ends the creation of this module.
    manager_ = TJovArticleManager::GetInstance(1);
    manager_->SetDefaultFont(defaultFont_);
    // The HTML editor is not prepared here: its library loads the web engine
    // for it, which a start that opens no editor would pay for. The first
    // editor builds its converters itself.
}

TdmArticleManagerUtils::~TdmArticleManagerUtils() {
    // The print task came from the manager, so it is released first. Both references are dropped
    // before FreeInstance ends the manager itself.
    printTask_ = nullptr;
    manager_ = nullptr;
    // The manager this module made goes with it, while the libraries its
    // parts hold are still loaded.
    TJovArticleManager::FreeInstance();
}

void TdmArticleManagerUtils::ReadDefaultFont() {
    const TJovFileDataUtilsAppOptions options;
    defaultFont_.ShownFont = options.GetArticleEditorFont();
    defaultFont_.StoredFont = {QStringLiteral("(Default Font)"), -1, 0};
}

// Depends on the print thread at the moment of the call, so the answer can change while the module
// lives.
bool TdmArticleManagerUtils::CanPrint() const {
    return KibThreadPrint() != nullptr;
}

uint8_t TdmArticleManagerUtils::ArticleFormat(int32_t ArticleId) {
    IPtr<ILannixArticle> articles;
    if (LannixRoot())
        LannixRoot()->GetArticle(articles.put());
    // Without a store each article counts as rich text.
    if (!articles)
        return 0;
    // Documents made on the blog side (50, 51) open in the same editors.
    return uint8_t(articles->GetArticleOpenValue(ArticleId) % 50 == 1 ? 1 : 0);
}

// A missing task is passed over silently, but a missing window host raises. Task is taken by
// value, so it stays referenced while the editor receives the plain pointer.
void TdmArticleManagerUtils::ShowInEditor(IPtr<IJovArticleTaskUI> Task, int32_t BlogKey) {
    if (!Task)
        return;
    if (!editorWindows_)
        throw Exception(QStringLiteral("The article editor is not available."));
    editorWindows_->OpenEditor(Task.get(), BlogKey, defaultFont_.ShownFont.Name);
}

void TdmArticleManagerUtils::NewArticleInCollection(int32_t CollectionId, uint8_t EditorKind) {
    TKibWaitCursor cursor;
    IPtr<IJovArticleTaskUI> task;
    manager_->NewArticle(CollectionId, EditorKind, task);
    ShowInEditor(task, 0);
}

void TdmArticleManagerUtils::NewArticleOnDate(TDateTime Date, uint8_t EditorKind) {
    TKibWaitCursor cursor;
    // The no-date value stands for today; the entry starts at the current
    // time of day, which the store keeps apart from the date.
    const TDateTime now = Now();
    const TDateTime day = std::floor(IsNoDateTime(Date) ? now : Date);
    IPtr<IJovArticleTaskUI> task;
    manager_->NewArticleOnDate(EditorKind, task, day);
    if (task) {
        IPtr<IJovArticleTaskProperties> properties;
        task->GetProperties(properties);
        if (properties)
            properties->SetEntryTime(now - std::floor(now));
    }
    ShowInEditor(task, 0);
}

void TdmArticleManagerUtils::NewArticle(uint8_t EditorKind) {
    TKibWaitCursor cursor;
    IPtr<IJovArticleTaskUI> task;
    manager_->NewUnfiledArticle(EditorKind, task);
    ShowInEditor(task, 0);
}

// An article that is already open has its editor shown again instead of getting a second task.
// Without a store the blog key stays 0, which leaves the choice to the window.
void TdmArticleManagerUtils::OpenArticle(int32_t ArticleId) {
    IPtr<IJovArticleTaskUI> open;
    manager_->FindOpenArticle(ArticleId, open);
    if (open) {
        open->ShowEditor();
        return;
    }
    int32_t blogKey = 0;
    IPtr<ILannixArticle> articles;
    if (LannixRoot())
        LannixRoot()->GetArticle(articles.put());
    if (articles)
        blogKey = articles->GetPrimaryBlog(ArticleId);
    IPtr<IJovArticleTaskUI> task;
    manager_->OpenArticle(ArticleId, task);
    ShowInEditor(task, blogKey);
}

// Does nothing when the article is not open.
void TdmArticleManagerUtils::CloseOpenArticle(int32_t ArticleId) {
    IPtr<IJovArticleTaskUI> open;
    manager_->FindOpenArticle(ArticleId, open);
    if (open)
        open->CloseEditor(true);
}

void TdmArticleManagerUtils::OpenInBrowser(const TKibArticleTitleInfoArray& Titles, int32_t FocusId,
                                           const QString& Text) {
    if (Titles.isEmpty())
        return;
    // Keeps the focus as it was passed in, because the loop may clear FocusId. Take 4 as rich
    // text, 7 and 9 as HTML, and focus 7: 4 goes to the browser, 7 opens in its editor and clears
    // FocusId, and 9 is still skipped because focus remains 7. With focus 0, both 7 and 9 would
    // open in editors.
    const int32_t focus = FocusId;
    TKibArticleTitleInfoArray shown;
    for (const TKibArticleTitleInfoRec& title : Titles) {
        if (ArticleFormat(title.Id) == 0) {
            shown.append(title);
            continue;
        }
        // HTML articles open in their editor, not in the browser. With a
        // focus the other titles are only the browser's neighbours (a
        // double click passes the whole list): an HTML one among them is
        // left out, not opened.
        if (focus != 0 && title.Id != focus)
            continue;
        if (CanOpenEditors())
            OpenArticle(title.Id);
        // The focused title is not in the browser's list, so the browser must not be told to focus
        // it.
        if (title.Id == FocusId)
            FocusId = 0;
    }
    // With HTML titles only, there is nothing left to browse and no window is made.
    if (shown.isEmpty())
        return;
    IPtr<IJovArticleTaskUI> task;
    // With no focus left, the first rich text title is opened.
    manager_->OpenArticleForView(FocusId != 0 ? FocusId : shown.first().Id, task);
    auto* browser = new TfrmKibArticleBrowser(nullptr, publishing_);
    browser->ShowTask(task);
    browser->ShowArticles(shown, FocusId, Text);
    browser->show();
}

void TdmArticleManagerUtils::ImportFiles(bool ContinueMode) {
    IPtr<IJovArticleTaskUI> task;
    manager_->NewImportTask(task);
    if (!task)
        return;
    TfrmKibWizardImportFile wizard(task, QApplication::activeWindow());
    // The wizard lives on the stack, so it must not delete itself when it closes.
    wizard.SetFreeOnClose(false);
    wizard.Execute(ContinueMode);
}

void TdmArticleManagerUtils::PrintArticles(const TKibArticleTitleInfoArray& Titles,
                                           bool SkipWizard) {
    if (Titles.isEmpty() || !KibThreadPrint())
        return;
    TKibPrintOptionRec options;
    // One operand is a temporary, so the choice yields a copy of the function; the const reference
    // keeps that copy alive to the end of the method.
    const TPrintSetup& setup = PrintSetup() ? PrintSetup() : TPrintSetup(RunPrintSetupWizard);
    if (!setup(SkipWizard, options))
        return;
    // Made for the first batch and given to the print thread once; later batches use the same
    // task.
    if (!printTask_) {
        manager_->OpenArticleForView(0, printTask_);
        KibThreadPrint()->SetPrintTask(printTask_);
    }
    // The format is read from the store for each title, so one batch can mix rich text and HTML.
    QList<TKibPrintArticle> articles;
    for (const TKibArticleTitleInfoRec& title : Titles)
        articles.append({title.Id, title.Title, int16_t(ArticleFormat(title.Id))});
    KibThreadPrint()->AddBatch(articles, options);
}

// Prints a batch of one. Format has no effect, because PrintArticles looks the format up itself.
void TdmArticleManagerUtils::PrintArticle(int32_t ArticleId, const QString& Title, uint8_t Format,
                                          bool SkipWizard) {
    Q_UNUSED(Format);
    PrintArticles({{ArticleId, Title}}, SkipWizard);
}

void TdmArticleManagerUtils::PreviewArticle(const TKibArticleTitleInfoRec& Title, QWidget* Owner) {
    IPtr<IJovArticleTaskUI> task;
    manager_->OpenArticleForView(Title.Id, task);
    if (!task)
        return;
    // Panels of its own that no one sees: the task makes each view in the
    // panel tagged with the view's mode (1 editing, 3 browser preview).
    constexpr int kEditViewMode = 1;
    constexpr int kBrowserViewMode = 3;
    QWidget panel;
    panel.setProperty("Tag", kEditViewMode);
    (void)new QVBoxLayout(&panel);
    QWidget browser;
    browser.setProperty("Tag", kBrowserViewMode);
    // Declared after the two panels and so destroyed before them: the task closes its views while
    // the widgets that hold them still exist. This also covers an exception on the way.
    struct TRelease {
        IPtr<IJovArticleTaskUI>& Task;
        ~TRelease() { Task->CloseEditor(true); }
    } release{task};
    // The containers must be known before the content is loaded, since the views are made inside
    // them.
    task->SetContainerList({&browser, &panel});
    task->LoadContent(false);
    task->SetReadOnly(true);
    IPtr<IJovArticleTaskProperties> properties;
    task->GetProperties(properties);
    const QString title = properties ? properties->GetTitle() : Title.Title;
    // The text view that the task made in the editing panel holds the laid-out entry. If there is
    // none, no preview appears. The document belongs to that view, so it is valid only until this
    // method ends.
    if (const auto* body = panel.findChild<QTextEdit*>())
        ShowEntryPrintPreview(Owner, *body->document(), title.trimmed());
}

void TdmArticleManagerUtils::SetAuthenticateToken(const TJovDBAuthenticateToken& Token) {
    manager_->SetAuthenticateToken(Token);
}

// Reads the options again, so a changed font setting reaches the manager without a restart. The
// source editor's font has a record type of its own, from which name, size and color are carried
// over.
void TdmArticleManagerUtils::ApplyDefaultFont() {
    ReadDefaultFont();
    manager_->SetDefaultFont(defaultFont_);
    const TJovDefaultFontInfoRec source = TJovFileDataUtilsAppOptions().GetSourceEditorFont();
    TJovFontInfoRec font;
    font.Name = source.Name;
    font.Size = source.Size;
    font.Color = source.Color;
    manager_->SetSourceEditorFont(font);
}

void TdmArticleManagerUtils::SetEmoticonAutoChange(bool Value) {
    manager_->SetEmoticonAutoChange(Value);
}

void TdmArticleManagerUtils::SetCtrlClickLink(bool Value) {
    manager_->SetCtrlClickLink(Value);
}

void TdmArticleManagerUtils::SetShowBookmark(bool Value) {
    manager_->SetShowBookmark(Value);
}

void TdmArticleManagerUtils::ReloadOpenArticlesPublishInfo() {
    manager_->ReloadOpenArticlesPublishInfo();
}

// A default of 1 is reported as 0, so callers do not receive 1 from here; other kinds pass through
// unchanged.
uint8_t TdmArticleManagerUtils::GetDefaultEditor() {
    const uint8_t kind = manager_->GetDefaultEditor();
    return kind == 1 ? 0 : kind;
}
