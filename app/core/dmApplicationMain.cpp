/*
 * Holds the services and state shared by the whole program behind one global module object: named
 * grid styles and image lists, a table of modeless windows, default behaviours that callers can
 * replace, and small desktop helpers. Application messages enter through the handler set by
 * InstallApplicationHooks and are matched against the window table; tooltip events enter through
 * an event filter on the application object. Theme changes arrive by callback and rewrite colours
 * in the style map. Opening a file or address leaves the UI thread: a self-freeing thread takes a
 * copy of the opener under a lock and calls it.
 */
#include "dmApplicationMain.h"

#include "CoreLog.h"
#include "KibShellPolicy.h"
#include "KibWaitCursor.h"
#include "MessageWindow.h"

#include "JebGlimmora.h"
#include "JovForms.h"
#include "KibDummyMain.h"
#include "KibLibDlg.h"
#include "KibLibSys.h"
#include "KibObjThemeManager.h"
#include "KibProgram.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QStorageInfo>
#include <QToolTip>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <mutex>
#include <random>

namespace {

// The one owner of the module. dmApplicationMain() hands out the bare pointer, which is null
// before the first SetdmApplicationMain and while a module is being replaced, so callers test it.
std::unique_ptr<TdmApplicationMain> gModule;

// Guards gShellOpener, which SetShellOpener writes while execute threads may be reading it.
std::mutex gOpenerMutex;
std::function<void(const QString&)> gShellOpener;

// Windows message numbers. Copy is 769 and lies between cut and paste, so ApplicationMessage
// covers all three with one range test.
constexpr UINT WM_KEYDOWN = 256;
constexpr UINT WM_KEYUP = 257;
constexpr UINT WM_CUT = 768;
constexpr UINT WM_PASTE = 770;

// On the shell thread: the desktop's handler runs on the UI thread, where
// Qt's services live.
void OpenOnDesktop(const QString& target) {
    // A target without a scheme is read as a local file, relative to the current folder; one with
    // a scheme such as http stays an address.
    const QUrl url = QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
    (void)PostToUiThread([url] { (void)QDesktopServices::openUrl(url); });
}

// Null when no form has the handle, as happens for a registered window that is not a TfrmJov.
TfrmJov* FormWithHandle(HWND handle) {
    for (TfrmJov* form : JovForms())
        if (form->Handle() == handle)
            return form;
    return nullptr;
}

struct TImageChoice {
    int Item;
    int Image;  // -1: none
};

// Treats the item number as the position in the list and grows the list to reach it. On an empty
// list the choice {5, 151} gives six items: 0 to 4 without value or image, and item 5 with value 5
// and image 151. Values and descriptions already present are kept. Item must not be negative.
void SetImages(std::vector<TJovImageComboItem>& items,
               std::initializer_list<TImageChoice> choices) {
    for (const TImageChoice& choice : choices) {
        if (static_cast<int>(items.size()) <= choice.Item)
            items.resize(choice.Item + 1);
        items[choice.Item].ImageIndex = choice.Image;
        if (!items[choice.Item].Value.isValid())
            items[choice.Item].Value = choice.Item;
    }
}

void AddImageItem(std::vector<TJovImageComboItem>& items, int value, int imageIndex) {
    // Values are unique here and the first registration wins. The isValid test matters for value
    // 0, because an unset QVariant also converts to 0 and would pass for a known item.
    const bool known =
        std::any_of(items.begin(), items.end(), [value](const TJovImageComboItem& i) {
            return i.Value.isValid() && i.Value.toInt() == value;
        });
    if (!known)
        items.push_back({value, QString(), imageIndex});
}

}  // namespace

// TJovExecuteThread

TJovExecuteThread::TJovExecuteThread(QString target, bool delay)
    : target_(std::move(target)), delay_(delay) {
    // The object deletes itself when Execute ends, so whoever starts it must not keep or use the
    // pointer after Resume.
    SetFreeOnTerminate(true);
}

