/*
 * Builds and runs the window in which one article is written: ribbon, title box, editor pages,
 * information pane, status bar and search tabs. The constructor makes the controls without an
 * article; ShowArticleTask then takes a task, binds its events, builds a page for each edit mode
 * and loads properties and content. From then on commands go out through task_, and the task's
 * callbacks come back to refresh actions, boxes and status line, with loading_ keeping such
 * refreshes from marking the entry as changed. Saving runs the other way, from the controls into
 * the task's properties and then to the store.
 */
#include "KibRichTextEditor.h"

#include "DateTime.h"
#include "EditorWindowLog.h"
#include "IniFile.h"
#include "JebImageGridViewClass.h"
#include "JebNavBar.h"
#include "JebPluginManager.h"
#include "JebRibbon.h"
#include "JebRibbonStatusBar.h"
#include "JebSymbolGridView.h"
#include "JovArticleLimits.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "JovFileDataUtils.h"
#include "JovFileStorage.h"
#include "JovOptions.h"
#include "JovRVPrintPreview.h"
#include "KibColorPicker.h"
#include "KibDataArticle.h"
#include "KibDataImages.h"
#include "KibDataMainFunction.h"
#include "KibDataOptions.h"
#include "KibDialogs.h"
#include "KibDlgBookmark.h"
#include "KibDlgFindReplace.h"
#include "KibDlgHyperlinkEditor.h"
#include "KibDlgPictureProperties.h"
#include "KibEditorCommandSet.h"
#include "KibEditorPlugins.h"
#include "KibEditorPublishHandOver.h"
#include "KibFrameSearchBrowser.h"
#include "KibLibDlg.h"
#include "KibPictureAttributes.h"
#include "KibRoTaskPublishComplete.h"
#include "KibSearchManager.h"
#include "KibSearchTypes.h"
#include "KibTableGrid.h"
#include "KibThreadPrint.h"
#include "KibWizardInsertNote.h"
#include "KibWizardInsertVideo.h"
#include "LannixArticleIntf.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextTable>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// One set of hooks serves all editor windows of the process. It is made on first use, and a hook
// may be empty, so callers test one before calling it and fall back to the program's own module or
// do without the feature.
TKibEditorWindowHooks& Hooks() {
    static TKibEditorWindowHooks hooks;
    return hooks;
}

// The placeholder is real text inside the title box. Whether the entry has a title is therefore
// decided by titleState_ and not by reading the box, which would return this string for an
// untitled entry.
const QString kPlaceholder = QStringLiteral("[Enter Title Here]");
const QString kOptionSection = QStringLiteral("Article Editor Option");
const QString kLastCategoryView = QStringLiteral("LastActiveCategoryView");
// The three title states: 1 holds a typed title, 0 is the box being edited while empty, 255 shows
// the placeholder. IsTitleEmpty treats 0 and 255 alike; UpdateCaption moves between 0 and 1 while
// the user types.
constexpr int kTitleHolding = 1;
constexpr int kTitleEditingEmpty = 0;
constexpr int kTitlePlaceholder = 255;
constexpr int kCaptionTitleLength = 30;
// The upper limit is also written out in the warning text of FontSizeCommitted, so the two have to
// change together.
constexpr int kMaxFontSize = 1638;
// Day number of 1 January 1970 in a TDateTime, which counts whole days and keeps the time of day
// in the fraction.
constexpr TDateTime kUnixEpoch = 25569.0;
// Mode numbers as the task reports them in TJovEditorEditModeRec::Mode. CurrentModeByte returns 0
// when no page is chosen, so 0 has to stay free of a meaning here.
constexpr uint8_t kModeEdit = 1;
constexpr uint8_t kModePrintPreview = 2;
constexpr uint8_t kModePreview = 3;
constexpr uint8_t kModeSource = 4;
constexpr int kNavBarDefaultWidth = 230;

QString ApplicationTitle() {
    const QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// This test decides much of the window: rich text gets an editable size box, page breaks, export
// and a caret counted from 0, while the other types get the Plugin tab and the plug-ins. Callers
// without properties pass 0 and so land on rich text.
bool IsRichTextKind(uint8_t type) {
    return type == 0 || type == 50;
}

QDate DateOf(TDateTime value) {
    return QDateTimeFromDateTime(value).date();
}

QTime TimeOf(TDateTime value) {
    return QDateTimeFromDateTime(value).time();
}

// Midnight gives a whole day number, which lets SaveArticleProperties add the result of FromTime
// to it.
TDateTime FromDate(const QDate& date) {
    return DateTimeFromQDateTime(QDateTime(date, QTime(0, 0)));
}

// The date is day zero of a TDateTime, so only the fraction remains: 18:00 becomes 0.75. Any other
// date here would shift the sum of date and time by whole days.
TDateTime FromTime(const QTime& time) {
    return DateTimeFromQDateTime(QDateTime(QDate(1899, 12, 30), time));
}

// An empty path means that no file storage is there; the layout and settings code skips its file
// in that case instead of failing.
QString FileOf(uint8_t index) {
    TJovFileStorage* storage = JovFileStorage();
    return storage ? storage->GetFilePath(index) : QString();
}

// Every programmatic change of a box keeps the box's change handler out.
template <class Widget, class Change>
void Quietly(Widget* widget, Change change) {
    // The blocker lasts until the function returns, so the change has to happen inside the
    // callback. Handlers that do more than mark the entry are skipped too: setting chkTime_ this
    // way does not enable the time box, and the caller has to do it.
    const QSignalBlocker blocker(widget);
    change();
}

}  // namespace

// Gives back the hooks that were in force, so that a caller can put them back later. Some hooks
// are read while a window is being built, for example MakeFrame and InsertPictureWizard, and a
// change made afterwards does not reach those parts of an open window.
TKibEditorWindowHooks SetKibEditorWindowHooks(TKibEditorWindowHooks hooks) {
    TKibEditorWindowHooks previous = std::move(Hooks());
    Hooks() = std::move(hooks);
    return previous;
}

// ---- creation ----

TfrmKibRichTextEditor::TfrmKibRichTextEditor(const IKibPublishing* publishing)
    : publishing_(publishing) {
    // The window is complete but empty after this constructor. task_ stays null until
    // ShowArticleTask, which is why the command handlers test it before use.
    setObjectName(QStringLiteral("frmKibRichTextEditor"));
    resize(1100, 760);
    // Kept as a replaceable function; FontSizeKey calls it for a refused character and tests that
    // it is set.
    Beep = [] { QApplication::beep(); };
    if (const QString file = FileOf(16); !file.isEmpty())
        settingsFile_ = std::make_unique<TIniFile>(file);
    // Commands come first because the ribbon and the menus fetch them by name, and an unknown name
    // gives a null action. The workspace and the information pane have to exist before
    // CreateFrames, which places its widgets into the title panel, the pane groups and the recent
    // page that CreateRibbon made.
    CreateActions();
    CreateRibbon();
    CreateWorkspace();
    CreateInfoPane();
    CreateStatusBar();
    CreateContextMenus();
    CreateFindDialog();
    CreateFrames();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ribbon_);
    // The article is the first tab of the outer page control; searches open
    // further tabs beside it.
    outerTabs_ = new QTabWidget(this);
    outerTabs_->setObjectName(QStringLiteral("pcMain"));
    outerTabs_->setDocumentMode(true);
    auto* article = new QWidget(outerTabs_);
    auto* body = new QHBoxLayout(article);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto* editorColumn = new QVBoxLayout;
    editorColumn->setSpacing(0);
    editorColumn->addWidget(titlePanel_);
    editorColumn->addWidget(headerTabs_);
    editorColumn->addWidget(pages_, 1);
    editorColumn->addWidget(postStatus_);
    body->addLayout(editorColumn, 1);
    body->addWidget(navBar_);
    outerTabs_->addTab(article, QStringLiteral("Article"));
    // With the article as the sole tab there is nothing to choose. OuterTabChanged shows the bar
    // as soon as a search adds a second tab.
    outerTabs_->tabBar()->hide();
    layout->addWidget(outerTabs_, 1);
    // Needs outerTabs_, whose signals it connects. The article tab has already been added, so
    // adding it does not run OuterTabChanged on a half-built window.
    CreateSearchMenus();
    layout->addWidget(statusBar_);
    // Runs after the info pane and the search menus, since the image table also names commands
    // that CreateAttachmentPage makes.
    SetRibbonImages();
    SetModified(false);
    statusBar_->Item(QStringLiteral("siLine"))->setText(QStringLiteral("Line: %1").arg(1));
    statusBar_->Item(QStringLiteral("siColumn"))->setText(QStringLiteral("Column: %1").arg(1));
    SetTitleState(kTitlePlaceholder);
    UpdateCaption();
    UpdateRibbonCommand();
    ShowInfoPane();
    UpdateActions();
    // The action-list update: Undo, Redo and the rest follow the editor.
    auto* updater = new QTimer(this);
    // Four refreshes a second catch what has no event here, such as CanUndo and CanRedo of the
    // task. UpdateActions therefore has to stay cheap and must not disturb a box the user is
    // working in.
    connect(updater, &QTimer::timeout, this, [this] { UpdateActions(); });
    updater->start(250);
}

TfrmKibRichTextEditor::~TfrmKibRichTextEditor() {
    // Set before anything is torn down: FormMessage, UpdateActions, the preview timer and the grid
    // and symbol callbacks return at once when they see it.
    destroying_ = true;
    ReleaseGrids();
    // Still needs the ribbon, the pane, the settings file and task_, because PersistLayout writes
    // nothing without a task. It has to stay ahead of the lines that release them.
    PersistLayout();
    settingsFile_.reset();
    // The pickers work with menus that are children of this window. They go here, before the base
    // class destroys those children.
    for (auto& picker : pickers_)
        picker.reset();
    frames_.clear();
    templateTree_.reset();
    if (task_) {
        // The task's handlers point into this window.
        task_->SetOnCaretMove({});
        task_->SetOnFontChange({});
        task_->SetOnAlignmentChange({});
        task_->SetOnEditHyperlink({});
        task_->SetOnViewModeChange({});
        task_->SetOnEmoticonReplaced({});
        task_->SetOnShowEditor({});
        task_->SetOnCloseEditor({});
        task_->SetOnChange({});
        task_->SetOnViewFocus({});
        task_->SetOnViewExit({});
        task_->SetOnContextPopup({});
        task_->SetOnSelectionKindChange({});
        task_->SetOnSourceContextMenu({});
        task_->SetOnStatusText({});
        task_->SetOnStatusTextClear({});
        task_->SetOnSelectionFontChange({});
        task_->SetOnFindResult({});
        task_->SetOnReplaceResult({});
        task_->SetOnReloadPostProperties({});
        task_->SetOnDefaultFontChange({});
        task_->SetOnPreviewPageChange({});
        // Told last, when the handlers are empty, so that nothing the task does in answer can call
        // back into a window that is being destroyed. A handler added in ConnectTaskEvents needs
        // its empty counterpart above.
        task_->NotifyWindowClosed();
        task_ = nullptr;
    }
}

void TfrmKibRichTextEditor::GetStorageName(QString& name) const {
    name = QStringLiteral("Article");
}

// Makes a command and registers it under its object name, the key that Action() looks up. The code
// goes into the action's data, where UpdateActions and ApplyEditorKindToCommands read it; -1 marks
// a command that the edit modes do not hide. A second command of the same name would replace the
// first in the table.
QAction* TfrmKibRichTextEditor::MakeCommand(const char* name, const QString& caption, int code,
                                            const QKeySequence& shortcut) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(QString(caption).remove(QLatin1Char('&')));
    action->setData(code);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // An action's shortcut works only while the action belongs to a widget of the window, so
    // commands that sit in no menu or ribbon group are added to the window itself.
    addAction(action);
    actions_.insert(action->objectName(), action);
    return action;
}

// Returns null for a name that was not registered. Most callers use the result directly, so a
// renamed command has to be renamed in the string lists of the ribbon, the menus, the image tables
// and UpdateActions as well.
QAction* TfrmKibRichTextEditor::Action(const QString& objectName) const {
    return actions_.value(objectName);
}

