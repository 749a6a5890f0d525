/*
 * Turns the functions that plug-ins register into ribbon buttons and runs them on the current
 * article. Start hands the manager its callbacks and loads the enabled plug-ins; the two Load
 * methods later make it register its functions, which come back through AddFunction and become
 * actions. A triggered action carries only its index and kind, and the matching Run method fetches
 * the task, calls the plug-in through the manager and writes a non-blank result back. Start has to
 * come before the Load methods, which do nothing without a manager.
 */
#include "KibEditorPlugins.h"

#include "EditorWindowLog.h"
#include "JebPluginIntf.h"
#include "JebPluginManager.h"
#include "JebRibbon.h"
#include "JovArticleTaskIntf.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "JovOptionFrames.h"
#include "KibEffectShownSize.h"
#include "KibLibDlg.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QToolButton>

namespace {

// These kinds index bars_ and items_ and are stored in each action's PluginKind property.
// SetEditMode relies on the text kinds being below 2.
constexpr int kInsert = 0;
constexpr int kFormat = 1;
constexpr int kPicture = 2;

// "|" separates the names; a quoted name keeps blanks and bars, "" is a quote.
QStringList SplitList(const QString& text) {
    QStringList names;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        // Blanks and control characters separate names just as bars do, and runs of them yield no
        // empty names: My Tool||X gives My, Tool and X, while "My Tool"|X gives My Tool and X.
        while (i < n && (text[i] == QLatin1Char('|') || text[i] <= QLatin1Char(' ')))
            ++i;
        if (i >= n)
            break;
        QString name;
        if (text[i] == QLatin1Char('"')) {
            for (++i; i < n; ++i) {
                if (text[i] == QLatin1Char('"')) {
                    // A doubled quote inside a quoted name stands for one, so "a""b" gives a"b.
                    // Without a closing quote the name runs to the end of the text.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        name += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                name += text[i];
            }
        } else {
            while (i < n && text[i] != QLatin1Char('|') && text[i] > QLatin1Char(' '))
                name += text[i++];
        }
        names << name;
    }
    return names;
}

QIcon IconOf(const QString& file) {
    return !file.isEmpty() && QFileInfo::exists(file) ? QIcon(file) : QIcon();
}

// Qt stacks override cursors, so each set needs exactly one restore. Tying both to a scope keeps
// them paired on early exits and exceptions, and a copy would restore twice.
struct TBusy {
    TBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusy() { QApplication::restoreOverrideCursor(); }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;
};

}  // namespace

TKibEditorPluginBars::TKibEditorPluginBars(TJebRibbon& ribbon, QWidget& owner,
                                           std::function<IJovArticleTaskUI*()> task)
    : ribbon_(ribbon), owner_(owner), task_(std::move(task)) {
    const int plugin = ribbon_.TabIndex(QStringLiteral("rtPlugin"));
    const int format = ribbon_.TabIndex(QStringLiteral("rtFormat"));
    bars_[kInsert] =
        ribbon_.AddGroup(plugin, QStringLiteral("rbPluginInsert"), QStringLiteral("Insert "));
    bars_[kFormat] =
        ribbon_.AddGroup(plugin, QStringLiteral("rbPluginFormat"), QStringLiteral("Format "));
    bars_[kPicture] = ribbon_.AddGroup(format, QStringLiteral("rbPicturePlugin"),
                                       QStringLiteral("Picture Plugin"));
    // The groups stay hidden until ShowBarsWithItems finds at least one function registered for
    // them.
    for (TJebRibbonGroup* bar : bars_)
        bar->setVisible(false);
}

TKibEditorPluginBars::~TKibEditorPluginBars() {
    if (manager_)
        manager_->FreePlugins();
}

// A missing file or empty path yields the single default plug-in, whereas a file that exists but
// cannot be opened yields an empty list, so no names are enabled. Only the first line counts, and
// it is deciphered before being split.
QStringList TKibEditorPluginBars::ReadEnabledList(const QString& listFile) {
    QFile file(listFile);
    if (listFile.isEmpty() || !file.exists())
        return {QStringLiteral("Pimbrel.mtkx")};
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcEditorWindow) << "The plug-in list could not be read:" << listFile;
        return {};
    }
    const QString text = QString::fromUtf8(file.readAll());
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    return SplitList(DecipherPluginList(firstLine));
}