void TJovExecuteThread::Execute() {
    NameCurrentThread(QStringLiteral("JovExecute"));
    if (delay_) {
        std::mt19937 random(std::random_device{}());
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1999)(random)));
    }
    std::function<void(const QString&)> opener;
    {
        // The opener is copied under the lock and called outside it, so a slow opener does not
        // hold up SetShellOpener, and one that calls SetShellOpener itself does not deadlock.
        const std::lock_guard lock(gOpenerMutex);
        opener = gShellOpener;
    }
    // A failing shell call ends this thread only.
    try {
        if (opener)
            opener(target_);
        else
            OpenOnDesktop(target_);
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "shell open failed:" << e.what();
    } catch (...) {
        qCWarning(lcCore) << "shell open failed with an unknown error";
    }
}

// TdmApplicationMain

TdmApplicationMain::TdmApplicationMain() {
    setObjectName(QStringLiteral("dmApplicationMain"));
    // The function members get their defaults here and may be replaced afterwards. This one yields
    // null while there is no KibDummyMain, which its users in this module check.
    MainWindow = [] { return KibDummyMain() ? KibDummyMain()->MainWindow() : nullptr; };
    ControllerStarted = [] { return JebGlimmora() && JebGlimmora()->Started(); };
    // By default a registered window takes a message only while it is the active window; the
    // message itself plays no part.
    TakesDialogMessage = [](HWND handle, UINT, WPARAM, LPARAM) {
        TfrmJov* form = FormWithHandle(handle);
        return form && form->isActiveWindow();
    };
    ChooseBackupName = [](const QString& folder, const QString& name) {
        // The module is looked up at call time instead of being captured, so the function also
        // works when no module is installed; the filter is then empty.
        TdmApplicationMain* module = dmApplicationMain();
        const QString filter = module ? module->BackupFilter() : QString();
        QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Journal Backup File"),
                           folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("jebbackup"));
        // We ask about an existing file ourselves.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(name);
        // An empty result stands for cancel, and ChooseBackupFile ends its loop on it.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };

    // Fonts and tooltips need a widget application. Under any other application object this block
    // is skipped and the styles keep default fonts.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->installEventFilter(this);
        QFont hintFont = QApplication::font("QToolTip");
        QToolTip::setFont(hintFont);
        Style(QStringLiteral("cxstyleSkinBackgroundWhite")).Font = hintFont;
        QFont bold = hintFont;
        bold.setBold(true);
        Style(QStringLiteral("cxstyleCardCategory")).Font = bold;
        Style(QStringLiteral("cxstyleBoldContent")).Font = bold;
    }
    ApplyImageChoices();
    // An item with neither value nor image; it only supplies a text to show.
    RepositoryItems(QStringLiteral("cxedrTaskProgressing"))
        .push_back({QVariant(), QStringLiteral("正在处理..."), -1});

    // An action group is exclusive by default, so checking one template unchecks the others. The
    // group owns the actions and this module owns the group.
    themeActions_ = new QActionGroup(this);
    themeActions_->setObjectName(QStringLiteral("aclTheme"));
    // Template is the number handed to StoreFeedReaderTemplate, not the position in the table:
    // acAutumn comes second but stores 5.
    const struct {
        const char* Name;
        const char* Caption;
        int Template;
    } templates[] = {{"acStandard", "&Standard", 0},
                     {"acAutumn", "&Autumn", 5},
                     {"acGlossy", "&Glossy", 3},
                     {"acRossy", "&Rossy", 4}};
    for (const auto& t : templates) {
        auto* action = new QAction(QString::fromLatin1(t.Caption), themeActions_);
        action->setObjectName(QString::fromLatin1(t.Name));
        action->setCheckable(true);
        const int id = t.Template;
        connect(action, &QAction::triggered, this,
                [this, action, id] { SelectFeedReaderTemplate(action, id); });
    }

    themeClient_ = std::make_unique<TJovThemeClient>();
    // The callback is set before the current theme is applied, so a notice sent during that call
    // already reaches ThemeChanged.
    themeClient_->SetOnThemeChanged([this](const TJovThemeInfoRec& theme) { ThemeChanged(theme); });
    themeClient_->ApplyCurrentTheme();
}

