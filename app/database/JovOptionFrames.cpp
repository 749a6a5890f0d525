/*
 * Provides the pages of the options dialog and the registry that creates them by page number. A
 * page builds its widgets in its constructor, fills them in LoadSettings and writes them back in
 * SaveSettings, whose false result means that the input was refused. Values travel through the
 * base class to the options store or to a separate application options file, and the plug-in page
 * keeps its own enciphered list file. After saving, pages tell the running program through window
 * messages, form broadcasts or the shared hook table. Hooks may be empty, so they are tested
 * before use.
 */
#include "JovOptionFrames.h"

#include "Exception.h"
#include "HolvaneIntf.h"
#include "JebSkinManager.h"
#include "JovFileDataUtils.h"
#include "JovFileStorage.h"
#include "KibAppPathController.h"
#include "KibDataOptions.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"
#include "KibSystemService.h"
#include "dmApplicationMain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "JebLibUIControls.h"

#ifndef TARNWICK_PLUGIN_LIST_KEY
#define TARNWICK_PLUGIN_LIST_KEY "7E1A09BD3F58C26E4D90A7B18F3C65D2"
#endif
#ifndef TARNWICK_WEBSITE_ADDRESS
#define TARNWICK_WEBSITE_ADDRESS "https://www.tesmar.example"
#endif

