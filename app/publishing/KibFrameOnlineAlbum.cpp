/*
 * Shows online albums as a tree bound to a data module that the frame owns, and reports clicks,
 * keys and right clicks through callbacks. A click first moves the tree's current node and then
 * asks data_ for the focused record, so the two positions have to stay in step. While data_
 * reports no account, the tree gives way to a set-up panel; OnChange from the data repeats that
 * choice. The destructor takes the tree off the data before the data is freed.
 */
#include "KibFrameOnlineAlbum.h"

#include "DataSet.h"
#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "JebSkinManager.h"
#include "KibLibDlg.h"
#include "KibObjThemeManager.h"
#include "KibTreeNodes.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString ResourceText(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

// Any cell of the row will do, as the type is read from the hidden type column beside it.
bool CheckableRow(const QModelIndex& index) {
    return IsCheckableStorageType(
        index.siblingAtColumn(TframOnlineAlbum::colType).data(Qt::EditRole).toInt());
}

// A box on the rows that can be ticked; the frame's click toggles, once.
class TStorageTickDelegate final : public TJebCheckColumnDelegate {
public:
    using TJebCheckColumnDelegate::TJebCheckColumnDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        TJebCheckColumnDelegate::initStyleOption(option, index);
        // The flag is taken off after the base class has filled in the option; done before, the
        // base could set it again.
        if (!CheckableRow(index))
            option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
    }
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                     const QModelIndex&) override {
        // The delegate leaves clicks to NodeClicked. If both toggled, one click would set the tick
        // and take it away again.
        return false;
    }
};

QFrame* Panel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::Box);
    panel->setLineWidth(1);
    return panel;
}

}  // namespace

std::function<void(QWidget* owner, uint8_t mode)>& TframOnlineAlbum::SetupHook() {
    // One hook serves all frames; while it is empty, the set-up button shows a message instead.
    static std::function<void(QWidget*, uint8_t)> hook;
    return hook;
}

