#include "JebLibUIcxGrid.h"

#include "IniFile.h"
#include "Registry.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QTableView>
#include <QTreeView>

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kVersionNo = QStringLiteral("VersionNo");
const QString kLayout = QStringLiteral("Layout");

QHeaderView* HeaderOf(QAbstractItemView* view) {
    if (auto* tree = qobject_cast<QTreeView*>(view))
        return tree->header();
    if (auto* table = qobject_cast<QTableView*>(view))
        return table->horizontalHeader();
    return nullptr;
}

QString ViewKey(QAbstractItemView* view) {
    return view->objectName().isEmpty() ? QStringLiteral("View") : view->objectName();
}

}  // namespace

struct TJebLibUIcxGrid::TCustomization {
    QPointer<QAbstractItemView> View;
    std::unique_ptr<QListWidget> Form;
};

TJebLibUIcxGrid::TJebLibUIcxGrid(QWidget* grid, QAction* action, const QString& defaultPath,
                                 const QString& path, int storageKind, int version, bool children)
    : grid_(grid),
      action_(action),
      path_(path),
      defaultPath_(defaultPath),
      storageKind_(storageKind),
      version_(version),
      children_(children),
      ini_(std::make_unique<TIniFile>(path)) {
    if (!defaultPath_.isEmpty())
        StoreTo(defaultPath_);
    if (storageKind_ == kStorageIni) {
        if (ini_->ReadInteger(kGeneral, kVersionNo, 1) == version_) {
            RestoreFromIni();
        } else {
            // A layout of another version is dropped; the designed one stays.
            ini_.reset();
            QFile::remove(path_);
            ini_ = std::make_unique<TIniFile>(path_);
        }
    } else if (storageKind_ == kStorageRegistry) {
        RestoreFrom(path_);
    }
    if (action_) {
        action_->setCheckable(true);
        QObject::connect(action_, &QAction::triggered, action_, [this](bool checked) {
            const QList<QAbstractItemView*> views = Views();
            if (!views.isEmpty())
                SetCustomizing(views.first(), checked);
        });
    }
}

TJebLibUIcxGrid::~TJebLibUIcxGrid() {
    for (QAbstractItemView* view : Views())
        SetCustomizing(view, false);
    if (storageKind_ == kStorageIni) {
        StoreToIni();
        ini_->WriteInteger(kGeneral, kVersionNo, version_);
    } else if (storageKind_ == kStorageRegistry) {
        StoreTo(path_);
    }
}

QList<QAbstractItemView*> TJebLibUIcxGrid::Views() const {
    QList<QAbstractItemView*> views;
    if (!grid_)
        return views;
    auto* own = qobject_cast<QAbstractItemView*>(grid_);
    if (own)
        views.append(own);
    // A view alone keeps only its own layout unless its children are asked for.
    if (!own || children_)
        views.append(grid_->findChildren<QAbstractItemView*>());
    return views;
}

void TJebLibUIcxGrid::StoreToIni() const {
    for (QAbstractItemView* view : Views()) {
        if (QHeaderView* header = HeaderOf(view))
            ini_->WriteString(ViewKey(view), kLayout,
                              QString::fromLatin1(header->saveState().toBase64()));
    }
}

void TJebLibUIcxGrid::RestoreFromIni() {
    for (QAbstractItemView* view : Views()) {
        const QString state = ini_->ReadString(ViewKey(view), kLayout, QString());
        if (QHeaderView* header = HeaderOf(view); header && !state.isEmpty())
            header->restoreState(QByteArray::fromBase64(state.toLatin1()));
    }
}

void TJebLibUIcxGrid::StoreTo(const QString& registryKey) const {
    TRegistry registry;
    if (!registry.OpenKey(registryKey, true))
        return;
    for (QAbstractItemView* view : Views()) {
        if (QHeaderView* header = HeaderOf(view))
            registry.WriteString(ViewKey(view),
                                 QString::fromLatin1(header->saveState().toBase64()));
    }
}

void TJebLibUIcxGrid::RestoreFrom(const QString& registryKey) {
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(registryKey))
        return;
    for (QAbstractItemView* view : Views()) {
        QHeaderView* header = HeaderOf(view);
        if (header && registry.ValueExists(ViewKey(view)))
            header->restoreState(
                QByteArray::fromBase64(registry.ReadString(ViewKey(view)).toLatin1()));
    }
}

void TJebLibUIcxGrid::ClearSorting() {
    QWidget* focused = grid_ ? grid_->focusWidget() : nullptr;
    auto* view = qobject_cast<QAbstractItemView*>(focused);
    if (!view) {
        const QList<QAbstractItemView*> views = Views();
        view = views.isEmpty() ? nullptr : views.first();
    }
    if (QHeaderView* header = view ? HeaderOf(view) : nullptr)
        header->setSortIndicator(-1, Qt::AscendingOrder);
    if (view && view->model())
        view->model()->sort(-1);
}

bool TJebLibUIcxGrid::Customizing(QAbstractItemView* view) const {
    for (const auto& c : customizations_) {
        if (c->View == view && c->Form && c->Form->isVisible())
            return true;
    }
    return false;
}

void TJebLibUIcxGrid::SetCustomizing(QAbstractItemView* view, bool on) {
    auto found = std::find_if(customizations_.begin(), customizations_.end(),
                              [view](const auto& c) { return c->View == view; });
    if (!on) {
        if (found != customizations_.end()) {
            (*found)->Form->hide();
            customizations_.erase(found);
            CustomizationChanged(view);
        }
        return;
    }
    QHeaderView* header = HeaderOf(view);
    if (found != customizations_.end() || !header || !view->model())
        return;
    auto entry = std::make_shared<TCustomization>();
    entry->View = view;
    entry->Form = std::make_unique<QListWidget>();
    entry->Form->setWindowTitle(QObject::tr("Customize"));
    entry->Form->setWindowFlags(Qt::Tool);
    QAbstractItemModel* model = view->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        auto* item = new QListWidgetItem(model->headerData(column, Qt::Horizontal).toString(),
                                         entry->Form.get());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(header->isSectionHidden(column) ? Qt::Unchecked : Qt::Checked);
    }
    QObject::connect(entry->Form.get(), &QListWidget::itemChanged, header,
                     [header, form = entry->Form.get()](QListWidgetItem* item) {
                         header->setSectionHidden(form->row(item),
                                                  item->checkState() != Qt::Checked);
                     });
    entry->Form->show();
    customizations_.append(entry);
    CustomizationChanged(view);
}

void TJebLibUIcxGrid::CustomizationChanged(QAbstractItemView* view) {
    const QList<QAbstractItemView*> views = Views();
    if (action_ && !views.isEmpty() && views.first() == view)
        action_->setChecked(Customizing(view));
}