namespace {

// All captions on these pages share one translation context, so a text that occurs on several
// pages is translated once.
QString Tr(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

// Process-wide and changeable at run time; the macro supplies only the starting value.
QString& WebSite() {
    static QString address = QStringLiteral(TARNWICK_WEBSITE_ADDRESS);
    return address;
}

// Built on first use, so page factories can be registered during static initialisation whatever
// the order of the source files.
std::map<int, TJovOptionFrameFactory>& Factories() {
    static std::map<int, TJovOptionFrameFactory> factories;
    return factories;
}

// Sets the object name and returns the widget with its own type, so that creating, naming and
// assigning fit in one expression.
template <class T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* Label(const QString& text, const char* name, QWidget* parent) {
    return Named(new QLabel(text, parent), name);
}

// A colour button remembers the colour its "Default Color" choice gives.
TJebJvOfficeColorButton* ColorButton(const char* name, TColor defaultColor, QWidget* parent) {
    auto* button = Named(new TJebJvOfficeColorButton(parent), name);
    button->setProperty("DefaultColor", defaultColor);
    return button;
}

// With no valid colour selected, the button stands for its default, which ColorButton or
// BuildFontGroup stored as a property. SaveSettings therefore always gets a definite colour.
TColor ButtonColor(const TJebJvOfficeColorButton* button) {
    const QColor color = button->SelectedColor();
    if (!color.isValid())
        return button->property("DefaultColor").toInt();
    return QColorToColor(color);
}

// Goes through ColorToRGB first, so a symbolic colour is shown as a concrete one. Reading it back
// with ButtonColor gives that concrete value, which is why comparisons with a stored colour
// convert the stored one too.
void ShowButtonColor(TJebJvOfficeColorButton* button, TColor color) {
    button->SetSelectedColor(ColorToQColor(ColorToRGB(color)));
}

// Returns 0 when no hook is set, and callers then skip their message.
HWND MainMessageWindow() {
    const auto& hook = JovOptionHooks().MainMessageWindow;
    return hook ? hook() : 0;
}

// The list's delimited-text rules: the delimiter and blanks split, double
// quotes group (a doubled quote stands for one), a trailing delimiter adds
// an empty item.
QStringList SplitDelimited(const QString& text, QChar delimiter) {
    // Traced: a|"my plug"|b gives the items a, my plug and b. Unquoted, my plug would give two
    // items. a||b gives an empty item in the middle, and a| ends with an empty one.
    // WriteEnabledList quotes names to suit these rules.
    QStringList items;
    const qsizetype n = text.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (p < n && text[p] <= QLatin1Char(' ') && text[p] != QChar())
            ++p;
    };
    skipBlanks();
    while (p < n) {
        QString item;
        if (text[p] == QLatin1Char('"')) {
            ++p;
            while (p < n) {
                if (text[p] == QLatin1Char('"')) {
                    // Two quotes in a row inside a quoted item stand for one quote character; a
                    // single one closes the item.
                    if (p + 1 < n && text[p + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            while (p < n && text[p] > QLatin1Char(' ') && text[p] != delimiter)
                item += text[p++];
        }
        items << item;
        skipBlanks();
        // At most one delimiter is consumed per item, so two in a row leave an empty item between
        // them.
        if (p < n && text[p] == delimiter) {
            ++p;
            // The loop would end here without another turn, so the empty item after a trailing
            // delimiter is added by hand.
            if (p == n)
                items << QString();
            skipBlanks();
        }
    }
    return items;
}

// Used when no ScanPlugins hook is set. It looks at file names only and loads nothing, so the
// description, developer, web site and version stay empty. The order is by name.
std::vector<TJovPluginInfoRec> ScanPluginFolder(const QString& folder) {
    std::vector<TJovPluginInfoRec> plugins;
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.mtkx")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        TJovPluginInfoRec rec;
        rec.DLL = file;
        plugins.push_back(rec);
    }
    return plugins;
}

}  // namespace

// One table for the whole process. The functions start out empty, and code that sets none of them
// still gets working pages.
TJovOptionHooks& JovOptionHooks() {
    static TJovOptionHooks hooks;
    return hooks;
}

QString KibWebSiteAddress() {
    return WebSite();
}

void SetKibWebSiteAddress(const QString& address) {
    WebSite() = address;
}

// TJovOptionFrame

TJovOptionFrame::TJovOptionFrame(const TJovOptionPageContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {}

TJovOptionFrame::~TJovOptionFrame() = default;

TdmOptions& TJovOptionFrame::Options() const {
    // The store given in the context wins over the global one. It is looked up on each call, so
    // the frame holds no pointer of its own that could go stale.
    TdmOptions* options = context_.Options ? context_.Options : dmOptions();
    if (!options)
        throw Exception(QStringLiteral("The options store is not available."));
    return *options;
}

TJovFileDataUtilsAppOptions& TJovOptionFrame::AppOptions() const {
    // Created on first use, so pages that never need the file do not open it, and kept for the
    // life of the frame. The context's file name is therefore read only once.
    if (!appOptions_)
        appOptions_ = context_.AppOptionsFile.isEmpty()
                          ? std::make_unique<TJovFileDataUtilsAppOptions>()
                          : std::make_unique<TJovFileDataUtilsAppOptions>(context_.AppOptionsFile);
    return *appOptions_;
}

int32_t TJovOptionFrame::ReadInt(const QString& code, int32_t defaultValue) const {
    // The variable starts with the default as well as passing it, so the result is defined even if
    // the store leaves it untouched.
    int32_t value = defaultValue;
    (void)Options().GetIntOption(code, value, defaultValue);
    return value;
}

QString TJovOptionFrame::ReadText(const QString& code, const QString& defaultValue) const {
    QString value = defaultValue;
    (void)Options().GetTextOption(code, value, defaultValue);
    return value;
}

void TJovOptionFrame::WriteInt(const QString& code, int32_t value) const {
    Options().SetIntOption(code, value);
}

void TJovOptionFrame::WriteText(const QString& code, const QString& value) const {
    Options().SetTextOption(code, value);
}

// A second registration for a page replaces the first, and an empty function removes it. Frames
// that already exist are not affected.
void SetJovOptionFrameFactory(int pageId, TJovOptionFrameFactory factory) {
    if (factory)
        Factories()[pageId] = std::move(factory);
    else
        Factories().erase(pageId);
}

TJovOptionFrame* CreateJovOptionFrame(int pageId, const TJovOptionPageContext& context,
                                      QWidget* parent) {
    // A page number without a factory gets a plain base frame, so the result is not null for
    // unknown pages. The parent widget owns the frame; without a parent the caller does.
    const auto it = Factories().find(pageId);
    if (it != Factories().end())
        return it->second(context, parent);
    return new TJovOptionFrame(context, parent);
}

// TframArticle

TframArticle::TframArticle(const TJovOptionPageContext& context, QWidget* parent)
    : TJovOptionFrame(context, parent) {
    setObjectName(QStringLiteral("framArticle"));
    auto* layout = new QVBoxLayout(this);

    gboxDefaultName =
        Named(new QGroupBox(Tr(" Default New Folder Name "), this), "gboxDefaultName");
    auto* folderLayout = new QHBoxLayout(gboxDefaultName);
    folderLayout->addWidget(Label(Tr("Folder Name:"), "lblFolderName", gboxDefaultName));
    cxteFolderName = Named(new QLineEdit(gboxDefaultName), "cxteFolderName");
    // QLineEdit also cuts text set by code, so a longer stored name is shortened on loading and is
    // saved in its short form.
    cxteFolderName->setMaxLength(50);
    folderLayout->addWidget(cxteFolderName);
    layout->addWidget(gboxDefaultName);
    // Hidden, yet still loaded and saved; the title group takes its place.
    gboxDefaultName->hide();

    cxgbArticleTitle = Named(new QGroupBox(Tr(" Default Entry Title "), this), "cxgbArticleTitle");
    auto* title = new QGridLayout(cxgbArticleTitle);
    cxrbNoTitle = Named(new QRadioButton(Tr("No Title"), cxgbArticleTitle), "cxrbNoTitle");
    cxrbUseSystemDateTime =
        Named(new QRadioButton(Tr("Use current system date time"), cxgbArticleTitle),
              "cxrbUseSystemDateTime");
    cxchkUseTime = Named(new QCheckBox(Tr("Use both date and time in title"), cxgbArticleTitle),
                         "cxchkUseTime");
    cxchkSyncArticleDateWithTitle =
        Named(new QCheckBox(Tr("Update title when entry date is changed"), cxgbArticleTitle),
              "cxchkSyncArticleDateWithTitle");
    cxrbUseCustom =
        Named(new QRadioButton(Tr("Specify a custom title"), cxgbArticleTitle), "cxrbUseCustom");
    cxteDiaryName = Named(new QLineEdit(cxgbArticleTitle), "cxteDiaryName");
    cxteDiaryName->setMaxLength(254);
    title->addWidget(cxrbNoTitle, 0, 0, 1, 2);
    title->addWidget(cxrbUseSystemDateTime, 1, 0, 1, 2);
    title->addWidget(cxchkUseTime, 2, 1);
    title->addWidget(cxchkSyncArticleDateWithTitle, 3, 1);
    title->addWidget(cxrbUseCustom, 4, 0, 1, 2);
    title->addWidget(cxteDiaryName, 5, 1);
    // The narrow empty column 0 indents the controls that depend on the radio button above them.
    title->setColumnMinimumWidth(0, 16);
    layout->addWidget(cxgbArticleTitle);
    titleGroup_ = new QButtonGroup(this);
    // Only the button being switched on triggers an update. The one going off at the same time
    // also emits toggled, and reacting to it would set the dependent controls for the wrong
    // choice.
    for (QRadioButton* button : {cxrbNoTitle, cxrbUseSystemDateTime, cxrbUseCustom}) {
        titleGroup_->addButton(button);
        connect(button, &QRadioButton::toggled, this, [this, button](bool checked) {
            if (checked)
                UpdateTitleControls(button);
        });
    }

    gbPreviewSettings = Named(new QGroupBox(Tr("Pennolo Preview"), this), "gbPreviewSettings");
    auto* preview = new QGridLayout(gbPreviewSettings);
    cxsedPreviewLine = Named(new QSpinBox(gbPreviewSettings), "cxsedPreviewLine");
    // setValue clamps to this range: a stored 9 is shown as 5 and saved as 5.
    cxsedPreviewLine->setRange(1, 5);
    cxsedNumberCharacter = Named(new QSpinBox(gbPreviewSettings), "cxsedNumberCharacter");
    // The limits also clamp stored values, as above. The step of 50 applies to the arrows only, so
    // 130 can still be typed.
    cxsedNumberCharacter->setRange(100, 500);
    cxsedNumberCharacter->setSingleStep(50);
    preview->addWidget(Label(Tr("Maximum Preview Line:"), "lblPreviewLine", gbPreviewSettings), 0,
                       0);
    preview->addWidget(cxsedPreviewLine, 0, 1);
    preview->addWidget(
        Label(Tr("No. of Character for Preview:"), "lblNumberCharacter", gbPreviewSettings), 1, 0);
    preview->addWidget(cxsedNumberCharacter, 1, 1);
    preview->setColumnStretch(2, 1);
    layout->addWidget(gbPreviewSettings);

    gbDefaultEditor = Named(new QGroupBox(Tr(" Default Editor "), this), "gbDefaultEditor");
    auto* editor = new QVBoxLayout(gbDefaultEditor);
    rbBasicEditor = Named(new QRadioButton(Tr("Word Processor"), gbDefaultEditor), "rbBasicEditor");
    rbHTMLEditor = Named(new QRadioButton(Tr("HTML Editor"), gbDefaultEditor), "rbHTMLEditor");
    editor->addWidget(rbBasicEditor);
    editor->addWidget(rbHTMLEditor);
    // The group makes the two buttons exclusive and gives CheckOnly a handle for clearing both.
    editorGroup_ = new QButtonGroup(this);
    editorGroup_->addButton(rbBasicEditor);
    editorGroup_->addButton(rbHTMLEditor);
    layout->addWidget(gbDefaultEditor);
    gbDefaultEditor->hide();
    layout->addStretch(1);
}

// Called with the radio button that has just been checked. The two date options belong to the
// system date title and the text box to the custom title, so "No Title" disables all three.
void TframArticle::UpdateTitleControls(QObject* sender) {
    const bool systemTime = sender == cxrbUseSystemDateTime;
    cxchkUseTime->setEnabled(systemTime);
    cxchkSyncArticleDateWithTitle->setEnabled(systemTime);
    cxteDiaryName->setEnabled(sender == cxrbUseCustom);
}

namespace {

// Checks one button of an exclusive group, or none.
void CheckOnly(QButtonGroup* group, QAbstractButton* button) {
    if (button) {
        button->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while all
    // are cleared and then restored.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

}  // namespace

void TframArticle::LoadSettings() {
    cxsedPreviewLine->setValue(ReadInt(QStringLiteral("ARPREVLINE"), 3));
    cxsedNumberCharacter->setValue(ReadInt(QStringLiteral("ARPREVCHAR"), 200));
    const int32_t titleMode = ReadInt(QStringLiteral("DEF_ARTICLE_TITLE"), 1);
    QRadioButton* titleButtons[] = {cxrbNoTitle, cxrbUseSystemDateTime, cxrbUseCustom};
    // The stored number is the index into the array: 1 selects the system date. Anything outside 0
    // to 2 is caught before indexing and checks no button.
    CheckOnly(titleGroup_, titleMode >= 0 && titleMode <= 2 ? titleButtons[titleMode] : nullptr);
    cxteDiaryName->setText(ReadText(QStringLiteral("DIARYINITIAL"), Tr("New Entry")));
    cxchkUseTime->setChecked(ReadInt(QStringLiteral("USE_TIME_IN_DATE"), 0) != 0);
    cxchkSyncArticleDateWithTitle->setChecked(ReadInt(QStringLiteral("SYNCTITLEWITHDATE"), 1) != 0);
    cxteFolderName->setText(ReadText(QStringLiteral("FOLDERINITIAL"), Tr("New Folder")));
    const int32_t editor = ReadInt(QStringLiteral("DEFAULTEDITOR"), 0);
    // Any value other than 0 or 1 leaves both editor buttons unchecked.
    CheckOnly(editorGroup_, editor == 0 ? rbBasicEditor : editor == 1 ? rbHTMLEditor : nullptr);
}

bool TframArticle::SaveSettings() {
    WriteText(QStringLiteral("FOLDERINITIAL"), cxteFolderName->text());
    WriteText(QStringLiteral("DIARYINITIAL"), cxteDiaryName->text());
    // With no button checked the title mode is stored as 0, the same as "No Title".
    int32_t titleMode = 0;
    if (cxrbNoTitle->isChecked())
        titleMode = 0;
    else if (cxrbUseSystemDateTime->isChecked())
        titleMode = 1;
    else if (cxrbUseCustom->isChecked())
        titleMode = 2;
    WriteInt(QStringLiteral("DEF_ARTICLE_TITLE"), titleMode);
    WriteInt(QStringLiteral("USE_TIME_IN_DATE"), cxchkUseTime->isChecked() ? 1 : 0);
    WriteInt(QStringLiteral("SYNCTITLEWITHDATE"),
             cxchkSyncArticleDateWithTitle->isChecked() ? 1 : 0);
    WriteInt(QStringLiteral("ARPREVLINE"), cxsedPreviewLine->value());
    WriteInt(QStringLiteral("ARPREVCHAR"), cxsedNumberCharacter->value());
    const int32_t editor = rbBasicEditor->isChecked() ? 0 : 1;
    WriteInt(QStringLiteral("DEFAULTEDITOR"), editor);
    // Notification comes after the last write, so receivers that read the options again find the
    // new values. SendMessage waits for the main window to finish, and the editor choice travels
    // in wParam.
    if (const HWND main = MainMessageWindow())
        (void)SendMessage(main, WM_KIB_MAIN_ARTICLE_OPTIONS_CHANGED, static_cast<WPARAM>(editor),
                          0);
    // The other open forms are told separately; without a module this step is skipped and saving
    // still succeeds.
    if (TdmApplicationMain* module = dmApplicationMain())
        module->BroadcastToForms(WM_KIB_FORMS_ARTICLE_OPTIONS_CHANGED, 0, 0);
    return true;
}

// TframArticleEditorOptions

TframArticleEditorOptions::TframArticleEditorOptions(const TJovOptionPageContext& context,
                                                     QWidget* parent)
    : TJovOptionFrame(context, parent) {
    setObjectName(QStringLiteral("framArticleEditorOptions"));
    auto* layout = new QVBoxLayout(this);
    // Assigned before BuildFontGroup runs, because that method compares its group with
    // gbArticleEditor to name the colour button.
    gbArticleEditor = Named(new QGroupBox(Tr("Pennolo Default Font"), this), "gbArticleEditor");
    BuildFontGroup(gbArticleEditor, article_, "cxcbArticleEditorFont", "cxcbArticleEditorFontSize");
    // The named members point to the same widgets as article_; they are second names, not copies.
    cxcbArticleEditorFont = article_.Name;
    cxcbArticleEditorFontSize = article_.Size;
    ArticleEditorColor = article_.Color;
    layout->addWidget(gbArticleEditor);

    gbSourceEditor = Named(new QGroupBox(Tr("HTML Source Default Font"), this), "gbSourceEditor");
    BuildFontGroup(gbSourceEditor, source_, "cxcbFontName", "cxcbDefaultSize");
    cxcbFontName = source_.Name;
    cxcbDefaultSize = source_.Size;
    SourceEditorColor = source_.Color;
    layout->addWidget(gbSourceEditor);
    // Hidden, yet still loaded, checked and saved.
    gbSourceEditor->hide();

    cxchkShowBookmark = Named(new QCheckBox(Tr("Show &bookmark as horizontal dotted line"), this),
                              "cxchkShowBookmark");
    cxchkSingleClickLink =
        Named(new QCheckBox(Tr("Single click to open link"), this), "cxchkSingleClickLink");
    cxchkEmoticonAutoComplete =
        Named(new QCheckBox(Tr("Change emoticon text to picture automatically"), this),
              "cxchkEmoticonAutoComplete");
    layout->addWidget(cxchkShowBookmark);
    layout->addWidget(cxchkSingleClickLink);
    layout->addWidget(cxchkEmoticonAutoComplete);
    layout->addStretch(1);
}

// Builds the same row of font, size and colour for either group and stores the widgets in the
// given record. That record must live as long as the frame, because the size box keeps a pointer
// into it.
void TframArticleEditorOptions::BuildFontGroup(QGroupBox* group, TFontControls& font,
                                               const char* nameBox, const char* sizeBox) {
    auto* grid = new QGridLayout(group);
    font.Name = Named(new QComboBox(group), nameBox);
    font.Name->setEditable(false);
    // The font database needs a GUI application. Without one the list starts empty and ShowFont
    // adds the stored name.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        font.Name->addItems(QFontDatabase::families());
    font.Size = Named(new QComboBox(group), sizeBox);
    font.Size->setEditable(true);
    // Sizes typed by hand are accepted but not added to the list.
    font.Size->setInsertPolicy(QComboBox::NoInsert);
    font.Size->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28",
                         "36", "48", "72"});
    // Only digits pass; Backspace is not a character and always does.
    font.Size->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), font.Size));
    QComboBox* size = font.Size;
    // A pointer, not a copy, so the handler below sees the size that the latest ShowFont stored.
    const TJovDefaultFontInfoRec* loaded = &font.Loaded;
    // The digit pattern also accepts an empty text, so editing can end with nothing in the box;
    // the loaded size is then put back. If 12 was loaded and the user clears the box, 12 returns.
    connect(size->lineEdit(), &QLineEdit::editingFinished, this, [size, loaded] {
        if (size->currentText().trimmed().isEmpty())
            size->setCurrentText(QString::number(loaded->Size));
    });
    font.Color = Named(new TJebJvOfficeColorButton(group),
                       group == gbArticleEditor ? "ArticleEditorColor" : "SourceEditorColor");
    font.Color->setProperty("DefaultColor", 0);
    grid->addWidget(Label(Tr("Font:"), "lblFont", group), 0, 0);
    grid->addWidget(font.Name, 0, 1);
    grid->addWidget(Label(Tr("Size:"), "lblSize", group), 0, 2);
    grid->addWidget(font.Size, 0, 3);
    grid->addWidget(Label(Tr("Color:"), "lblColor", group), 0, 4);
    grid->addWidget(font.Color, 0, 5);
    grid->setColumnStretch(1, 1);
}

void TframArticleEditorOptions::ShowFont(TFontControls& font, const TJovDefaultFontInfoRec& value) {
    // Kept as the base for the comparison in SaveSettings, which writes a font only if it differs
    // from this one.
    font.Loaded = value;
    // A stored font that this screen lacks is kept rather than silently replaced.
    if (font.Name->findText(value.Name, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        font.Name->addItem(value.Name);
    // Searched again, because the name may have just been added. The match is on the whole name
    // and is case-sensitive.
    font.Name->setCurrentIndex(
        font.Name->findText(value.Name, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    font.Size->setCurrentText(QString::number(value.Size));
    ShowButtonColor(font.Color, value.Color);
}

TJovDefaultFontInfoRec TframArticleEditorOptions::ShownFont(const TFontControls& font) {
    TJovDefaultFontInfoRec value;
    value.Name = font.Name->currentText();
    // Gives 0 for text that is not a number. SaveSettings checks the sizes before it calls this,
    // so no such value is stored.
    value.Size = font.Size->currentText().trimmed().toInt();
    value.Color = ButtonColor(font.Color);
    return value;
}

void TframArticleEditorOptions::LoadSettings() {
    cxchkShowBookmark->setChecked(ReadInt(QStringLiteral("SHOWBOOKMARK"), 0) != 0);
    // The option is stored the other way round from the box: CTRLLINK 1 means that Ctrl is needed,
    // so the single-click box is off. With nothing stored it is off too. SaveSettings inverts it
    // again.
    cxchkSingleClickLink->setChecked(ReadInt(QStringLiteral("CTRLLINK"), 1) == 0);
    cxchkEmoticonAutoComplete->setChecked(ReadInt(QStringLiteral("EMO_AUTO_CHANGE"), 0) != 0);
    ShowFont(article_, AppOptions().GetArticleEditorFont());
    ShowFont(source_, AppOptions().GetSourceEditorFont());
}

// Accepts 1 to 1638. Text that is empty or too large for an int fails to convert and counts as 0,
// so it is refused by the same range test.
bool TframArticleEditorOptions::CheckSize(const TFontControls& font) {
    bool ok = false;
    int size = font.Size->currentText().trimmed().toInt(&ok);
    if (!ok)
        size = 0;
    if (size >= 1 && size <= 1638)
        return true;
    (void)ShowWarningMessage(Tr("The number must be between 1 and 1638."), this);
    // The dialog is asked to bring up this page first, as focus cannot go to a control on a hidden
    // page. Without the callback only the warning appears.
    if (OnSelectPage) {
        OnSelectPage(4);
        font.Size->setFocus();
    }
    return false;
}

bool TframArticleEditorOptions::ValidateFontSizes() {
    // Stops at the first bad size, so the user gets one warning at a time.
    return CheckSize(article_) && CheckSize(source_);
}

bool TframArticleEditorOptions::SaveSettings() {
    // Runs before the first write, so a refused size leaves all stored options as they were.
    if (!ValidateFontSizes())
        return false;
    const bool bookmark = cxchkShowBookmark->isChecked();
    const bool ctrlLink = !cxchkSingleClickLink->isChecked();
    const bool emoticons = cxchkEmoticonAutoComplete->isChecked();
    WriteInt(QStringLiteral("SHOWBOOKMARK"), bookmark ? 1 : 0);
    WriteInt(QStringLiteral("CTRLLINK"), ctrlLink ? 1 : 0);
    WriteInt(QStringLiteral("EMO_AUTO_CHANGE"), emoticons ? 1 : 0);

    // The loaded colour is converted to a concrete one before comparing, as the button did when
    // showing it. Otherwise a symbolic colour would look changed on each save and be overwritten.
    auto changed = [](const TFontControls& font, const TJovDefaultFontInfoRec& shown) {
        return shown.Name != font.Loaded.Name || shown.Size != font.Loaded.Size ||
               shown.Color != ColorToRGB(font.Loaded.Color);
    };
    // Fonts are written only when changed, and the default font is applied again only if at least
    // one was written. The three option hooks below run on every save.
    bool wrote = false;
    if (const TJovDefaultFontInfoRec shown = ShownFont(article_); changed(article_, shown)) {
        AppOptions().SetArticleEditorFont(shown);
        wrote = true;
    }
    if (const TJovDefaultFontInfoRec shown = ShownFont(source_); changed(source_, shown)) {
        AppOptions().SetSourceEditorFont(shown);
        wrote = true;
    }
    const TJovOptionHooks& hooks = JovOptionHooks();
    if (wrote && hooks.ApplyDefaultFont)
        hooks.ApplyDefaultFont();
    if (hooks.SetOption28)
        hooks.SetOption28(bookmark);
    if (hooks.SetOption27)
        hooks.SetOption27(ctrlLink);
    if (hooks.SetOption26)
        hooks.SetOption26(emoticons);
    return true;
}

// TframCalendarSettings

TframCalendarSettings::TframCalendarSettings(const TJovOptionPageContext& context, QWidget* parent)
    : TJovOptionFrame(context, parent) {
    setObjectName(QStringLiteral("framCalendarSettings"));
    auto* layout = new QVBoxLayout(this);

    gbCalendarBackground =
        Named(new QGroupBox(Tr("Calendar Background"), this), "gbCalendarBackground");
    auto* back = new QGridLayout(gbCalendarBackground);
    cxchkNoBackgroundImage =
        Named(new QCheckBox(Tr("Don't use background image"), gbCalendarBackground),
              "cxchkNoBackgroundImage");
    lblBackgroundColor = Label(Tr("Background Color:"), "lblBackgroundColor", gbCalendarBackground);
    lblHeaderColor = Label(Tr("Header Color:"), "lblHeaderColor", gbCalendarBackground);
    // The colour given here is what the button's default choice yields. The value used when
    // nothing is stored comes from kCalendarColors.
    BackgroundColor = ColorButton("BackgroundColor", 0xFFFFFF, gbCalendarBackground);
    HeaderColor = ColorButton("HeaderColor", 0xEEDACB, gbCalendarBackground);
    back->addWidget(cxchkNoBackgroundImage, 0, 0, 1, 2);
    back->addWidget(lblBackgroundColor, 1, 0);
    back->addWidget(BackgroundColor, 1, 1);
    back->addWidget(lblHeaderColor, 2, 0);
    back->addWidget(HeaderColor, 2, 1);
    back->setColumnStretch(2, 1);
    layout->addWidget(gbCalendarBackground);

    cxchkHighlightDate =
        Named(new QCheckBox(Tr("Highlight dates in calendar which contain entries."), this),
              "cxchkHighlightDate");
    layout->addWidget(cxchkHighlightDate);

    gbCalendar = Named(new QGroupBox(Tr("Calendar Foreground"), this), "gbCalendar");
    auto* fore = new QGridLayout(gbCalendar);
    lblFontColor = Label(Tr("Font Color:"), "lblFontColor", gbCalendar);
    lblFontStyle = Label(Tr("Font Style:"), "lblFontStyle", gbCalendar);
    lblFontBackgroundColor =
        Label(Tr("Font Background Color:"), "lblFontBackgroundColor", gbCalendar);
    lblSelectedDate = Label(Tr("Selected Date"), "lblSelectedDate", gbCalendar);
    lblSelectedDate->setFont(font());
    DateColor = ColorButton("DateColor", 255, gbCalendar);
    DateBackColor = ColorButton("DateBackColor", 0xFCE9F1, gbCalendar);
    SelectedColor = ColorButton("SelectedColor", 0xFFFFFF, gbCalendar);
    SelectedBackColor = ColorButton("SelectedBackColor", 255, gbCalendar);
    // Each box shows its own effect in its caption: underlined text for underline, otherwise
    // italic.
    auto styleBox = [this](const QString& caption, const char* name, bool underline) {
        auto* box = Named(new QCheckBox(caption, gbCalendar), name);
        QFont f = font();
        f.setUnderline(underline);
        f.setItalic(!underline);
        box->setFont(f);
        return box;
    };
    cxchkUnderline = styleBox(Tr("Underline"), "cxchkUnderline", true);
    cxchkItalic = styleBox(Tr("Italic"), "cxchkItalic", false);
    cxchkSelectedUnderline = styleBox(Tr("Underline"), "cxchkSelectedUnderline", true);
    cxchkSelectedItalic = styleBox(Tr("Italic"), "cxchkSelectedItalic", false);
    fore->addWidget(Label(Tr("Dates with entries"), "lblDatesWithEntries", gbCalendar), 0, 1);
    fore->addWidget(lblSelectedDate, 0, 3);
    fore->addWidget(lblFontColor, 1, 0);
    fore->addWidget(DateColor, 1, 1);
    fore->addWidget(SelectedColor, 1, 3);
    fore->addWidget(lblFontStyle, 2, 0);
    auto* dateStyle = new QHBoxLayout;
    dateStyle->addWidget(cxchkUnderline);
    dateStyle->addWidget(cxchkItalic);
    fore->addLayout(dateStyle, 2, 1);
    auto* selectedStyle = new QHBoxLayout;
    selectedStyle->addWidget(cxchkSelectedUnderline);
    selectedStyle->addWidget(cxchkSelectedItalic);
    fore->addLayout(selectedStyle, 2, 3);
    fore->addWidget(lblFontBackgroundColor, 3, 0);
    fore->addWidget(DateBackColor, 3, 1);
    fore->addWidget(SelectedBackColor, 3, 3);
    fore->setColumnMinimumWidth(2, 24);
    fore->setColumnStretch(4, 1);
    layout->addWidget(gbCalendar);
    layout->addStretch(1);

    // The order matters. The first call enables the date background controls from the image
    // setting alone, and the second narrows that by the highlight setting. Reversed, they would be
    // enabled with highlighting off.
    connect(cxchkNoBackgroundImage, &QCheckBox::toggled, this, [this](bool noImage) {
        UpdateBackgroundControls(!noImage);
        cxchkHighlightDatePropertiesChange();
    });
    connect(cxchkHighlightDate, &QCheckBox::toggled, this,
            [this] { cxchkHighlightDatePropertiesChange(); });
}

// Plain background colours count only when no image is drawn, so showing an image disables them.
// Call cxchkHighlightDatePropertiesChange afterwards, since the date background depends on both
// settings.
void TframCalendarSettings::UpdateBackgroundControls(bool showImage) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{lblBackgroundColor, lblHeaderColor, lblFontBackgroundColor,
                                         BackgroundColor, HeaderColor, DateBackColor})
        control->setEnabled(!showImage);
}

// Font colour and style for dates with entries need highlighting to be on. Their background colour
// also needs the image to be off: with highlighting on and an image shown, the font controls are
// enabled and the background ones are not.
void TframCalendarSettings::cxchkHighlightDatePropertiesChange() {
    const bool highlight = cxchkHighlightDate->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{lblFontColor, DateColor, lblFontStyle,
                                                            cxchkUnderline, cxchkItalic})
        control->setEnabled(highlight);
    const bool back = highlight && cxchkNoBackgroundImage->isChecked();
    lblFontBackgroundColor->setEnabled(back);
    DateBackColor->setEnabled(back);
}

namespace {

// Bit 1 is underline and bit 2 is italic, so 3 checks both and 2 only italic. A code outside 0 to
// 3 leaves the boxes as they are.
void ShowStyle(int32_t code, QCheckBox* underline, QCheckBox* italic) {
    if (code < 0 || code > 3)
        return;
    underline->setChecked((code & 1) != 0);
    italic->setChecked((code & 2) != 0);
}

// The reverse of ShowStyle; its results stay within 0 to 3.
int32_t StyleCode(const QCheckBox* underline, const QCheckBox* italic) {
    return (underline->isChecked() ? 1 : 0) | (italic->isChecked() ? 2 : 0);
}

// Ties an option code and its fallback colour to a button through a pointer to member, so loading
// and saving walk the same table and cannot drift apart. A new colour needs one more row here and
// its button in the frame.
struct TCalendarColor {
    const char* Code;
    TColor Default;
    TJebJvOfficeColorButton* TframCalendarSettings::*Button;
};

constexpr TCalendarColor kCalendarColors[] = {
    {"CALBACKCOLOR", 0xFFFFFF, &TframCalendarSettings::BackgroundColor},
    {"CALHEADCOLOR", 0xEEDACB, &TframCalendarSettings::HeaderColor},
    {"DATECOLOR", 255, &TframCalendarSettings::DateColor},
    {"DATEBACKCOLOR", 0xFCE9F1, &TframCalendarSettings::DateBackColor},
    {"DAYSELECTEDCOLOR", 0xFFFFFF, &TframCalendarSettings::SelectedColor},
    {"DAYSELECTEDBACKCOLOR", 0xD16180, &TframCalendarSettings::SelectedBackColor},
};

}  // namespace

void TframCalendarSettings::LoadSettings() {
    {
        // The background rule runs once, explicitly, as loading asks.
        const QSignalBlocker block(cxchkNoBackgroundImage);
        cxchkNoBackgroundImage->setChecked(ReadInt(QStringLiteral("HIDECALIMG"), 0) != 0);
    }
    // Called directly because setChecked emits nothing when the state does not change; a fresh
    // page with HIDECALIMG 0 would otherwise keep the background controls enabled.
    UpdateBackgroundControls(!cxchkNoBackgroundImage->isChecked());
    cxchkHighlightDate->setChecked(ReadInt(QStringLiteral("HIGHLIGHTDATE"), 1) != 0);
    ShowStyle(ReadInt(QStringLiteral("DATESTYLE"), 3), cxchkUnderline, cxchkItalic);
    ShowStyle(ReadInt(QStringLiteral("SELECTEDDATESTYLE"), 0), cxchkSelectedUnderline,
              cxchkSelectedItalic);
    for (const TCalendarColor& color : kCalendarColors)
        ShowButtonColor(this->*color.Button,
                        ReadInt(QString::fromLatin1(color.Code), color.Default));
    // Comes last, since it reads both check boxes and corrects what UpdateBackgroundControls set
    // for the date background.
    cxchkHighlightDatePropertiesChange();
}

bool TframCalendarSettings::SaveSettings() {
    WriteInt(QStringLiteral("HIDECALIMG"), cxchkNoBackgroundImage->isChecked() ? 1 : 0);
    const bool highlight = cxchkHighlightDate->isChecked();
    WriteInt(QStringLiteral("HIGHLIGHTDATE"), highlight ? 1 : 0);
    WriteInt(QStringLiteral("DATESTYLE"), StyleCode(cxchkUnderline, cxchkItalic));
    WriteInt(QStringLiteral("SELECTEDDATESTYLE"),
             StyleCode(cxchkSelectedUnderline, cxchkSelectedItalic));
    // Colours are stored in concrete form, so a symbolic colour that was loaded is replaced by its
    // RGB value on saving.
    for (const TCalendarColor& color : kCalendarColors)
        WriteInt(QString::fromLatin1(color.Code), ColorToRGB(ButtonColor(this->*color.Button)));
    // Posted, not sent: saving does not wait for the calendar to be redrawn. The message carries
    // the highlight setting in wParam.
    if (const HWND main = MainMessageWindow())
        (void)PostMessage(main, WM_KIB_MAIN_HIGHLIGHTDATE_CHANGED, highlight ? 1 : 0, 0);
    return true;
}

// Plug-in list file

QString EncipherPluginList(const QString& plainText) {
    QString cipher;
    (void)RequireSystemService()->EncryptTextWithKey(
        plainText, QStringLiteral(TARNWICK_PLUGIN_LIST_KEY), cipher);
    return cipher;
}

// A line that does not decipher gives what the service leaves: nothing.
QString DecipherPluginList(const QString& cipherText) {
    QString plain;
    if (!RequireSystemService()->DecryptTextWithKey(
            cipherText, QStringLiteral(TARNWICK_PLUGIN_LIST_KEY), plain))
        return {};
    return plain;
}

// Accepts a bare file name only. Pimbrel.mtkx passes; sub/x.mtkx, C:x.mtkx and .. do not, nor does
// a name with a control character such as a line break, which would split the one-line list. Both
// reading and writing the list apply this test.
bool IsPlainPluginFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.unicode() < 32)
            return false;
    return true;
}