TdmApplicationMain::~TdmApplicationMain() {
    // The handler captures this and would dangle if left in place. A module that never installed
    // its hooks leaves the handler alone, since it may belong to another module.
    if (hooksInstalled_)
        SetKibApplicationMessageHandler({});
    if (auto* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    dialogWindows_.clear();
    // The client goes while styles_ still exists, because its callback writes there.
    themeClient_.reset();
}

void TdmApplicationMain::ApplyImageChoices() {
    auto& postStatus = RepositoryItems(QStringLiteral("cxedrGridPostStatus"));
    SetImages(postStatus, {{0, -1}, {1, 152}, {2, 102}, {3, 152}, {4, 152}});
    SetImages(RepositoryItems(QStringLiteral("cxedrArticleCategoryType")), {{5, 151}});
    // The three groups together cover items 0 to 24 without a gap, so each position gets both a
    // value and an image choice.
    auto& blogList = RepositoryItems(QStringLiteral("cxedrBlogListType"));
    for (int item : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 16, 21})
        SetImages(blogList, {{item, -1}});
    for (int item : {10, 11, 12, 13, 15})
        SetImages(blogList, {{item, 151}});
    SetImages(blogList, {{17, 97}, {18, 88}, {19, 79}, {20, 82}, {22, 123}, {23, 32}, {24, 153}});
    // These values are negative and cannot serve as positions, so the list is assigned whole
    // instead of going through SetImages. AddBlogAccountImage appends to it later.
    RepositoryItems(QStringLiteral("cxedrBlogAccountImageCombo")) = {
        {-2, QString(), 78}, {-9, QString(), 123}, {-10, QString(), 32}, {-11, QString(), 153}};
    SetImages(RepositoryItems(QStringLiteral("cxedrMicroblogListIcon")), {{0, 52},
                                                                          {1, -1},
                                                                          {2, 66},
                                                                          {3, 13},
                                                                          {4, 66},
                                                                          {5, 47},
                                                                          {6, 47},
                                                                          {7, 57},
                                                                          {8, 22},
                                                                          {9, 58},
                                                                          {10, -1},
                                                                          {11, -1},
                                                                          {12, -1},
                                                                          {13, 54},
                                                                          {14, 55}});
    SetImages(RepositoryItems(QStringLiteral("cxedrTagType")), {{6, 153}});
    auto& warning = RepositoryItems(QStringLiteral("cxedrWarningImageCombo"));
    SetImages(warning, {{0, -1}, {1, -1}});
    for (int item : {0, 1})
        warning[item].Description = QStringLiteral("<<Use default picture upload storage>>");
}

// Creates an empty list on first use, so a misspelt name gives a new list and no error. References
// stay valid while other names are added, because a std::map does not move its entries. Style()
// works the same way.
std::vector<TJovImageComboItem>& TdmApplicationMain::RepositoryItems(const QString& name) {
    return repository_[name];
}

TJovGridStyle& TdmApplicationMain::Style(const QString& name) {
    return styles_[name];
}

// Null for an unknown name. The action stays owned by the group.
QAction* TdmApplicationMain::FeedReaderTemplateAction(const QString& name) const {
    for (QAction* action : themeActions_->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

QString TdmApplicationMain::BackupFilter() const {
    // The file dialog's form of "Database Backup (*.jebbackup)|*.jebbackup".
    return QStringLiteral("Database Backup (*.jebbackup)");
}

void TdmApplicationMain::SelectFeedReaderTemplate(QAction* action, int templateId) {
    // Needed for direct calls; a user's click has already checked the action.
    action->setChecked(true);
    if (StoreFeedReaderTemplate)
        StoreFeedReaderTemplate(templateId);
}

void TdmApplicationMain::InstallApplicationHooks() {
    // Windows registered earlier are forgotten, so install the hooks before calling
    // RegisterDialogWindow. Call this once per module, since each call adds another connection to
    // applicationStateChanged.
    dialogWindows_.clear();
    hooksInstalled_ = true;
    SetKibApplicationMessageHandler([this](UINT msg, WPARAM wParam, LPARAM lParam) {
        return ApplicationMessage(msg, wParam, lParam);
    });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        ApplicationActivate();
                });
}