void TfrmKibRichTextEditor::CreateActions() {
    using namespace KibCommand;
    // Binds a command to a task method without arguments. The method pointer is stored and task_
    // is read at the click, because the commands are made long before a task is attached.
    const auto forward = [this](QAction* action, void (IJovArticleTaskUI::*operation)()) {
        connect(action, &QAction::triggered, this, [this, operation] {
            // Copy in a search tab takes the browser's selection.
            if (operation == &IJovArticleTaskUI::CopyToClipboard && outerTabs_ &&
                outerTabs_->currentIndex() > 0) {
                if (auto* browser = dynamic_cast<TframSearchBrowser*>(outerTabs_->currentWidget()))
                    browser->Copy();
                return;
            }
            if (task_)
                (task_.get()->*operation)();
        });
    };
    // For commands that stay pressed. Qt has already flipped the check mark when triggered
    // arrives, so down is the state the user wants and goes to the task unchanged.
    const auto forwardDown = [this](QAction* action, void (IJovArticleTaskUI::*operation)(bool)) {
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, operation](bool down) {
            if (task_)
                (task_.get()->*operation)(down);
        });
    };
    forward(MakeCommand("acPaste", QStringLiteral("Paste"), Paste, QKeySequence::Paste),
            &IJovArticleTaskUI::PasteFromClipboard);
    // The popup twins share the command code, and so the visibility, of the main command but carry
    // no shortcut. Two actions with the same key in one window would be ambiguous to Qt and
    // neither would run.
    forward(MakeCommand("acPopupPaste", QStringLiteral("&Paste"), Paste),
            &IJovArticleTaskUI::PasteFromClipboard);
    forward(MakeCommand("acCut", QStringLiteral("Cut"), Cut, QKeySequence::Cut),
            &IJovArticleTaskUI::CutToClipboard);
    forward(MakeCommand("acPopupCut", QStringLiteral("Cu&t"), Cut),
            &IJovArticleTaskUI::CutToClipboard);
    forward(MakeCommand("acCopy", QStringLiteral("Copy"), Copy, QKeySequence::Copy),
            &IJovArticleTaskUI::CopyToClipboard);
    forward(MakeCommand("acPopupCopy", QStringLiteral("&Copy"), Copy),
            &IJovArticleTaskUI::CopyToClipboard);
    forward(MakeCommand("acSelectAll", QStringLiteral("Select All"), SelectAll,
                        QKeySequence(Qt::CTRL | Qt::Key_A)),
            &IJovArticleTaskUI::SelectAll);
    forward(MakeCommand("acUndo", QStringLiteral("Undo"), -1, QKeySequence::Undo),
            &IJovArticleTaskUI::Undo);
    forward(MakeCommand("acRedo", QStringLiteral("Redo"), -1, QKeySequence::Redo),
            &IJovArticleTaskUI::Redo);
    forwardDown(
        MakeCommand("acBold", QStringLiteral("Bold"), Bold, QKeySequence(Qt::CTRL | Qt::Key_B)),
        &IJovArticleTaskUI::SetBold);
    forwardDown(MakeCommand("acItalic", QStringLiteral("Italic"), Italic,
                            QKeySequence(Qt::CTRL | Qt::Key_I)),
                &IJovArticleTaskUI::SetItalic);
    forwardDown(MakeCommand("acUnderline", QStringLiteral("Underline"), Underline,
                            QKeySequence(Qt::CTRL | Qt::Key_U)),
                &IJovArticleTaskUI::SetUnderline);
    forwardDown(MakeCommand("acStrikeOut", QStringLiteral("Strike Out"), StrikeOut),
                &IJovArticleTaskUI::SetStrikeOut);
    forwardDown(MakeCommand("acSuperScript", QStringLiteral("Super Script"), SuperScript),
                &IJovArticleTaskUI::SetSuperScript);
    forwardDown(MakeCommand("acSubScript", QStringLiteral("Sub Script"), SubScript),
                &IJovArticleTaskUI::SetSubScript);
    // Not a toggle: a click passes true each time, and the button has no pressed state.
    connect(MakeCommand("acAllCaps", QStringLiteral("All Caps"), AllCaps), &QAction::triggered,
            this, [this] {
                if (task_)
                    task_->SetAllCaps(true);
            });
    forward(MakeCommand("acIncreaseSize", QStringLiteral("Increase Size"), IncreaseSize),
            &IJovArticleTaskUI::IncreaseFontSize);
    forward(MakeCommand("acDecreaseSize", QStringLiteral("Decrease Size"), DecreaseSize),
            &IJovArticleTaskUI::DecreaseFontSize);
    forward(MakeCommand("acClearFormatting", QStringLiteral("Clear Formatting"), ClearFormatting),
            &IJovArticleTaskUI::ClearFormatting);
    connect(MakeCommand("acChangeFontColor", QStringLiteral("Font Color"), FontColor),
            &QAction::triggered, this, [this] {
                // The colour is read when the button is clicked, so the button applies whatever
                // the picker stored last. The highlight and fill commands below work the same way
                // with their own members.
                if (task_)
                    task_->SetFontColor(fontColor_);
            });
    connect(MakeCommand("acChangeHighlight", QStringLiteral("Highlight Text"), Highlight),
            &QAction::triggered, this, [this] {
                if (task_)
                    task_->SetHighlightColor(highlightColor_);
            });
    connect(MakeCommand("acFillColor", QStringLiteral("Fill Color"), FillColor),
            &QAction::triggered, this, [this] {
                if (task_)
                    task_->SetBlockColor(fillColor_);
            });
    // The click asks the task to toggle the list. The pressed look is then set from the list kind
    // that the task reports with the caret position, so it is right for the paragraph the caret
    // stands in.
    MakeCommand("acBullet", QStringLiteral("Bullets"), Bullets)->setCheckable(true);
    forward(Action(QStringLiteral("acBullet")), &IJovArticleTaskUI::ToggleBullets);
    MakeCommand("acNumbering", QStringLiteral("Numbering"), Numbering)->setCheckable(true);
    forward(Action(QStringLiteral("acNumbering")), &IJovArticleTaskUI::ToggleNumbering);
    forward(MakeCommand("acIncreaseIndent", QStringLiteral("Increase Indent"), IncreaseIndent),
            &IJovArticleTaskUI::IncreaseIndent);
    forward(MakeCommand("acDecreaseIndent", QStringLiteral("Decrease Indent"), DecreaseIndent),
            &IJovArticleTaskUI::DecreaseIndent);
    const struct {
        const char* Name;
        const char* Caption;
        int Code;
        void (IJovArticleTaskUI::*Operation)();
    } alignments[] = {
        {"acAlignLeft", "Align Left", AlignLeft, &IJovArticleTaskUI::AlignLeft},
        {"acAlignCenter", "Align Center", AlignCenter, &IJovArticleTaskUI::AlignCenter},
        {"acAlignRight", "Align Right", AlignRight, &IJovArticleTaskUI::AlignRight},
        {"acAlignJustify", "Align Justify", AlignJustify, &IJovArticleTaskUI::AlignJustify},
    };
    // These four are checkable but belong to no exclusive group. The alignment callback of
    // ConnectTaskEvents sets all four marks, so exactly the reported one is pressed.
    for (const auto& alignment : alignments) {
        QAction* action =
            MakeCommand(alignment.Name, QString::fromLatin1(alignment.Caption), alignment.Code);
        action->setCheckable(true);
        forward(action, alignment.Operation);
    }
    forward(MakeCommand("dxblbQuoteIt", QStringLiteral("Quote")),
            &IJovArticleTaskUI::ApplyBlockQuote);
    forward(MakeCommand("acPopupRowAbove", QStringLiteral("Row &Above")),
            &IJovArticleTaskUI::TableInsertRowAbove);
    forward(MakeCommand("acPopupRowBelow", QStringLiteral("Row &Below")),
            &IJovArticleTaskUI::TableInsertRowBelow);
    forward(MakeCommand("acPopupInsertColLeft", QStringLiteral("Column to the &Left")),
            &IJovArticleTaskUI::TableInsertColumnLeft);
    forward(MakeCommand("acPopupInsertColRight", QStringLiteral("Column to the &Right")),
            &IJovArticleTaskUI::TableInsertColumnRight);
    forward(MakeCommand("acPopupDeleteRow", QStringLiteral("&Row")),
            &IJovArticleTaskUI::TableDeleteRows);
    forward(MakeCommand("acPopupDeleteColumn", QStringLiteral("&Column")),
            &IJovArticleTaskUI::TableDeleteColumns);
    forward(MakeCommand("acPopupSpliCell", QStringLiteral("S&plit Cell")),
            &IJovArticleTaskUI::TableSplitCells);
    forward(MakeCommand("acSpellCheck", QStringLiteral("Spell Check"), SpellCheck),
            &IJovArticleTaskUI::ShowSpellingDialog);
    connect(MakeCommand("acWordCount", QStringLiteral("Word Count"), WordCount),
            &QAction::triggered, this, [this] {
                if (task_)
                    task_->ShowWordCount(this);
            });
    connect(MakeCommand("acThesaurus", QStringLiteral("Thesaurus"), Thesaurus), &QAction::triggered,
            this, [this] {
                // A false answer means the attached editor has no thesaurus. It is logged and the
                // user is not interrupted.
                if (task_ && !task_->ShowThesaurus())
                    qCDebug(lcEditorWindow) << "The editor of this article has no thesaurus";
            });
    connect(MakeCommand("acFind", QStringLiteral("Find"), Find, QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, [this] {
                // Find and Replace share one dialog; page 0 searches and page 1 replaces.
                findDialog_->Pages()->setCurrentIndex(0);
                findDialog_->Open();
            });
    connect(MakeCommand("acReplace", QStringLiteral("Replace"), Replace,
                        QKeySequence(Qt::CTRL | Qt::Key_H)),
            &QAction::triggered, this, [this] {
                findDialog_->Open();
                findDialog_->Pages()->setCurrentIndex(1);
            });
    forward(MakeCommand("acDate", QStringLiteral("Date"), KibCommand::Date),
            &IJovArticleTaskUI::InsertDate);
    forward(MakeCommand("acTime", QStringLiteral("Time"), KibCommand::Time),
            &IJovArticleTaskUI::InsertTime);
    forward(MakeCommand("acDateTime", QStringLiteral("Date Time"), KibCommand::DateTime),
            &IJovArticleTaskUI::InsertDateTime);
    forward(MakeCommand("acPageBreak", QStringLiteral("Page Break"), PageBreak),
            &IJovArticleTaskUI::InsertPageBreak);
    forward(MakeCommand("acHorizontalLine", QStringLiteral("Horizontal Line"), HorizontalLine),
            &IJovArticleTaskUI::InsertHorizontalLine);
    forward(MakeCommand("acTable", QStringLiteral("Table"), Table),
            &IJovArticleTaskUI::ShowTableDialog);
    QAction* symbols = MakeCommand("acSymbols", QStringLiteral("Symbols"), Symbols);
    forward(symbols, &IJovArticleTaskUI::InsertSymbol);
    CreateSymbolMenu(symbols);
    connect(MakeCommand("acHyperlink", QStringLiteral("Hyperlink"), Hyperlink,
                        QKeySequence(Qt::CTRL | Qt::Key_K)),
            &QAction::triggered, this, [this] {
                // The task answers through its edit-hyperlink callback, which opens either the
                // hook's dialog or EditHyperlink of this window.
                if (task_)
                    task_->EditHyperlink(uint8_t(-1));
            });
    forward(MakeCommand("acPopupRemoveLink", QStringLiteral("&Remove")),
            &IJovArticleTaskUI::RemoveHyperlink);
    forward(MakeCommand("acPopupParagraph", QStringLiteral("&Paragraph...")),
            &IJovArticleTaskUI::ShowParagraphDialog);
    forward(MakeCommand("acPopupBulletsNumbering", QStringLiteral("Bullets and &Numbering")),
            &IJovArticleTaskUI::ShowListDialog);
    // The insert commands' dialogs come with the insert commands; the
    // buttons are there and follow the rules.
    connect(MakeCommand("acPicture", QStringLiteral("Picture"), Picture,
                        QKeySequence(Qt::CTRL | Qt::Key_L)),
            &QAction::triggered, this, [this] {
                // The focus goes back to the text only when a picture went in. After a cancelled
                // choice or an error it is left where it is.
                if (InsertPictureByWizard(defaultPictureAction_) && task_)
                    task_->SetFocus();
            });
    CreateEmoticonMenu(MakeCommand("acEmoticon", QStringLiteral("Emoticon"), Emoticon));
    connect(MakeCommand("acVideo", QStringLiteral("Video"), Video), &QAction::triggered, this,
            [this] { InsertVideo(); });
    connect(MakeCommand("acBookmark", QStringLiteral("Bookmark"), Bookmark), &QAction::triggered,
            this, [this] { ShowBookmarks(); });
    connect(MakeCommand("acNote", QStringLiteral("Note"), Note), &QAction::triggered, this,
            [this] { InsertNotes(); });
    MakeCommand("acReadMoreTag", QStringLiteral("Read-More Tag"), ReadMore);
    connect(MakeCommand("acPublish", QStringLiteral("Share"), -1, QKeySequence(Qt::Key_F12)),
            &QAction::triggered, this, [this] { PublishArticle(false, 0); });
    connect(MakeCommand("acPrint", QStringLiteral("Print"), -1, QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, [this] { PrintArticle(false); });
    connect(MakeCommand("acPrintPreviewDialog", QStringLiteral("Print Preview")),
            &QAction::triggered, this, [this] { ShowPrintPreview(); });
    connect(MakeCommand("acImport", QStringLiteral("Import")), &QAction::triggered, this,
            [this] { ImportFileIntoArticle(); });
    connect(MakeCommand("acExport", QStringLiteral("Export")), &QAction::triggered, this,
            [this] { ExportArticle(); });
    // Options, contact and help are the program's own commands.
    const auto options = [this](const char* name, int page) {
        connect(MakeCommand(name, QStringLiteral("Options")), &QAction::triggered, this,
                [this, page] {
                    TfrmJovOptions dialog(this);
                    (void)dialog.ShowPage(page);
                });
    };
    options("acArticleOption", 2);
    options("acPluginOptions", 19);
    for (const auto& [name, caption] :
         {std::pair{"acContactUs", "Contact Us"}, std::pair{"acHelp", "Help"}}) {
        // Copied into a string that the handler owns. The program's own command is looked up at
        // the click, and nothing happens when the main module or a command of that name is absent.
        const QString command = QString::fromLatin1(name);
        connect(MakeCommand(name, QString::fromLatin1(caption)), &QAction::triggered, this,
                [command] {
                    if (TdmMainFunction* main = dmMainFunction())
                        if (QAction* action = main->Action(command))
                            action->trigger();
                });
    }
    QAction* draft = MakeCommand("acDraft", QStringLiteral("Draft"));
    draft->setCheckable(true);
    QAction* lock = MakeCommand("acLock", QStringLiteral("Lock"));
    lock->setCheckable(true);
    // Connected to triggered and not to toggled, so a click marks the entry as changed while
    // LoadArticleProperties can set the marks without doing so.
    for (QAction* status : {draft, lock})
        connect(status, &QAction::triggered, this, [this] { SetModified(true); });

    connect(MakeCommand("acSave", QStringLiteral("Save"), -1, QKeySequence::Save),
            &QAction::triggered, this, [this] { SaveArticle(); });
    // Goes through closeEvent like the window's close button, so unsaved changes are asked about.
    connect(MakeCommand("acCloseEditor", QStringLiteral("Close")), &QAction::triggered, this,
            [this] { close(); });
    connect(MakeCommand("acNewArticle", QStringLiteral("New Entry"), -1,
                        QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [] {
                if (Hooks().NewArticle)
                    Hooks().NewArticle();
            });
    connect(MakeCommand("acGoMain", QStringLiteral("Show Pennolo")), &QAction::triggered, this, [] {
        if (Hooks().ShowMainWindow)
            Hooks().ShowMainWindow();
    });
    Action(QStringLiteral("acGoMain"))->setToolTip(QStringLiteral("Show Pennolo"));
    connect(MakeCommand("acInfoBarShowHide", QStringLiteral("Hide Information Pane")),
            &QAction::triggered, this, [this] {
                // The Tag property is kept by UpdateInfoPaneCommand: 1 while the pane is shown, 0
                // while it is hidden or collapsed.
                if (Action(QStringLiteral("acInfoBarShowHide"))->property("Tag").toInt() == 1)
                    HideInfoPane();
                else
                    ShowInfoPane();
            });
    connect(MakeCommand("acRibbonShowHide", QStringLiteral("Minimize the Ribbon")),
            &QAction::triggered, this, [this] { ribbon_->SetMinimized(!ribbon_->IsMinimized()); });
    connect(MakeCommand("acToggleMaximizeWorkSpace", QStringLiteral("Maximize Editor Space"), -1,
                        QKeySequence(Qt::Key_F11)),
            &QAction::triggered, this, [this] { ToggleMaximizeWorkspace(); });
    MakeCommand("acWordWrap", QStringLiteral("&Word Wrap"))->setCheckable(true);
    // The choice is stored in the options even without a task, and ViewModeChange applies the
    // stored value when a source view opens.
    connect(Action(QStringLiteral("acWordWrap")), &QAction::triggered, this, [this](bool on) {
        if (task_)
            task_->SetSourceWordWrap(on);
        TJovFileDataUtilsAppOptions options;
        options.SetSourceEditorWordWrap(on);
    });
}

// Lays the registered commands out on tabs and groups. Buttons are bound to actions, so enabling,
// text and check marks set on an action show on the buttons that carry it; visibility is the
// exception and is handled in ShowArticleTask.
void TfrmKibRichTextEditor::CreateRibbon() {
    ribbon_ = new TJebRibbon(this);
    ribbon_->ApplicationButton()->setText(QStringLiteral("File"));
    const auto button = [this](TJebRibbonGroup* group, const char* name, bool large = false) {
        group->AddButton(Action(QString::fromLatin1(name)), large);
    };

    const int home = ribbon_->AddTab(QStringLiteral("rtHome"), QStringLiteral("Home"));
    button(ribbon_->AddGroup(home, QStringLiteral("rbEntry"), QStringLiteral("Entry")), "acSave",
           true);
    button(ribbon_->AddGroup(home, QStringLiteral("rbBlogging"), QStringLiteral("Blogging")),
           "acPublish", true);
    TJebRibbonGroup* clipboard =
        ribbon_->AddGroup(home, QStringLiteral("rbClipboard"), QStringLiteral("Clipboard"));
    button(clipboard, "acPaste", true);
    button(clipboard, "acCut");
    button(clipboard, "acCopy");
    TJebRibbonGroup* format =
        ribbon_->AddGroup(home, QStringLiteral("rbFormat"), QStringLiteral("Format"));
    beFontName_ = new QComboBox;
    beFontName_->setObjectName(QStringLiteral("beFontName"));
    beFontName_->setMinimumWidth(150);
    // The font boxes are widgets and not actions, so they carry their command code as a property.
    // ApplyEditorKindToCommands and UpdateActions treat them apart from the loops over the
    // commands.
    beFontName_->setProperty("CommandCode", KibCommand::FontName);
    format->AddWidget(beFontName_);
    beFontSize_ = new QComboBox;
    beFontSize_->setObjectName(QStringLiteral("beFontSize"));
    beFontSize_->setMinimumWidth(70);
    beFontSize_->setProperty("CommandCode", KibCommand::FontSize);
    format->AddWidget(beFontSize_);
    for (const char* name :
         {"acIncreaseSize",   "acDecreaseSize",   "acBullet",          "acNumbering",
          "acDecreaseIndent", "acIncreaseIndent", "acClearFormatting", "acBold",
          "acItalic",         "acUnderline",      "acStrikeOut",       "acSubScript",
          "acSuperScript",    "acAllCaps",        "acChangeHighlight", "acChangeFontColor",
          "acFillColor",      "acAlignLeft",      "acAlignCenter",     "acAlignRight",
          "acAlignJustify"})
        button(format, name);
    TJebRibbonGroup* homeInsert =
        ribbon_->AddGroup(home, QStringLiteral("rbHomeInsert"), QStringLiteral("Insert"));
    for (const char* name :
         {"acPicture", "acEmoticon", "acVideo", "acHyperlink", "acNote", "acReadMoreTag"})
        button(homeInsert, name);

    const int insert = ribbon_->AddTab(QStringLiteral("rtInsert"), QStringLiteral("Insert"));
    TJebRibbonGroup* pagesGroup =
        ribbon_->AddGroup(insert, QStringLiteral("rbPages"), QStringLiteral("Pages"));
    button(pagesGroup, "acPageBreak", true);
    button(pagesGroup, "acHorizontalLine", true);
    button(ribbon_->AddGroup(insert, QStringLiteral("rbTable"), QStringLiteral("Table")), "acTable",
           true);
    TJebRibbonGroup* pictures = ribbon_->AddGroup(insert, QStringLiteral("rbPictureVideo"),
                                                  QStringLiteral("Picture and Video"));
    for (const char* name : {"acPicture", "acEmoticon", "acVideo"})
        button(pictures, name, true);
    TJebRibbonGroup* links =
        ribbon_->AddGroup(insert, QStringLiteral("rbLinks"), QStringLiteral("Links"));
    button(links, "acHyperlink", true);
    button(links, "acBookmark", true);
    TJebRibbonGroup* text =
        ribbon_->AddGroup(insert, QStringLiteral("rbText"), QStringLiteral("Text"));
    button(text, "acNote", true);
    for (const char* name : {"acDate", "acDateTime", "acTime"})
        button(text, name);
    button(ribbon_->AddGroup(insert, QStringLiteral("rbSymbols"), QStringLiteral("Symbols")),
           "acSymbols", true);

    const int blog = ribbon_->AddTab(QStringLiteral("rtBlog"), QStringLiteral("Blog"));
    button(ribbon_->AddGroup(blog, QStringLiteral("rbBlogBlogging"), QStringLiteral("Blogging")),
           "acPublish", true);
    button(ribbon_->AddGroup(blog, QStringLiteral("rbReadMore"), QStringLiteral("Read-More Tag")),
           "acReadMoreTag", true);

    const int review = ribbon_->AddTab(QStringLiteral("rtReview"), QStringLiteral("Review"));
    TJebRibbonGroup* proofing =
        ribbon_->AddGroup(review, QStringLiteral("rbProofing"), QStringLiteral("Proofing"));
    for (const char* name : {"acSpellCheck", "acThesaurus", "acWordCount"})
        button(proofing, name, true);
    TJebRibbonGroup* status =
        ribbon_->AddGroup(review, QStringLiteral("rbStatus"), QStringLiteral("Status"));
    button(status, "acDraft", true);
    button(status, "acLock", true);
    TJebRibbonGroup* editing =
        ribbon_->AddGroup(review, QStringLiteral("rbEditing"), QStringLiteral("Editing"));
    for (const char* name : {"acFind", "acReplace", "acSelectAll"})
        button(editing, name);

    const int plugin = ribbon_->AddTab(QStringLiteral("rtPlugin"), QStringLiteral("Plugin"));
    button(ribbon_->AddGroup(plugin, QStringLiteral("rbManage"), QStringLiteral("Manage")),
           "acPluginOptions", true);

    // The third argument puts the tab into the "Picture Tools" context. SelectionKindChange shows
    // that context for a selected picture and hides it for other selections.
    const int picture = ribbon_->AddTab(QStringLiteral("rtFormat"), QStringLiteral("Format"),
                                        QStringLiteral("Picture Tools"));
    // Creates the groups rbSize and rbPosition and the picture commands. It has to run before the
    // lines below, which look those groups up and put the commands into them.
    CreatePictureTab(picture);
    button(ribbon_->FindGroup(QStringLiteral("rbSize")), "acPicResize", true);
    TJebRibbonGroup* position = ribbon_->FindGroup(QStringLiteral("rbPosition"));
    for (const char* name : {"acPicAlignDefault", "acPicAlignLeft", "acPicAlignRight"})
        button(position, name);
    TJebRibbonGroup* others =
        ribbon_->AddGroup(picture, QStringLiteral("rbOthers"), QStringLiteral("Others"));
    button(others, "acHyperlink", true);
    button(others, "acPicProperties", true);
    const int preview = ribbon_->AddTab(QStringLiteral("rtPreview"), QStringLiteral("Preview"),
                                        QStringLiteral("Print"));
    button(ribbon_->AddGroup(preview, QStringLiteral("rbPrint"), QStringLiteral("Print")),
           "acPrint", true);
    TJebRibbonGroup* zoom =
        ribbon_->AddGroup(preview, QStringLiteral("rbZoom"), QStringLiteral("Zoom"));
    beZoom_ = new QComboBox;
    beZoom_->setObjectName(QStringLiteral("beZoom"));
    beZoom_->setEditable(true);
    // A zoom typed by the user, such as 130%, is used but does not become a new entry of the list.
    beZoom_->setInsertPolicy(QComboBox::NoInsert);
    beZoom_->addItems({QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("100%"),
                       QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("25%"),
                       QStringLiteral("10%"), QStringLiteral("Page Width"),
                       QStringLiteral("Full Page")});
    beZoom_->setCurrentText(QStringLiteral("Page Width"));
    // activated fires for the user's own choice and not for setCurrentText, so SetZoom can put the
    // old text back after a bad entry without being called again.
    connect(beZoom_, &QComboBox::activated, this, [this] { SetZoom(beZoom_->currentText()); });
    zoom->AddWidget(beZoom_);
    TJebRibbonGroup* pages =
        ribbon_->AddGroup(preview, QStringLiteral("rbPages"), QStringLiteral("Page"));
    // Kind is the move passed to PreviewGoToPage: 0 first, 1 last, 2 next, 3 previous.
    // GoToPreviewPage uses 4 for a page given by number.
    const struct {
        const char* Name;
        const char* Caption;
        uint8_t Kind;
    } moves[] = {{"acFirstPage", "First", 0},
                 {"acPreviousPage", "Previous", 3},
                 {"acNextPage", "Next", 2},
                 {"acLastPage", "Last", 1}};
    for (const auto& move : moves) {
        QAction* action = MakeCommand(move.Name, QString::fromLatin1(move.Caption));
        const uint8_t kind = move.Kind;
        connect(action, &QAction::triggered, this, [this, kind] {
            // The page the task really reached comes back as the result and is what the page box
            // and the status bar show, so a move at the edge of the document does not leave a
            // wrong number.
            if (task_)
                ShowPreviewPage(task_->PreviewGoToPage(kind, 1), task_->GetPreviewPageCount());
        });
        pages->AddButton(action);
    }
    sePage_ = new QSpinBox;
    sePage_->setObjectName(QStringLiteral("sePage"));
    // Wider than a document usually is, so that a number beyond the end can be typed;
    // GoToPreviewPage turns it into the last page, and 0 into the first.
    sePage_->setRange(0, 99999);
    connect(sePage_, &QSpinBox::valueChanged, this, [this](int page) {
        // A value equal to the shown page is no request. Without this test a page set by the
        // program could start another page move.
        if (page != previewPage_)
            GoToPreviewPage(page);
    });
    pages->AddWidget(sePage_);

    QToolBar* quick = ribbon_->QuickAccessBar();
    for (const char* name :
         {"acSave", "acPublish", "acUndo", "acRedo", "acNewArticle", "acInfoBarShowHide",
          "acRibbonShowHide", "acArticleOption", "acContactUs", "acHelp", "acGoMain"})
        quick->addAction(Action(QString::fromLatin1(name)));

    TJebRibbonBackstage* backstage = ribbon_->Backstage();
    for (const char* name :
         {"acNewArticle", "acSave", "acExport", "acImport", "acPrint", "acPrintPreviewDialog"})
        backstage->AddCommand(Action(QString::fromLatin1(name)));
    auto* recent = new QWidget;
    auto* recentLayout = new QVBoxLayout(recent);
    auto* recentHeader = new QLabel(QStringLiteral("My Recent Entries"), recent);
    SetHeadingFont(recentHeader);
    recentLayout->addWidget(recentHeader);
    // CreateFrames removes the last item of this layout to make room for the list of recent
    // entries, so the stretch has to stay last.
    recentLayout->addStretch(1);
    recentPage_ = recent;
    backstage->AddPage(QStringLiteral("bvtsRecent"), QStringLiteral("Recent"), recent);
    const int print =
        backstage->AddPage(QStringLiteral("bvtsPrint"), QStringLiteral("Print"), new QWidget);
    // Printing goes through the Print command alone.
    backstage->SetPageVisible(print, false);
    backstage->AddSeparator();
    for (const char* name :
         {"acGoMain", "acArticleOption", "acInfoBarShowHide", "acContactUs", "acCloseEditor"})
        backstage->AddCommand(Action(QString::fromLatin1(name)));
    // The command's caption also follows when the ribbon is minimized by other means than the
    // command.
    ribbon_->OnMinimizedChanged = [this](bool) { UpdateRibbonCommand(); };
}

namespace {

// Pictures of the commands from the program's 16 and 32 lists (-1: none),
// as the main window takes them; commands without a picture there keep
// their caption alone.
struct TEditorImageRec {
    // The object name of the command, as given to MakeCommand. An icon index of -1 means that the
    // list of that size has no picture for it.
    const char* Command;
    int Small;
    int Large;
};
// Every name here has to be registered by the time SetRibbonImages runs. The popup twins are
// listed with the same pictures as their main commands, since an icon belongs to one action.
constexpr TEditorImageRec kEditorImages[] = {
    {"acSave", 27, -1},
    {"acPublish", 14, 4},
    {"acNewArticle", 0, 0},
    {"acPaste", 162, -1},
    {"acPopupPaste", 162, -1},
    {"acCut", 161, -1},
    {"acPopupCut", 161, -1},
    {"acCopy", 111, -1},
    {"acPopupCopy", 111, -1},
    {"acPicture", 26, -1},
    {"acVideo", -1, 89},
    {"acNote", 46, 39},
    {"acHyperlink", 102, -1},
    {"acDate", 35, -1},
    {"acDateTime", 183, -1},
    {"acTime", 168, -1},
    {"acFind", 112, -1},
    {"acPrint", 7, 58},
    {"acArticleOption", 21, 8},
    {"acPluginOptions", 21, 8},
    {"acContactUs", 22, -1},
    {"acHelp", 62, -1},
    {"acGoMain", 158, -1},
    {"acAttachPicture", 26, -1},
    {"acBrowseAttachment", 112, -1},
    {"acDeleteAttachment", 1, -1},
    {"acDraft", 87, -1},
    {"acCloseEditor", 1, -1},
    {"acPicProperties", 29, 100},
    {"acUndo", 57, -1},
    {"acImport", 10, -1},
    {"acExport", 9, -1},
    {"acPrintPreviewDialog", 7, 58},
    {"acInfoBarShowHide", 11, -1},
    {"acRibbonShowHide", 41, -1},
    {"acReplace", 112, -1},
};

// The formatting commands the image lists have no picture for: drawn
// pictures of the editor's own, scaled for small and large buttons alike.
constexpr struct {
    const char* Command;
    // Bare file name inside the resources: "bold" becomes ":/editor/bold.svg" in SetRibbonImages.
    const char* File;
} kEditorDrawnImages[] = {
    {"acBold", "bold"},
    {"acItalic", "italic"},
    {"acAlignLeft", "align-left"},
    {"acAlignCenter", "align-center"},
    {"acAlignRight", "align-right"},
    {"acAlignJustify", "align-justify"},
    {"acBullet", "bullets"},
    {"acNumbering", "numbering"},
    {"acTable", "table"},
    {"acEmoticon", "emoticon"},
};

// Drawn here, at both sizes, rather than by Qt's icon plug-in, which an
// installation may lack.
QIcon DrawnIcon(const QString& file) {
    QSvgRenderer picture(file);
    QIcon icon;
    for (const int side : {16, 32}) {
        QPixmap pixmap(side, side);
        // A new pixmap has undefined contents, so it is cleared before the drawing is laid over
        // it; otherwise stray pixels would show through the transparent parts.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        picture.render(&painter);
        // Painting has to end before the pixmap is copied into the icon, and before the painter
        // and the pixmap go out of scope at the end of the round.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

void TfrmKibRichTextEditor::SetRibbonImages() {
    // The list pictures are set first and the drawn ones afterwards, so a command named in both
    // tables would end up with the drawn picture.
    for (const TEditorImageRec& rec : kEditorImages)
        SetRibbonCommandImages(*ribbon_, Action(QString::fromLatin1(rec.Command)), rec.Small,
                               rec.Large);
    // Drawn, they scale: a large button shows them at the large size.
    const QList<QToolButton*> buttons = ribbon_->findChildren<QToolButton*>();
    for (const auto& drawn : kEditorDrawnImages) {
        QAction* action = Action(QString::fromLatin1(drawn.Command));
        if (!action)
            continue;
        action->setIcon(
            DrawnIcon(QStringLiteral(":/editor/%1.svg").arg(QLatin1String(drawn.File))));
        // Text under the icon marks a large button. Those get 32 pixels and so use the larger of
        // the two pixmaps; small buttons keep their size and use the 16 pixel one.
        for (QToolButton* button : buttons)
            if (button->defaultAction() == action &&
                button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
                button->setIconSize(QSize(32, 32));
    }
}

void TfrmKibRichTextEditor::CreateWorkspace() {
    // The panel stays white whatever the system colours are, which makes the title look like part
    // of the page below it. UpdateViewModeLayout hides it in the previews.
    titlePanel_ = new QWidget(this);
    titlePanel_->setObjectName(QStringLiteral("pnlTitle"));
    titlePanel_->setAutoFillBackground(true);
    QPalette white = titlePanel_->palette();
    white.setColor(QPalette::Window, Qt::white);
    titlePanel_->setPalette(white);
    auto* titleLayout = new QHBoxLayout(titlePanel_);
    titleLayout->setContentsMargins(12, 8, 12, 4);
    edtTitle_ = new QLineEdit(titlePanel_);
    edtTitle_->setObjectName(QStringLiteral("edtTitle"));
    // Qt cuts longer text at this length, for typed and pasted titles and for setText as well.
    edtTitle_->setMaxLength(kArticleTitleMaxLength);
    edtTitle_->setFrame(false);
    QFont titleFont = edtTitle_->font();
    titleFont.setPointSize(16);
    edtTitle_->setFont(titleFont);
    // The event filter moves the title between placeholder, empty and typed states, and keeps
    // Enter and Ctrl+A for the title box.
    edtTitle_->installEventFilter(this);
    titleLayout->addWidget(edtTitle_, 1);
    // Changes made under Quietly do not arrive here, so putting the placeholder in or clearing it
    // is not taken for typing.
    connect(edtTitle_, &QLineEdit::textChanged, this, [this] { TitleChanged(); });

    headerTabs_ = new QTabBar(this);
    headerTabs_->setObjectName(QStringLiteral("tcEditorHeader"));
    headerTabs_->setVisible(false);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("pcEditor"));
    // Tab index, page index and index into editModes_ are the same number, because
    // BuildEditorPages fills the three in one loop. The range test covers the -1 that Qt reports
    // when no tab is current.
    connect(headerTabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (index < 0 || index >= editModes_.size())
            return;
        // The page comes to the front first, then the task switches its view, and the layout and
        // the commands follow at the end because both read the mode of the current tab.
        pages_->setCurrentIndex(index);
        if (task_)
            task_->SwitchViewMode(editModes_[index].Mode);
        UpdateViewModeLayout();
        UpdateActions();
    });
    // A single shot of 10 ms moves the slow preview work out of the tab change, so the new page
    // can appear first. Starting it again while it waits begins the wait anew, and several quick
    // changes lead to one preview.
    previewTimer_ = new QTimer(this);
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(10);
    connect(previewTimer_, &QTimer::timeout, this, [this] { PreviewTimerFired(); });
    postStatus_ = new QLabel(this);
    postStatus_->setObjectName(QStringLiteral("lblPostStatus"));
    postStatus_->setContentsMargins(12, 2, 12, 2);
    postStatus_->setCursor(Qt::PointingHandCursor);
    // A label has no click signal; the filter sees the mouse release and opens the archive group.
    postStatus_->installEventFilter(this);
}

void TfrmKibRichTextEditor::CreateInfoPane() {
    // Pane groups are addressed by tag and not by position: 7 properties, 1 tag, 5 post
    // properties, 8 attachment, 4 archive, 3 comment, 6 WordPress, and 2 for the category group
    // that CreateFrames adds.
    navBar_ = new TJebNavBar(this);
    auto* properties = new QWidget;
    auto* form = new QFormLayout(properties);
    deEntryDate_ = new QDateEdit(properties);
    deEntryDate_->setObjectName(QStringLiteral("deEntryDate"));
    deEntryDate_->setCalendarPopup(true);
    form->addRow(QStringLiteral(" Written At "), deEntryDate_);
    chkTime_ = new QCheckBox(QStringLiteral("Time:"), properties);
    chkTime_->setObjectName(QStringLiteral("chkTime"));
    teEntryTime_ = new QTimeEdit(properties);
    teEntryTime_->setObjectName(QStringLiteral("teEntryTime"));
    form->addRow(chkTime_, teEntryTime_);
    btnMood_ = new QToolButton(properties);
    btnMood_->setObjectName(QStringLiteral("btnMood"));
    btnMood_->setText(QStringLiteral("Change Mood"));
    form->addRow(QStringLiteral(" Mood "), btnMood_);
    btnWeather_ = new QToolButton(properties);
    btnWeather_->setObjectName(QStringLiteral("btnWeather"));
    btnWeather_->setText(QStringLiteral("Change Weather"));
    form->addRow(QStringLiteral(" Weather "), btnWeather_);
    for (QToolButton* button : {btnMood_, btnWeather_}) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(24, 24));
        // Decided while the loop runs and captured by value, so one handler serves both buttons.
        const bool weather = button == btnWeather_;
        connect(button, &QToolButton::clicked, this, [this, weather] { OpenGridMenu(weather); });
    }
    auto* temperature = new QHBoxLayout;
    seTemperature_ = new QSpinBox(properties);
    seTemperature_->setObjectName(QStringLiteral("seTemperature"));
    // The spin box brings a value outside this range to the nearest end, also when an article is
    // loaded.
    seTemperature_->setRange(-460, 460);
    seTemperature_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    cbUnit_ = new QComboBox(properties);
    cbUnit_->setObjectName(QStringLiteral("cbTemperatureUnit"));
    // The index is the stored unit, 0 for °C and 1 for °F, so the order of the two entries must
    // not change.
    cbUnit_->addItems({QStringLiteral("°C"), QStringLiteral("°F")});
    temperature->addWidget(seTemperature_);
    temperature->addWidget(cbUnit_);
    form->addRow(QStringLiteral("Temperature:"), temperature);
    // LoadArticleProperties sets this box with its signals blocked and enables the time box
    // itself, so a change to this handler has to be repeated there.
    connect(chkTime_, &QCheckBox::toggled, this, [this](bool on) {
        teEntryTime_->setEnabled(on);
        SetModified(true);
    });
    // The boxes cannot be emptied by keys.
    for (QWidget* box : std::initializer_list<QWidget*>{deEntryDate_, teEntryTime_})
        box->installEventFilter(this);

    auto* post = new QWidget;
    auto* postForm = new QFormLayout(post);
    memExcerpt_ = new QPlainTextEdit(post);
    memExcerpt_->setObjectName(QStringLiteral("memExcerpt"));
    postForm->addRow(QStringLiteral("Excerpt:"), memExcerpt_);
    chkPublishTime_ = new QCheckBox(QStringLiteral("Set Publication Time"), post);
    chkPublishTime_->setObjectName(QStringLiteral("chkPublishTime"));
    postForm->addRow(chkPublishTime_);
    dePostDate_ = new QDateEdit(post);
    dePostDate_->setObjectName(QStringLiteral("dePostDate"));
    postForm->addRow(QStringLiteral("Date:"), dePostDate_);
    tePostTime_ = new QTimeEdit(post);
    tePostTime_->setObjectName(QStringLiteral("tePostTime"));
    postForm->addRow(QStringLiteral("Time:"), tePostTime_);
    for (QWidget* box : std::initializer_list<QWidget*>{dePostDate_, tePostTime_})
        box->installEventFilter(this);
    connect(tePostTime_, &QTimeEdit::timeChanged, this, [this] { TimeBoxChanged(); });
    // The cleared publication date shows empty: its minimum reads as blank.
    dePostDate_->setSpecialValueText(QStringLiteral(" "));
    // Ticking the box starts from the current date and time. Clearing it sets the minimum date,
    // which the special text above shows as blank, so a disabled date does not look like a chosen
    // one.
    connect(chkPublishTime_, &QCheckBox::toggled, this, [this](bool on) {
        dePostDate_->setEnabled(on);
        tePostTime_->setEnabled(on);
        if (on) {
            dePostDate_->setDate(QDate::currentDate());
            tePostTime_->setTime(QTime::currentTime());
        } else {
            dePostDate_->setDate(dePostDate_->minimumDate());
        }
        SetModified(true);
    });
    // Checked when the user leaves either date box, not on each key, so a date may be invalid for
    // a moment while it is typed.
    for (QDateEdit* box : {deEntryDate_, dePostDate_})
        connect(box, &QDateEdit::editingFinished, this, [this] { CorrectPostDate(); });

    auto* wordPress = new QWidget;
    auto* wordPressForm = new QFormLayout(wordPress);
    edtPassword_ = new QLineEdit(wordPress);
    edtPassword_->setObjectName(QStringLiteral("edtPostPassword"));
    edtPassword_->setEchoMode(QLineEdit::Password);
    edtPassword_->setMaxLength(kArticlePasswordMaxLength);
    wordPressForm->addRow(QStringLiteral("Password:"), edtPassword_);
    edtSlug_ = new QLineEdit(wordPress);
    edtSlug_->setObjectName(QStringLiteral("edtSlug"));
    edtSlug_->setMaxLength(kArticleSlugMaxLength);
    wordPressForm->addRow(QStringLiteral("Custom post URL (Slug):"), edtSlug_);
    for (QLineEdit* box : {edtPassword_, edtSlug_})
        connect(box, &QLineEdit::textChanged, this, [this] { SetModified(true); });
    // Goes through SetModified like the boxes above; filling the excerpt from an article is kept
    // quiet in LoadArticleProperties.
    connect(memExcerpt_, &QPlainTextEdit::textChanged, this, [this] { SetModified(true); });

    // Pane order: Properties, Tag, Post Properties, Attachment, Web Diary
    // Archive, Comment, WordPress; the frames of the empty groups come
    // from their own areas.
    navBar_->AddGroup(QStringLiteral("nbgProperties"), QStringLiteral("Properties"), 7, properties);
    navBar_->AddGroup(QStringLiteral("nbgTag"), QStringLiteral("Tag"), 1, CreateTagPage());
    navBar_->AddGroup(QStringLiteral("nbgPostProperties"), QStringLiteral("Post Properties"), 5,
                      post);
    navBar_->AddGroup(QStringLiteral("nbgAttachment"), QStringLiteral("Attachment"), 8,
                      CreateAttachmentPage());
    // The archive and comment frames come later and go into these holders.
    for (QWidget*& holder : paneHolders_) {
        holder = new QWidget;
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
    }
    navBar_->AddGroup(QStringLiteral("nbgArchive"), QStringLiteral("Web Diary Archive"), 4,
                      paneHolders_[0]);
    navBar_->AddGroup(QStringLiteral("nbgComment"), QStringLiteral("Comment"), 3, paneHolders_[1]);
    wordPressPage_ = wordPress;
    navBar_->AddGroup(QStringLiteral("nbgWordPress"), QStringLiteral("WordPress"), 6, wordPress);
    // Everything but Properties starts hidden. CreateFrames shows the tag and attachment groups
    // when their frames exist, and SetWebDiaryEnabled shows the archive.
    for (int tag : {1, 5, 8, 4, 3, 6})
        navBar_->SetGroupVisible(navBar_->GroupIndexByTag(tag), false);
    navBar_->SetPaneWidth(kNavBarDefaultWidth);
    navBar_->OnCloseClick = [this] { HideInfoPane(); };
    // The pane can also be collapsed by its own button, and the command's caption and Tag have to
    // follow.
    navBar_->OnCollapsedChanged = [this](bool) { UpdateInfoPaneCommand(); };
}

namespace {

// An empty place with a layout and no margins. A frame made later is added to that layout and then
// fills the place.
QWidget* MakeFrameHolder(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    return holder;
}

}  // namespace

QWidget* TfrmKibRichTextEditor::CreateTagPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The "Category" tab stays hidden with the strip, so only this tab shows.
    auto* box = new QHBoxLayout;
    edtTag_ = new QLineEdit(page);
    edtTag_->setObjectName(QStringLiteral("edtTag"));
    // Limits the typed tag to the length an article may hold.
    edtTag_->setMaxLength(kArticleTagMaxLength);
    edtTag_->installEventFilter(this);
    auto* add = new QToolButton(page);
    add->setObjectName(QStringLiteral("btnAddTag"));
    add->setText(QStringLiteral("Add"));
    box->addWidget(edtTag_);
    box->addWidget(add);
    layout->addLayout(box);
    // Slot 0 of the holders takes the tag view, slot 1 the attachment list; CreateFrames picks the
    // slot by the group's tag.
    frameHolders_[0] = MakeFrameHolder(page);
    layout->addWidget(frameHolders_[0], 1);
    connect(add, &QToolButton::clicked, this, [this] { AddTagFromBox(); });
    // While a name is typed the tag view narrows to matching names. When AddTagFromBox clears the
    // box the empty text arrives here too and is handed on as the new filter.
    connect(edtTag_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (IKibEditorPaneFrame* view = Frame(TKibEditorFrameKind::TagView))
            view->SetNameFilter(text);
    });
    return page;
}

