/*
 * Builds the options dialog and carries its pages from loading to saving. The constructor lays out
 * a page tree on the left and a tab widget on the right, and BuildPageTree gives each page a tree
 * node, a tab sheet and a frame tied together by one page id. A focus change in the tree looks up
 * that id in sheets_ and brings the sheet to the front, so the tab bar itself stays hidden.
 * PreparePage must run before the dialog is used, because it loads the pages and picks the first
 * one shown. OK validates all pages, then saves them in the same order, and closes through the
 * base class only when both passes succeed.
 */
#include "JovOptions.h"

#include "JebSkinManager.h"
#include "KibDataOptions.h"
#include "KibFrames.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

// Column 0 of a node holds the numeric page id and is hidden in PreparePage, while column 1 holds
// the visible title. The order must match setColumnCount(2) and the id lookups below.
enum TOptionColumn { colId, colTitle };

// Painting stays off until the theme is applied, also when it fails.
class TUpdatesLock {
public:
    explicit TUpdatesLock(QWidget* widget) : widget_(widget) { widget_->setUpdatesEnabled(false); }
    // Updates are switched on whatever their state was before the lock, so two nested locks on one
    // widget would end the quiet period at the inner one.
    ~TUpdatesLock() { widget_->setUpdatesEnabled(true); }
    TUpdatesLock(const TUpdatesLock&) = delete;
    TUpdatesLock& operator=(const TUpdatesLock&) = delete;

private:
    QWidget* widget_;
};

TJovGradientPanel* Panel(QWidget* parent, const char* name) {
    auto* panel = new TJovGradientPanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

// The label gets a new layout on the panel, and a widget can hold one layout, so call this once
// per panel.
QLabel* Caption(TJovGradientPanel* panel, const QString& text) {
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(8, 4, 8, 4);
    auto* label = new QLabel(text, panel);
    layout->addWidget(label);
    return label;
}

// Without autoFillBackground a plain child widget lets its parent show through, and the Window
// colour of its palette would have no effect.
void SetWindowColor(QWidget* widget, const QColor& color) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

}  // namespace