bool TdmApplicationMain::ApplicationMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_JEB_ACTIVATE_INSTANCE) {
        // Before the controller has started, the request to come forward is dropped.
        if (ControllerStarted && ControllerStarted())
            ShowMainWindow();
        // Reported as not handled even when the window was shown, so the message continues on its
        // normal way.
        return false;
    }
    // The first registered window that takes the message decides its fate, and later entries are
    // not asked.
    for (const TJovDialogWindowRec& entry : dialogWindows_) {
        if (!TakesDialogMessage || !TakesDialogMessage(entry.Handle, msg, wParam, lParam))
            continue;
        // In mode 0, for example, messages 256, 257 and 768 to 770 are sent on, while 258 is taken
        // but not sent. In mode 2 nothing is sent. All of these still return true.
        const bool passOn =
            entry.Mode == 1 || (entry.Mode != 2 && (msg == WM_KEYDOWN || msg == WM_KEYUP ||
                                                    (msg >= WM_CUT && msg <= WM_PASTE)));
        // Copied because the receiver may unregister itself while handling the message, which
        // erases the entry that the reference points to. Returning straight after the send also
        // keeps the loop from using a stale iterator.
        const HWND handle = entry.Handle;
        if (passOn)
            (void)SendMessage(handle, msg, wParam, lParam);
        return true;
    }
    return false;
}

void TdmApplicationMain::ApplicationActivate() {
    // The active window may be null, for instance when the application becomes active without a
    // focused window.
    if (NotifyApplicationActivated)
        NotifyApplicationActivated(QApplication::activeWindow());
}

void TdmApplicationMain::ThemeChanged(const TJovThemeInfoRec& theme) {
    Style(QStringLiteral("cxstyleSkinGradientStart")).Color =
        ColorToQColor(theme.ThemeGradientStart);
    Style(QStringLiteral("cxstyleSkinGradientEnd")).Color = ColorToQColor(theme.ThemeGradientEnd);
    Style(QStringLiteral("cxstyleSkinBorderColor")).Color = ColorToQColor(theme.ThemeBorder);
    Style(QStringLiteral("cxstyleSkinRecordEvenColor")).Color =
        ColorToQColor(theme.AlternateRecordColor);
    // Only the colour changes; the bold font given in the constructor stays.
    Style(QStringLiteral("cxstyleCardCategory")).Color = ColorToQColor(theme.CategoryColor);
    Style(QStringLiteral("cxstyleCardSelection")).Color =
        QGuiApplication::palette().color(QPalette::Highlight);
}

void TdmApplicationMain::BroadcastToForms(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Works on a snapshot, because handlers may open or close forms and so change the list being
    // walked.
    std::vector<QPointer<TfrmJov>> forms;
    for (TfrmJov* form : JovForms())
        forms.emplace_back(form);
    // A handler may free other forms: those are skipped.
    for (const QPointer<TfrmJov>& form : forms)
        if (form)
            (void)SendMessage(form->Handle(), msg, wParam, lParam);
}

// backupFile is both input and output: a previous path sets the starting folder and name, and it
// is overwritten only on success. With an empty backupFile and a database at /d/a.db, the dialog
// opens in /d without a name. Choosing an existing file shows a message and asks again in that
// file's folder, until a new name is chosen or the dialog is cancelled.
bool TdmApplicationMain::ChooseBackupFile(const QString& databasePath, QString& backupFile) {
    QString folder = QFileInfo(databasePath).absolutePath();
    QString name;
    if (!backupFile.isEmpty()) {
        folder = QFileInfo(backupFile).absolutePath();
        name = QFileInfo(backupFile).fileName();
    }
    while (true) {
        const QString chosen = ChooseBackupName ? ChooseBackupName(folder, name) : QString();
        if (chosen.isEmpty())
            return false;
        if (!QFileInfo::exists(chosen)) {
            backupFile = chosen;
            return true;
        }
        ShowInfoMessage(
            QStringLiteral("There is another journal backup with the same filename, "
                           "please enter a new filename."));
        folder = QFileInfo(chosen).absolutePath();
        name = QFileInfo(chosen).fileName();
    }
}