QWidget* TfrmKibRichTextEditor::CreateAttachmentPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(page);
    bar->setObjectName(QStringLiteral("tbAttachment"));
    // These three commands are made here and not in CreateActions, so UpdateAttachmentActions may
    // only run once the information pane has been built.
    QAction* attach = MakeCommand("acAttachPicture", QStringLiteral("Attach Picture"));
    QAction* browse = MakeCommand("acBrowseAttachment", QStringLiteral("Browse Attached Picture"));
    QAction* remove = MakeCommand("acDeleteAttachment", QStringLiteral("Delete Attached Picture"));
    bar->addActions({attach, browse, remove});
    layout->addWidget(bar);
    frameHolders_[1] = MakeFrameHolder(page);
    layout->addWidget(frameHolders_[1], 1);
    connect(attach, &QAction::triggered, this, [this] {
        // The frame is looked up at the click. CreateFrames runs after this page is made, and the
        // factory may have given no attachment frame at all.
        if (IKibEditorPaneFrame* frame = Frame(TKibEditorFrameKind::Attachment))
            frame->AttachPictures();
    });
    connect(browse, &QAction::triggered, this, [this] {
        if (IKibEditorPaneFrame* frame = Frame(TKibEditorFrameKind::Attachment))
            frame->BrowseAttachment();
    });
    connect(remove, &QAction::triggered, this, [this] { DeleteAttachments(); });
    return page;
}

// Attaching needs only the frame, while browsing and deleting need a selected picture. Called when
// the selection changes, after a deletion and once at the end of CreateFrames, where it disables
// the three commands if there is no frame.
void TfrmKibRichTextEditor::UpdateAttachmentActions() {
    IKibEditorPaneFrame* frame = Frame(TKibEditorFrameKind::Attachment);
    const bool selected = frame && frame->HasSelectedAttachment();
    Action(QStringLiteral("acAttachPicture"))->setEnabled(frame != nullptr);
    Action(QStringLiteral("acBrowseAttachment"))->setEnabled(selected);
    Action(QStringLiteral("acDeleteAttachment"))->setEnabled(selected);
}

void TfrmKibRichTextEditor::DeleteAttachments() {
    IKibEditorPaneFrame* frame = Frame(TKibEditorFrameKind::Attachment);
    if (!frame || !frame->HasSelectedAttachment())
        return;
    // Any answer other than Yes, including a closed question box, keeps the attachments.
    if (AskYesNo(QStringLiteral("Are you sure you want to delete selected attachment(s)?"), this) !=
        IDYES)
        return;
    frame->DeleteAttachments();
    SetModified(true);
    // The deleted rows were the selection, so the browse and delete commands are judged again at
    // once.
    UpdateAttachmentActions();
}

void TfrmKibRichTextEditor::AddTagFromBox() {
    // Blanks around the name are dropped, and a name made of blanks alone counts as missing.
    const QString name = edtTag_->text().trimmed();
    if (name.isEmpty()) {
        ShowInfoMessage(QStringLiteral("Please enter your %1.").arg(QStringLiteral("Tag Name")),
                        this);
        edtTag_->selectAll();
        edtTag_->setFocus();
        return;
    }
    if (IKibEditorPaneFrame* view = Frame(TKibEditorFrameKind::TagView))
        view->AddTag(name);
    // The box is emptied and keeps the focus, so that several tags can be entered one after the
    // other.
    edtTag_->clear();
    edtTag_->setFocus();
}

// An enabled publication date that is empty or before 1970 becomes today.
void TfrmKibRichTextEditor::CorrectPostDate() {
    // A disabled box holds the minimum date as its blank value. Correcting it would make a date
    // appear for an entry that has no publication time.
    if (!dePostDate_->isEnabled())
        return;
    const QDate date = dePostDate_->date();
    if (!date.isValid() || date < QDate(1970, 1, 1))
        dePostDate_->setDate(QDate::currentDate());
}

// Either time box re-derives a date title when the options ask for one.
void TfrmKibRichTextEditor::TimeBoxChanged() {
    if (loading_)
        return;
    // These values hold when there is no options module. With them withTime is false, so the title
    // is left alone.
    int32_t titleKind = 1;
    bool syncTitle = true;
    bool withTime = false;
    if (TdmOptions* options = dmOptions()) {
        options->GetIntOption(QStringLiteral("DEF_ARTICLE_TITLE"), titleKind, 1);
        options->GetBoolOption(QStringLiteral("SYNCTITLEWITHDATE"), syncTitle, true);
        options->GetBoolOption(QStringLiteral("USE_TIME_IN_DATE"), withTime, false);
    }
    // The title is replaced only if the options ask for date titles, for keeping them in step and
    // for the time in them. It is built from the written date and time even when the publication
    // time was the box that changed.
    if (titleKind == 1 && syncTitle && withTime) {
        const QLocale locale = QLocale::system();
        const QString title = locale.toString(deEntryDate_->date(), QLocale::ShortFormat) + u' ' +
                              locale.toString(teEntryTime_->time(), QLocale::LongFormat);
        SetTitleText(title);
    }
    // SetTitleText changes the title quietly, so the entry is marked as changed here, which also
    // covers the case where only the time changed.
    SetModified(true);
}

void TfrmKibRichTextEditor::CreateStatusBar() {
    statusBar_ = new TJebRibbonStatusBar(this);
    statusBar_->AddItem(QStringLiteral("siModified"), QStringLiteral("Modified"));
    statusBar_->AddItem(QStringLiteral("siLine"), QString());
    statusBar_->AddItem(QStringLiteral("siColumn"), QString());
    statusBar_->AddItem(QStringLiteral("siPage"), QString());
    // The page item replaces line and column in the previews and in the HTML editor;
    // UpdateViewModeLayout switches between the two sets.
    statusBar_->SetItemVisible(QStringLiteral("siPage"), false);
}

void TfrmKibRichTextEditor::CreateContextMenus() {
    // Stays empty here; ContextPopup clears and refills it for the kind of place that was clicked.
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("pmEditor"));
    sourcePopup_ = new QMenu(this);
    sourcePopup_->setObjectName(QStringLiteral("pmSource"));
    for (const char* name :
         {"acPopupCut", "acPopupCopy", "acPopupPaste", "acWordWrap", "acSelectAll"})
        sourcePopup_->addAction(Action(QString::fromLatin1(name)));
    // The three table menus are shared by the context menu and the menu of the Table button.
    // SelectionKindChange enables them together, only for a selection in a table cell.
    tableInsertMenu_ = new QMenu(QStringLiteral("Insert"), this);
    for (const char* name :
         {"acPopupInsertColLeft", "acPopupInsertColRight", "acPopupRowAbove", "acPopupRowBelow"})
        tableInsertMenu_->addAction(Action(QString::fromLatin1(name)));
    tableDeleteMenu_ = new QMenu(QStringLiteral("Delete"), this);
    tableDeleteMenu_->addAction(Action(QStringLiteral("acPopupDeleteColumn")));
    tableDeleteMenu_->addAction(Action(QStringLiteral("acPopupDeleteRow")));
    tableCellMenu_ = new QMenu(QStringLiteral("Cell"), this);
    tableCellMenu_->addAction(Action(QStringLiteral("acPopupSpliCell")));
    QMenu* vertical = tableCellMenu_->addMenu(QStringLiteral("Vertical Alignment"));
    const char* alignments[] = {"Default", "Top", "Middle", "Bottom"};
    // The tag is both the value sent to the task and the end of the object name: "Middle" is tag 2
    // and miCellAlign2. ContextPopup finds the items by that name to check the current one.
    for (int tag = 0; tag < 4; ++tag) {
        QAction* item = vertical->addAction(QString::fromLatin1(alignments[tag]));
        item->setObjectName(QStringLiteral("miCellAlign%1").arg(tag));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, tag] {
            if (task_)
                task_->SetCellVerticalAlignment({8, uint8_t(tag), 0});
        });
    }
    // Comes after the table menus above have been made, because it adds them to its own menu.
    CreateTableMenu();
    CreatePictureMenu();
}

namespace {

// One entry of the picture menus. The mode number goes to the insert wizard, is stored as the
// default action and ends the object name of the item, while the caption is for display only.
struct TPictureMode {
    const char* Caption;
    uint8_t Mode;
};
const TPictureMode kPictureModes[] = {{"From File", 1},
                                      {"From Web", 2},
                                      {"From Photo Tag", 5},
                                      {"From Web Album", 4},
                                      {"Show Insert Picture Wizard", 0}};

}  // namespace

void TfrmKibRichTextEditor::CreatePictureTab(int tab) {
    // The two groups are made empty; CreateRibbon fills them once this method has created the
    // commands.
    ribbon_->AddGroup(tab, QStringLiteral("rbSize"), QStringLiteral("Size"));
    ribbon_->AddGroup(tab, QStringLiteral("rbPosition"), QStringLiteral("Picture Alignment"));
    QAction* resize = MakeCommand("acPicResize", QStringLiteral("Resize"));
    resizeMenu_ = new QMenu(this);
    resizeMenu_->setObjectName(QStringLiteral("pmPicResize"));
    auto* presets = new QActionGroup(resizeMenu_);
    // FillResizeMenu writes the picture's dimensions into the first action of the menu, so this
    // section has to remain the first one.
    resizeMenu_->addSection(QString());
    const QString names[] = {QStringLiteral("Small"), QStringLiteral("Medium"),
                             QStringLiteral("Large"), QStringLiteral("Original")};
    // The index is the preset number that the picture item understands, from 0 for Small to 3 for
    // Original. It is kept as the item's data and compared with GetPresetIndex when the menu
    // opens.
    for (int preset = 0; preset < 4; ++preset) {
        QAction* item = resizeMenu_->addAction(names[preset], this, [this, preset] {
            if (IPtr<IJovArticleTaskPictureItem> picture = SelectedPictureItem())
                picture->SetPresetSize(uint8_t(preset));
        });
        item->setCheckable(true);
        item->setData(preset);
        presets->addAction(item);
    }
    QAction* custom =
        resizeMenu_->addAction(QStringLiteral("Custom"), this, [this] { EditSelectedPicture(1); });
    custom->setCheckable(true);
    // Custom carries 255 so that it is marked when the picture reports 255 as its preset. It opens
    // the size dialog and does not set a preset.
    custom->setData(255);
    presets->addAction(custom);
    resize->setMenu(resizeMenu_);
    connect(resizeMenu_, &QMenu::aboutToShow, this, [this] { FillResizeMenu(); });

    // The codes run from 1 to 3; MarkPictureAlignment relies on a code being its position in the
    // name list plus one.
    alignments_ = new QActionGroup(this);
    const struct {
        const char* Name;
        const char* Caption;
        uint8_t Code;
    } aligns[] = {{"acPicAlignDefault", "Default", 1},
                  {"acPicAlignLeft", "Left", 2},
                  {"acPicAlignRight", "Right", 3}};
    for (const auto& align : aligns) {
        QAction* item = MakeCommand(align.Name, QString::fromLatin1(align.Caption));
        item->setCheckable(true);
        alignments_->addAction(item);
        const uint8_t code = align.Code;
        connect(item, &QAction::triggered, this, [this, code] {
            if (IPtr<IJovArticleTaskPictureItem> picture = SelectedPictureItem())
                picture->SetAlignment(code);
        });
    }
    connect(MakeCommand("acPicProperties", QStringLiteral("Properties")), &QAction::triggered, this,
            [this] { EditSelectedPicture(0); });
}

// Asks the selected object for its picture interface. The result is null when nothing is selected
// or the object does not support it, and callers test for that before each use.
IPtr<IJovArticleTaskPictureItem> TfrmKibRichTextEditor::SelectedPictureItem() const {
    IPtr<IJovArticleTaskPictureItem> picture;
    if (selectedPicture_ && !Supports<IJovArticleTaskPictureItem>(selectedPicture_, picture))
        picture = nullptr;
    return picture;
}

void TfrmKibRichTextEditor::MarkPictureAlignment() {
    IPtr<IJovArticleTaskPictureItem> picture = SelectedPictureItem();
    const uint8_t code = picture ? picture->GetAlignment() : 0;
    const char* names[] = {"acPicAlignDefault", "acPicAlignLeft", "acPicAlignRight"};
    // The exclusive rule is lifted while the marks are set one by one, so that none at all may
    // remain: without a picture the code is 0 and matches no button.
    alignments_->setExclusive(false);
    for (int i = 0; i < 3; ++i)
        Action(QString::fromLatin1(names[i]))->setChecked(code == i + 1);
    alignments_->setExclusive(true);
}

void TfrmKibRichTextEditor::FillResizeMenu() {
    IPtr<IJovArticleTaskPictureItem> picture = SelectedPictureItem();
    if (!picture)
        return;
    // The picture may have been resized in the text since it was selected, so it is read anew
    // before its size and preset are shown.
    picture->Refresh();
    const TJovArticlePictureRec record = picture->GetPicture();
    resizeMenu_->actions().first()->setText(
        QStringLiteral("Dimensions: %1 x %2").arg(record.Picture.Width).arg(record.Picture.Height));
    const int preset = picture->GetPresetIndex();
    // The dimensions line is not checkable and is passed over; it has no preset to compare.
    for (QAction* item : resizeMenu_->actions())
        if (item->isCheckable())
            item->setChecked(item->data().toInt() == preset);
}

// Runs the picture dialog on the selected picture and writes the result back. Mode 1 opens the
// size dialog, any other mode the full properties dialog. Items whose kind is not 2 are left
// alone.
void TfrmKibRichTextEditor::EditSelectedPicture(uint8_t mode) {
    IPtr<IJovArticleTaskPictureItem> picture = SelectedPictureItem();
    if (!picture || picture->GetItemKind() != 2)
        return;
    // A copy taken before the dialog touches the item. KeepPictureAttributes needs it to tell
    // attributes the picture already had from blank ones the dialog added.
    const TJovHTMLPropertiesArray before = picture->GetPicture().Picture.HTMLAttributes;
    int result = 0;
    if (Hooks().EditPictureProperties) {
        result = Hooks().EditPictureProperties(this, *picture, mode);
    } else {
        TfrmKibDlgPictureProperties dialog(this);
        result =
            mode == 1 ? dialog.EditPictureSize(picture.get()) : dialog.EditPicture(picture.get());
    }
    // Without OK the item is neither set nor applied.
    if (result != mrOk)
        return;
    // Read again because the dialog worked on the item itself. Only the attribute list is
    // replaced; the other changes from the dialog are written back as they are.
    TJovArticlePictureRec after = picture->GetPicture();
    after.Picture.HTMLAttributes = KeepPictureAttributes(before, after.Picture.HTMLAttributes);
    picture->SetPicture(after);
    picture->Apply();
}

void TfrmKibRichTextEditor::CreatePictureMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmPicture"));
    for (const TPictureMode& mode : kPictureModes) {
        QAction* item = menu->addAction(QString::fromLatin1(mode.Caption));
        item->setObjectName(QStringLiteral("miPictureMode%1").arg(mode.Mode));
        // Only "From File" works until the insert-photo wizard is there.
        item->setVisible(mode.Mode == 1 || bool(Hooks().InsertPictureWizard));
        const uint8_t code = mode.Mode;
        connect(item, &QAction::triggered, this, [this, code] { InsertPictureByWizard(code); });
    }
    // The submenu repeats the modes as a choice that is remembered. Picking here inserts nothing;
    // it sets what a click on the Picture button itself does.
    QMenu* defaults = menu->addMenu(QStringLiteral("Default Insert Picture Action"));
    defaults->setObjectName(QStringLiteral("pmDefaultPictureAction"));
    auto* group = new QActionGroup(defaults);
    for (const TPictureMode& mode : kPictureModes) {
        QAction* item = defaults->addAction(QString::fromLatin1(mode.Caption));
        item->setObjectName(QStringLiteral("miDefaultPicture%1").arg(mode.Mode));
        item->setCheckable(true);
        item->setData(int(mode.Mode));
        group->addAction(item);
        const uint8_t code = mode.Mode;
        connect(item, &QAction::triggered, this, [this, code] { SetDefaultPictureAction(code); });
    }
    pictureDefaults_ = defaults;
    Action(QStringLiteral("acPicture"))->setMenu(menu);
    TJovFileDataUtilsAppOptions options;
    defaultPictureAction_ = options.GetDefaultInsertPicAction();
    // Needs pictureDefaults_ and the stored action, both set just above.
    MarkDefaultPictureAction();
}

void TfrmKibRichTextEditor::MarkDefaultPictureAction() {
    for (QAction* item : pictureDefaults_->actions())
        item->setChecked(item->data().toInt() == defaultPictureAction_);
}

// Keeps the choice in this window, stores it for later windows and tells the other open editors.
// If storing fails the choice still holds for this window, and the log says so.
void TfrmKibRichTextEditor::SetDefaultPictureAction(uint8_t mode) {
    defaultPictureAction_ = mode;
    TJovFileDataUtilsAppOptions options;
    // The mask clears the top bit; the modes offered in the menu, 0 to 5, pass unchanged.
    if (!options.SetDefaultInsertPicAction(mode & 0x7F))
        qCWarning(lcEditorWindow) << "The default picture action could not be kept";
    MarkDefaultPictureAction();
    IPtr<IJovArticleTaskProperties> properties = Properties();
    const WPARAM article = WPARAM(properties ? properties->GetArticleId() : 0);
    // The application module sends the message to its forms, this window included. The article id
    // goes along so that a window showing the same article can leave the message aside.
    if (TdmApplicationMain* application = dmApplicationMain()) {
        application->BroadcastToForms(WM_KIB_DEFAULT_PICTURE_ACTION_CHANGED, article, mode);
        return;
    }
    // Without the application module the window goes through the top-level windows itself and
    // skips its own.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* editor = dynamic_cast<TfrmKibRichTextEditor*>(widget); editor && editor != this)
            SendMessage(editor->Handle(), WM_KIB_DEFAULT_PICTURE_ACTION_CHANGED, article, mode);
}

