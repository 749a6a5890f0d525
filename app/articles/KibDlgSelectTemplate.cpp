#include "KibDlgSelectTemplate.h"

#include "CoreLog.h"
#include "DataSetModel.h"
#include "KibDataTemplate.h"
#include "KibLibDlg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QAction* Action(QObject* owner, const char* name, const QString& caption, const QString& hint) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    return action;
}

QPushButton* Button(QAction* action, QWidget* parent, const char* name) {
    auto* button = new QPushButton(action->text(), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(action->toolTip());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setEnabled(action->isEnabled()); });
    return button;
}

TClientDataSet* Templates() {
    return dmTemplate() ? &dmTemplate()->cdsTemplateClone : nullptr;
}

}  // namespace

TfrmKibDlgSelectTemplate::TfrmKibDlgSelectTemplate(QWidget* parent) : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgSelectTemplate"));
    setWindowTitle(QStringLiteral("Select Template"));
    newTemplate_ =
        Action(this, "acNewTemplate", QStringLiteral("&New..."), QStringLiteral("New Template..."));
    edit_ = Action(this, "acEditTemplate", QStringLiteral("&Edit..."),
                   QStringLiteral("Edit Template..."));
    delete_ = Action(this, "acDeleteTemplate", QStringLiteral("&Delete"),
                     QStringLiteral("Delete Template"));
    newArticle_ = Action(this, "acNewArticleFromTemplate",
                         QStringLiteral("Create &Article From Selected Template..."), QString());
    newTask_ = Action(this, "acNewTaskFromSelectedTemplate",
                      QStringLiteral("Create &Task From Selected Template..."), QString());
    close_ = Action(this, "acClose", QStringLiteral("&Close"), QStringLiteral("Close"));
    const char* pageNames[] = {"acFirstPage", "acPreviousPage", "acNextPage", "acLastPage"};
    const char* pageCaptions[] = {"<<", "<", ">", ">>"};
    const char* pageHints[] = {"First Page", "Previous Page", "Next Page", "Last Page"};
    for (int i = 0; i < 4; ++i)
        pages_[i] = Action(this, pageNames[i], QString::fromLatin1(pageCaptions[i]),
                           QString::fromLatin1(pageHints[i]));

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("cxpcTemplateSelection"));
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxtsTemplate"));
    tabs->addTab(tab, QStringLiteral("Templates"));

    auto* list = new QGroupBox(QStringLiteral("Template List"), tab);
    list->setObjectName(QStringLiteral("gbTemplateList"));
    grid_ = new QTableView(list);
    grid_->setObjectName(QStringLiteral("cxgTemplateList"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setShowGrid(false);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->addWidget(grid_);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(Button(newTemplate_, list, "btnNewTemplate"));
    listButtons->addWidget(Button(edit_, list, "btnEdit"));
    listButtons->addWidget(Button(delete_, list, "btnDelete"));
    listLayout->addLayout(listButtons);

    preview_ = new QGroupBox(QStringLiteral("Page %d of %d"), tab);
    preview_->setObjectName(QStringLiteral("gbPreview"));
    zoom_ = new QComboBox(preview_);
    zoom_->setObjectName(QStringLiteral("cxcbZoom"));
    zoom_->addItems(
        {"200%", "150%", "100%", "75%", "50%", "25%", "10%", "Page Width", "Whole Page"});
    zoom_->setCurrentIndex(8);
    pageNo_ = new QLineEdit(preview_);
    pageNo_->setObjectName(QStringLiteral("cxedPageNo"));
    pageNo_->installEventFilter(this);
    auto* previewLayout = new QVBoxLayout(preview_);
    auto* previewArea = new QWidget(preview_);
    previewArea->setMinimumSize(220, 160);
    previewLayout->addWidget(previewArea, 1);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(zoom_);
    const char* pageButtons[] = {"btnFirst", "btnPrevious", "btnNext", "btnLast"};
    for (int i = 0; i < 2; ++i)
        pageRow->addWidget(Button(pages_[i], preview_, pageButtons[i]));
    pageRow->addWidget(pageNo_);
    for (int i = 2; i < 4; ++i)
        pageRow->addWidget(Button(pages_[i], preview_, pageButtons[i]));
    previewLayout->addLayout(pageRow);

    auto* tabLayout = new QHBoxLayout(tab);
    tabLayout->addWidget(list, 1);
    tabLayout->addWidget(preview_, 1);

    create_ = new QToolButton(this);
    create_->setObjectName(QStringLiteral("cxbtnCreate"));
    create_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(create_);
    menu->setObjectName(QStringLiteral("pmCreate"));
    menu->addAction(newArticle_);
    menu->addAction(newTask_);
    create_->setMenu(menu);
    cancel_ = Button(close_, this, "btnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(create_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    resize(640, 400);

    connect(newArticle_, &QAction::triggered, this, [this] { acNewArticleFromTemplateExecute(); });
    connect(newTask_, &QAction::triggered, this,
            [this] { acNewTaskFromSelectedTemplateExecute(); });
    connect(delete_, &QAction::triggered, this, [this] { acDeleteTemplateExecute(); });
    connect(edit_, &QAction::triggered, this, [this] { acEditTemplateExecute(); });
    connect(close_, &QAction::triggered, this, [this] { acCloseExecute(); });
    connect(acCancel(), &QAction::triggered, this, [this] { acCloseExecute(); });
    for (QAction* page : pages_)
        connect(page, &QAction::triggered, this, [this] { UpdatePreviewControls(); });

    // Only stored templates are offered.
    if (TdmTemplate* module = dmTemplate()) {
        TClientDataSet& clone = module->cdsTemplateClone;
        clone.CloneCursor(module->cdsTemplate, true);
        clone.SetFilter(QStringLiteral("FileState > 0"));
        clone.SetFiltered(true);
        model_ = std::make_unique<TDataSetModel>(
            clone, QStringList{QStringLiteral("CVKDTP_TEMPLATE_TITLE")});
        model_->SetCaptions(QStringList{QStringLiteral("Template Title")});
        grid_->setModel(model_.get());
        connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    if (current.isValid() && Templates())
                        Templates()->GotoBookmark(model_->BookmarkOfRow(current.row()));
                    UpdatePreviewControls();
                });
        connect(model_.get(), &QAbstractItemModel::modelReset, this, [this] { UpdateEnabling(); });
        connect(model_.get(), &QAbstractItemModel::rowsRemoved, this, [this] { UpdateEnabling(); });
    }
    UpdateEnabling();
}