// TframPluginOptions

namespace {

// The order must match the header labels set in the constructor and the texts array in
// ShowPlugins, which is indexed by column minus colDescription.
enum TPluginColumn { colEnabled, colDescription, colDeveloper, colDLL, colWebSite, colVersion };

}  // namespace

TframPluginOptions::TframPluginOptions(const TJovOptionPageContext& context, QWidget* parent)
    : TJovOptionFrame(context, parent) {
    setObjectName(QStringLiteral("framPluginOptions"));
    // A path in the context wins over the one from file storage. With neither, the path stays
    // empty.
    if (!context.PluginListFile.isEmpty())
        listFile_ = context.PluginListFile;
    else if (TJovFileStorage* storage = JovFileStorage())
        listFile_ = storage->GetFilePath(27);

    auto* layout = new QVBoxLayout(this);
    gbAvailPlugin = Named(new QGroupBox(Tr("Available Plugin"), this), "gbAvailPlugin");
    auto* group = new QVBoxLayout(gbAvailPlugin);
    cxgAvailPlugin = Named(new QTableWidget(0, 6, gbAvailPlugin), "cxgAvailPlugin");
    cxgAvailPlugin->setHorizontalHeaderLabels({Tr("Enabled"), Tr("Description"), Tr("Developer"),
                                               QStringLiteral("DLL"), Tr("WebSite"),
                                               Tr("Version")});
    cxgAvailPlugin->verticalHeader()->hide();
    cxgAvailPlugin->setAlternatingRowColors(true);
    cxgAvailPlugin->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxgAvailPlugin->horizontalHeader()->setStretchLastSection(true);
    group->addWidget(cxgAvailPlugin);
    btnAction = Named(new QToolButton(gbAvailPlugin), "btnAction");
    btnAction->setText(Tr("&Action"));
    btnAction->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(btnAction);
    QAction* selectAll = menu->addAction(Tr("&Select All"));
    selectAll->setObjectName(QStringLiteral("miSelectAll"));
    QAction* unselectAll = menu->addAction(Tr("&Unselect All"));
    unselectAll->setObjectName(QStringLiteral("miUnselectAll"));
    connect(selectAll, &QAction::triggered, this, [this] { miSelectAllClick(); });
    connect(unselectAll, &QAction::triggered, this, [this] { miUnselectAllClick(); });
    btnAction->setMenu(menu);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAction);
    buttons->addStretch(1);
    group->addLayout(buttons);
    layout->addWidget(gbAvailPlugin, 1);

    lblNote = Label(Tr("Plugin settings will be effective only for new editors."), "lblNote", this);
    lblNote->setFont(font());
    // The link target is only a placeholder that makes the text clickable; the real address is put
    // together when the link is clicked.
    lblGetMorePlugin = Label(QStringLiteral("<a href=\"#\">%1</a>").arg(Tr("Get more plugins")),
                             "lblGetMorePlugin", this);
    connect(lblGetMorePlugin, &QLabel::linkActivated, this, [this] { lblGetMorePluginClick(); });
    auto* footer = new QHBoxLayout;
    footer->addWidget(lblNote);
    footer->addStretch(1);
    footer->addWidget(lblGetMorePlugin);
    layout->addLayout(footer);
}