void TKibEditorPluginBars::Start(IPtr<IJebPluginManager> manager, const QString& listFile) {
    manager_ = std::move(manager);
    if (!manager_)
        return;
    // Text producers go to the insert group; every other category that arrives here is treated as
    // a formatter.
    manager_->SetOnTextFunction([this](const TJebFunctionPointer& function) {
        AddFunction(function, function.Category == kJebPluginTextProducer ? kInsert : kFormat);
    });
    manager_->SetOnEditorEffect(
        [this](const TJebFunctionPointer& function) { AddFunction(function, kPicture); });
    // Every name goes to the manager, which loads only plain plug-in file
    // names from its own folder and reports the rest with the failures.
    const QStringList names = ReadEnabledList(listFile);
    // The names are captured by value because the manager keeps the callback beyond the life of
    // this local list.
    manager_->SetOnLoadEnabledList([names](QStringList& list) { list = names; });
    manager_->SetOnLoadFailed([this](QStringList& failed) {
        ShowWarningMessage(QStringLiteral("Failed to load the following plugins: ") +
                               QStringLiteral("\n\n") + failed.join(QLatin1Char('\n')),
                           &owner_);
    });
    // Comes last so that all four callbacks are in place before the manager starts loading.
    manager_->LoadEnabledList();
}

void TKibEditorPluginBars::LoadTextFunctions() {
    if (textLoaded_ || !manager_)
        return;
    // Set before registering, so a second call adds no duplicate buttons and a failed registration
    // is not tried again.
    textLoaded_ = true;
    TBusy busy;
    ribbon_.BeginUpdate();
    try {
        // A std::exception is caught here so that EndUpdate still balances BeginUpdate, and
        // functions added before the failure keep their buttons.
        manager_->RegisterTextFunctions();
    } catch (const std::exception& error) {
        qCWarning(lcEditorWindow) << "The text plug-ins could not be registered:" << error.what();
    }
    ribbon_.EndUpdate();
    ShowBarsWithItems();
}

void TKibEditorPluginBars::LoadPictureFunctions() {
    if (pictureLoaded_ || !manager_)
        return;
    // Has its own flag, so picture functions can be registered independently of the text ones and
    // in either order.
    pictureLoaded_ = true;
    TBusy busy;
    ribbon_.BeginUpdate();
    try {
        manager_->RegisterEditorEffects();
    } catch (const std::exception& error) {
        qCWarning(lcEditorWindow) << "The picture plug-ins could not be registered:"
                                  << error.what();
    }
    ribbon_.EndUpdate();
    ShowBarsWithItems();
}

void TKibEditorPluginBars::ShowBarsWithItems() {
    for (int kind = 0; kind < 3; ++kind)
        bars_[kind]->setVisible(items_[kind] > 0);
}

TJebRibbonGroup* TKibEditorPluginBars::Bar(int kind) const {
    return kind >= 0 && kind < 3 ? bars_[kind] : nullptr;
}

void TKibEditorPluginBars::AddFunction(const TJebFunctionPointer& function, int kind) {
    TJebRibbonGroup* bar = Bar(kind);
    if (!bar)
        return;
    auto* action =
        new QAction(IconOf(function.LargeIcon.isEmpty() ? function.Icon : function.LargeIcon),
                    function.Caption, &owner_);
    action->setObjectName(QStringLiteral("acPlugin%1").arg(function.Index));
    action->setToolTip(function.Hint.isEmpty() ? function.Caption : function.Hint);
    action->setProperty("Tag", function.Index);
    action->setProperty("PluginKind", kind);
    // Picture actions start enabled whatever the mode; text actions take the last state given to
    // SetEditMode, even when they are registered after that call.
    action->setEnabled(kind == kPicture || editing_);
    // Copied because the handler runs long after this call, when the function reference may no
    // longer be valid.
    const int32_t index = function.Index;
    QObject::connect(action, &QAction::triggered, &owner_, [this, kind, index] {
        if (kind == kInsert)
            RunInsert(index);
        else if (kind == kFormat)
            RunFormat(index);
        else
            RunPicture(index);
    });
    ++items_[kind];
    if (function.GroupId.isEmpty()) {
        bar->AddButton(action, true);
        return;
    }
    // The first function of a group creates the button and so decides its caption, hint, icon and
    // bar; later ones with the same GroupId only add an entry to its menu.
    QMenu* menu = groups_.value(function.GroupId);
    if (!menu) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("btnPluginGroup_%1").arg(function.GroupId));
        button->setText(function.GroupCaption.isEmpty() ? function.GroupId : function.GroupCaption);
        button->setToolTip(function.GroupHint);
        button->setIcon(IconOf(function.GroupLargeIcon.isEmpty() ? function.GroupIcon
                                                                 : function.GroupLargeIcon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setPopupMode(QToolButton::InstantPopup);
        menu = new QMenu(button);
        button->setMenu(menu);
        bar->AddWidget(button);
        groups_.insert(function.GroupId, menu);
    }
    menu->addAction(action);
}