TfrmKibDlgSelectTemplate::~TfrmKibDlgSelectTemplate() {
    grid_->setModel(nullptr);
}

void TfrmKibDlgSelectTemplate::Prepare(bool SetupMode, uint8_t EntryKind) {
    entryKind_ = EntryKind;
    create_->setPopupMode(QToolButton::MenuButtonPopup);
    newArticle_->setText(QStringLiteral("Create &Entry From Selected Template..."));
    newArticle_->setToolTip(QStringLiteral("Create Entry From Selected Template..."));
    create_->setDefaultAction(EntryKind != 0 ? newArticle_ : newTask_);
    if (SetupMode) {
        setWindowTitle(QStringLiteral("Template Setup"));
        create_->hide();
        create_->setFocusPolicy(Qt::NoFocus);
        cancel_->setDefault(true);
    } else {
        setWindowTitle(QStringLiteral("Insert Template"));
    }
    UpdateEnabling();
}

int TfrmKibDlgSelectTemplate::Execute(bool SetupMode, uint8_t EntryKind) {
    Prepare(SetupMode, EntryKind);
    return ShowModal();
}

int32_t TfrmKibDlgSelectTemplate::FocusedId() {
    TClientDataSet* list = Templates();
    if (!list || !list->Active() || list->IsEmpty())
        return 0;
    return list->FieldValue(QStringLiteral("CVKDTP_ID")).toInt();
}

void TfrmKibDlgSelectTemplate::UpdatePreviewControls() {
    const bool any = FocusedId() != 0;
    for (QAction* page : pages_)
        page->setEnabled(any);
    pageNo_->setEnabled(any);
    zoom_->setEnabled(any);
    if (!any)
        preview_->setTitle(QStringLiteral("No Selected Template"));
    UpdateEnabling();
}

void TfrmKibDlgSelectTemplate::UpdateEnabling() {
    TClientDataSet* list = Templates();
    const bool any = list && list->Active() && !list->IsEmpty();
    delete_->setEnabled(any);
    edit_->setEnabled(any);
    create_->setEnabled(any);
    newArticle_->setEnabled(any);
    newTask_->setEnabled(any);
}

void TfrmKibDlgSelectTemplate::acNewArticleFromTemplateExecute() {
    templateId_ = FocusedId();
    entryKind_ = 1;
    SetModalResult(mrOk);
}

void TfrmKibDlgSelectTemplate::acNewTaskFromSelectedTemplateExecute() {
    templateId_ = FocusedId();
    entryKind_ = 0;
    SetModalResult(mrOk);
}

void TfrmKibDlgSelectTemplate::acDeleteTemplateExecute() {
    TClientDataSet* list = Templates();
    const int32_t id = FocusedId();
    if (list && id != 0) {
        const QString title = list->FieldValue(QStringLiteral("CVKDTP_TEMPLATE_TITLE")).toString();
        if (AskYesNo(QStringLiteral("Do you want to delete \"%1\"?").arg(title), this) == IDYES) {
            try {
                dmTemplate()->DeleteTemplate(id);
            } catch (const std::exception& e) {
                qCWarning(lcCore) << "template not deleted:" << e.what();
                ShowErrorMessage(ExceptionMessage(e), this);
            }
        }
    }
    UpdatePreviewControls();
}

void TfrmKibDlgSelectTemplate::acEditTemplateExecute() {
    UpdatePreviewControls();
}

void TfrmKibDlgSelectTemplate::acCloseExecute() {
    SetModalResult(mrCancel);
}

bool TfrmKibDlgSelectTemplate::cxedPageNoKeyPress(QChar key) {
    if (key == u'\r' || key == u'\n')
        return false;
    if (key.unicode() >= 32 && !key.isDigit()) {
        if (OnBeep)
            OnBeep();
        else
            QApplication::beep();
        return false;
    }
    return true;
}

bool TfrmKibDlgSelectTemplate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pageNo_ && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && !cxedPageNoKeyPress(text.front()))
            return true;
    }
    return TfrmJovDialog::eventFilter(watched, event);
}