TfrmJovOptions::TfrmJovOptions(QWidget* parent, const TJovOptionPageContext& context)
    : TfrmJovDialog(parent), context_(context) {
    setObjectName(QStringLiteral("frmJovOptions"));
    setWindowTitle(Tr("Options"));
    SetFreeOnClose(false);
    resize(720, 520);

    lmdpnfOptionBackground = new QWidget(this);
    lmdpnfOptionBackground->setObjectName(QStringLiteral("lmdpnfOptionBackground"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(lmdpnfOptionBackground, 1);
    auto* body = new QHBoxLayout(lmdpnfOptionBackground);
    body->setContentsMargins(8, 8, 8, 8);
    body->setSpacing(8);

    lmdpnfOptionTreeBack = new QWidget(lmdpnfOptionBackground);
    lmdpnfOptionTreeBack->setObjectName(QStringLiteral("lmdpnfOptionTreeBack"));
    auto* treeSide = new QVBoxLayout(lmdpnfOptionTreeBack);
    treeSide->setContentsMargins(0, 0, 0, 0);
    treeSide->setSpacing(0);
    lmdpnfOptionTreeHeader = Panel(lmdpnfOptionTreeBack, "lmdpnfOptionTreeHeader");
    treeHeaderCaption_ = Caption(lmdpnfOptionTreeHeader, Tr("Options"));
    lmdpnfOptionTreeHeader->OnClick = [this] { lmdpnfOptionTreeHeaderClick(); };
    lmdpnfOptionTreeLine = Panel(lmdpnfOptionTreeBack, "lmdpnfOptionTreeLine");
    lmdpnfOptionTreeLine->setFixedHeight(1);
    cxtlOptions = new QTreeWidget(lmdpnfOptionTreeBack);
    cxtlOptions->setObjectName(QStringLiteral("cxtlOptions"));
    cxtlOptions->setColumnCount(2);
    cxtlOptions->setHeaderHidden(true);
    // Indentation and expand marks are drawn in column 0 by default, which is hidden here, so they
    // are moved to the title column.
    cxtlOptions->setTreePosition(colTitle);
    cxtlOptions->setFixedWidth(180);
    treeSide->addWidget(lmdpnfOptionTreeHeader);
    treeSide->addWidget(lmdpnfOptionTreeLine);
    treeSide->addWidget(cxtlOptions, 1);
    body->addWidget(lmdpnfOptionTreeBack);

    lmdpnfOptionMainBack = new QWidget(lmdpnfOptionBackground);
    lmdpnfOptionMainBack->setObjectName(QStringLiteral("lmdpnfOptionMainBack"));
    auto* mainSide = new QVBoxLayout(lmdpnfOptionMainBack);
    mainSide->setContentsMargins(0, 0, 0, 0);
    mainSide->setSpacing(0);
    lmdpnfOptionMain = Panel(lmdpnfOptionMainBack, "lmdpnfOptionMain");
    // Starts empty; cxtlOptionsFocusedNodeChanged fills it with the title of the focused node.
    mainCaption_ = Caption(lmdpnfOptionMain, QString());
    lmdpnfOptionValueLine = Panel(lmdpnfOptionMainBack, "lmdpnfOptionValueLine");
    lmdpnfOptionValueLine->setFixedHeight(1);
    cxpcOptions = new QTabWidget(lmdpnfOptionMainBack);
    cxpcOptions->setObjectName(QStringLiteral("cxpcOptions"));
    cxpcOptions->setDocumentMode(true);
    mainSide->addWidget(lmdpnfOptionMain);
    mainSide->addWidget(lmdpnfOptionValueLine);
    mainSide->addWidget(cxpcOptions, 1);
    body->addWidget(lmdpnfOptionMainBack, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 8);
    buttons->addStretch(1);
    btnOK = new QPushButton(acOk()->text(), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(acCancel()->text(), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // The buttons only trigger the dialog's actions, so a click takes the same path as the action
    // used in some other way.
    connect(btnOK, &QPushButton::clicked, acOk(), &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, acCancel(), &QAction::trigger);
    connect(acCancel(), &QAction::triggered, this, [this] { acCancelExecute(); });
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);

    BuildPageTree();
    // Connected after the tree is built, so no focus change can reach the handler while AddPage is
    // still filling the maps.
    connect(cxtlOptions, &QTreeWidget::currentItemChanged, this,
            [this] { cxtlOptionsFocusedNodeChanged(); });
    // A store passed in the context wins over the shared one, and with neither nothing is
    // reloaded. The reload comes before PreparePage asks the pages to load.
    if (TdmOptions* options = context_.Options ? context_.Options : dmOptions())
        options->Reload();
    cxpcOptions->tabBar()->hide();
    for (QWidget* heading : std::initializer_list<QWidget*>{mainCaption_, treeHeaderCaption_}) {
        SetHeadingFont(heading);
        QFont f = heading->font();
        f.setPointSize(10);
        heading->setFont(f);
    }
    // ThemeChanged reads the panels, the sheets and the plug-in grid, so the dialog registers for
    // themes once all of them exist.
    RegisterThemeClient();
}

TfrmJovOptions::~TfrmJovOptions() = default;

// A null parentNode puts the page at the top level. The frame moves from the dialog to its sheet,
// and the tab widget owns the sheet, so the pointers in sheets_ and frames_ do not own anything.
// Ids must differ, since a repeated id would replace the earlier map entries.
void TfrmJovOptions::AddPage(int id, const QString& title, QTreeWidgetItem* parentNode,
                             const char* sheetName, TJovOptionFrame* frame) {
    auto* node = parentNode ? new QTreeWidgetItem(parentNode) : new QTreeWidgetItem(cxtlOptions);
    node->setData(colId, Qt::DisplayRole, id);
    node->setText(colTitle, title);
    auto* sheet = new QWidget;
    sheet->setObjectName(QString::fromLatin1(sheetName));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(8, 8, 8, 8);
    frame->setParent(sheet);
    layout->addWidget(frame);
    cxpcOptions->addTab(sheet, title);
    sheets_[id] = sheet;
    frames_[id] = frame;
}

void TfrmJovOptions::BuildPageTree() {
    // These two pages come from registered factories, whereas the four below are created here
    // directly.
    framGeneralOptions = CreateJovOptionFrame(kOptionPageGeneral, context_, this);
    framDBOption = CreateJovOptionFrame(kOptionPageDatabase, context_, this);
    framArticle = new TframArticle(context_, this);
    framArticleEditorOptions = new TframArticleEditorOptions(context_, this);
    framCalendarSettings = new TframCalendarSettings(context_, this);
    framPluginOptions = new TframPluginOptions(context_, this);

    AddPage(kOptionPageGeneral, Tr("General"), nullptr, "cxtsGeneral", framGeneralOptions);
    AddPage(kOptionPageDatabase, QStringLiteral("Pennolo"), nullptr, "cxtsDatabase", framDBOption);
    AddPage(kOptionPageArticle, Tr("My Pennolo"), nullptr, "cxtsArticle", framArticle);
    // Top-level item 2 is "My Pennolo", the third page added above, so "Editor" is nested under
    // it. Inserting or moving a page before it changes that index.
    AddPage(kOptionPageEditor, Tr("Editor"), cxtlOptions->topLevelItem(2), "cxtsArticleEditor",
            framArticleEditorOptions);
    AddPage(kOptionPageCalendar, Tr("Calendar"), nullptr, "cxtsCalendar", framCalendarSettings);
    AddPage(kOptionPagePlugin, Tr("Plugin"), nullptr, "cxtsPlugin", framPluginOptions);
    framArticleEditorOptions->OnSelectPage = [this](int pageId) { FocusPage(pageId); };
    cxtlOptions->expandAll();
}

int TfrmJovOptions::ShowPage(int pageId) {
    PreparePage(pageId);
    return ShowModal();
}

// Loading overwrites what the pages show, so edits left from an earlier, cancelled opening are
// dropped.
void TfrmJovOptions::PreparePage(int pageId) {
    cxtlOptions->header()->setMinimumSectionSize(0);
    cxtlOptions->setColumnHidden(colId, true);
    cxpcOptions->tabBar()->hide();
    for (TJovOptionFrame* frame :
         {framDBOption, framGeneralOptions, static_cast<TJovOptionFrame*>(framArticle),
          static_cast<TJovOptionFrame*>(framArticleEditorOptions),
          static_cast<TJovOptionFrame*>(framCalendarSettings),
          static_cast<TJovOptionFrame*>(framPluginOptions)})
        frame->LoadSettings();
    // The first node is "General". It stays focused when pageId matches no node, for example 3,
    // which is not among the page ids.
    cxtlOptions->setCurrentItem(cxtlOptions->topLevelItem(0));
    FocusPage(pageId);
    // The signal is not sent when the current item stays the same, as when "General" is asked for
    // while already focused, so the sheet and the caption are set by a direct call.
    cxtlOptionsFocusedNodeChanged();
}

// The iterator also visits nested nodes, so "Editor" is found below its parent. An unknown id
// leaves the focus where it is.
void TfrmJovOptions::FocusPage(int pageId) {
    for (QTreeWidgetItemIterator it(cxtlOptions); *it; ++it)
        if ((*it)->data(colId, Qt::DisplayRole).toInt() == pageId)
            cxtlOptions->setCurrentItem(*it);
}

void TfrmJovOptions::cxtlOptionsFocusedNodeChanged() {
    QTreeWidgetItem* node = cxtlOptions->currentItem();
    // The tree can have no current item, and then the sheet and the caption stay as they are.
    if (!node)
        return;
    const auto sheet = sheets_.find(node->data(colId, Qt::DisplayRole).toInt());
    if (sheet != sheets_.end())
        cxpcOptions->setCurrentWidget(sheet->second);
    mainCaption_->setText(node->text(colTitle));
}

// The value for no focus is -1, because 0 is the id of "General".
int TfrmJovOptions::FocusedPageId() const {
    QTreeWidgetItem* node = cxtlOptions->currentItem();
    return node ? node->data(colId, Qt::DisplayRole).toInt() : -1;
}

QString TfrmJovOptions::HeadingText() const {
    return mainCaption_->text();
}

TJovOptionFrame* TfrmJovOptions::Frame(int pageId) const {
    const auto it = frames_.find(pageId);
    return it == frames_.end() ? nullptr : it->second;
}

// Both passes follow one order, with the database page first. A false from either pass sets mrNone
// and returns before the base method is reached, so the dialog is not accepted; pages after a
// failed save are not asked to save.
void TfrmJovOptions::acOkExecute() {
    const std::initializer_list<TJovOptionFrame*> order = {
        framDBOption,         framGeneralOptions, framArticle, framArticleEditorOptions,
        framCalendarSettings, framPluginOptions};
    // Every page is checked before any page writes, so a refusal leaves
    // nothing half saved.
    for (TJovOptionFrame* frame : order)
        if (!frame->ValidateSettings()) {
            SetModalResult(mrNone);
            return;
        }
    for (TJovOptionFrame* frame : order)
        if (!frame->SaveSettings()) {
            SetModalResult(mrNone);
            return;
        }
    TfrmJovDialog::acOkExecute();
}

void TfrmJovOptions::acCancelExecute() {
    SetModalResult(mrCancel);
    // A dialog shown without a modal run has nobody waiting for the result, so it closes itself
    // here.
    if (!IsShownModal())
        close();
}

void TfrmJovOptions::ThemeChanged(const TJovThemeInfoRec& theme) {
    // The lock needs a name: an unnamed temporary would be destroyed at the end of this statement
    // and painting would resume before the colours are set.
    const TUpdatesLock lock(this);
    TfrmJovDialog::ThemeChanged(theme);
    for (const auto& [id, sheet] : sheets_)
        SetWindowColor(sheet, Qt::white);
    for (TJovGradientPanel* panel : {lmdpnfOptionTreeHeader, lmdpnfOptionMain}) {
        panel->SetGradient(ColorToQColor(theme.GroupPanelGradientStart),
                           ColorToQColor(theme.GroupPanelGradientEnd));
        for (QLabel* label : panel->findChildren<QLabel*>()) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, ColorToQColor(theme.GroupPanelFontColor));
            label->setPalette(palette);
        }
    }
    for (TJovGradientPanel* line : {lmdpnfOptionTreeLine, lmdpnfOptionValueLine}) {
        // The same colour at both ends turns the gradient into a solid line one pixel high.
        line->SetGradient(ColorToQColor(theme.GroupPanelBorderColor),
                          ColorToQColor(theme.GroupPanelBorderColor));
        line->SetBevelColor(ColorToQColor(theme.GroupPanelBorderColor));
    }
    for (QWidget* back : {lmdpnfOptionTreeBack, lmdpnfOptionMainBack})
        back->setProperty("BevelColor", ColorToQColor(theme.GroupPanelBorderColor));
    SetWindowColor(lmdpnfOptionBackground, ColorToQColor(theme.LightBackground));
    if (framPluginOptions)
        framPluginOptions->cxgAvailPlugin->setProperty("SkinName", theme.SkinName);
}