void TKibEditorPluginBars::SetEditMode(bool editing) {
    editing_ = editing;
    // The property picks out plug-in actions among all of the owner's actions. Those without it,
    // and picture actions with kind 2, keep their state.
    for (QAction* action : owner_.findChildren<QAction*>())
        if (action->property("PluginKind").isValid() && action->property("PluginKind").toInt() < 2)
            action->setEnabled(editing);
}

void TKibEditorPluginBars::RunInsert(int32_t index) {
    IJovArticleTaskUI* task = task_();
    if (!task || !manager_)
        return;
    QString result;
    // An insert function gets an empty selection, and a blank result leaves the article unchanged.
    manager_->CallTextFunction(index, QString(), result);
    if (!result.trimmed().isEmpty())
        task->InsertEmbeddedHTML(result, false);
}

void TKibEditorPluginBars::RunFormat(int32_t index) {
    IJovArticleTaskUI* task = task_();
    if (!task || !manager_)
        return;
    QString selection;
    try {
        // An exception here is taken to mean that the selection spans several table cells, so the
        // user is told and the plug-in is not called.
        task->GetSelectedHTML(selection);
    } catch (const std::exception& error) {
        qCDebug(lcEditorWindow) << "The selection has no single HTML:" << error.what();
        ShowInfoMessage(QStringLiteral("Cannot format multiple table cell content at once."),
                        &owner_);
        return;
    }
    if (selection.trimmed().isEmpty()) {
        ShowInfoMessage(QStringLiteral("Please select the text to be formatted."), &owner_);
        return;
    }
    QString result;
    manager_->CallTextFunction(index, selection, result);
    if (!result.trimmed().isEmpty())
        task->InsertEmbeddedHTML(result, true);
}

void TKibEditorPluginBars::RunPicture(int32_t index) {
    IJovArticleTaskUI* task = task_();
    if (!task || !manager_)
        return;
    IPtr<IJovArticleTaskItem> item;
    task->GetSelectedPictureItem(item);
    IPtr<IJovArticleTaskPictureItem> picture;
    if (!Supports<IJovArticleTaskPictureItem>(item, picture))
        return;
    picture->Refresh();
    TJovArticlePictureRec record = picture->GetPicture();
    TJebPictureInfo input;
    input.FileName = record.Picture.LocalFile;
    input.Height = record.Picture.Height;
    input.Width = record.Picture.Width;
    TJebPictureInfo output;
    manager_->CallImageFunction(index, input, output);
    // A blank file name means the plug-in produced no picture, so the record is left as it was.
    if (output.FileName.trimmed().isEmpty())
        return;
    // The result's own size is the picture's; the entry keeps showing it at
    // the size it had.
    QSize before(record.Picture.DisplayWidth, record.Picture.DisplayHeight);
    // The attributes only fill in a dimension the record lacks. With DisplayWidth 0 and width
    // "320" the old width becomes 320; a value such as "50%" converts to 0 and leaves it unset.
    for (const TJovHTMLPropertyRec& attribute : record.Picture.HTMLAttributes) {
        if (before.width() <= 0 && attribute.Name.compare(u"width", Qt::CaseInsensitive) == 0)
            before.setWidth(attribute.Value.toInt());
        if (before.height() <= 0 && attribute.Name.compare(u"height", Qt::CaseInsensitive) == 0)
            before.setHeight(attribute.Value.toInt());
    }
    const QSize shown = KibEffectShownSize(before, {output.Width, output.Height});
    record.Picture.LocalFile = output.FileName;
    record.Picture.Height = output.Height;
    record.Picture.Width = output.Width;
    record.Picture.DisplayHeight = shown.height();
    record.Picture.DisplayWidth = shown.width();
    // The attributes repeat the shown size, not the file's: for an 800 by 600 result shown at 400
    // by 300, width becomes "400" while Picture.Width is 800. Only attributes already present are
    // rewritten; none are added.
    const QList<std::pair<QString, QString>> changed = {
        {QStringLiteral("src"), output.FileName},
        {QStringLiteral("height"), QString::number(shown.height())},
        {QStringLiteral("width"), QString::number(shown.width())}};
    for (const auto& [name, value] : changed)
        for (TJovHTMLPropertyRec& attribute : record.Picture.HTMLAttributes)
            if (attribute.Name.compare(name, Qt::CaseInsensitive) == 0)
                attribute.Value = value;
    task->UpdatePicture(record);
}