// Works in two passes: ordinary forms are closed first, then editor windows, which may refuse. A
// false result means that one editor stayed open; forms and editors closed before it are not
// brought back.
bool TdmApplicationMain::CloseSecondaryWindows() {
    QWidget* mainWindow = MainWindow ? MainWindow() : nullptr;
    std::vector<QPointer<TfrmTask>> editors;
    std::vector<TfrmJov*> forms = JovForms();
    std::vector<QPointer<TfrmJov>> others;
    // Walks the list backwards, so the newest forms are closed first.
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        TfrmJov* form = *it;
        if (form == mainWindow || static_cast<QWidget*>(form) == KibDummyMain())
            continue;
        auto* task = dynamic_cast<TfrmTask*>(form);
        if (task && task->IsEditorWindow())
            editors.emplace_back(task);
        else
            others.emplace_back(form);
    }
    // Closing one form may delete others, hence the QPointers and the test before each use.
    for (const QPointer<TfrmJov>& form : others) {
        if (!form)
            continue;
        // A modal form is waiting in its own event loop; the modal result ends that loop as a
        // cancel.
        if (form->IsShownModal())
            form->SetModalResult(mrCancel);
        else
            form->close();
    }
    for (const QPointer<TfrmTask>& editor : editors) {
        if (!editor)
            continue;
        // Asked just before each editor is closed, so a refusal leaves this editor and the
        // remaining ones open.
        if (!editor->CanCloseEditor())
            return false;
        editor->CloseByProgram();
    }
    return true;
}