// True only when a picture went into the entry; without a task, after a cancelled choice or after
// an error the answer is false.
bool TfrmKibRichTextEditor::InsertPictureByWizard(uint8_t mode) {
    if (!task_)
        return false;
    TJovInsertPictureSelectionRec selection;
    bool chosen = false;
    if (Hooks().InsertPictureWizard) {
        chosen = Hooks().InsertPictureWizard(this, mode, selection);
    } else {
        // Without the wizard every mode is "From File".
        const IPtr<TKibOpenDialog> dialog = MakeInterfaced<TKibOpenDialog>();
        QStringList files;
        chosen = dialog->ExecuteOpenMany(KibFileKindPicture, QStringLiteral("Insert Photo"), &files,
                                         QString());
        selection.Files = files;
        selection.PictureKind = 4;
    }
    if (!chosen)
        return false;
    // A failed insert is logged and shown, and must not leave the event handler as an exception,
    // which Qt does not carry through.
    try {
        task_->InsertPictures(selection, true);
    } catch (const std::exception& error) {
        qCWarning(lcEditorWindow) << "The picture could not be inserted:" << error.what();
        ShowErrorMessage(QString::fromUtf8(error.what()), this);
        return false;
    }
    // Treats the new picture as selected straight away, so the picture tools appear without
    // waiting for the next selection event.
    SelectionKindChange(kKibSelectionPicture);
    return true;
}

void TfrmKibRichTextEditor::CreateTableMenu() {
    tableMenu_ = new QMenu(this);
    tableMenu_->setObjectName(QStringLiteral("pmTable"));
    auto* header = new QLabel(QStringLiteral("Insert Table"), tableMenu_);
    header->setObjectName(QStringLiteral("lblTableHeader"));
    header->setContentsMargins(6, 3, 6, 3);
    // A plain menu item cannot hold a widget. The label and the grid each need a widget action to
    // appear inside the menu.
    auto* headerItem = new QWidgetAction(tableMenu_);
    headerItem->setDefaultWidget(header);
    tableMenu_->addAction(headerItem);
    tableGrid_ = new TKibTableGrid(tableMenu_);
    auto* gridItem = new QWidgetAction(tableMenu_);
    gridItem->setDefaultWidget(tableGrid_);
    tableMenu_->addAction(gridItem);
    tableGrid_->OnHeaderChange = [header](const QString& text) { header->setText(text); };
    // The grid reports rows first and then columns. The menu is closed by hand because a click
    // inside an embedded widget does not close it.
    tableGrid_->OnPick = [this](int rows, int columns) {
        tableMenu_->close();
        if (task_)
            task_->InsertTable(rows, columns);
    };
    tableMenu_->addSeparator();
    QAction* dialog = tableMenu_->addAction(QStringLiteral("Insert Table..."));
    dialog->setObjectName(QStringLiteral("miInsertTable"));
    connect(dialog, &QAction::triggered, this, [this] {
        if (task_)
            task_->ShowTableDialog();
    });
    tableMenu_->addMenu(tableInsertMenu_);
    tableMenu_->addMenu(tableDeleteMenu_);
    tableMenu_->addMenu(tableCellMenu_);
    // Each opening starts with an empty grid and not with the size pointed at last time.
    connect(tableMenu_, &QMenu::aboutToShow, this, [this] { tableGrid_->Reset(); });
    Action(QStringLiteral("acTable"))->setMenu(tableMenu_);
}

void TfrmKibRichTextEditor::CreateFindDialog() {
    // The dialog only collects input. Its callbacks lead to DialogFind and DialogReplace, and the
    // outcome comes back from the task through FindResult and ReplaceResult.
    findDialog_ = new TfrmKibDlgFindReplace(this, false);
    findDialog_->OnFindNext = [this](const QString& text, const TKibFindReplaceOptionsRec& options,
                                     bool newSearch) { DialogFind(text, options, newSearch); };
    findDialog_->OnReplace = [this](const QString& text, const QString& replacement, bool newSearch,
                                    const TKibFindReplaceOptionsRec& options) {
        DialogReplace(text, replacement, newSearch, options, false);
    };
    // Replace and Replace All differ only in the last argument handed to DialogReplace.
    findDialog_->OnReplaceAll = [this](const QString& text, const QString& replacement,
                                       bool newSearch, const TKibFindReplaceOptionsRec& options) {
        DialogReplace(text, replacement, newSearch, options, true);
    };
}

void TfrmKibRichTextEditor::CreateFrames() {
    const auto& make = Hooks().MakeFrame;
    // Without a factory there are no frames, and Frame() then returns null for every kind. That is
    // a normal state the callers have to expect.
    if (!make)
        return;
    const struct {
        TKibEditorFrameKind Kind;
        int GroupTag;  // -1: not a pane group
    } kinds[] = {
        {TKibEditorFrameKind::RecentArticles, -1}, {TKibEditorFrameKind::WebSearch, -1},
        {TKibEditorFrameKind::TagView, 1},         {TKibEditorFrameKind::Categories, -1},
        {TKibEditorFrameKind::MyComment, 3},       {TKibEditorFrameKind::VisitorComment, -1},
        {TKibEditorFrameKind::Archive, 4},         {TKibEditorFrameKind::WordPressPages, -1},
        {TKibEditorFrameKind::Attachment, 8},
    };
    // A frame gets its callbacks, then its place in the window, and is moved into frames_ last.
    // The pointer is empty after that move, so nothing may use it below.
    for (const auto& kind : kinds) {
        std::unique_ptr<IKibEditorPaneFrame> frame = make(kind.Kind, this);
        // The factory may decline a kind; its place in the window then stays empty or hidden.
        if (!frame)
            continue;
        frame->OnChange = [this] { SetModified(true); };
        if (kind.Kind == TKibEditorFrameKind::Archive) {
            frame->OnPublishRequest = [this](bool draftRow, int32_t blogId) {
                ArchivePublishRequest(draftRow, blogId);
            };
            frame->OnMenuRequest = [this](int menu) { ArchiveMenuRequest(menu); };
            frame->OnRunningTasks = [this](int count) { ArchiveRunningTasks(count); };
        }
        // The tag and attachment groups were created hidden and become visible here, once they
        // have content.
        if (kind.GroupTag == 1 || kind.GroupTag == 8) {
            const int group = navBar_->GroupIndexByTag(kind.GroupTag);
            navBar_->SetGroupVisible(group, true);
            frameHolders_[kind.GroupTag == 1 ? 0 : 1]->layout()->addWidget(frame->Widget());
            if (kind.GroupTag == 8)
                frame->OnSelect = [this] { UpdateAttachmentActions(); };
        } else if (kind.GroupTag == 4 || kind.GroupTag == 3) {
            // The widget goes into the holder but the group is not shown here; for the archive
            // SetWebDiaryEnabled decides that later.
            paneHolders_[kind.GroupTag == 4 ? 0 : 1]->layout()->addWidget(frame->Widget());
        } else if (kind.Kind == TKibEditorFrameKind::Categories) {
            // The category page: the article's and the blogs' categories.
            navBar_->AddGroup(QStringLiteral("nbgCategory"), QStringLiteral("Category"), 2,
                              frame->Widget());
        } else if (kind.Kind == TKibEditorFrameKind::VisitorComment) {
            // Visitor comments share the holder of the user's own comments and stand below them,
            // because the table lists MyComment first.
            paneHolders_[1]->layout()->addWidget(frame->Widget());
        } else if (kind.Kind == TKibEditorFrameKind::WordPressPages) {
            wordPressPage_->layout()->addWidget(frame->Widget());
        } else if (kind.Kind == TKibEditorFrameKind::RecentArticles) {
            // In place of the stretch under the page's header.
            auto* column = static_cast<QBoxLayout*>(recentPage_->layout());
            // takeAt hands the layout item over to the caller, so the stretch has to be deleted
            // here.
            delete column->takeAt(column->count() - 1);
            column->addWidget(frame->Widget(), 1);
        } else if (kind.Kind == TKibEditorFrameKind::WebSearch) {
            titlePanel_->layout()->addWidget(frame->Widget());
            frame->OnSearchRequest = [this](const QString& text, int16_t engine) {
                OpenSearchTab(text, engine);
            };
            frame->OnEngineMenu = [this](const QPoint& at) { PopupEngineMenu(at); };
        }
        frames_.push_back({kind.Kind, std::move(frame)});
    }
    UpdateAttachmentActions();
}

// A short linear search. The pointer stays owned by frames_ and ends with it in the destructor, so
// callers fetch it when needed and do not store it.
IKibEditorPaneFrame* TfrmKibRichTextEditor::Frame(TKibEditorFrameKind kind) const {
    for (const TFrame& frame : frames_)
        if (frame.Kind == kind)
            return frame.Frame.get();
    return nullptr;
}

// Null for an index outside 0 to 2, and also before ShowArticleTask has made the pickers.
TColorPickerController* TfrmKibRichTextEditor::ColorPicker(int which) const {
    return which >= 0 && which < 3 ? pickers_[which].get() : nullptr;
}

// Makes the drop-down galleries for font, highlight and fill colour. Their order is fixed: index
// 0, 1 and 2 stand for the same colours in pickers_, colorMenus_ and ColorPicked.
void TfrmKibRichTextEditor::CreateColorPickers() {
    const struct {
        const char* Action;
        const char* Title;
        const char* Automatic;
        bool AutomaticMeansNone;
    } galleries[] = {
        {"acChangeFontColor", "Font Colors", "&Default Color", false},
        {"acChangeHighlight", "Highlight Colors", "&No Color", true},
        {"acFillColor", "Fill Colors", "&No Color", true},
    };
    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    QImage magenta = glyph;
    magenta.fill(QColor(0xF0, 0xF0, 0xF0));
    // Addresses of the window's colour members. The handler below copies this small array, so it
    // keeps writing to the members after the method has returned.
    int32_t* colours[] = {&fontColor_, &highlightColor_, &fillColor_};
    for (int which = 0; which < 3; ++which) {
        QAction* action = Action(QString::fromLatin1(galleries[which].Action));
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(galleries[which].Action) + QStringLiteral("Menu"));
        TColorPickerController::TCreateInfo info;
        info.Title = QString::fromLatin1(galleries[which].Title);
        info.DefaultColor = 0;
        info.AutomaticMeansNone = galleries[which].AutomaticMeansNone;
        info.Menu = menu;
        info.Gallery = new TJebRibbonGallery(menu);
        info.GalleryItem = nullptr;
        info.MoreColorsImageIndex = 75;
        info.Glyph = glyph;
        info.GlyphForMagenta = magenta;
        info.TargetGlyph = action;
        info.RecentCaption = QStringLiteral("Recently Used Colors");
        info.MoreCaption = QStringLiteral("&More Colors...");
        info.AutomaticCaption = QString::fromLatin1(galleries[which].Automatic);
        pickers_[which] = std::make_unique<TColorPickerController>(std::move(info));
        colorMenus_[which] = menu;
        action->setMenu(menu);
        // The picker is prepared each time its menu opens.
        connect(menu, &QMenu::aboutToShow, this, [this, which] { pickers_[which]->Initialize(); });
        // The fill picker keeps its own first colour.
        if (which != 2)
            pickers_[which]->SetColor(*colours[which]);
        else
            fillColor_ = pickers_[which]->Color();
        pickers_[which]->OnColorChanged = [this, which, colours](TColorPickerController& picker) {
            *colours[which] = picker.Color();
            // Posted and not called directly, so that the picker finishes handling its click
            // before ColorPicked hides the menu and changes the text. The colour itself is already
            // stored, and the message only says which one.
            PostMessage(Handle(), WM_KIB_COLOR_PICKED, WPARAM(which));
        };
    }
}

// ---- attaching a task ----

void TfrmKibRichTextEditor::ShowArticleTask(IJovArticleTaskUI* task, int32_t templateBlogId) {
    // Without a task the window is shown as it was built, with no editor pages.
    if (!task) {
        show();
        return;
    }
    task_ = IPtr<IJovArticleTaskUI>(task);
    // The handlers are bound before the pages and the content reach the task, so that callbacks it
    // makes while loading are received.
    ConnectTaskEvents();
    BuildEditorPages();
    IPtr<IJovArticleTaskProperties> properties = Properties();
    // Missing properties count as type 0, which is rich text.
    const uint8_t kind = properties ? properties->GetArticleType() : 0;
    const int pluginTab = ribbon_->TabIndex(QStringLiteral("rtPlugin"));
    ribbon_->SetTabVisible(pluginTab, !IsRichTextKind(kind));
    // Has to follow BuildEditorPages, since the visibility of a command is judged by the current
    // edit mode.
    ApplyEditorKindToCommands();
    FillFontBoxes();
    if (!IsRichTextKind(kind))
        StartPlugins();
    LoadArticleProperties();
    for (const TFrame& frame : frames_)
        frame.Frame->AttachTask(*task_);
    ShowPublishedCount();
    {
        // Loading the body raises the same change events as typing. The old value of loading_ is
        // put back and not false, so that this block may run inside another one that is loading.
        const bool wasLoading = loading_;
        loading_ = true;
        task_->LoadContent(true);
        task_->UpdateFontList();
        task_->UpdateFontSizes();
        loading_ = wasLoading;
    }
    task_->SetEditorColors(0xFFFFFF, 0xE0E0E0, 0xFFFFFF);
    RestoreLayout();
    CreateColorPickers();
    // Blog tab, article status and Read-More Tag stay hidden for good; Note
    // needs the notes module.
    ribbon_->SetTabVisible(ribbon_->TabIndex(QStringLiteral("rtBlog")), false);
    if (TJebRibbonGroup* status = ribbon_->FindGroup(QStringLiteral("rbStatus")))
        status->setVisible(false);
    Action(QStringLiteral("acReadMoreTag"))->setVisible(false);
    Action(QStringLiteral("acNote"))->setVisible(static_cast<bool>(Hooks().MakeNoteViews));
    // Ribbon buttons do not follow their action's visibility by themselves.
    for (QToolButton* button : ribbon_->findChildren<QToolButton*>())
        if (button->defaultAction() && !button->defaultAction()->isVisible())
            button->hide();
    // Export is offered for rich text only and is taken off the File page for the other types.
    if (!IsRichTextKind(kind))
        ribbon_->Backstage()->RemoveCommand(Action(QStringLiteral("acExport")));
    // Runs after RestoreLayout, so that the archive group is judged by its frame and not by what
    // the stored layout says.
    SetWebDiaryEnabled(true);
    SelectInitialTemplateBlog(templateBlogId);
    // The outer article tab takes the caption of the edit mode, which shows once a search tab
    // opens beside it.
    for (const TJovEditorEditModeRec& mode : editModes_)
        if (mode.Mode == kModeEdit)
            outerTabs_->setTabText(0, mode.Caption);
    UpdateViewModeLayout();
    // The window appears once everything is loaded, which spares the user the sight of half-filled
    // controls.
    show();
    UpdateActions();
}

// Binds the task's events to this window. The handlers capture this, so each one bound here is
// emptied in the destructor before the task is released.
void TfrmKibRichTextEditor::ConnectTaskEvents() {
    task_->SetOnViewModeChange(
        [this](uint8_t mode, QWidget* view, QWidget* second, QWidget* third) {
            ViewModeChange(mode, view, second, third);
        });
    task_->SetOnFontChange([this](TJovFontInfoRec& font) { ShowCaretFont(font); });
    // The value is the position in this list, 0 for left to 3 for justified; a value outside it
    // leaves all four unpressed.
    task_->SetOnAlignmentChange([this](uint8_t& alignment) {
        const char* names[] = {"acAlignLeft", "acAlignCenter", "acAlignRight", "acAlignJustify"};
        for (int i = 0; i < 4; ++i)
            Action(QString::fromLatin1(names[i]))->setChecked(i == alignment);
    });
    // The result tells the task what to do with the link: 0 use it, 1 remove it, 2 leave things as
    // they are, as returned by EditHyperlink below.
    task_->SetOnEditHyperlink([this](uint8_t& result, TJovHyperlinkInfoRec& link) {
        result =
            Hooks().EditHyperlink ? Hooks().EditHyperlink(*task_, link, this) : EditHyperlink(link);
    });
    task_->SetOnShowEditor([this] {
        show();
        raise();
        activateWindow();
    });
    task_->SetOnCloseEditor([this](bool withoutAsking) {
        // Cleared for good and not for this one call, so a later close of the same window does not
        // ask either.
        if (withoutAsking)
            askOnClose_ = false;
        close();
    });
    task_->SetOnCaretMove([this](TJovTaskCaretPosRec& position) {
        // The rich-text editor counts from 0; the bar counts from 1, as it
        // starts.
        IPtr<IJovArticleTaskProperties> properties = Properties();
        const int base = properties && IsRichTextKind(properties->GetArticleType()) ? 1 : 0;
        statusBar_->Item(QStringLiteral("siLine"))
            ->setText(QStringLiteral("Line: %1").arg(position.Line + base));
        statusBar_->Item(QStringLiteral("siColumn"))
            ->setText(QStringLiteral("Column: %1").arg(position.Column + base));
        // List kind 1 is bullets and 2 numbering; for any other value both buttons are up.
        Action(QStringLiteral("acBullet"))->setChecked(position.ListKind == 1);
        Action(QStringLiteral("acNumbering"))->setChecked(position.ListKind == 2);
    });
    task_->SetOnChange([this](QObject*, int32_t) { SetModified(true); });
    task_->SetOnViewFocus([this] {
        editorHasFocus_ = true;
        UpdateActions();
    });
    task_->SetOnViewExit([this](QObject*) {
        // The font boxes work on the editor's selection: going there is
        // not leaving the editor.
        const QWidget* next = QApplication::focusWidget();
        // The second half of the test covers the edit field inside the size box, which takes the
        // focus in place of the box itself.
        for (const QWidget* box :
             {static_cast<QWidget*>(beFontName_), static_cast<QWidget*>(beFontSize_)})
            if (next && (next == box || box->isAncestorOf(next)))
                return;
        editorHasFocus_ = false;
        // Leaving the text takes away the picture tools, which make sense only with a selection in
        // the editor.
        ribbon_->HideContextualTabs();
        UpdateActions();
    });
    task_->SetOnContextPopup(
        [this](uint8_t kind, int32_t x, int32_t y) { ContextPopup(kind, x, y); });
    task_->SetOnSelectionKindChange([this](uint8_t kind) { SelectionKindChange(kind); });
    task_->SetOnSourceContextMenu(
        [this](int32_t, int32_t) { sourcePopup_->popup(QCursor::pos()); });
    task_->SetOnStatusText([this](const QString& text, bool) { statusBar_->SetText(text); });
    task_->SetOnStatusTextClear([this] { statusBar_->SetText(QString()); });
    // Similar to the caret's font event, but shown only if something is selected and the current
    // mode offers the font box.
    task_->SetOnSelectionFontChange([this](bool hasSelection, TJovFontInfoRec& font) {
        if (hasSelection && IsCommandVisible(KibCommand::FontName))
            ShowCaretFont(font);
    });
    task_->SetOnFindResult([this](int32_t code) { FindResult(code); });
    task_->SetOnReplaceResult([this](int32_t count) { ReplaceResult(count); });
    // Answers with the number of posts after the reload, or 0 when no archive frame exists.
    task_->SetOnReloadPostProperties([this]() -> int32_t {
        IKibEditorPaneFrame* archive = Frame(TKibEditorFrameKind::Archive);
        if (!archive)
            return 0;
        archive->ReloadPosts();
        return archive->Count();
    });
    task_->SetOnDefaultFontChange(
        [this](TJovDefaultFontRec& fonts) { SetTitleFontName(fonts.ShownFont.Name); });
    task_->SetOnEmoticonReplaced([](const QString&, int32_t) {});
    task_->SetOnPreviewPageChange(
        [this](int32_t page, int32_t count) { ShowPreviewPage(page, count); });
}

// Makes one page with an empty host panel for each mode the task supports and hands the hosts to
// the task, which fills them with its views. editModes_, the header tabs, the pages and the
// containers share one order, and indexes are used across them.
void TfrmKibRichTextEditor::BuildEditorPages() {
    editModes_.clear();
    task_->GetSupportedEditModes(editModes_);
    headerTabs_->setVisible(editModes_.size() > 1);
    TJovContainerListArray containers;
    // Adding the first tab makes it current. The blocked signal keeps that from switching the
    // task's view mode before the containers have been handed over.
    const QSignalBlocker blocker(headerTabs_);
    for (const TJovEditorEditModeRec& mode : editModes_) {
        auto* page = new QWidget(pages_);
        page->setAutoFillBackground(true);
        QPalette white = page->palette();
        white.setColor(QPalette::Window, Qt::white);
        page->setPalette(white);
        auto* layout = new QHBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // Text in the edit and source pages keeps 9 pixels from the left edge; the previews use
        // the full width.
        if (mode.Mode == kModeEdit || mode.Mode == kModeSource)
            layout->addSpacing(9);
        QBoxLayout* hostColumn = layout;
        // The preview page needs the host above and the template strip below it, so a vertical
        // column goes inside the horizontal layout.
        if (mode.Mode == kModePreview) {
            hostColumn = new QVBoxLayout;
            hostColumn->setSpacing(0);
            layout->addLayout(hostColumn, 1);
        }
        auto* host = new QWidget(page);
        host->setObjectName(QStringLiteral("pnlHost%1").arg(mode.Mode));
        host->setProperty("Tag", int(mode.Mode));
        host->setFocusPolicy(Qt::StrongFocus);
        auto* hostLayout = new QVBoxLayout(host);
        hostLayout->setContentsMargins(0, 0, 0, 0);
        hostColumn->addWidget(host, 1);
        if (mode.Mode == kModePreview)
            CreateTemplateStrip(page, hostColumn);
        pages_->addWidget(page);
        headerTabs_->addTab(mode.Caption);
        headerTabs_->setTabData(headerTabs_->count() - 1, int(mode.Mode));
        hostPanels_.push_back(host);
        containers.append(host);
    }
    // Since the signal of the header tabs is blocked, the stack has to be moved to the same index
    // by hand. If the task offers no edit mode, the first page stays in front.
    for (int i = 0; i < editModes_.size(); ++i)
        if (editModes_[i].Mode == kModeEdit) {
            headerTabs_->setCurrentIndex(i);
            pages_->setCurrentIndex(i);
        }
    // Handed over last, when all hosts exist and the starting page is chosen.
    task_->SetContainerList(containers);
}

// ---- search tabs ----

void TfrmKibRichTextEditor::CreateSearchMenus() {
    // Builds the engine, tab and search menus and connects the outer tabs. Each engine stands in
    // the menu twice: directly, to switch the box in use, and in the submenu, to become the
    // default.
    engineMenu_ = new QMenu(this);
    engineMenu_->setObjectName(QStringLiteral("pmSearchEngine"));
    defaultEngineMenu_ = new QMenu(QStringLiteral("Default Search Service"), engineMenu_);
    auto* defaults = new QActionGroup(defaultEngineMenu_);
    for (const int16_t engine : {kSearchEngineGoogle, kSearchEngineWikipedia}) {
        const QString name =
            engine == kSearchEngineGoogle ? QStringLiteral("Google") : QStringLiteral("Wikipedia");
        engineMenu_->addAction(name, this, [this, engine] { SelectSearchEngine(engine); });
        QAction* item = defaultEngineMenu_->addAction(
            name, this, [this, engine] { SetDefaultSearchEngine(engine); });
        item->setCheckable(true);
        item->setData(int(engine));
        defaults->addAction(item);
    }
    engineMenu_->addMenu(defaultEngineMenu_);
    // Without a search manager the default stays at the value the member started with.
    if (TKibSearchManager* manager = KibSearchManager())
        defaultSearchEngine_ = uint16_t(manager->GetDefaultSearchEngine());
    for (QAction* item : defaultEngineMenu_->actions())
        item->setChecked(item->data().toInt() == defaultSearchEngine_);

    QAction* closeTab = MakeCommand("acCloseTab", QStringLiteral("Close Tab"));
    connect(closeTab, &QAction::triggered, this,
            [this] { CloseSearchTab(outerTabs_->currentIndex()); });
    tabMenu_ = new QMenu(this);
    tabMenu_->setObjectName(QStringLiteral("pmTab"));
    tabMenu_->addAction(closeTab);
    tabMenu_->addAction(QStringLiteral("Maximize Editor Space"), this,
                        [this] { ToggleMaximizeWorkspace(); });
    searchMenu_ = new QMenu(this);
    searchMenu_->setObjectName(QStringLiteral("pmSearch"));
    searchMenu_->addAction(QStringLiteral("Copy"), this, [this] {
        // On the article tab the cast gives null and nothing is copied.
        if (auto* browser = dynamic_cast<TframSearchBrowser*>(outerTabs_->currentWidget()))
            browser->Copy();
    });

    QTabBar* bar = outerTabs_->tabBar();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QTabBar::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupTabMenu(at); });
    connect(bar, &QTabBar::tabBarDoubleClicked, this, [this](int index) { CloseSearchTab(index); });
    // With two tabs, the article and one search, closing leaves the article alone, so the bar goes
    // away before the page is removed.
    connect(outerTabs_, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (outerTabs_->count() == 2)
            outerTabs_->tabBar()->hide();
        CloseSearchTab(index);
    });
    connect(outerTabs_, &QTabWidget::currentChanged, this, [this] { OuterTabChanged(); });
}