TframPluginOptions::~TframPluginOptions() {
    // Runs whenever the page is destroyed, whether or not its settings were saved.
    if (JovOptionHooks().FreePluginLibraries)
        JovOptionHooks().FreePluginLibraries();
}

// Replaces the content of the list. A missing file means that nothing was saved yet, and one
// plug-in is then enabled by default. A file that exists but cannot be opened raises an exception,
// so it is not mistaken for an empty list.
void TframPluginOptions::ReadEnabledList(QStringList& list) const {
    list.clear();
    QFile file(listFile_);
    if (!file.exists()) {
        list << QStringLiteral("Pimbrel.mtkx");
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\".").arg(listFile_));
    const QString text = QString::fromUtf8(file.readAll());
    // Only the first line counts, without its carriage return; WriteEnabledList ends that line
    // with CR and LF.
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    // The list names files of the plug-in folder; anything with a path part is dropped.
    for (const QString& name : SplitDelimited(DecipherPluginList(firstLine), QLatin1Char('|')))
        if (IsPlainPluginFileName(name))
            list << name;
}

void TframPluginOptions::WriteEnabledList(const QStringList& list) const {
    QString joined;
    for (const QString& plain : list) {
        if (!IsPlainPluginFileName(plain))
            continue;
        // Blanks split on reading: such a name is quoted so that it comes back whole.
        QString name = plain;
        // The list a.mtkx and my plug.mtkx is joined as a.mtkx|"my plug.mtkx". A quote or a bar
        // inside a name also forces quoting, and inner quotes are doubled, which SplitDelimited
        // undoes.
        if (std::any_of(name.begin(), name.end(), [](QChar c) {
                return c <= QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char('|');
            }))
            name = QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                   QLatin1Char('"');
        if (!joined.trimmed().isEmpty())
            joined += QLatin1Char('|') + name;
        else
            joined = name;
    }
    const QString line = EncipherPluginList(joined);
    // The folder may not exist yet at the first save, and QSaveFile does not create it.
    QDir().mkpath(QFileInfo(listFile_).absolutePath());
    // Writes to a temporary file that commit() puts in place of the old one, so a failed save
    // leaves the previous list intact. Write errors show up in commit().
    QSaveFile file(listFile_);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create file \"%1\".").arg(listFile_));
    file.write(line.toUtf8() + "\r\n");
    if (!file.commit())
        throw Exception(QStringLiteral("Cannot write file \"%1\".").arg(listFile_));
}