void TdmApplicationMain::ShowInExplorer(const QString& filePath) {
    // The desktop's file manager has no portable "select this file": it
    // opens the folder that holds it.
    const QFileInfo info(filePath);
    (void)QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

void TdmApplicationMain::CopyToClipboard(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString TdmApplicationMain::GetClipboardText() const {
    return QGuiApplication::clipboard()->text();
}

void TdmApplicationMain::AddBlogAccountImage(int value, int imageIndex) {
    auto& accounts = RepositoryItems(QStringLiteral("cxedrBlogAccountImageCombo"));
    const bool known = std::any_of(accounts.begin(), accounts.end(), [value](const auto& item) {
        return item.Value.toInt() == value;
    });
    // A known value ends the call before either list is touched.
    if (known)
        return;
    accounts.push_back({value, QString(), imageIndex});
    RepositoryItems(QStringLiteral("cxedrWebAlbumAccountImageCombo"))
        .push_back({imageIndex, QString(), imageIndex});
}

void TdmApplicationMain::AddMicroBlogAccountImage(int value, int imageIndex) {
    AddImageItem(RepositoryItems(QStringLiteral("cxedrMicroblogAccountImageCombo")), value,
                 imageIndex);
}

void TdmApplicationMain::AddMicroBlogProviderImage(int value, int imageIndex) {
    AddImageItem(RepositoryItems(QStringLiteral("cxedrMicroblogProviderImageCombo")), value,
                 imageIndex);
}

// The result is the position at this moment and shifts when earlier entries are removed, so
// removal goes by handle. Registering a handle twice makes two entries.
int TdmApplicationMain::RegisterDialogWindow(const TJovDialogWindowRec& entry) {
    dialogWindows_.push_back(entry);
    return static_cast<int>(dialogWindows_.size()) - 1;
}

void TdmApplicationMain::UnregisterDialogWindow(const TJovDialogWindowRec& entry) {
    // Searches from the end, so of several entries with the same handle the newest is removed and
    // the older ones stay.
    for (auto it = dialogWindows_.rbegin(); it != dialogWindows_.rend(); ++it) {
        if (it->Handle == entry.Handle) {
            // The base() of a reverse iterator points one past its element, so the iterator is
            // advanced first. If the last of three entries matches, it.base() is the end and
            // std::next(it).base() is index 2.
            dialogWindows_.erase(std::next(it).base());
            return;
        }
    }
}

void TdmApplicationMain::ShowMainWindow() {
    QWidget* window = MainWindow ? MainWindow() : nullptr;
    if (!window)
        return;
    if (window->isHidden())
        window->show();
    // Clears only the minimised flag, so a window that was maximised before comes back maximised.
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
}

// Doubles each ampersand so that captions show it instead of taking it as a shortcut mark: "R&D"
// becomes "R&&D".
QString TdmApplicationMain::EscapeAmpersands(const QString& text) {
    QString result = text;
    return result.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

namespace {

// Kept outside the module, so the opener survives a change of module. Unlike gShellOpener it has
// no lock, so set it and call it from the same thread.
std::function<int(int32_t, int32_t)>& PhotoEditorOpener() {
    static std::function<int(int32_t, int32_t)> opener;
    return opener;
}

}  // namespace

int TdmApplicationMain::OpenPhotoEditor(int32_t photoId, int32_t flag) {
    return PhotoEditorOpener() ? PhotoEditorOpener()(photoId, flag) : -1;
}

void TdmApplicationMain::SetPhotoEditorOpener(std::function<int(int32_t, int32_t)> opener) {
    PhotoEditorOpener() = std::move(opener);
}

// A target that KibShellMayOpen refuses is dropped without a message. Otherwise the call returns
// as soon as the thread is started and the caller never learns the outcome; failures are only
// logged.
void TdmApplicationMain::ShellOpen(const QString& target, bool delay) {
    if (!KibShellMayOpen(target))
        return;
    // The wait cursor covers only the start of the thread, as it ends with this method.
    const TKibWaitCursor cursor;
    (new TJovExecuteThread(target, delay))->Resume();
}

// An empty function brings back the desktop default. Threads that have already copied the previous
// opener still use that one.
void TdmApplicationMain::SetShellOpener(std::function<void(const QString&)> opener) {
    const std::lock_guard lock(gOpenerMutex);
    gShellOpener = std::move(opener);
}

// Splits the value and rebuilds it without seconds and milliseconds: 14:37:52 becomes 14:37:00 on
// the same day.
TDateTime TdmApplicationMain::TruncateToMinute(TDateTime value) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDateTime(value, year, month, day, hour, minute, second, msec);
    return EncodeDateTime(year, month, day, hour, minute);
}

void TdmApplicationMain::ListDrives(QStringList& list) const {
    // The mounted volumes stand in for drive letters.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Volumes that are not ready, such as a drive without a medium, are left out. The list is
        // appended to, not cleared.
        if (volume.isValid() && volume.isReady())
            list.append(volume.rootPath());
    }
}

QString TdmApplicationMain::PrepareHint(const QString& hint) {
    QString text = hint;
    return text.replace(QStringLiteral("{JEBPIPE}"), QStringLiteral("|"));
}

bool TdmApplicationMain::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application object and sees the events of all its objects, so this
    // cheap test comes first. It also makes the two static casts below valid.
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    const QString hint = widget->toolTip();
    // Not consumed, so Qt can go on to offer the event to the parent widget.
    if (hint.isEmpty())
        return false;
    if (!hint.contains(QStringLiteral("{JEBPIPE}")))
        return QObject::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), PrepareHint(hint), widget);
    // Consumed, as Qt would otherwise show the raw text with the placeholder.
    return true;
}

TdmApplicationMain* dmApplicationMain() {
    return gModule.get();
}

void SetdmApplicationMain(std::unique_ptr<TdmApplicationMain> module) {
    // The global is emptied before the old module is destroyed, so code running during its
    // destructor sees null and not a half-destroyed object. The old destructor also clears the
    // application message handler, so call InstallApplicationHooks on the new module only after
    // this function.
    std::unique_ptr<TdmApplicationMain> old = std::exchange(gModule, nullptr);
    old.reset();
    gModule = std::move(module);
}