// Opens a search beside the article and brings it to the front. Blank text opens nothing.
void TfrmKibRichTextEditor::OpenSearchTab(const QString& text, int16_t engine) {
    const QString keyword = text.trimmed();
    if (keyword.isEmpty())
        return;
    auto* browser = new TframSearchBrowser(outerTabs_);
    const int index = outerTabs_->addTab(browser, keyword);
    browser->SetTabIndex(index);
    // The position is looked up at the time of the call, because closing another tab moves this
    // one. The article tab at 0 is not renamed.
    browser->OnSearch = [this, browser](int, const QString& found, int16_t) {
        const int at = outerTabs_->indexOf(browser);
        if (at > 0)
            outerTabs_->setTabText(at, found);
    };
    // The browser is asking from inside its own code and must not be deleted there. The posted
    // message closes the tab in front after that code has returned.
    browser->OnClose = [this](int) { PostMessage(Handle(), WM_KIB_CLOSE_SEARCH_TAB); };
    browser->OnContextMenu = [this, browser](int x, int y) {
        searchMenu_->popup(browser->mapToGlobal(QPoint(x, y)));
    };
    QToolButton* button = browser->EngineButton();
    // The engine menu is shared by the tabs and opens just below the button that was clicked.
    connect(button, &QToolButton::clicked, this,
            [this, button] { PopupEngineMenu(button->mapToGlobal(QPoint(0, button->height()))); });
    browser->Search(keyword, engine);
    outerTabs_->setCurrentIndex(index);
    OuterTabChanged();
}

// The article tab (index 0) stays.
void TfrmKibRichTextEditor::CloseSearchTab(int index) {
    if (index <= 0 || index >= outerTabs_->count())
        return;
    QWidget* page = outerTabs_->widget(index);
    outerTabs_->removeTab(index);
    // removeTab only takes the page out of the tab control; the widget lives on until it is
    // deleted here.
    delete page;
    // The tabs behind the closed one moved down by one. With tabs 1, 2 and 3 open, closing 1 makes
    // the old 2 and 3 into 1 and 2, and the browsers are told their new numbers.
    for (int i = 1; i < outerTabs_->count(); ++i)
        if (auto* browser = dynamic_cast<TframSearchBrowser*>(outerTabs_->widget(i)))
            browser->SetTabIndex(i);
    OuterTabChanged();
}

void TfrmKibRichTextEditor::OuterTabChanged() {
    // Brings tab bar, close buttons, ribbon and commands in line with the tab in front. Index 0 is
    // the article, anything above it a search.
    const bool searching = outerTabs_->currentIndex() > 0;
    QTabBar* bar = outerTabs_->tabBar();
    bar->setVisible(outerTabs_->count() > 1);
    outerTabs_->setContentsMargins(0, bar->isVisible() ? 3 : 0, 0, 0);
    outerTabs_->setTabsClosable(searching);
    if (searching) {
        // Making tabs closable gives the article a close button as well, so it is taken off again
        // each time.
        bar->setTabButton(0, QTabBar::RightSide, nullptr);
        ribbon_->HideContextualTabs();
    } else if (outerTabs_->count() > 0)
        UpdateViewModeLayout();
    UpdateActions();
}

// "Google" and "Wikipedia" switch the box of the tab in front.
void TfrmKibRichTextEditor::SelectSearchEngine(int16_t engine) {
    // A search tab in front takes the engine for itself. With the article in front the choice goes
    // to the search box beside the title, if there is one.
    if (auto* browser = dynamic_cast<TframSearchBrowser*>(outerTabs_->currentWidget())) {
        browser->SetEngine(engine);
        return;
    }
    if (IKibEditorPaneFrame* box = Frame(TKibEditorFrameKind::WebSearch))
        box->SetSearchEngine(engine);
}

void TfrmKibRichTextEditor::SetDefaultSearchEngine(int16_t engine) {
    defaultSearchEngine_ = uint16_t(engine);
    if (TKibSearchManager* manager = KibSearchManager())
        manager->SetDefaultSearchEngine(engine);
    // Making an engine the default also switches the box in use now.
    SelectSearchEngine(engine);
    for (QAction* item : defaultEngineMenu_->actions())
        item->setChecked(item->data().toInt() == engine);
    // Other windows are told in the same two ways as for the default picture action: through the
    // application module, or directly when it is absent.
    IPtr<IJovArticleTaskProperties> properties = Properties();
    const WPARAM article = WPARAM(properties ? properties->GetArticleId() : 0);
    if (TdmApplicationMain* application = dmApplicationMain()) {
        application->BroadcastToForms(WM_KIB_DEFAULT_SEARCH_ENGINE_CHANGED, article, engine);
        return;
    }
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* editor = dynamic_cast<TfrmKibRichTextEditor*>(widget); editor && editor != this)
            SendMessage(editor->Handle(), WM_KIB_DEFAULT_SEARCH_ENGINE_CHANGED, article, engine);
}

void TfrmKibRichTextEditor::PopupEngineMenu(const QPoint& globalAt) {
    engineMenu_->popup(globalAt);
}

void TfrmKibRichTextEditor::PopupTabMenu(const QPoint& at) {
    QTabBar* bar = outerTabs_->tabBar();
    const int index = bar->tabAt(at);
    // A click on the empty part of the bar opens no menu.
    if (index < 0)
        return;
    // The clicked tab comes to the front first, because Close Tab acts on the current tab and not
    // on the one under the mouse.
    outerTabs_->setCurrentIndex(index);
    Action(QStringLiteral("acCloseTab"))->setEnabled(index > 0);
    tabMenu_->popup(bar->mapToGlobal(at));
}

// ---- view modes and the template preview ----

void TfrmKibRichTextEditor::CreateTemplateStrip(QWidget* page, QBoxLayout* column) {
    // The tree of blogs is lent by a hook. Without it the strip is still built, but its button is
    // disabled and the preview timer leaves the template preview alone.
    auto makeTree = Hooks().MakeTemplateBlogTree;
    templateTree_ = makeTree ? makeTree(this) : nullptr;
    templateStrip_ = new QWidget(page);
    templateStrip_->setObjectName(QStringLiteral("pnlTemplate"));
    auto* strip = new QHBoxLayout(templateStrip_);
    strip->setContentsMargins(6, 3, 6, 3);
    strip->addWidget(new QLabel(QStringLiteral("Template:"), templateStrip_));
    beTemplate_ = new QToolButton(templateStrip_);
    beTemplate_->setObjectName(QStringLiteral("beTemplate"));
    beTemplate_->setFixedWidth(200);
    beTemplate_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    beTemplate_->setPopupMode(QToolButton::InstantPopup);
    // The Tag keeps the id of the chosen blog, and -1 stands for none yet. It is the value to
    // return to when a new choice fails or is abandoned.
    beTemplate_->setProperty("Tag", -1);
    strip->addWidget(beTemplate_);
    strip->addStretch(1);
    column->addWidget(templateStrip_);
    templateStrip_->hide();
    if (!templateTree_) {
        beTemplate_->setEnabled(false);
        return;
    }
    auto* menu = new QMenu(beTemplate_);
    auto* action = new QWidgetAction(menu);
    QWidget* tree = templateTree_->Widget();
    // A fixed size, because the menu takes its own size from the widget inside it; the width
    // matches the button above.
    tree->setFixedSize(200, 180);
    action->setDefaultWidget(tree);
    menu->addAction(action);
    beTemplate_->setMenu(menu);
    // Closing without a pick leaves the chosen blog focused again.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        if (templateTree_)
            templateTree_->FocusBlog(beTemplate_->property("Tag").toInt());
    });
    templateTree_->OnPick = [this] { ChooseTemplateBlog(); };
}

// Adapts status bar, title, template strip, ribbon and plug-ins to the mode of the current tab.
// Called after a mode change, when the article tab returns and at the end of ShowArticleTask.
void TfrmKibRichTextEditor::UpdateViewModeLayout() {
    const uint8_t mode = CurrentModeByte();
    IPtr<IJovArticleTaskProperties> properties = Properties();
    const bool richText = IsRichTextKind(properties ? properties->GetArticleType() : 0);
    const bool preview = mode == kModePreview || mode == kModePrintPreview;
    // HTML editing counts as paged and shows "Page x of y" as the previews do. Line and column are
    // for rich-text editing and the source view.
    const bool pageItem = preview || (mode == kModeEdit && !richText);
    statusBar_->SetItemVisible(QStringLiteral("siPage"), pageItem);
    statusBar_->SetItemVisible(QStringLiteral("siLine"), !pageItem);
    statusBar_->SetItemVisible(QStringLiteral("siColumn"), !pageItem);
    titlePanel_->setVisible(!preview);
    if (templateStrip_)
        templateStrip_->setVisible(mode == kModePreview);
    if (preview) {
        ribbon_->HideContextualTabs();
        if (mode == kModePrintPreview)
            ribbon_->SetContextVisible(QStringLiteral("Print"), true, true);
        // The preview itself is made in PreviewTimerFired, after this method and the tab change
        // have finished.
        previewTimer_->start();
    }
    if (pluginBars_)
        pluginBars_->SetEditMode(mode == kModeEdit);
}

void TfrmKibRichTextEditor::PreviewTimerFired() {
    // The shot may arrive after the task has gone or while the window is being destroyed.
    if (!task_ || destroying_)
        return;
    // Read anew, since the user may have moved to another mode within the delay; with an edit mode
    // in front nothing is prepared.
    const uint8_t mode = CurrentModeByte();
    if (mode == kModePrintPreview) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The typed title is handed over without saving, so the preview shows what is in the
        // window now. The placeholder counts as no title.
        if (IPtr<IJovArticleTaskProperties> properties = Properties())
            properties->SetTitle(IsTitleEmpty() ? QString() : edtTitle_->text().trimmed());
        task_->PreparePrintPreview();
        SetZoom(QStringLiteral("Page Width"));
        QApplication::restoreOverrideCursor();
        return;
    }
    if (mode != kModePreview || !templateTree_)
        return;
    // The blog of the last good choice. If its template cannot be shown, the tree and the button
    // text go back to it and the page stays as it was.
    const int32_t chosen = beTemplate_->property("Tag").toInt();
    if (ApplyTemplatePreview())
        return;
    templateTree_->FocusBlog(chosen);
    UpdateTemplateEdit();
}

void TfrmKibRichTextEditor::SelectInitialTemplateBlog(int32_t templateBlogId) {
    if (!templateTree_)
        return;
    // Chooses the starting blog in steps: the given id, then the stored DEF_TEMPLATE if the given
    // one is 0, then the tree's own focus if that option holds -1. With 0 given and 12 stored,
    // blog 12 is focused.
    int32_t blogId = templateBlogId;
    if (blogId == 0) {
        blogId = -1;
        if (TdmOptions* options = dmOptions())
            options->GetIntOption(QStringLiteral("DEF_TEMPLATE"), blogId, -1);
    }
    if (blogId == -1)
        blogId = templateTree_->FocusedBlogId();
    templateTree_->FocusBlog(blogId);
    UpdateTemplateEdit();
}

// Copies the tree's focused blog to the button, both the name shown and the id kept in the Tag.
void TfrmKibRichTextEditor::UpdateTemplateEdit() {
    beTemplate_->setText(templateTree_->FocusedBlogName());
    beTemplate_->setProperty("Tag", templateTree_->FocusedBlogId());
}

void TfrmKibRichTextEditor::ChooseTemplateBlog() {
    // The old id has to be read before UpdateTemplateEdit overwrites the Tag, or there would be
    // nothing to go back to.
    const int32_t chosen = beTemplate_->property("Tag").toInt();
    UpdateTemplateEdit();
    if (QMenu* menu = beTemplate_->menu())
        menu->hide();
    if (ApplyTemplatePreview())
        return;
    templateTree_->FocusBlog(chosen);
    UpdateTemplateEdit();
}

// Writes the entry into the focused blog's template and returns true when the page was made. False
// means no tree or task, a declined download or a failed one, and the callers then restore the
// previous blog.
bool TfrmKibRichTextEditor::ApplyTemplatePreview() {
    if (!templateTree_ || !task_)
        return false;
    QString file;
    bool builtInPage = false;
    const int32_t blogId = templateTree_->FocusedBlogId();
    // A local template gives the file to write and says whether the page is a built-in one; both
    // are passed on to the task as they are.
    if (templateTree_->LocalTemplate(file, builtInPage)) {
        if (IPtr<IJovArticleTaskProperties> properties = Properties()) {
            properties->SetTitle(IsTitleEmpty() ? QString() : edtTitle_->text().trimmed());
            // The tag view writes the ticked tags.
            if (IKibEditorPaneFrame* tags = Frame(TKibEditorFrameKind::TagView))
                tags->SaveProperties(*properties);
        }
        task_->SaveToHTMLFile(file, builtInPage);
        // Remembered only after the page was written, so a blog without a usable template does not
        // become the default for the next window.
        if (TdmOptions* options = dmOptions())
            options->SetIntOption(QStringLiteral("DEF_TEMPLATE"), blogId);
        return true;
    }
    const QString question =
        QStringLiteral(
            "Blog template of \"%1\" has not been downloaded yet, do you want to download it now?")
            .arg(templateTree_->FocusedBlogName());
    if (AskYesNo(question, this) != IDYES)
        return false;
    const auto& download = Hooks().DownloadTemplate;
    // The download reports success as 1; any other answer, or no hook at all, ends the attempt.
    if (!download || download(this, templateTree_->FocusedAccountId(), blogId) != 1)
        return false;
    // Starts over after the download, now expecting to find the template on disk. If there is
    // still none, the question comes up again and the user can decline.
    return ApplyTemplatePreview();
}

void TfrmKibRichTextEditor::ApplyEditorKindToCommands() {
    IPtr<IJovArticleTaskProperties> properties = Properties();
    const uint8_t kind = properties ? properties->GetArticleType() : 0;
    // These two states depend on the type of the entry and not on the mode. UpdateActions applies
    // the same rule for page breaks each time it runs.
    Action(QStringLiteral("acPageBreak"))->setEnabled(IsRichTextKind(kind));
    // The preview draws the rich-text body; an HTML entry prints through Print.
    Action(QStringLiteral("acPrintPreviewDialog"))->setEnabled(IsRichTextKind(kind));
    // Only commands whose code lies between 0 and LastModeCode follow the edit mode. Commands with
    // -1, such as Save or Undo, keep the visibility they have.
    for (QAction* action : std::as_const(actions_)) {
        const int code = action->data().toInt();
        if (code >= 0 && code <= KibCommand::LastModeCode && action->data().isValid() &&
            action->data().toInt() != -1)
            action->setVisible(IsCommandVisible(code));
    }
    beFontName_->setVisible(IsCommandVisible(KibCommand::FontName));
    beFontSize_->setVisible(IsCommandVisible(KibCommand::FontSize));
}

