/*
 * Shows the attributes and events of one HTML element in two grids and writes the edited pairs
 * back on OK. Execute loads the caller's pairs into the data sets of the module, Bind puts a fresh
 * model over each set, and the grids edit through those models. A delegate picks the editor of
 * each value: a drop-down when the module knows a value list for the attribute, a plain line
 * otherwise. The grids and delegates only borrow the models and the module, which the dialog owns,
 * so the order of building and letting go matters.
 */
#include "KibDlgHTMLPropertyEditor.h"

#include "DataSetModel.h"
#include "KibDataHTMLProperty.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The name column is read-only; only the values are edited.
class TValueOnlyModel final : public TDataSetModel {
public:
    using TDataSetModel::TDataSetModel;
    // The grids open an editor on every trigger, so the names are protected here by taking the
    // editable flag from column 0; the value column keeps what the base model grants.
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags result = TDataSetModel::flags(index);
        if (index.column() == 0)
            result &= ~Qt::ItemIsEditable;
        return result;
    }
};

// Attribute values with allowed values edit in a drop-down of them; the
// others, and every event's script, in a single-line box.
class TValueDelegate final : public QStyledItemDelegate {
public:
    TValueDelegate(TdmHTMLProperty* module, QObject* parent)
        : QStyledItemDelegate(parent), module_(module) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // A null item means that no value list applies, and the cell gets a frameless line edit
        // that fills it.
        const TKibValueComboItem* item = Combo(index);
        if (!item) {
            auto* line = new QLineEdit(parent);
            line->setFrame(false);
            return line;
        }
        auto* combo = new QComboBox(parent);
        combo->setObjectName(item->Name);
        combo->setEditable(false);
        // This is a copy, so the sorting below leaves the list held by the module in its own
        // order.
        QStringList items = item->Items;
        // With the items "", "right", "Left" the first is set aside, the rest sort without regard
        // to case, and the drop-down shows "", "Left", "right". A list of one item has nothing to
        // sort.
        if (item->Sorted && items.size() > 1) {
            // The empty item stays first.
            QStringList values = items.mid(1);
            values.sort(Qt::CaseInsensitive);
            items = QStringList{items.first()} + values;
        }
        combo->addItems(items);
        (void)option;
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString value = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const int at = combo->findText(value);
            // A stored value that is not in the list is appended, so that opening the editor does
            // not lose it. The search is case-sensitive: with "left" and "right" listed, "LEFT"
            // gives -1, is added at index 2 and is then selected. An empty value that is not
            // listed leaves the box without a selection.
            if (at < 0 && !value.isEmpty())
                combo->addItem(value);
            combo->setCurrentIndex(at < 0 ? combo->findText(value) : at);
            return;
        }
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(value);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentText(), Qt::EditRole);
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            model->setData(index, line->text(), Qt::EditRole);
    }

private:
    // Finds the value list for the attribute named in column 0 of the same row, or null for a
    // plain line edit. The result belongs to the module and must not be deleted.
    [[nodiscard]] const TKibValueComboItem* Combo(const QModelIndex& index) const {
        if (!module_ || index.model() == nullptr)
            return nullptr;
        // The index points at the value cell, so the name is read from its neighbour in column 0.
        const QString name = index.sibling(index.row(), 0).data(Qt::DisplayRole).toString();
        // Only the attribute grid has drop-downs; an event never names one.
        return index.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString() ==
                       QStringLiteral("Attribute")
                   ? module_->FindValueEditor(name)
                   : nullptr;
    }

    // Borrowed from the dialog; null for the events grid, which makes Combo give null at once.
    TdmHTMLProperty* module_;
};

// Both grids are set up alike and start without a model; Bind supplies it once the data is loaded.
QTableView* MakeGrid(QWidget* parent, const char* name) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setWordWrap(false);
    return grid;
}

}  // namespace