void TframPluginOptions::LoadSettings() {
    QStringList enabled;
    ReadEnabledList(enabled);
    // A folder given in the context wins over the application's own plug-in folder.
    QString folder = Context().PluginFolder;
    if (folder.isEmpty())
        if (TKibAppPathController* paths = KibAppPathController())
            folder = paths->GetPluginFolder();
    const auto& scan = JovOptionHooks().ScanPlugins;
    std::vector<TJovPluginInfoRec> plugins = scan ? scan(folder) : ScanPluginFolder(folder);
    // Marks each plug-in found as enabled if the list names its file, ignoring case. A listed name
    // without a plug-in found gets no row, so the next save leaves it out.
    for (TJovPluginInfoRec& plugin : plugins)
        plugin.Enabled = enabled.contains(plugin.DLL, Qt::CaseInsensitive);
    ShowPlugins(plugins);
}

void TframPluginOptions::ShowPlugins(const std::vector<TJovPluginInfoRec>& plugins) {
    // Going through zero rows deletes the old cells, so nothing from an earlier load remains.
    cxgAvailPlugin->setRowCount(0);
    cxgAvailPlugin->setRowCount(static_cast<int>(plugins.size()));
    int row = 0;
    for (const TJovPluginInfoRec& plugin : plugins) {
        auto* check = new QTableWidgetItem;
        // Without the editable flag, the user can tick the box but not type into the cell.
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        check->setCheckState(plugin.Enabled ? Qt::Checked : Qt::Unchecked);
        cxgAvailPlugin->setItem(row, colEnabled, check);
        const QString texts[] = {plugin.Description, plugin.Developer, plugin.DLL, plugin.WebSite,
                                 plugin.Version};
        for (int column = colDescription; column <= colVersion; ++column) {
            auto* item = new QTableWidgetItem(texts[column - colDescription]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            cxgAvailPlugin->setItem(row, column, item);
        }
        ++row;
    }
    cxgAvailPlugin->resizeColumnToContents(colEnabled);
}

// Rebuilds the records from the table, which is the only place the page keeps them. It relies on
// ShowPlugins having filled each cell of a row, as the items are used without a null test.
std::vector<TJovPluginInfoRec> TframPluginOptions::Plugins() const {
    std::vector<TJovPluginInfoRec> plugins;
    for (int row = 0; row < cxgAvailPlugin->rowCount(); ++row) {
        TJovPluginInfoRec plugin;
        plugin.Enabled = cxgAvailPlugin->item(row, colEnabled)->checkState() == Qt::Checked;
        plugin.Description = cxgAvailPlugin->item(row, colDescription)->text();
        plugin.Developer = cxgAvailPlugin->item(row, colDeveloper)->text();
        plugin.DLL = cxgAvailPlugin->item(row, colDLL)->text();
        plugin.WebSite = cxgAvailPlugin->item(row, colWebSite)->text();
        plugin.Version = cxgAvailPlugin->item(row, colVersion)->text();
        plugins.push_back(plugin);
    }
    return plugins;
}

bool TframPluginOptions::SaveSettings() {
    // Only the file names of ticked rows are stored; the other columns come from the scan at each
    // load.
    QStringList enabled;
    for (const TJovPluginInfoRec& plugin : Plugins())
        if (plugin.Enabled)
            enabled << plugin.DLL;
    WriteEnabledList(enabled);
    return true;
}

// Changes the table only; nothing reaches the list file before SaveSettings.
void TframPluginOptions::SetAllEnabled(bool enabled) {
    for (int row = 0; row < cxgAvailPlugin->rowCount(); ++row)
        cxgAvailPlugin->item(row, colEnabled)->setCheckState(enabled ? Qt::Checked : Qt::Unchecked);
}

void TframPluginOptions::miSelectAllClick() {
    SetAllEnabled(true);
}

void TframPluginOptions::miUnselectAllClick() {
    SetAllEnabled(false);
}

void TframPluginOptions::lblGetMorePluginClick() {
    // Passes through ShellOpen and thus its target check. Without a module the click does nothing.
    if (TdmApplicationMain* module = dmApplicationMain())
        module->ShellOpen(KibWebSiteAddress() + QStringLiteral("/rd/go.html?plugin"), false);
}