void TfrmKibRichTextEditor::FillFontBoxes() {
    // One filling per window. A second run would double the list entries and connect the handlers
    // twice, so one choice would be applied twice.
    if (fontBoxesFilled_)
        return;
    fontBoxesFilled_ = true;
    const QSignalBlocker nameBlocker(beFontName_);
    const QSignalBlocker sizeBlocker(beFontSize_);
    // Index 0 is the default font in both boxes. FontNameChanged sends it as an empty name and
    // FontSizeCommitted as size -1.
    beFontName_->addItem(QStringLiteral("(Default)"));
    static const QStringList excluded = {QStringLiteral("Default"),  QStringLiteral("WST_Czec"),
                                         QStringLiteral("WST_Engl"), QStringLiteral("WST_Fren"),
                                         QStringLiteral("WST_Germ"), QStringLiteral("WST_Ital"),
                                         QStringLiteral("WST_Span"), QStringLiteral("WST_Swed")};
    for (const QString& family : QFontDatabase::families())
        if (!excluded.contains(family))
            beFontName_->addItem(family);
    beFontName_->setCurrentIndex(0);
    // Connected once the list is filled and the first entry chosen.
    connect(beFontName_, &QComboBox::currentIndexChanged, this,
            [this](int index) { FontNameChanged(index); });
    beFontName_->installEventFilter(this);

    IPtr<IJovArticleTaskProperties> properties = Properties();
    const bool rich = IsRichTextKind(properties ? properties->GetArticleType() : 0);
    beFontSize_->addItem(QStringLiteral("(Default)"));
    const QStringList richSizes = {
        QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
        QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
        QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
    const QStringList htmlSizes = {QStringLiteral("8"),  QStringLiteral("10"), QStringLiteral("12"),
                                   QStringLiteral("14"), QStringLiteral("18"), QStringLiteral("24"),
                                   QStringLiteral("36")};
    // Rich text takes any size and offers 16 of them; HTML offers seven fixed sizes, and its box
    // cannot be typed into.
    beFontSize_->addItems(rich ? richSizes : htmlSizes);
    beFontSize_->setEditable(rich);
    if (rich) {
        beFontSize_->setInsertPolicy(QComboBox::NoInsert);
        // The inner edit field exists only for an editable box, and it is the one that receives
        // the keys, so it needs the filter in addition to the box.
        beFontSize_->lineEdit()->installEventFilter(this);
    }
    beFontSize_->installEventFilter(this);
    // activated reports a choice by the user, even of the size already shown, and stays silent
    // when ShowCaretFont changes the box.
    connect(beFontSize_, &QComboBox::activated, this, [this] { FontSizeCommitted(); });
}

// ---- properties ----

IPtr<IJovArticleTaskProperties> TfrmKibRichTextEditor::Properties() const {
    // Asks the task anew for each use. The result is null without a task, or if the task gives
    // none, and callers test it.
    IPtr<IJovArticleTaskProperties> properties;
    if (task_)
        task_->GetProperties(properties);
    return properties;
}

// Copies the article into the controls. Two guards work together: Quietly keeps the handlers of a
// box from running, and loading_ makes SetModified ignore whatever still gets through, for
// instance from the frames.
void TfrmKibRichTextEditor::LoadArticleProperties() {
    IPtr<IJovArticleTaskProperties> properties = Properties();
    if (!properties)
        return;
    const bool wasLoading = loading_;
    loading_ = true;
    Action(QStringLiteral("acDraft"))->setChecked(properties->GetDraft());
    Action(QStringLiteral("acLock"))->setChecked(properties->GetLocked());
    SetTitleText(properties->GetTitle());
    Quietly(deEntryDate_, [&] { deEntryDate_->setDate(DateOf(properties->GetEntryDate())); });
    const TDateTime entryTime = properties->GetEntryTime();
    // NoDateTime stands for an entry without a time. The box then shows the current time but is
    // disabled, so that ticking "Time:" starts from a sensible value.
    const bool hasTime = !IsNoDateTime(entryTime);
    Quietly(chkTime_, [&] { chkTime_->setChecked(hasTime); });
    teEntryTime_->setEnabled(hasTime);
    Quietly(teEntryTime_,
            [&] { teEntryTime_->setTime(hasTime ? TimeOf(entryTime) : QTime::currentTime()); });
    SetMoodGlyph(btnMood_, properties->GetMood(), false);
    SetMoodGlyph(btnWeather_, properties->GetWeather(), true);
    Quietly(seTemperature_, [&] { seTemperature_->setValue(properties->GetTemperature()); });
    seTemperature_->setProperty("Tag", properties->GetTemperature());
    Quietly(cbUnit_,
            [&] { cbUnit_->setCurrentIndex(properties->GetTemperatureUnit() == 1 ? 1 : 0); });
    cbUnit_->setProperty("Tag", properties->GetTemperatureUnit());
    Quietly(edtSlug_, [&] { edtSlug_->setText(properties->GetSlug()); });
    Quietly(edtPassword_, [&] { edtPassword_->setText(properties->GetPostPassword()); });
    const TJovPublishTimeRec publish = properties->GetPublishTime();
    // A publication time counts only if the entry is not to be published at once and a date is
    // really stored.
    const bool atTime = publish.PublishNow == 0 && !IsNoDateTime(publish.PublishAt);
    Quietly(chkPublishTime_, [&] { chkPublishTime_->setChecked(atTime); });
    dePostDate_->setEnabled(atTime);
    tePostTime_->setEnabled(atTime);
    if (atTime) {
        Quietly(dePostDate_, [&] { dePostDate_->setDate(DateOf(publish.PublishAt)); });
        Quietly(tePostTime_, [&] { tePostTime_->setTime(TimeOf(publish.PublishAt)); });
    } else {
        // The minimum date shows as blank, see the special value text set in CreateInfoPane.
        Quietly(dePostDate_, [&] { dePostDate_->setDate(dePostDate_->minimumDate()); });
    }
    Quietly(memExcerpt_, [&] { memExcerpt_->setPlainText(properties->GetExcerpt()); });
    // The frames read their own part, such as tags, categories or posts, from the same properties.
    for (const TFrame& frame : frames_)
        frame.Frame->LoadProperties(*properties);
    loading_ = wasLoading;
    // The diary controls report changes only once they hold the article.
    if (diaryConnected_)
        return;
    diaryConnected_ = true;
    connect(deEntryDate_, &QDateEdit::dateChanged, this, [this] { SetModified(true); });
    connect(teEntryTime_, &QTimeEdit::timeChanged, this, [this] { TimeBoxChanged(); });
    connect(seTemperature_, &QSpinBox::valueChanged, this, [this] { SetModified(true); });
    connect(cbUnit_, &QComboBox::currentIndexChanged, this, [this] { SetModified(true); });
}

void TfrmKibRichTextEditor::SetMoodGlyph(QToolButton* button, int32_t code, bool weather) {
    // The code is stored first, because SaveArticleProperties reads mood and weather from this
    // Tag. It has to be kept even when no grid is there to give a picture.
    button->setProperty("Tag", code);
    TframEmoticonGrid* grid = Hooks().EmoticonGrid ? Hooks().EmoticonGrid(weather) : nullptr;
    if (!grid)
        return;
    QByteArray picture;
    grid->LoadEmoticonPicture(code, picture);
    QPixmap glyph;
    // A code without a readable picture leaves the button's earlier icon and tool tip in place.
    if (picture.isEmpty() || !glyph.loadFromData(picture))
        return;
    button->setIcon(QIcon(glyph));
    for (const TJebIGVImageInfoRec& info : grid->Grid()->Infos())
        if (info.Id == code) {
            button->setToolTip(info.Caption);
            break;
        }
}

// The grids are the article library's, shared by every editor window: the
// window that opens its menu takes the grid into it and binds its picks.
void TfrmKibRichTextEditor::OpenGridMenu(bool weather) {
    // Disarmed while a grid menu is open and until WM_KIB_REARM_GRID_POPUP has been handled.
    // Otherwise the click on the button that closes the menu would open it again at once.
    if (!gridPopupArmed_ || !task_)
        return;
    TframEmoticonGrid* grid = Hooks().EmoticonGrid ? Hooks().EmoticonGrid(weather) : nullptr;
    if (!grid) {
        qCDebug(lcEditorWindow) << "No mood grid lent to the window";
        return;
    }
    const int slot = weather ? 1 : 0;
    // The menu is made at the first use and kept. Slot 0 is mood and slot 1 weather, in the menus
    // and in the holders alike.
    if (!gridMenus_[slot]) {
        auto* menu = new QMenu(this);
        menu->setObjectName(weather ? QStringLiteral("pmWeather") : QStringLiteral("pmMood"));
        menu->installEventFilter(this);
        auto* holder = new QWidget;
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(holder);
        menu->addAction(action);
        // Posted, so that the button is armed again only after the click that closed the menu has
        // been handled.
        connect(menu, &QMenu::aboutToHide, this,
                [this] { PostMessage(Handle(), WM_KIB_REARM_GRID_POPUP); });
        gridMenus_[slot] = menu;
        gridHolders_[slot] = holder;
    }
    QWidget* holder = gridHolders_[slot];
    // Another window or the emoticon menu may hold the grid at the moment; giving it a new parent
    // takes it from there. Qt hides a widget when its parent changes, hence the show() below.
    if (grid->parentWidget() != holder)
        grid->setParent(holder);
    grid->move(2, 2);
    // Two pixels of space on each side of the grid, to go with the move to (2, 2).
    holder->setFixedSize(grid->size() + QSize(4, 4));
    grid->show();
    // Both grids are bound to this window, replacing whatever bound them before. gridMode_ decides
    // which pick counts: 1 for mood, 2 for weather and 0 while the emoticon menu uses them.
    for (int other = 0; other < 2; ++other)
        if (TframEmoticonGrid* lent = Hooks().EmoticonGrid(other == 1))
            lent->OnEmoticonClick = [this, other](TframEmoticonGrid*, uint8_t, int32_t code) {
                if (!destroying_ && gridMode_ == other + 1)
                    GridPicked(other == 1, code);
            };
    gridMode_ = weather ? 2 : 1;
    gridPopupArmed_ = false;
    QToolButton* button = weather ? btnWeather_ : btnMood_;
    gridMenus_[slot]->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// The emoticon sub-menu holds both shared grids; they come into it each
// time it opens, since the mood and weather buttons borrow them too.
void TfrmKibRichTextEditor::CreateEmoticonMenu(QAction* command) {
    emoticonMenu_ = new QMenu(this);
    emoticonMenu_->setObjectName(QStringLiteral("pmEmoticon"));
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    for (int slot = 0; slot < 2; ++slot) {
        column->addWidget(
            new QLabel(slot == 0 ? QStringLiteral("Mood") : QStringLiteral("Weather"), panel));
        // Slot 0 holds the mood grid and slot 1 the weather grid. The holders stay empty until the
        // menu opens.
        emoticonHolders_[slot] = new QWidget(panel);
        column->addWidget(emoticonHolders_[slot]);
    }
    auto* action = new QWidgetAction(emoticonMenu_);
    action->setDefaultWidget(panel);
    emoticonMenu_->addAction(action);
    command->setMenu(emoticonMenu_);
    connect(emoticonMenu_, &QMenu::aboutToShow, this, [this] { FillEmoticonMenu(); });
    // The command has no emoticon of its own to insert: its button opens the
    // grids as its arrow does.
    connect(command, &QAction::triggered, this, [this, command] {
        for (QToolButton* button : ribbon_->findChildren<QToolButton*>()) {
            // The command has buttons on the Home and Insert tabs. The visible one is on the tab
            // in front, and the menu opens under it; with none visible the menu opens at the
            // mouse.
            if (button->defaultAction() == command && button->isVisible()) {
                emoticonMenu_->popup(button->mapToGlobal(button->rect().bottomLeft()));
                return;
            }
        }
        emoticonMenu_->popup(QCursor::pos());
    });
}

void TfrmKibRichTextEditor::FillEmoticonMenu() {
    if (!Hooks().EmoticonGrid)
        return;
    // Zero says the grids now serve for inserting. The handlers bound by OpenGridMenu compare
    // against 1 and 2 and so stay silent.
    gridMode_ = 0;
    for (int slot = 0; slot < 2; ++slot) {
        TframEmoticonGrid* grid = Hooks().EmoticonGrid(slot == 1);
        if (!grid)
            continue;
        // The grid is taken over in the same way as in OpenGridMenu, but without a margin, as the
        // panel has its own.
        QWidget* holder = emoticonHolders_[slot];
        if (grid->parentWidget() != holder)
            grid->setParent(holder);
        grid->move(0, 0);
        holder->setFixedSize(grid->size());
        grid->show();
        grid->OnEmoticonClick = [this](TframEmoticonGrid*, uint8_t, int32_t code) {
            if (destroying_ || gridMode_ != 0)
                return;
            // The menu goes away before the insert, so an error message does not open while a
            // popup is still holding the mouse.
            emoticonMenu_->hide();
            if (!task_)
                return;
            // A code the article library does not know must not end the click.
            try {
                task_->InsertEmoticon(code);
            } catch (const std::exception& error) {
                qCWarning(lcEditorWindow) << "Emoticon" << code << "not inserted:" << error.what();
                ShowErrorMessage(QString::fromUtf8(error.what()), this);
            }
        };
    }
}

// The symbol frame is the article library's when it lends one: it comes
// into this menu and binds its picks each time the menu opens.
void TfrmKibRichTextEditor::CreateSymbolMenu(QAction* command) {
    symbolMenu_ = new QMenu(this);
    symbolMenu_->setObjectName(QStringLiteral("pmSymbols"));
    QAction* dialog = symbolMenu_->addAction(QStringLiteral("Insert Symbol"));
    dialog->setObjectName(QStringLiteral("miInsertSymbol"));
    connect(dialog, &QAction::triggered, this, [this] {
        if (task_)
            task_->InsertSymbol();
    });
    symbolMenu_->addSection(QStringLiteral("Symbol"));
    symbolHolder_ = new QWidget;
    auto* item = new QWidgetAction(symbolMenu_);
    // Only the empty holder is put into the menu. FillSymbolMenu brings the symbol frame when the
    // menu opens, because a lent frame may be in another window until then.
    item->setDefaultWidget(symbolHolder_);
    symbolMenu_->addAction(item);
    command->setMenu(symbolMenu_);
    connect(symbolMenu_, &QMenu::aboutToShow, this, [this] { FillSymbolMenu(); });
}

void TfrmKibRichTextEditor::FillSymbolMenu() {
    TframSymbols* frame = Hooks().SymbolGrid ? Hooks().SymbolGrid() : nullptr;
    if (!frame) {
        // With no frame on loan the window makes one of its own, once. It is a child of the holder
        // and is destroyed with it, which is why ReleaseGrids passes over it.
        if (!ownSymbols_)
            ownSymbols_ = new TframSymbols(symbolHolder_);
        frame = ownSymbols_;
    }
    if (frame->parentWidget() != symbolHolder_)
        frame->setParent(symbolHolder_);
    // Place, size and visibility are set at each opening, since the frame may come from elsewhere
    // and is hidden by a change of parent.
    frame->move(2, 2);
    symbolHolder_->setFixedSize(frame->size() + QSize(4, 4));
    frame->show();
    // Bound again at each opening: a frame on loan may have been bound to another window in the
    // meantime.
    frame->OnSymbolClick = [this](const QString& symbol) {
        if (destroying_)
            return;
        symbolMenu_->hide();
        if (!task_)
            return;
        try {
            task_->InsertText(symbol, false);
        } catch (const std::exception& error) {
            qCWarning(lcEditorWindow) << "Symbol not inserted:" << error.what();
            ShowErrorMessage(QString::fromUtf8(error.what()), this);
        }
    };
}

// Lets the user pick notes and inserts their texts in order. Returns false when there is no notes
// hook or task, when a view is missing, on cancel and on an error.
bool TfrmKibRichTextEditor::InsertNotes() {
    const auto& make = Hooks().MakeNoteViews;
    if (!make || !task_)
        return false;
    TKibNoteViews views = make(this);
    if (!views.List || !views.Tags) {
        qCWarning(lcEditorWindow) << "The notes module gave no views for the note wizard";
        return false;
    }
    TJovNoteInfoArray notes;
    {
        // The wizard lives in its own block and is gone, together with the views it took over,
        // before the text is changed and an error box might open.
        TfrmKibWizardInsertNote wizard(std::move(views), this);
        if (!wizard.Execute(notes))
            return false;
    }
    try {
        bool first = true;
        for (const TJovNoteInfoRec& note : notes) {
            // The second argument is false for the first note and true for the ones after it.
            task_->InsertText(note.Content, !first);
            first = false;
        }
    } catch (const std::exception& error) {
        qCWarning(lcEditorWindow) << "Notes not inserted:" << error.what();
        ShowErrorMessage(QString::fromUtf8(error.what()), this);
        return false;
    }
    task_->SetFocus();
    return true;
}

void TfrmKibRichTextEditor::GridPicked(bool weather, int32_t code) {
    // Hiding the menu also runs its aboutToHide handler, which arms the button again.
    if (QMenu* menu = gridMenus_[weather ? 1 : 0])
        menu->hide();
    SetMoodGlyph(weather ? btnWeather_ : btnMood_, code, weather);
    SetModified(true);
}

// A grid in this window's menus goes back to its owner, unbound, before the
// menus are destroyed with the window.
void TfrmKibRichTextEditor::ReleaseGrids() {
    for (QWidget* holder :
         {gridHolders_[0], gridHolders_[1], emoticonHolders_[0], emoticonHolders_[1]}) {
        // A holder is null if its menu was never opened in this window.
        if (!holder)
            continue;
        // Only direct children are taken, the grids that this window placed there itself, and not
        // something nested inside one.
        for (TframEmoticonGrid* grid :
             holder->findChildren<TframEmoticonGrid*>(Qt::FindDirectChildrenOnly)) {
            grid->OnEmoticonClick = {};
            grid->hide();
            // Without a parent the grid is no longer destroyed with this window. The callback was
            // cleared first because it points into the window.
            grid->setParent(nullptr);
        }
    }
    if (symbolHolder_)
        for (TframSymbols* frame :
             symbolHolder_->findChildren<TframSymbols*>(Qt::FindDirectChildrenOnly)) {
            if (frame == ownSymbols_)
                continue;
            frame->OnSymbolClick = {};
            frame->hide();
            frame->setParent(nullptr);
        }
}

// Writes every control into the properties and then lets the frames add their part. Nothing
// reaches the store here; SaveArticle does that afterwards through the task.
void TfrmKibRichTextEditor::SaveArticleProperties(IJovArticleTaskProperties& properties) {
    properties.SetDraft(Action(QStringLiteral("acDraft"))->isChecked());
    properties.SetLocked(Action(QStringLiteral("acLock"))->isChecked());
    properties.SetTitle(edtTitle_->text());
    properties.SetEntryDate(FromDate(deEntryDate_->date()));
    // An unticked time is written as NoDateTime and not as midnight, so loading can tell the two
    // apart.
    properties.SetEntryTime(chkTime_->isChecked() ? FromTime(teEntryTime_->time()) : NoDateTime);
    // Mood and weather have no edit box; their codes were left in the buttons' Tag by
    // SetMoodGlyph.
    properties.SetMood(btnMood_->property("Tag").toInt());
    properties.SetWeather(btnWeather_->property("Tag").toInt());
    properties.SetTemperature(seTemperature_->value());
    properties.SetTemperatureUnit(cbUnit_->currentIndex());
    properties.SetSlug(edtSlug_->text());
    properties.SetPostPassword(edtPassword_->text());
    // Has to come before the publication date is read below, so that a blank or too early date is
    // not stored for an entry with a publication time.
    CorrectPostDate();
    TJovPublishTimeRec publish;
    publish.PublishNow = chkPublishTime_->isChecked() ? 0 : 1;
    // Date and time are added as day numbers: day 40000 at 12:00 gives 40000 + 0.5 = 40000.5.
    publish.PublishAt = chkPublishTime_->isChecked()
                            ? FromDate(dePostDate_->date()) + FromTime(tePostTime_->time())
                            : NoDateTime;
    properties.SetPublishTime(publish);
    properties.SetExcerpt(memExcerpt_->toPlainText());
    for (const TFrame& frame : frames_)
        frame.Frame->SaveProperties(properties);
}

// ---- saving and closing ----

bool TfrmKibRichTextEditor::CheckTitle() {
    // Also puts right a publication date that is invalid or lies before 1970, since this check
    // runs at the start of a save.
    if (dePostDate_->isEnabled() &&
        (!dePostDate_->date().isValid() || FromDate(dePostDate_->date()) < kUnixEpoch))
        dePostDate_->setDate(QDate::currentDate());
    if (!IsTitleEmpty())
        return true;
    ShowWarningMessage(
        QStringLiteral("Entry title cannot be empty. Please enter a proper entry title."), this);
    // The title box is hidden in the previews, so the window goes back to the edit page before the
    // focus can be set to it.
    for (int i = 0; i < editModes_.size(); ++i)
        if (editModes_[i].Mode == kModeEdit)
            headerTabs_->setCurrentIndex(i);
    edtTitle_->setFocus();
    return false;
}

// Asks for the first field that is longer than the store takes. An empty message means that the
// lengths are fine; otherwise the message is shown and the field's name tells which box to go to.
bool TfrmKibRichTextEditor::CheckFieldLengths(const TJovArticleInfoRec& article) {
    QString field;
    const QString tooLong = ArticleFieldTooLong(article, &field);
    if (tooLong.isEmpty())
        return true;
    ShowErrorMessage(QStringLiteral("The entry could not be saved. %1 Your changes are kept in "
                                    "the window.")
                         .arg(tooLong),
                     this);
    // Any field without a box of its own here leads to the title box.
    QLineEdit* box = field == u"slug"       ? edtSlug_
                     : field == u"password" ? edtPassword_
                     : field == u"tag"      ? edtTag_
                                            : edtTitle_;
    // The box may sit in a hidden or collapsed pane group, where it could not take the focus.
    if (box->isVisible())
        box->setFocus();
    return false;
}

// Saves in a fixed order: check the title, write the controls into the properties, check the
// lengths, let the task store the article. Any step may end the save with false, and the modified
// mark is then left on, so closing still asks.
bool TfrmKibRichTextEditor::SaveArticle() {
    if (!task_)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor of this small type takes the wait cursor back on every way out, including the
    // early returns. Each override needs exactly one restore, because Qt keeps them on a stack.
    struct TCursorBack {
        ~TCursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;
    if (!CheckTitle())
        return false;
    IPtr<IJovArticleTaskProperties> properties = Properties();
    if (properties)
        SaveArticleProperties(*properties);
    // A save the store refused stays unsaved, so the close question keeps the window.
    if (properties && !CheckFieldLengths(properties->GetArticleInfo()))
        return false;
    if (!task_->SaveArticle()) {
        ShowErrorMessage(QStringLiteral("The entry could not be saved: the journal refused to "
                                        "store it (the log names the reason). Your changes are "
                                        "kept in the window."),
                         this);
        return false;
    }
    // Cleared only after the store has accepted the article.
    SetModified(false);
    // The frames hear about the save before the article list is refreshed.
    for (const TFrame& frame : frames_)
        frame.Frame->ArticleSaved();
    if (properties) {
        TJovArticleInfoRec info;
        task_->GetArticleInfo(info);
        // The article's row elsewhere in the program is refreshed with the saved data, by the hook
        // if there is one and by the article module otherwise.
        if (Hooks().ReloadArticle)
            Hooks().ReloadArticle(info);
        else if (TdmArticle* articles = dmArticle())
            articles->ReloadArticle(info);
    }
    return true;
}

// Asks whether to save and puts the button pressed into answer. The return value is false only for
// Cancel, which means the window has to stay open.
bool TfrmKibRichTextEditor::AskSaveChanges(int& answer) const {
    const QString title = edtTitle_->text().trimmed();
    const QString question =
        IsTitleEmpty() ? QStringLiteral("Do you want to save changes made to this entry?")
                       : QStringLiteral("Do you want to save changes made to \"%1\"?").arg(title);
    answer = AskYesNoCancel(question, 1, const_cast<TfrmKibRichTextEditor*>(this));
    return answer != IDCANCEL;
}

bool TfrmKibRichTextEditor::QueryCloseEditor() {
    // No question for an unchanged entry, or after the task has asked for a close without one.
    if (!askOnClose_ || !modified_)
        return true;
    int answer = 0;
    if (!AskSaveChanges(answer))
        return false;
    // With Yes the window closes only if the save worked, so a refused save does not lose the
    // text.
    if (answer == IDYES)
        return SaveArticle();
    return answer == IDNO;
}

void TfrmKibRichTextEditor::closeEvent(QCloseEvent* event) {
    // Only a close by the user is questioned. A close that comes from the program goes straight
    // through.
    if (IsClosedByUser() && !QueryCloseEditor()) {
        event->ignore();
        return;
    }
    // Posted, so the File page is closed after the command that may have come from it has
    // finished.
    PostMessage(Handle(), WM_KIB_CLOSE_APP_MENU);
    TfrmTask::closeEvent(event);
}

// Esc belongs to the editing (closing a list, leaving a box); a writing
// window closes only by its commands.
void TfrmKibRichTextEditor::keyPressEvent(QKeyEvent* event) {
    // Esc alone is swallowed; together with a modifier it is passed on like any other key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    TfrmTask::keyPressEvent(event);
}

void TfrmKibRichTextEditor::RestoreEditorFocus() {
    // Acts only if the text had the focus when the window was left. A user who was typing in the
    // title or a pane box stays there.
    if (editorHasFocus_ && task_)
        task_->SetFocus();
}

void TfrmKibRichTextEditor::changeEvent(QEvent* event) {
    // The base class handles the event first, so isActiveWindow below is asked after its own work
    // is done.
    TfrmTask::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RestoreEditorFocus();
}

// ---- modified state, title and caption ----

void TfrmKibRichTextEditor::SetModified(bool value) {
    // While loading, the call is ignored for both values. Code that wants to mark a real change
    // during a load has to put loading_ back first, as ImportFileIntoArticle does.
    if (loading_)
        return;
    modified_ = value;
    Action(QStringLiteral("acSave"))->setEnabled(value);
    statusBar_->SetItemVisible(QStringLiteral("siModified"), value);
}

void TfrmKibRichTextEditor::SetTitleState(int state) {
    // Sets text, colour and cursor for a title state. Only the two empty states touch the text;
    // for a typed title it stays. The caption is not updated here, so callers do that themselves
    // where it matters.
    titleState_ = state;
    const bool wasLoading = loading_;
    loading_ = true;
    QPalette colours = edtTitle_->palette();
    if (state == kTitlePlaceholder) {
        Quietly(edtTitle_, [&] { edtTitle_->setText(kPlaceholder); });
        colours.setColor(QPalette::Text, Qt::gray);
        edtTitle_->setCursor(Qt::ArrowCursor);
    } else if (state == kTitleEditingEmpty) {
        Quietly(edtTitle_, [&] { edtTitle_->clear(); });
        colours.setColor(QPalette::Text, Qt::gray);
        edtTitle_->setCursor(Qt::IBeamCursor);
    } else {
        // The window's own text colour is used and not black, so the title stays readable in other
        // colour schemes.
        colours.setColor(QPalette::Text, palette().color(QPalette::Text));
        edtTitle_->setCursor(Qt::IBeamCursor);
    }
    edtTitle_->setPalette(colours);
    loading_ = wasLoading;
}

void TfrmKibRichTextEditor::TitleChanged() {
    // In the placeholder state the text in the box is not the user's, and a change of it does not
    // count as an edit.
    if (titleState_ != kTitlePlaceholder)
        SetModified(true);
    UpdateCaption();
}

// Brings the window caption and, while the user types, the title state in line with the box.
// Returns whether there is a real title.
bool TfrmKibRichTextEditor::UpdateCaption() {
    const QString title = edtTitle_->text();
    const bool hasTitle = titleState_ != kTitlePlaceholder && !title.trimmed().isEmpty();
    // Moves between "empty" and "holding" as the first character is typed or the last one deleted.
    // The placeholder state is left only through SetTitleState.
    if (titleState_ != kTitlePlaceholder) {
        const int state = hasTitle ? kTitleHolding : kTitleEditingEmpty;
        if (state != titleState_) {
            titleState_ = state;
            QPalette colours = edtTitle_->palette();
            colours.setColor(QPalette::Text, hasTitle ? palette().color(QPalette::Text) : Qt::gray);
            edtTitle_->setPalette(colours);
        }
    }
    // Up to 30 characters are shown whole; of a title with 45 characters the first 30 and three
    // dots remain. The limit affects only the caption and not the stored title.
    const QString shown = !hasTitle ? kPlaceholder
                          : title.size() > kCaptionTitleLength
                              ? title.left(kCaptionTitleLength) + QStringLiteral("...")
                              : title;
    setWindowTitle(QStringLiteral("%1 - %2").arg(shown, ApplicationTitle()));
    return hasTitle;
}

void TfrmKibRichTextEditor::SetTitleText(const QString& text) {
    Quietly(edtTitle_, [&] { edtTitle_->setText(text); });
    // A title of blanks alone is treated as none, so the placeholder takes its place.
    if (text.trimmed().isEmpty())
        SetTitleState(kTitlePlaceholder);
    else
        SetTitleState(kTitleHolding);
    UpdateCaption();
}

bool TfrmKibRichTextEditor::IsTitleEmpty() const {
    return titleState_ == kTitleEditingEmpty || titleState_ == kTitlePlaceholder;
}

void TfrmKibRichTextEditor::SetTitleFontName(const QString& name) {
    if (name.isEmpty())
        return;
    // Only the family changes; size and other features of the title's font are kept.
    QFont font = edtTitle_->font();
    font.setFamily(name);
    edtTitle_->setFont(font);
}

bool TfrmKibRichTextEditor::TitleKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter in the title moves on to the text.
        if (task_)
            task_->SetFocus();
        return true;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        edtTitle_->selectAll();
        return true;
    }
    return false;
}

// Tab (Shift+Tab) in a table cell goes to the next (previous) cell, row
// after row, as in the HTML editor; outside a table it types a tab.
bool TfrmKibRichTextEditor::TableCellKey(QKeyEvent* event) {
    if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab)
        return false;
    // Qt reports Shift+Tab as Backtab on most systems; the second test covers a plain Tab that
    // arrives with Shift held.
    const bool back = event->key() == Qt::Key_Backtab ||
                      (event->modifiers() & Qt::ShiftModifier) == Qt::ShiftModifier;
    // Ctrl+Tab, Alt+Tab and the like are not for the table and go on to the normal handling.
    if (event->modifiers() & ~Qt::ShiftModifier)
        return false;
    QTextCursor cursor = richText_->textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(cursor);
    // Cells are numbered row by row, and a merged cell counts from its last column. In a table of
    // 3 columns, a cell in row 1, column 0 with span 2 gives 1*3+0+2-1 = 4. Forward leads to 5,
    // which is row 1, column 2; back leads to 4-2 = 2, which is row 0, column 2.
    int index = cell.row() * table->columns() + cell.column() + cell.columnSpan() - 1;
    index += back ? -cell.columnSpan() : 1;
    if (index < 0 || index >= table->rows() * table->columns())
        return true;  // the first and last cells keep the caret
    const QTextTableCell next = table->cellAt(index / table->columns(), index % table->columns());
    QTextCursor moved = next.firstCursorPosition();
    // The anchor stays at the start of the cell while the position moves to its end, so the cell's
    // contents are selected and typing replaces them.
    moved.setPosition(next.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    richText_->setTextCursor(moved);
    return true;
}

bool TfrmKibRichTextEditor::eventFilter(QObject* watched, QEvent* event) {
    // Tab is offered to the table first; if that declines, the base class sees the key and the
    // editor then gets it.
    if (watched == richText_ && event->type() == QEvent::KeyPress)
        return TableCellKey(static_cast<QKeyEvent*>(event)) ||
               TfrmTask::eventFilter(watched, event);
    if (watched == postStatus_ && event->type() == QEvent::MouseButtonRelease) {
        // False lets the label handle the release as well.
        ShowArchiveGroup();
        return false;
    }
    if (watched == edtTitle_) {
        switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::MouseButtonPress:
                // The placeholder is taken out as soon as the box is entered, and before a key
                // reaches it, so typed text is not appended to the placeholder.
                if (titleState_ == kTitlePlaceholder)
                    SetTitleState(kTitleEditingEmpty);
                break;
            case QEvent::KeyPress:
                if (titleState_ == kTitlePlaceholder)
                    SetTitleState(kTitleEditingEmpty);
                if (TitleKey(static_cast<QKeyEvent*>(event)))
                    return true;
                break;
            case QEvent::FocusOut:
                // A box left empty or with blanks only gets the placeholder back, and the caption
                // with it.
                if (edtTitle_->text().trimmed().isEmpty() || titleState_ == kTitlePlaceholder) {
                    SetTitleState(kTitlePlaceholder);
                    UpdateCaption();
                }
                break;
            default:
                break;
        }
        return TfrmTask::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on the menu's own button closes the menu and stops there.
        for (int slot = 0; slot < 2; ++slot) {
            QToolButton* button = slot == 1 ? btnWeather_ : btnMood_;
            // The event is known to be a mouse event at this point, which makes the cast valid;
            // the outer test has to stay ahead of it.
            const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            // A press outside closes a popup menu, and Qt may then replay it to the widget under
            // the mouse. If that is the menu's own button, the attribute stops the replay, which
            // would open the menu again.
            if (watched == gridMenus_[slot] &&
                QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).contains(at))
                gridMenus_[slot]->setAttribute(Qt::WA_NoMouseReplay);
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Both keys could empty the date and time boxes, so they are eaten here; digits and arrow
        // keys go through.
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) &&
            (watched == deEntryDate_ || watched == teEntryTime_ || watched == dePostDate_ ||
             watched == tePostTime_))
            return true;
        if (watched == edtTag_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            AddTagFromBox();
            return true;
        }
        // lineEdit() is null for the fixed HTML sizes, so isEditable is asked first; without it a
        // null watched object could match.
        if (beFontSize_->isEditable() && watched == beFontSize_->lineEdit())
            return FontSizeKey(key);
        if ((watched == beFontName_ || watched == beFontSize_) &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Enter in the size box applies the size. In the name box it does nothing but is still
            // swallowed, since a choice there is applied when it is made.
            if (watched == beFontSize_)
                FontSizeCommitted();
            return true;
        }
    }
    return TfrmTask::eventFilter(watched, event);
}