// The module is made in the initializer list because the attribute delegate created in the body
// takes its raw pointer.
TfrmKibDlgHTMLPropertyEditor::TfrmKibDlgHTMLPropertyEditor(QWidget* parent,
                                                           IPtr<IGistrel> resources)
    : TfrmJovDialog(parent), module_(std::make_unique<TdmHTMLProperty>(std::move(resources))) {
    setObjectName(QStringLiteral("frmKibDlgHTMLPropertyEditor"));
    setWindowTitle(QCoreApplication::translate("Tarnwick", "HTML Property Editor"));
    setFont(QApplication::font());

    lblTag_ = new QLabel(this);
    lblTag_->setObjectName(QStringLiteral("lblTag"));
    SetHeadingFont(lblTag_);
    lblHeading_ = new QLabel(this);
    lblHeading_->setObjectName(QStringLiteral("lblHeading"));
    lblHeading_->setWordWrap(true);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("cxpcProperties"));
    attributes_ = MakeGrid(pages_, "cxgAttributes");
    events_ = MakeGrid(pages_, "cxgEvents");
    pages_->addTab(attributes_, QCoreApplication::translate("Tarnwick", "Attibutes"));
    pages_->addTab(events_, QCoreApplication::translate("Tarnwick", "Events"));
    // A view does not own its item delegate, so each delegate gets its grid as parent and is
    // deleted with it.
    attributes_->setItemDelegate(new TValueDelegate(module_.get(), attributes_));
    events_->setItemDelegate(new TValueDelegate(nullptr, events_));

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("btnOk"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* heading = new QHBoxLayout;
    heading->addWidget(lblTag_);
    heading->addWidget(lblHeading_, 1);
    layout->addLayout(heading);
    layout->addWidget(pages_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    resize(460, 400);

    connect(ok_, &QPushButton::clicked, this, [this] { acOkExecute(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(acCancel(), &QAction::triggered, this, [this] { SetModalResult(mrCancel); });
}

// The members are destroyed before the base class deletes the child widgets, so the grids would
// otherwise outlive their models for a moment.
TfrmKibDlgHTMLPropertyEditor::~TfrmKibDlgHTMLPropertyEditor() {
    // The views go before the lists they show.
    attributes_->setModel(nullptr);
    events_->setModel(nullptr);
}

// Expects the module to be loaded. The grids drop the old models first, because assigning the new
// ones deletes those.
void TfrmKibDlgHTMLPropertyEditor::Bind() {
    attributes_->setModel(nullptr);
    events_->setModel(nullptr);
    // The first name becomes column 0, which is read-only, and the second column 1. Combo compares
    // the header of column 0 with "Attribute", so a change of that text here would cost the grid
    // its drop-downs.
    attributeModel_ = std::make_unique<TValueOnlyModel>(
        module_->cdsUIAttributes,
        QStringList{QStringLiteral("Attribute"), QStringLiteral("Value")});
    eventModel_ = std::make_unique<TValueOnlyModel>(
        module_->cdsUIEvents, QStringList{QStringLiteral("Event"), QStringLiteral("Value")});
    attributes_->setModel(attributeModel_.get());
    events_->setModel(eventModel_.get());
    attributes_->setColumnWidth(0, 150);
    events_->setColumnWidth(0, 150);
}

// Returns the modal result. The caller's pairs are read before the dialog is shown and replaced
// only after mrOk.
int TfrmKibDlgHTMLPropertyEditor::Execute(uint8_t TagKind, TJovHTMLPropertiesArray& Properties) {
    const QString tag = JovHTMLTagName(TagKind);
    lblTag_->setText(QStringLiteral("<%1>").arg(tag));
    lblHeading_->setText(QCoreApplication::translate(
                             "Tarnwick", "Configure attributes and JavaScript events for <%1> tag")
                             .arg(tag));
    // The texts hold a tag in angle brackets; with the default automatic format a label could take
    // it for markup and not show it.
    lblTag_->setTextFormat(Qt::PlainText);
    lblHeading_->setTextFormat(Qt::PlainText);
    module_->Load(TagKind, Properties);
    Bind();
    const int result = ShowModal();
    if (result == mrOk) {
        // A value still in its editor counts.
        QWidget* editor = QApplication::focusWidget();
        // The focused widget counts only if it lies inside one of the two grids; a button, for
        // example, is passed over. The slot is protected in the view class, hence the call by
        // name.
        for (QTableView* grid : {attributes_, events_}) {
            if (editor && grid->viewport()->isAncestorOf(editor))
                QMetaObject::invokeMethod(grid, "commitData", Q_ARG(QWidget*, editor));
        }
        // This must follow the commit above, since it collects the values from the data sets and
        // not from the editors.
        module_->GetProperties(Properties);
    }
    return result;
}