TframOnlineAlbum::TframOnlineAlbum(QWidget* owner, uint8_t mode, TdmImageUploadMethod* module)
    : QWidget(owner), data_(std::make_unique<TdmOnlineAlbum>(module)), mode_(mode) {
    setObjectName(QStringLiteral("framOnlineAlbum"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new TJebDBTreeList(this);
    tree_->setObjectName(QStringLiteral("cxdbtlOnlineAlbum"));
    layout->addWidget(tree_);
    // The column constants count along this list of fields, so its order cannot change without
    // them.
    tree_->Bind(&data_->View(), QStringLiteral("Id"), QStringLiteral("Pid"),
                {QStringLiteral("Name"), QStringLiteral("Pid"), QStringLiteral("Id"),
                 QStringLiteral("AlbumType"), QStringLiteral("ConfigAsWebAlbum"),
                 QStringLiteral("Selection")});
    // Records whose Pid is 0 become the top level of the tree.
    tree_->Model()->SetRootValue(0);
    tree_->SetImages(
        [](const QVariant& image) {
            return image.isNull() ? QVariant() : TreeNodeIcon(image.toInt());
        },
        QStringLiteral("ImageIndex"));
    tree_->SetColumnCaption(colName, ResourceText("Name"));
    tree_->SetColumnCaption(colWebAlbum, ResourceText("Web Album"));
    tree_->SetColumnCaption(colSelection, QStringLiteral(" "));
    for (const int column : {int(colWebAlbum), int(colSelection)})
        tree_->setItemDelegateForColumn(column, new TStorageTickDelegate(tree_));
    for (const int hidden : {int(colPid), int(colId), int(colType)})
        tree_->setColumnHidden(hidden, true);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(colName, QHeaderView::Stretch);
    SetHeadersVisible(false);
    SetBorderVisible(false);
    SetSelectionColumnVisible(false);
    SetWebAlbumColumnVisible(false);

    noWebAlbumCover_ = Panel(this, "lmdpnfNoWebAlbumCover");
    noWebAlbumCover_->setStyleSheet(
        QStringLiteral("#lmdpnfNoWebAlbumCover { background: white; }"));
    noWebAlbum_ = Panel(this, "lmdpnfNoWebAlbum");
    noWebAlbum_->setFixedSize(220, 90);
    auto* panel = new QVBoxLayout(noWebAlbum_);
    label_ = new QLabel(
        mode == 2 ? ResourceText("Set up Online Storage.") : ResourceText("Set up Web Album."),
        noWebAlbum_);
    label_->setObjectName(QStringLiteral("lblNoWebAlbum"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    setup_ = new QPushButton(ResourceText("&Setup"), noWebAlbum_);
    setup_->setObjectName(QStringLiteral("btnSetupWebAlbum"));
    setup_->setProperty("Tag", int(mode));
    panel->addWidget(label_);
    panel->addWidget(setup_, 0, Qt::AlignCenter);
    noBlogAccount_ = Panel(this, "lmdpnfNoBlogAccount");
    (void)new QLabel(ResourceText("You have not yet set up your account."), noBlogAccount_);
    noBlogAccount_->hide();
    connect(setup_, &QPushButton::clicked, this, [this] {
        if (SetupHook())
            SetupHook()(this, mode_);
        else
            ShowInfoMessage(QStringLiteral("The storage set-up is not available."), this);
        // The set-up may have added nodes, and a tree view shows new nodes collapsed.
        FullExpand();
    });

    tree_->OnNodeClick = [this](const QModelIndex& index) { NodeClicked(index); };
    connect(tree_, &QTreeView::doubleClicked, this,
            [this](const QModelIndex&) { Fire(OnAlbumOpen); });
    tree_->OnFocusedNodeChanged = [this] {
        // An empty view has no record to take an id from.
        if (OnFocusedAlbumChanged && !data_->View().IsEmpty())
            OnFocusedAlbumChanged(data_->View().FieldByName(QStringLiteral("Id")).AsInteger(),
                                  data_->GetFocusedAlbumType());
    };
    tree_->OnKeyUp = [this](QKeyEvent* event) {
        // Only the bare keys count: Shift+Delete does not fire OnAlbumDelete.
        if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            return;
        if (event->key() == Qt::Key_Delete)
            Fire(OnAlbumDelete);
        else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            Fire(OnAlbumSelect);
    };
    tree_->OnMouseUp = [this](QMouseEvent* event) {
        if (event->button() != Qt::RightButton)
            return;
        const QModelIndex at = tree_->indexAt(event->position().toPoint());
        if (!at.isValid())
            return;
        // The node under the pointer is focused first, or the popup would get the type of the
        // album that was focused before. The position is passed in screen coordinates.
        tree_->setCurrentIndex(at.siblingAtColumn(colName));
        if (OnAlbumContextPopup)
            OnAlbumContextPopup(data_->GetFocusedAlbumType(), event->globalPosition().toPoint().x(),
                                event->globalPosition().toPoint().y());
    };
    data_->OnChange = [this] {
        FullExpand();
        UpdateEmptyState();
    };
    theme_ = std::make_unique<TJovThemeClient>();
    theme_->SetOnThemeChanged([this](const TJovThemeInfoRec& theme) {
        const QString colour = ColorToQColor(theme.ThemeBorder).name();
        noWebAlbum_->setStyleSheet(
            QStringLiteral("#lmdpnfNoWebAlbum { border: 1px solid %1; }").arg(colour));
    });
    // Applied once the handler is set, so that the handler can colour the panel's border for the
    // current theme.
    theme_->ApplyCurrentTheme();
    data_->View().First();
    SetListKind(0);
    FullExpand();
}

TframOnlineAlbum::~TframOnlineAlbum() {
    // Child widgets are deleted only in QWidget's destructor, after data_ is gone. The handlers
    // and the binding are therefore removed first, or the tree could still reach freed data.
    tree_->OnNodeClick = nullptr;
    tree_->OnFocusedNodeChanged = nullptr;
    tree_->OnKeyUp = nullptr;
    tree_->OnMouseUp = nullptr;
    tree_->disconnect(this);
    tree_->Bind(nullptr, {}, {}, {});
    data_.reset();
}

void TframOnlineAlbum::SetListKind(uint8_t kind) {
    listKind_ = kind;
    data_->SetListKind(kind);
    UpdateEmptyState();
}

void TframOnlineAlbum::UpdateEmptyState() {
    noBlogAccount_->hide();
    // The test is for an account, not for rows, so an account without albums still shows the tree.
    const bool hasAccount = data_->HasAccount();
    tree_->setVisible(hasAccount);
    noWebAlbum_->setVisible(!hasAccount);
    noWebAlbumCover_->setVisible(!hasAccount);
}

void TframOnlineAlbum::LocateAlbum(const TVeySelectedAlbumRec& album) {
    BeginUpdate();
    data_->FocusAlbum(album);
    EndUpdate();
}

void TframOnlineAlbum::FocusDefault() {
    // One account is focused directly; with none, or with two or more, the root is taken.
    if (data_->Controller().GetAccountCount() == 1)
        data_->Controller().FocusFirstAccount();
    else
        data_->Controller().FocusRoot();
}

void TframOnlineAlbum::NodeClicked(const QModelIndex& index) {
    if (!index.isValid())
        return;
    // The toggles and events below use the focused record, so the clicked node must become current
    // first. The name column is used whichever cell was hit.
    tree_->setCurrentIndex(index.siblingAtColumn(colName));
    if (checkOnClick_) {
        // A hidden column is not toggled. If both columns are visible, one click toggles both
        // fields.
        if (!tree_->isColumnHidden(colSelection))
            data_->ToggleFocused(QStringLiteral("Selection"));
        if (!tree_->isColumnHidden(colWebAlbum))
            data_->ToggleFocused(QStringLiteral("ConfigAsWebAlbum"));
    }
    // Both events come after the toggles, and select comes before click. Fire reads the album
    // afresh for each.
    Fire(OnAlbumSelect);
    Fire(OnAlbumClick);
}

void TframOnlineAlbum::Fire(const std::function<void(const TVeySelectedAlbumRec&)>& event) {
    if (!event)
        return;
    TVeySelectedAlbumRec album;
    data_->GetFocusedAlbum(album);
    event(album);
}

void TframOnlineAlbum::BeginUpdate() {
    tree_->BeginUpdate();
}

void TframOnlineAlbum::EndUpdate() {
    tree_->EndUpdate();
}

void TframOnlineAlbum::FullExpand() {
    tree_->expandAll();
}

void TframOnlineAlbum::FullCollapse() {
    tree_->collapseAll();
}

void TframOnlineAlbum::MakeFocusedVisible() {
    // Opens the nodes above the current one and leaves its own children as they are. Without a
    // current node the parent is invalid and the loop does not run.
    for (QModelIndex at = tree_->currentIndex().parent(); at.isValid(); at = at.parent())
        tree_->expand(at);
}

int32_t TframOnlineAlbum::SiblingId(int step) {
    const QModelIndex current = tree_->currentIndex();
    if (!current.isValid())
        return 0;
    // On the first row a step of -1 asks for row -1, which gives an invalid index and so the
    // result 0. Past the last row it is the same.
    const QModelIndex sibling = current.sibling(current.row() + step, colId);
    return sibling.isValid() ? sibling.data(Qt::EditRole).toInt() : 0;
}

int32_t TframOnlineAlbum::GetNextSiblingId() {
    return SiblingId(1);
}

int32_t TframOnlineAlbum::GetPrevSiblingId() {
    return SiblingId(-1);
}

void TframOnlineAlbum::SetHeadersVisible(bool value) {
    tree_->SetShowHeaders(value);
}

void TframOnlineAlbum::SetBorderVisible(bool value) {
    tree_->setFrameShape(value ? QFrame::StyledPanel : QFrame::NoFrame);
    // The constructor calls this before the cover exists.
    if (noWebAlbumCover_)
        noWebAlbumCover_->setLineWidth(value ? 1 : 0);
}

void TframOnlineAlbum::SetSelectionColumnVisible(bool value) {
    tree_->setColumnHidden(colSelection, !value);
}

void TframOnlineAlbum::SetWebAlbumColumnVisible(bool value) {
    tree_->setColumnHidden(colWebAlbum, !value);
}

void TframOnlineAlbum::SetTreeEnabled(bool value) {
    // Disables the whole frame, the set-up button included, and not just the tree.
    setEnabled(value);
    tree_->setStyleSheet(value ? QStringLiteral("QTreeView { background: white; }")
                               : QStringLiteral("QTreeView { background: #f0f0f0; }"));
}

void TframOnlineAlbum::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    noWebAlbumCover_->setGeometry(rect());
    // In a frame of 400 by 300, the panel of 220 by 90 goes to (90, 105). It is raised last, so
    // that the cover filling the frame does not hide it.
    noWebAlbum_->move(qRound((width() - noWebAlbum_->width()) / 2.0),
                      qRound((height() - noWebAlbum_->height()) / 2.0));
    noWebAlbum_->raise();
}