// ---- commands ----

const TJovEditorEditModeRec* TfrmKibRichTextEditor::CurrentMode() const {
    // Points into editModes_, so the result is good only until BuildEditorPages fills the list
    // again. Null means that there are no pages yet.
    const int index = headerTabs_->currentIndex();
    if (index < 0 || index >= editModes_.size())
        return nullptr;
    return &editModes_[index];
}

uint8_t TfrmKibRichTextEditor::CurrentModeByte() const {
    const TJovEditorEditModeRec* mode = CurrentMode();
    return mode ? mode->Mode : 0;
}

bool TfrmKibRichTextEditor::IsCommandVisible(int code) const {
    // The leading :: reaches the free function of the command set. Without it the lookup would
    // stop at this member, which has the same name.
    return ::IsCommandVisible(CurrentMode(), code);
}

bool TfrmKibRichTextEditor::IsCommandEnabled(int code) const {
    // In contrast to visibility, enabling also depends on the selection kind last reported in the
    // edit mode.
    return ::IsCommandEnabled(CurrentMode(), code, selectionKind_);
}

// Recomputes the enabled state of the commands. It runs from the timer four times a second and
// directly after events that change the answer, so it may be called at any moment, even before a
// task is attached.
void TfrmKibRichTextEditor::UpdateActions() {
    if (destroying_)
        return;
    using namespace KibCommand;
    const auto generic = [this](int code) {
        // The common rule: the text has the focus, a task is there, and the mode offers the
        // command and allows it for the present selection.
        return editorHasFocus_ && task_ && IsCommandVisible(code) && IsCommandEnabled(code);
    };
    static const char* const genericNames[] = {"acPaste",
                                               "acPopupPaste",
                                               "acItalic",
                                               "acUnderline",
                                               "acStrikeOut",
                                               "acSuperScript",
                                               "acSubScript",
                                               "acAllCaps",
                                               "acChangeHighlight",
                                               "acChangeFontColor",
                                               "acFillColor",
                                               "acIncreaseSize",
                                               "acDecreaseSize",
                                               "acClearFormatting",
                                               "acBullet",
                                               "acNumbering",
                                               "acIncreaseIndent",
                                               "acDecreaseIndent",
                                               "acAlignLeft",
                                               "acAlignCenter",
                                               "acAlignRight",
                                               "acAlignJustify",
                                               "acSpellCheck",
                                               "acThesaurus",
                                               "acWordCount",
                                               "acFind",
                                               "acReplace",
                                               "acSelectAll",
                                               "acPageBreak",
                                               "acHorizontalLine",
                                               "acTable",
                                               "acPicture",
                                               "acEmoticon",
                                               "acVideo",
                                               "acHyperlink",
                                               "acBookmark",
                                               "acNote",
                                               "acDate",
                                               "acTime",
                                               "acDateTime",
                                               "acSymbols",
                                               "acReadMoreTag"};
    for (const char* name : genericNames) {
        QAction* action = Action(QString::fromLatin1(name));
        // A gallery that is dropped down keeps its command as it was.
        if (action->menu() && action->menu()->isVisible())
            continue;
        bool enabled = generic(action->data().toInt());
        // A stricter rule on top of the common one: page breaks exist only in rich text.
        if (action == Action(QStringLiteral("acPageBreak")) && task_) {
            IPtr<IJovArticleTaskProperties> properties = Properties();
            enabled = enabled && IsRichTextKind(properties ? properties->GetArticleType() : 0);
        }
        // Only the HTML editor has a spell checker and a thesaurus.
        if ((action == Action(QStringLiteral("acSpellCheck")) ||
             action == Action(QStringLiteral("acThesaurus"))) &&
            task_) {
            IPtr<IJovArticleTaskProperties> properties = Properties();
            enabled = enabled && !IsRichTextKind(properties ? properties->GetArticleType() : 0);
        }
        action->setEnabled(enabled);
    }
    const bool bold = generic(Bold);
    Action(QStringLiteral("acBold"))->setEnabled(bold);
    // The boxes are touched only when the state really changes, so the steady timer does not
    // disturb a box that is open or being typed into.
    if (bold != fontBoxesEnabled_) {
        fontBoxesEnabled_ = bold;
        beFontName_->setEnabled(bold);
        beFontSize_->setEnabled(bold);
    }
    // Cut needs a selection, which the common rule does not look at; the main and the popup
    // command get the same answer.
    const bool cut = editorHasFocus_ && task_ && IsCommandVisible(Cut) && selectionAllowsCopy_;
    Action(QStringLiteral("acCut"))->setEnabled(cut);
    Action(QStringLiteral("acPopupCut"))->setEnabled(cut);
    bool copy = false;
    // Copy depends on the mode. Edit and source need the focus and a selection, the template
    // preview allows it at any time, and print preview does not offer it.
    switch (CurrentModeByte()) {
        case kModeEdit:
        case kModeSource:
            copy = editorHasFocus_ && task_ && IsCommandVisible(Copy) && selectionAllowsCopy_;
            break;
        case kModePreview:
            copy = true;
            break;
        default:
            break;
    }
    // In a search tab Copy works on the browser, whatever the article's mode says.
    if (outerTabs_ && outerTabs_->currentIndex() > 0)
        copy = true;
    Action(QStringLiteral("acCopy"))->setEnabled(copy);
    Action(QStringLiteral("acPopupCopy"))->setEnabled(copy);
    Action(QStringLiteral("acUndo"))->setEnabled(editorHasFocus_ && task_ && task_->CanUndo());
    Action(QStringLiteral("acRedo"))->setEnabled(editorHasFocus_ && task_ && task_->CanRedo());
    // Both the pane and the ribbon have to be open for the command to read "Maximize"; if either
    // is closed already, it offers to restore.
    const bool infoPane = !navBar_->IsCollapsed() && navBar_->isVisible();
    const bool maximize = infoPane && !ribbon_->IsMinimized();
    QAction* workspace = Action(QStringLiteral("acToggleMaximizeWorkSpace"));
    workspace->setText(maximize ? QStringLiteral("Maximize Editor Space")
                                : QStringLiteral("Restore Editor Space"));
    // Read back by ToggleMaximizeWorkspace: 0 means the next click maximizes, 1 that it restores.
    workspace->setProperty("Tag", maximize ? 0 : 1);
}

void TfrmKibRichTextEditor::SelectionKindChange(uint8_t kind) {
    selectionAllowsCopy_ = ::SelectionAllowsCopy(kind);
    // Other modes change only whether copying is possible. The selection kind and the picture of
    // the edit mode are left as they were.
    if (CurrentModeByte() == kModeEdit) {
        selectionKind_ = kind;
        const bool cell = kind == kKibSelectionTableCell;
        for (QMenu* menu : {tableInsertMenu_, tableDeleteMenu_, tableCellMenu_})
            menu->setEnabled(cell);
        Action(QStringLiteral("acPopupSpliCell"))->setEnabled(cell);
        if (kind == kKibSelectionPicture) {
            // Cleared before asking, so that a call which fills in nothing does not leave the
            // previous picture selected.
            selectedPicture_ = nullptr;
            task_->GetSelectedPictureItem(selectedPicture_);
            ribbon_->SetContextVisible(QStringLiteral("Picture Tools"), true, false);
            MarkPictureAlignment();
        } else {
            selectedPicture_ = nullptr;
            ribbon_->HideContextualTabs();
        }
    }
    UpdateActions();
}

void TfrmKibRichTextEditor::ShowCaretFont(const TJovFontInfoRec& font) {
    // Shows the font at the caret in the boxes and buttons. The boxes are filled with their
    // signals blocked and loading_ set, since otherwise displaying a font would apply it to the
    // text.
    const bool wasLoading = loading_;
    loading_ = true;
    {
        const QSignalBlocker blocker(beFontName_);
        if (font.IsDefaultName)
            beFontName_->setCurrentIndex(0);
        else
            beFontName_->setCurrentIndex(beFontName_->findText(font.Name, Qt::MatchFixedString));
    }
    {
        const QSignalBlocker blocker(beFontSize_);
        if (font.IsDefaultSize) {
            beFontSize_->setCurrentIndex(0);
        } else if (font.Size > 0) {
            const int item = beFontSize_->findText(QString::number(font.Size));
            beFontSize_->setCurrentIndex(item);
            // A size missing from the list, such as 13, has no entry to select. An editable box
            // shows the number as text; a fixed one stays blank.
            if (item < 0 && beFontSize_->isEditable())
                beFontSize_->setEditText(QString::number(font.Size));
        } else {
            // A size of 0 or less is unknown here, so the box is emptied.
            beFontSize_->setCurrentIndex(-1);
            if (beFontSize_->isEditable())
                beFontSize_->setEditText(QString());
        }
    }
    // Remembered for FontNameChanged, which goes back to this entry when the box loses its choice.
    if (beFontName_->currentIndex() >= 0)
        lastFontIndex_ = beFontName_->currentIndex();
    Action(QStringLiteral("acSubScript"))->setChecked(font.Script == 2);
    Action(QStringLiteral("acSuperScript"))->setChecked(font.Script == 1);
    // The style is a set of bits: 1 bold, 2 italic, 4 underline, 8 strike out. A value of 5
    // presses Bold and Underline.
    Action(QStringLiteral("acBold"))->setChecked(font.Style & 1);
    Action(QStringLiteral("acItalic"))->setChecked(font.Style & 2);
    Action(QStringLiteral("acUnderline"))->setChecked(font.Style & 4);
    Action(QStringLiteral("acStrikeOut"))->setChecked(font.Style & 8);
    loading_ = wasLoading;
}

void TfrmKibRichTextEditor::FontNameChanged(int index) {
    if (loading_ || !task_)
        return;
    if (index < 0) {
        // Losing the choice is not a command. The last real entry is put back quietly, and the
        // text is not touched.
        const QSignalBlocker blocker(beFontName_);
        beFontName_->setCurrentIndex(lastFontIndex_);
        return;
    }
    lastFontIndex_ = index;
    // Entry 0 is "(Default)" and is sent as an empty name, not by its caption.
    task_->SetFontName(index == 0 ? QString() : beFontName_->itemText(index));
    task_->SetFocus();
}

void TfrmKibRichTextEditor::FontSizeCommitted() {
    if (loading_ || !task_)
        return;
    const QString text = beFontSize_->currentText().trimmed();
    // An emptied box changes nothing: the task refreshes the font display and the text gets the
    // focus back.
    if (text.isEmpty()) {
        task_->UpdateFontList();
        task_->SetFocus();
        return;
    }
    // Both the index and the text are compared, because in an editable box the index can still
    // point to the first entry while the user has typed something else.
    if (beFontSize_->currentIndex() == 0 && text == beFontSize_->itemText(0)) {
        task_->SetFontSize(-1);
        task_->SetFocus();
        return;
    }
    bool number = false;
    int size = text.toInt(&number);
    // Text that is no number, such as "12a", becomes 0 and falls under the range warning below.
    if (!number)
        size = 0;
    if (size < 1 || size > kMaxFontSize) {
        ShowWarningMessage(QStringLiteral("The number must be between 1 and 1638."), this);
        task_->UpdateFontList();
        // After the warning the focus is not moved to the text, so the user can correct the size.
        return;
    }
    task_->SetFontSize(size);
    task_->SetFocus();
}

bool TfrmKibRichTextEditor::FontSizeKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        FontSizeCommitted();
        return true;
    }
    const QString text = event->text();
    // A single printable character that is not a digit is refused with a beep. Backspace, arrows
    // and shortcuts have no printable text and pass through.
    if (text.size() == 1 && text.at(0).isPrint() && !text.at(0).isDigit()) {
        if (Beep)
            Beep();
        return true;
    }
    return false;
}

void TfrmKibRichTextEditor::ContextPopup(uint8_t kind, int32_t, int32_t) {
    // The menu is rebuilt at each click, because its contents depend on the place clicked and on
    // the type of the entry.
    popup_->clear();
    Action(QStringLiteral("acPopupRemoveLink"))->setEnabled(task_ && task_->IsOnHyperlink());
    auto* hyperlink = new QMenu(QStringLiteral("Hyperlink"), popup_);
    QAction* insertLink = hyperlink->addAction(QStringLiteral("&Insert"));
    // A separate item captioned "Insert" that triggers the Hyperlink command, whose own caption
    // would not fit here.
    connect(insertLink, &QAction::triggered, Action(QStringLiteral("acHyperlink")),
            &QAction::trigger);
    hyperlink->addAction(Action(QStringLiteral("acPopupRemoveLink")));
    const auto clipboard = [this] {
        for (const char* name : {"acPopupCut", "acPopupCopy", "acPopupPaste"})
            popup_->addAction(Action(QString::fromLatin1(name)));
    };
    // The paragraph and list dialogs are the rich-text editor's own.
    const auto paragraph = [this] {
        // Added only for rich text; for HTML the menu goes on without the separator and the two
        // dialogs.
        IPtr<IJovArticleTaskProperties> properties = Properties();
        if (!properties || !IsRichTextKind(properties->GetArticleType()))
            return;
        popup_->addSeparator();
        popup_->addAction(Action(QStringLiteral("acPopupParagraph")));
        popup_->addAction(Action(QStringLiteral("acPopupBulletsNumbering")));
    };
    // Kinds 0 to 3 share the plain text menu. Pictures, emoticons and table cells get menus of
    // their own, and any other kind gets none.
    if (kind <= 3) {
        clipboard();
        popup_->addMenu(hyperlink);
        paragraph();
        popup_->addAction(Action(QStringLiteral("acSelectAll")));
    } else if (kind == kKibSelectionPicture) {
        clipboard();
        popup_->addMenu(hyperlink);
        QAction* properties = popup_->addAction(QStringLiteral("&Properties"));
        properties->setObjectName(QStringLiteral("miPictureProperties"));
        connect(properties, &QAction::triggered, this, [this] { EditSelectedPicture(0); });
    } else if (kind == kKibSelectionEmoticon) {
        clipboard();
        popup_->addMenu(hyperlink);
    } else if (kind == kKibSelectionTableCell) {
        clipboard();
        popup_->addMenu(tableInsertMenu_);
        popup_->addMenu(tableDeleteMenu_);
        popup_->addMenu(tableCellMenu_);
        popup_->addMenu(hyperlink);
        // Starts zeroed, so without a task the first item, Default, is checked. state[1] is the
        // vertical alignment in the numbering of the miCellAlign items.
        TJovTableCellState state{};
        if (task_)
            task_->GetTableCellState(state);
        for (int tag = 0; tag < 4; ++tag)
            if (QAction* item = findChild<QAction*>(QStringLiteral("miCellAlign%1").arg(tag)))
                item->setChecked(state[1] == tag);
    } else {
        return;
    }
    popup_->popup(QCursor::pos());
}

void TfrmKibRichTextEditor::FindResult(int32_t code) {
    static const char* const texts[] = {"The specified text was not found.",
                                        "Reached the beginning of entry.",
                                        "Reached the end of entry."};
    // Code 1 is the first text, hence the -1. Other codes are not reported to the user.
    if (code >= 1 && code <= 3)
        ShowInfoMessage(QString::fromLatin1(texts[code - 1]), this);
}

void TfrmKibRichTextEditor::ReplaceResult(int32_t count) {
    ShowInfoMessage(QStringLiteral("%1 has completed its search of the document and has made %2 "
                                   "replacements.")
                        .arg(ApplicationTitle())
                        .arg(count),
                    this);
}

namespace {
TJovFindOptionsRec FindOptionsOf(const TKibFindReplaceOptionsRec& options, bool newSearch) {
    // Translates the dialog's options into the task's record. ReplaceAll is not set here;
    // DialogReplace adds it, and a plain search leaves it at its default.
    TJovFindOptionsRec result;
    result.NewSearch = newSearch ? 1 : 0;
    result.Direction = options.Direction;
    result.Origin = options.Start;
    result.WholeWord = options.WholeWord ? 1 : 0;
    result.MatchCase = options.MatchCase ? 1 : 0;
    return result;
}
}  // namespace

void TfrmKibRichTextEditor::DialogFind(const QString& text,
                                       const TKibFindReplaceOptionsRec& options, bool newSearch) {
    if (!task_)
        return;
    TJovFindOptionsRec find = FindOptionsOf(options, newSearch);
    task_->FindText(text, find);
}

void TfrmKibRichTextEditor::DialogReplace(const QString& text, const QString& replacement,
                                          bool newSearch, const TKibFindReplaceOptionsRec& options,
                                          bool all) {
    if (!task_)
        return;
    TJovFindOptionsRec find = FindOptionsOf(options, newSearch);
    // The two replace buttons of the dialog meet here, and this flag is what separates them for
    // the task.
    find.ReplaceAll = all ? 1 : 0;
    task_->ReplaceText(text, replacement, find);
}

void TfrmKibRichTextEditor::ColorPicked(int which) {
    // The index comes from a message parameter, so it is checked before it is used on the arrays.
    if (which < 0 || which > 2 || !task_)
        return;
    if (colorMenus_[which])
        colorMenus_[which]->hide();
    // The colour member was already updated by the picker when the message was posted; here it is
    // only applied to the text.
    if (which == 0)
        task_->SetFontColor(fontColor_);
    else if (which == 1)
        task_->SetHighlightColor(highlightColor_);
    else
        task_->SetBlockColor(fillColor_);
}

// ---- ribbon and pane toggles ----

void TfrmKibRichTextEditor::UpdateRibbonCommand() {
    QAction* command = Action(QStringLiteral("acRibbonShowHide"));
    const QString text = ribbon_->IsMinimized() ? QStringLiteral("Maximize the Ribbon")
                                                : QStringLiteral("Minimize the Ribbon");
    command->setText(text);
    command->setToolTip(text);
    // The picture changes along with the caption, so the command shows what the next click will
    // do.
    SetSubItemImages(command, ribbon_->IsMinimized() ? 60 : 61, -1);
    UpdateActions();
}

void TfrmKibRichTextEditor::UpdateInfoPaneCommand() {
    QAction* command = Action(QStringLiteral("acInfoBarShowHide"));
    // isVisibleTo leaves aside whether the window itself is on screen. During construction the
    // window is still hidden, and isVisible would report the pane as missing.
    const bool shown = navBar_->isVisibleTo(this) && !navBar_->IsCollapsed();
    const QString text =
        shown ? QStringLiteral("Hide Information Pane") : QStringLiteral("Show Information Pane");
    command->setText(text);
    command->setToolTip(text);
    command->setProperty("Tag", shown ? 1 : 0);
    SetSubItemImages(command, shown ? 11 : 10, -1);
}

void TfrmKibRichTextEditor::ShowInfoPane() {
    // The pane is both shown and expanded, as either of the two could have hidden it.
    navBar_->show();
    navBar_->SetCollapsed(false);
    UpdateInfoPaneCommand();
}

void TfrmKibRichTextEditor::HideInfoPane() {
    // Collapses the pane and does not hide the widget.
    navBar_->SetCollapsed(true);
    UpdateInfoPaneCommand();
}

void TfrmKibRichTextEditor::ToggleMaximizeWorkspace() {
    // The Tag may be out of date by up to one timer step, so it is refreshed before the decision
    // is read from it.
    UpdateActions();
    const bool maximize =
        Action(QStringLiteral("acToggleMaximizeWorkSpace"))->property("Tag").toInt() == 0;
    // Ribbon and pane are switched together, whatever state each was in, so one click always leads
    // to a uniform result.
    ribbon_->SetMinimized(maximize);
    if (maximize)
        HideInfoPane();
    else
        ShowInfoPane();
    UpdateActions();
}

void TfrmKibRichTextEditor::ActivateGroupByTag(int tag) {
    const int group = navBar_->GroupIndexByTag(tag);
    if (group >= 0)
        navBar_->SetActiveGroup(group);
}

void TfrmKibRichTextEditor::ActivateOtherGroup(int index) {
    // Takes the first visible group in pane order other than the given one. If there is none, the
    // active group stays.
    for (int other : navBar_->GroupOrder())
        if (other != index && navBar_->IsGroupVisible(other)) {
            navBar_->SetActiveGroup(other);
            return;
        }
}

void TfrmKibRichTextEditor::SetWebDiaryEnabled(bool enabled) {
    webDiaryEnabled_ = enabled;
    if (TJebRibbonGroup* blogging = ribbon_->FindGroup(QStringLiteral("rbBlogging")))
        blogging->setVisible(enabled);
    Action(QStringLiteral("acPublish"))->setVisible(enabled);
    // The archive group shows only with a frame to fill it.
    const int archive = navBar_->GroupIndexByTag(4);
    // Even with the web diary enabled, a window without an archive frame does not show an empty
    // group.
    const bool shown = enabled && Frame(TKibEditorFrameKind::Archive);
    navBar_->SetGroupVisible(archive, shown);
    // A hidden group must not stay active, or the pane would show the contents of a group the user
    // cannot see in the list.
    if (!shown && navBar_->ActiveGroup() == archive)
        ActivateOtherGroup(archive);
}

// ---- layout ----

void TfrmKibRichTextEditor::RestoreLayout() {
    // Three files take part: 17 for the ribbon, 18 for the pane groups and 19 for the pane's width
    // and collapsed state. A file that is missing or cannot be read leaves the defaults.
    const QString ribbonFile = FileOf(17);
    if (!ribbonFile.isEmpty() && QFile::exists(ribbonFile) && !ribbon_->LoadFromIniFile(ribbonFile))
        qCDebug(lcEditorWindow) << "The ribbon layout could not be read; the default stays";
    const QString navFile = FileOf(18);
    if (!navFile.isEmpty() && QFile::exists(navFile)) {
        if (!navBar_->LoadFromIniFile(navFile))
            qCDebug(lcEditorWindow) << "The pane layout could not be read; the default stays";
        // Filled with the default width and "collapsed" before reading, so the values are defined
        // even when the file has none.
        TJovNavBarStateRec state{kNavBarDefaultWidth, true};
        TJovFileStorage::ReadNavBarState(FileOf(19), state);
        navBar_->SetPaneWidth(state.Width);
        navBar_->SetCollapsed(state.Collapsed);
    } else {
        // Without a stored layout the tag group is opened if it is visible, and the properties
        // group otherwise, which is not among the groups hidden at the start.
        navBar_->SetActiveGroup(navBar_->GroupIndexByTag(1));
        if (!navBar_->IsGroupVisible(navBar_->ActiveGroup()))
            navBar_->SetActiveGroup(navBar_->GroupIndexByTag(7));
        navBar_->SetCollapsed(true);
    }
    // The stored layout may come from a window without attachments, so the group is shown again
    // when this one has the frame.
    if (Frame(TKibEditorFrameKind::Attachment))
        navBar_->SetGroupVisible(navBar_->GroupIndexByTag(8), true);
    UpdateInfoPaneCommand();
    UpdateRibbonCommand();
}

void TfrmKibRichTextEditor::PersistLayout() {
    const auto& visible = Hooks().MainWindowVisible;
    // Written only while the main window is visible and a task is attached. A window that never
    // had an article therefore does not overwrite the stored layout.
    if (!visible || !visible() || !task_)
        return;
    const QString ribbonFile = FileOf(17);
    if (!ribbonFile.isEmpty() && !ribbon_->SaveToIniFile(ribbonFile))
        qCWarning(lcEditorWindow) << "The ribbon layout could not be written";
    const QString navFile = FileOf(18);
    if (!navFile.isEmpty() && !navBar_->SaveToIniFile(navFile))
        qCWarning(lcEditorWindow) << "The pane layout could not be written";
    if (const QString ext = FileOf(19); !ext.isEmpty())
        TJovFileStorage::WriteNavBarState(ext, {navBar_->PaneWidth(), navBar_->IsCollapsed()});
    // Writes back the value that is stored, or -4 if there was none, so the entry exists
    // afterwards.
    if (settingsFile_ && !settingsFile_->WriteInteger(
                             kOptionSection, kLastCategoryView,
                             settingsFile_->ReadInteger(kOptionSection, kLastCategoryView, -4)))
        qCWarning(lcEditorWindow) << "The category view could not be kept";
}

// ---- messages and view modes ----

void TfrmKibRichTextEditor::ViewModeChange(uint8_t mode, QWidget* view, QWidget* second,
                                           QWidget* third) {
    // Keeps the widgets of the mode's views in its record, where code that looks at the current
    // mode finds them.
    for (TJovEditorEditModeRec& record : editModes_)
        if (record.Mode == mode) {
            record.ViewHandle = view;
            record.SecondHandle = second;
            record.ThirdHandle = third;
        }
    pages_->update();
    if (mode == kModeEdit && view) {
        // The view is either the text edit itself or a widget that contains one.
        auto* text = qobject_cast<QTextEdit*>(view);
        if (!text)
            text = view->findChild<QTextEdit*>();
        // The filter goes in once for each new editor; it makes Tab move between table cells.
        if (text && text != richText_) {
            richText_ = text;
            text->installEventFilter(this);
        }
    }
    if (mode != kModeSource || !task_)
        return;
    // The source view starts with the font and word wrap from the program's options. Checking the
    // command in this way does not emit triggered, so the options are not written back.
    TJovFileDataUtilsAppOptions options;
    const TJovDefaultFontInfoRec stored = options.GetSourceEditorFont();
    TJovFontInfoRec font;
    font.Name = stored.Name;
    font.Size = stored.Size;
    font.Color = stored.Color;
    task_->SetEditorFont(font);
    const bool wrap = options.GetSourceEditorWordWrap();
    task_->SetSourceWordWrap(wrap);
    Action(QStringLiteral("acWordWrap"))->setChecked(wrap);
}

LRESULT TfrmKibRichTextEditor::FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages posted earlier can still arrive while the window is being destroyed.
    if (destroying_)
        return 0;
    switch (msg) {
        case WM_KIB_COLOR_PICKED:
            ColorPicked(int(wParam));
            return 1;
        case WM_KIB_CLOSE_APP_MENU:
            ribbon_->Backstage()->Close();
            return 1;
        case WM_KIB_REARM_GRID_POPUP:
            // The click that closed the menu must not open it again.
            QCoreApplication::processEvents();
            gridPopupArmed_ = true;
            return 1;
        case WM_KIB_DEFAULT_PICTURE_ACTION_CHANGED: {
            IPtr<IJovArticleTaskProperties> properties = Properties();
            // The sender's article id tells the windows apart. A window with the same id made the
            // choice itself and has nothing to update.
            if (properties && int32_t(wParam) != properties->GetArticleId()) {
                defaultPictureAction_ = uint8_t(lParam);
                MarkDefaultPictureAction();
            }
            return 1;
        }
        case WM_KIB_DEFAULT_SEARCH_ENGINE_CHANGED:
            // Compared by value and not by article, so a window that already has this engine, the
            // sender included, does nothing.
            if (uint16_t(lParam) != defaultSearchEngine_) {
                defaultSearchEngine_ = uint16_t(lParam);
                for (QAction* item : defaultEngineMenu_->actions())
                    item->setChecked(item->data().toInt() == defaultSearchEngine_);
            }
            return 1;
        case WM_KIB_CLOSE_SEARCH_TAB:
            // The article tab is passed over, in case the search was closed or left before the
            // message arrived.
            if (outerTabs_->currentIndex() > 0)
                CloseSearchTab(outerTabs_->currentIndex());
            return 1;
        case WM_KIB_ARTICLE_PUBLISHED:
            // wParam carries the address of the sender's record. It is used during this call and
            // not kept, so the record has to live that long.
            if (wParam)
                ArticlePublished(*reinterpret_cast<const TVeyPublishBlogCompleteRec*>(wParam),
                                 int32_t(lParam));
            return 1;
        case WM_KIB_COMMENTS_SYNCED:
            CommentsSynced(int32_t(wParam), int32_t(lParam));
            return 1;
        // Everything not named above belongs to the base window.
        default:
            return TfrmTask::FormMessage(msg, wParam, lParam);
    }
}

// ---- publishing and post status ----

namespace {

// Reads a yes/no option; without an options module the answer is false, so questions that an
// option could suppress are asked.
bool BoolOption(const QString& code) {
    bool value = false;
    if (TdmOptions* options = dmOptions())
        options->GetBoolOption(code, value, false);
    return value;
}

bool HasWebDiaryAccount() {
    // The hook has the first word; the data module behind EditorHasWebDiaryAccount is asked only
    // without one.
    return Hooks().HasWebDiaryAccount ? Hooks().HasWebDiaryAccount() : EditorHasWebDiaryAccount();
}

}  // namespace

// Checks in order: an account exists, the entry is not locked, it is saved. Only then is it handed
// over, and the archive group opens when publishing has started. With specificBlog false, blogId
// is not used.
void TfrmKibRichTextEditor::PublishArticle(bool specificBlog, int32_t blogId) {
    if (!task_)
        return;
    if (!HasWebDiaryAccount()) {
        // Without an account the set-up is offered and the publishing ends here, even if an
        // account was made.
        EditorOfferWebDiaryAccount(publishing_, this);
        return;
    }
    // Looks at the button, so a lock set just now counts before it has been saved.
    if (Action(QStringLiteral("acLock"))->isChecked()) {
        ShowWarningMessage(QStringLiteral("This entry has already been locked. In order to post "
                                          "it, you have to unlock it first."),
                           this);
        return;
    }
    if (!SaveFirst(QStringLiteral("PUB_SAVE_NO_ASK"),
                   QStringLiteral("You need to save this entry before sharing it. Do you want to "
                                  "save and share it now?"),
                   QStringLiteral("Always save before sharing")))
        return;
    if (HandOverToPublishing(specificBlog, blogId))
        ShowArchiveGroup();
}

bool TfrmKibRichTextEditor::SaveFirst(const QString& noAskOption, const QString& question,
                                      const QString& checkText) {
    IPtr<IJovArticleTaskProperties> properties = Properties();
    // A new entry has no id above 0 and has to be saved first even if nothing was typed, because
    // publishing and printing work with the stored article.
    const bool stored = properties && properties->GetArticleId() > 0;
    if (stored && !modified_)
        return true;
    if (!BoolOption(noAskOption)) {
        bool always = false;
        // The tick in the box becomes the stored "do not ask" option, but only after Yes;
        // declining leaves the option as it was.
        if (ShowCheckMessage(question, checkText, this, true, always) != IDYES)
            return false;
        if (TdmOptions* options = dmOptions())
            options->SetBoolOption(noAskOption, always);
    }
    return SaveArticle();
}

void TfrmKibRichTextEditor::ShowPrintPreview() {
    auto* body = findChild<QTextEdit*>();
    if (!body)
        return;
    // The preview takes the live document and the typed title, so unsaved changes show in it.
    ShowEntryPrintPreview(this, *body->document(),
                          IsTitleEmpty() ? QString() : edtTitle_->text().trimmed());
}

void TfrmKibRichTextEditor::PrintArticle(bool quick) {
    if (!task_)
        return;
    // The save question works as for publishing, with an option and texts of its own.
    if (!SaveFirst(QStringLiteral("PRINT_SAVE_NO_ASK"),
                   QStringLiteral("You need to save this entry before printing it. Do you want to "
                                  "save and print it now?"),
                   QStringLiteral("Always save before printing")))
        return;
    IPtr<IJovArticleTaskProperties> properties = Properties();
    if (!properties)
        return;
    const uint8_t type = properties->GetArticleType();
    // Types 0 and 50 print as rich text, 1 and 51 as HTML. Other types are not printed.
    if (type != 0 && type != 50 && type != 1 && type != 51)
        return;
    const uint8_t kind = IsRichTextKind(type) ? 0 : 1;
    // A print hook takes over completely, including the quick flag, and the thread printer below
    // is not used then.
    if (Hooks().PrintArticles) {
        Hooks().PrintArticles(this, properties->GetArticleId(), properties->GetTitle(), quick,
                              kind);
        return;
    }
    TKibThreadPrint* printer = KibThreadPrint();
    if (!printer) {
        ShowErrorMessage(QStringLiteral("Printing is not available."), this);
        return;
    }
    // Until the article library prints with its set-up, the default options.
    TKibPrintOptionRec options;
    options.ArticleTitle = properties->GetTitle();
    printer->AddBatch({{properties->GetArticleId(), properties->GetTitle(), int16_t(kind)}},
                      options);
}

// Fills the request from the properties, which SaveFirst has just brought up to date, and returns
// whether publishing started.
bool TfrmKibRichTextEditor::HandOverToPublishing(bool specificBlog, int32_t blogId) {
    IPtr<IJovArticleTaskProperties> properties = Properties();
    if (!properties)
        return false;
    TKibEditorPublishRequest request;
    request.ArticleId = properties->GetArticleId();
    request.AnyBlog = !specificBlog;
    // The list names a blog only for a specific request; otherwise it stays empty and AnyBlog is
    // set.
    if (specificBlog)
        request.TargetBlogs.append(blogId);
    // A request for one blog is published even if Draft is checked. Without a blog the Draft
    // button decides: checked means that the post is handed over as a draft.
    request.Publish = specificBlog || !Action(QStringLiteral("acDraft"))->isChecked();
    request.ArticleType = properties->GetArticleType();
    request.Title = properties->GetTitle();
    // Publishing reports its failures by exceptions. They are logged and shown here and become a
    // plain false for the caller.
    try {
        return EditorPublishThroughController(publishing_, this, request);
    } catch (const std::exception& error) {
        qCWarning(lcEditorWindow) << "Publishing did not start:" << error.what();
        ShowErrorMessage(QString::fromUtf8(error.what()), this);
        return false;
    }
}

void TfrmKibRichTextEditor::ShowArchiveGroup() {
    const int archive = navBar_->GroupIndexByTag(4);
    // Nothing is opened when the archive group is hidden, for example for want of an archive
    // frame.
    if (!navBar_->IsGroupVisible(archive))
        return;
    ShowInfoPane();
    navBar_->SetActiveGroup(archive);
}

void TfrmKibRichTextEditor::ShowPostStatus(const QString& text, bool busy, bool show) {
    postStatus_->setText(text);
    postBusy_ = busy;
    statusBar_->SetBusy(busy);
    // When the work ends the bar is filled, so it does not stop at a half-way value.
    if (QProgressBar* bar = statusBar_->BusyBar(); bar && !busy)
        bar->setValue(bar->maximum());
    // The strip always shows; the flag is kept for callers that ask.
    postStatus_->setVisible(show || postStatus_->isVisible());
}

void TfrmKibRichTextEditor::ArchivePublishRequest(bool draftRow, int32_t blogId) {
    if (!draftRow) {
        // A row that is no draft starts the general publishing, without a fixed blog.
        PublishArticle(false, 0);
        return;
    }
    // Only No stops here; the draft then goes to its own blog, which publishes it whatever the
    // Draft button says.
    if (AskYesNo(QStringLiteral("Are you sure you want to publish this draft entry?"), this) ==
        IDNO)
        return;
    PublishArticle(true, blogId);
}

void TfrmKibRichTextEditor::ArchiveMenuRequest(int kind) {
    static const QStringList kMenus[4] = {
        {QStringLiteral("Browse"), QStringLiteral("Delete Post"),
         QStringLiteral("&Copy link to clipboard")},
        {QStringLiteral("Cancel Task")},
        {QStringLiteral("Retry"), QStringLiteral("Cancel Task")},
        {QStringLiteral("Retry"), QStringLiteral("Cancel Task"), QStringLiteral("Browse"),
         QStringLiteral("Delete Post"), QStringLiteral("&Copy link to clipboard")},
    };
    // The kind is an index into the table above and into archiveMenus_, so anything outside 0 to 3
    // is dropped.
    if (kind < 0 || kind > 3)
        return;
    // Built at the first request and kept. The menu belongs to the window, while the archive frame
    // is looked up at each click.
    if (!archiveMenus_[kind]) {
        archiveMenus_[kind] = new QMenu(this);
        archiveMenus_[kind]->setObjectName(QStringLiteral("pmArchive%1").arg(kind));
        // The caption doubles as the command name for the archive frame, "&" included, so a
        // changed text has to be changed in the frame as well.
        for (const QString& caption : kMenus[kind])
            connect(archiveMenus_[kind]->addAction(caption), &QAction::triggered, this,
                    [this, caption] {
                        if (IKibEditorPaneFrame* archive = Frame(TKibEditorFrameKind::Archive))
                            archive->RunArchiveAction(caption);
                    });
    }
    archiveMenus_[kind]->popup(QCursor::pos());
}

void TfrmKibRichTextEditor::ShowPublishedCount() {
    IKibEditorPaneFrame* archive = Frame(TKibEditorFrameKind::Archive);
    // No archive frame counts as no posts.
    const int published = archive ? archive->Count() : 0;
    ShowPostStatus(published > 0
                       ? QStringLiteral("This entry is published to %1 blog").arg(published)
                       : QStringLiteral("This entry is not published yet"),
                   false, true);
}

void TfrmKibRichTextEditor::ArchiveRunningTasks(int count) {
    // The previous count is needed to recognise the moment when the last job ends: from 2 to 0 is
    // an end, from 0 to 0 is not.
    const int before = runningPostTasks_;
    runningPostTasks_ = count;
    // Once the jobs are done the line tells where the entry now is.
    if (count <= 0 && before > 0)
        ShowPublishedCount();
    else
        ShowPostStatus(count > 0 ? QString() : postStatus_->text(), count > 0, true);
    // Goes on only when running jobs have just finished, so the window does not close for a report
    // that nothing is running.
    if (count > 0 || before <= 0)
        return;
    TJovFileDataUtilsAppOptions options;
    // An ordinary close(), which takes the same way through closeEvent as any other.
    if (options.GetCloseEditorAfterPublish() != 0)
        close();
}

void TfrmKibRichTextEditor::ArticlePublished(const TVeyPublishBlogCompleteRec& record,
                                             int32_t articleId) {
    IPtr<IJovArticleTaskProperties> properties = Properties();
    // Reports about other articles are ignored; the id in the message has to be the one of this
    // window's article.
    if (!properties || articleId != properties->GetArticleId())
        return;
    // The address part comes from the blog and is already valid there, so showing it does not mark
    // the entry as changed.
    Quietly(edtSlug_, [&] { edtSlug_->setText(record.Slug); });
    IPtr<IVeyBlogPostList> posts = properties->GetBlogPostList();
    IPtr<IVeyBlogPostInfo> post = posts ? posts->FindByBlogId(record.BlogId) : nullptr;
    // The slug is shown even when the article has no post record for this blog; the rest needs
    // that record.
    if (!post)
        return;
    post->SetPostDateTime(record.PostDate);
    // The archive's next rebuild reads the post's address from this record.
    if (!record.Permalink.isEmpty())
        post->SetPermalink(record.Permalink);
    // Turns the blog's category records into the article's own type and adds the blog id, which
    // the received records are not asked for.
    TJovBlogCategoryArray categories;
    for (const TVeyCategoryRec& category : record.Categories) {
        TJovBlogCategoryRec entry;
        entry.CategoryId = category.ID;
        entry.Name = category.Name;
        entry.BlogId = record.BlogId;
        categories.append(entry);
    }
    post->SetCategories(categories);
    if (IKibEditorPaneFrame* frame = Frame(TKibEditorFrameKind::Categories))
        frame->LoadProperties(*properties);
    // While other jobs still run the line keeps their progress; the count appears when the last
    // one is done.
    if (runningPostTasks_ <= 0)
        ShowPublishedCount();
}

void TfrmKibRichTextEditor::CommentsSynced(int32_t articleId, int32_t newComments) {
    IPtr<IJovArticleTaskProperties> properties = Properties();
    // A report for another article is left alone.
    if (!properties || articleId != properties->GetArticleId())
        return;
    ShowPostStatus(newComments <= 0 ? QStringLiteral("No new comment")
                                    : QStringLiteral("%1 new comment found").arg(newComments),
                   false, true);
}

// ---- link and bookmark dialogs ----

uint8_t TfrmKibRichTextEditor::EditHyperlink(TJovHyperlinkInfoRec& link) {
    TfrmKibDlgHyperlinkEditor dialog(this);
    // The dialog asks for the names when it needs them, so the list is current. Without a task the
    // list stays as the dialog passed it.
    dialog.OnGetBookmarks = [this](QStringList& names) {
        if (task_)
            task_->GetBookmarks(names);
    };
    if (dialog.Execute(link) != mrOk)
        return 2;
    // 2 above is a cancelled dialog; here 1 asks for the link to be removed and 0 for the edited
    // link to be used.
    return dialog.RemoveRequested() ? 1 : 0;
}

void TfrmKibRichTextEditor::ShowBookmarks() {
    if (!task_)
        return;
    TfrmKibDlgInsertBookmark dialog(this);
    (void)dialog.Execute(*task_);
    // The dialog works directly on the task and may have changed the text or the undo state.
    UpdateActions();
}

// ---- plug-ins ----

void TfrmKibRichTextEditor::StartPlugins() {
    // One set of plug-in bars for each window, even when a second HTML task is shown.
    if (pluginBars_)
        return;
    // The bars get a function and not a pointer, so each call sees the task of that moment, or
    // null when there is none.
    pluginBars_ =
        std::make_unique<TKibEditorPluginBars>(*ribbon_, *this, [this] { return task_.get(); });
    IPtr<IJebPluginManager> manager =
        Hooks().MakePluginManager ? Hooks().MakePluginManager()
                                  : IPtr<IJebPluginManager>(MakeInterfaced<TJebPluginManager>());
    TJovFileStorage* storage = JovFileStorage();
    // Started before the tab handler below is set, so the manager is in place when the first tab
    // opens.
    pluginBars_->Start(std::move(manager), storage ? storage->GetFilePath(27) : QString());
    const int plugin = ribbon_->TabIndex(QStringLiteral("rtPlugin"));
    const int format = ribbon_->TabIndex(QStringLiteral("rtFormat"));
    // The functions are loaded when their tab is opened, text functions with Plugin and picture
    // functions with Format. An article written without these tabs does not wait for them.
    ribbon_->OnActiveTabChanged = [this, plugin, format](int tab) {
        if (tab == plugin)
            pluginBars_->LoadTextFunctions();
        else if (tab == format)
            pluginBars_->LoadPictureFunctions();
    };
}

// ---- print preview ----

void TfrmKibRichTextEditor::SetZoom(const QString& text) {
    // Accepts the two named zooms in any letter case, or a percentage with or without the sign.
    // zoomMode_ keeps the last valid kind: 0 full page, 1 page width, 2 percent.
    const QString zoom = text.trimmed();
    if (zoom.compare(QStringLiteral("Page Width"), Qt::CaseInsensitive) == 0) {
        zoomMode_ = 1;
        if (task_)
            task_->SetPreviewZoom(1, 100);
        return;
    }
    if (zoom.compare(QStringLiteral("Full Page"), Qt::CaseInsensitive) == 0) {
        zoomMode_ = 0;
        if (task_)
            task_->SetPreviewZoom(0, 100);
        return;
    }
    // "75%" gives 75. Text that is no number gives 0, which the range test rejects together with
    // values that are too small.
    const int percent = QString(zoom).remove(QLatin1Char('%')).trimmed().toInt();
    if (percent < 10 || percent > 500) {
        ShowWarningMessage(QStringLiteral("Please enter number from 10 to 500"), this);
        // The box goes back to the last valid zoom, and neither the stored mode nor the preview
        // changes.
        beZoom_->setCurrentText(zoomMode_ == 0   ? QStringLiteral("Full Page")
                                : zoomMode_ == 1 ? QStringLiteral("Page Width")
                                                 : QStringLiteral("%1%").arg(zoomPercent_));
        return;
    }
    zoomMode_ = 2;
    zoomPercent_ = percent;
    if (task_)
        task_->SetPreviewZoom(2, percent);
}

void TfrmKibRichTextEditor::GoToPreviewPage(int32_t page) {
    if (!task_)
        return;
    const int32_t count = task_->GetPreviewPageCount();
    int32_t shown = 0;
    // In a document of 5 pages a request for 8 goes to the last page and one for 0 to the first; 1
    // to 5 go there directly.
    if (page > count)
        shown = task_->PreviewGoToPage(1, page);
    else if (page <= 0)
        shown = task_->PreviewGoToPage(0, page);
    else
        shown = task_->PreviewGoToPage(4, page);
    ShowPreviewPage(shown, count);
}

void TfrmKibRichTextEditor::ShowPreviewPage(int32_t page, int32_t count) {
    // Stored before the page box is set, as the box's handler compares with it.
    previewPage_ = page;
    previewPageCount_ = count;
    Action(QStringLiteral("acFirstPage"))->setEnabled(page > 1);
    Action(QStringLiteral("acPreviousPage"))->setEnabled(page > 1);
    Action(QStringLiteral("acNextPage"))->setEnabled(page < count);
    Action(QStringLiteral("acLastPage"))->setEnabled(page < count);
    // With one page or none there is nothing to choose.
    sePage_->setEnabled(count > 1);
    {
        // Showing the page must not start another move to it.
        const QSignalBlocker blocker(sePage_);
        sePage_->setValue(page);
    }
    statusBar_->Item(QStringLiteral("siPage"))
        ->setText(QStringLiteral("  Page %1 of %2").arg(page).arg(count));
}

// ---- video ----

void TfrmKibRichTextEditor::InsertVideo() {
    if (!task_)
        return;
    IPtr<IJovArticleTaskProperties> properties = Properties();
    const bool html = properties && properties->GetArticleType() == 1;
    TKibValidateVideoResultRec result;
    TfrmKibWizardInsertVideo wizard(this);
    // Cancelling leaves the entry as it is. The html flag, true for article type 1 only, is passed
    // to the wizard.
    if (!wizard.Execute(result, html))
        return;
    TJovFlashMovieRec movie;
    // An unrecognised address goes in as typed.
    movie.Address = !result.EmbedHtml.isEmpty() ? result.EmbedHtml : result.VideoURL;
    movie.Height = result.Height;
    movie.Width = result.Width;
    task_->InsertFlashMovie(movie);
    task_->SetFocus();
}

// ---- import and export ----

namespace {

// "Description|mask;mask|..." as the file dialog reads it.
QString QtFilterOf(const QString& filter) {
    // Turns the article library's filter into Qt's form: "Web page (*.htm)|*.htm;*.html" becomes
    // "Web page (*.htm *.html)", and several entries are joined by ";;".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList items;
    // Description and mask come in pairs; a last description without a mask is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const int paren = name.indexOf(QLatin1Char('('));
        // The masks in the description are cut off because they are added again from the second
        // part.
        if (paren > 0)
            name = name.left(paren).trimmed();
        items << QStringLiteral("%1 (%2)").arg(name, QString(parts[i + 1]).replace(u';', u' '));
    }
    return items.join(QStringLiteral(";;"));
}

// Returns false when the user cancels, and file and filterIndex then keep the values they had. A
// hook replaces the dialog completely.
bool ChooseFile(QWidget* owner, const QString& title, const QString& filter, bool save,
                QString& file, int& filterIndex) {
    if (Hooks().ChooseFile)
        return Hooks().ChooseFile(owner, title, filter, save, file, filterIndex);
    QFileDialog dialog(owner, title, QString(), QtFilterOf(filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    file = dialog.selectedFiles().first();
    // Position of the chosen file type, counted from 0 in the order of the filter; the export
    // passes it to the task.
    filterIndex = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    return true;
}

}  // namespace

void TfrmKibRichTextEditor::ImportFileIntoArticle() {
    if (!task_)
        return;
    const bool wasLoading = loading_;
    // The import changes the text many times; with loading_ set, these changes do not mark the
    // entry as changed before the import is known to have worked.
    loading_ = true;
    QString filter;
    task_->GetImportFilter(filter);
    QString file;
    int filterIndex = 0;
    if (ChooseFile(this, QStringLiteral("Import"), filter, false, file, filterIndex)) {
        // An import goes into the edit view, so another view is left first.
        if (const TJovEditorEditModeRec* mode = CurrentMode(); mode && mode->Mode != kModeEdit) {
            for (int i = 0; i < editModes_.size(); ++i)
                if (editModes_[i].Mode == kModeEdit)
                    headerTabs_->setCurrentIndex(i);
            task_->MoveCaret(1);
        }
        QString title;
        TDateTime date = NoDateTime;
        bool imported = false;
        // An exception and a plain refusal end the same way, with imported still false and one
        // message for the user; the log keeps the reason.
        try {
            imported = task_->ImportFile(file, false, title, date);
        } catch (const std::exception& error) {
            qCWarning(lcEditorWindow) << "The import failed:" << error.what();
        }
        if (imported) {
            // The file's title is used only if the entry has none. A title the user typed is not
            // replaced.
            if (IsTitleEmpty() && !title.trimmed().isEmpty())
                SetTitleText(title);
            // Has to come before SetModified, which ignores the call while loading_ is set.
            loading_ = wasLoading;
            SetModified(true);
        } else {
            ShowErrorMessage(QStringLiteral("Error Importing file."), this);
        }
    }
    // Reached on every path, so a cancelled or failed import does not leave the window deaf to
    // changes.
    loading_ = wasLoading;
    task_->SetFocus();
}

void TfrmKibRichTextEditor::ExportArticle() {
    if (!task_)
        return;
    // Gives the exported file the title now in the box, even if the entry has not been saved. The
    // placeholder is not exported as a title.
    if (IPtr<IJovArticleTaskProperties> properties = Properties())
        properties->SetTitle(IsTitleEmpty() ? QString() : edtTitle_->text());
    QString filter;
    task_->GetExportFilter(filter);
    QString file;
    int filterIndex = 0;
    if (ChooseFile(this, QStringLiteral("Export"), filter, true, file, filterIndex)) {
        bool exported = false;
        try {
            // The filter index tells the task which of the offered formats was chosen.
            exported = task_->ExportToFile(file, filterIndex, false);
        } catch (const std::exception& error) {
            qCWarning(lcEditorWindow) << "The export failed:" << error.what();
        }
        if (!exported)
            ShowErrorMessage(QStringLiteral("The entry could not be exported to \"%1\".").arg(file),
                             this);
    }
    // The text gets the focus back whether the export worked, failed or was cancelled.
    task_->SetFocus();
}
