#include "KibTagDataController.h"

#include <algorithm>

namespace {

const QString kId = QStringLiteral("Id");
const QString kName = QStringLiteral("TagName");
const QString kType = QStringLiteral("TagType");
const QString kSelection = QStringLiteral("Selection");

}  // namespace

TKibTagDataController::TKibTagDataController(TClientDataSet& shared, bool bound,
                                             const TKibTagTreeRules& rules)
    : bound_(bound), nameCase_(rules.NameCase), own_(rules.OwnName), view_(rules.ViewName) {
    if (bound_) {
        view_.CloneCursor(shared, true);
    } else {
        AddTreeNodeFields(own_, kName, kType, rules.SortControl);
        for (const QVariantMap& row : TreeNodeRows(shared))
            AppendTreeNode(own_, row);
        view_.CloneCursor(own_, true);
    }
    view_.SetIndexFieldNames(rules.IndexFieldNames);
    view_.SetOnFilterRecord([this](TClientDataSet& row) {
        return nameFilter_.isEmpty() ||
               row.FieldValue(kName).toString().toLower().contains(nameFilter_);
    });
    view_.First();
}

TKibTagDataController::~TKibTagDataController() = default;

int TKibTagDataController::AddItem(const QString& name, bool selectNew) {
    if (!OnAdd)
        return 0;
    int id = 0;
    OnAdd(name.trimmed(), kItemType, id, false);
    if (id > 0) {
        if (selectNew)
            SelectId(id);
        FocusId(id);
    }
    return id;
}

void TKibTagDataController::DeleteFocused() {
    if (OnDelete && !view_.IsEmpty())
        OnDelete(GetFocusedType(), GetFocusedName());
}

void TKibTagDataController::FocusId(int id) {
    (void)view_.Locate(kId, id);
}

int TKibTagDataController::GetFocusedId() {
    return view_.IsEmpty() ? 0 : view_.FieldValue(kId).toInt();
}

QString TKibTagDataController::GetFocusedName() {
    return view_.IsEmpty() ? QString() : view_.FieldValue(kName).toString();
}

int TKibTagDataController::GetFocusedType() {
    return view_.IsEmpty() ? -1 : view_.FieldValue(kType).toInt();
}

bool TKibTagDataController::GetFocusedSelection() {
    return !view_.IsEmpty() && view_.FieldValue(kSelection).toBool();
}

void TKibTagDataController::GetSelectedItems(TVeyTagInfoArray& items) {
    if (view_.IsEmpty())
        return;
    if (view_.State() == TDataSetState::Edit || view_.State() == TDataSetState::Insert)
        view_.Post();
    const int selection = view_.FieldIndex(kSelection);
    const int name = view_.FieldIndex(kName);
    const int type = view_.FieldIndex(kType);
    for (int row = 0; row < view_.RecordCount(); ++row) {
        if (view_.ValueAt(row, selection).toBool())
            items.append({view_.ValueAt(row, name).toString(),
                          static_cast<uint8_t>(view_.ValueAt(row, type).toInt())});
    }
}

void TKibTagDataController::SetSelectedItems(const TVeyTagInfoArray& items) {
    if (view_.IsEmpty())
        return;
    TKibKeepPosition keep(view_);
    view_.DisableControls();
    for (view_.First(); !view_.Eof(); view_.Next()) {
        const QString name = view_.FieldValue(kName).toString();
        const bool listed = std::any_of(items.cbegin(), items.cend(), [&](const TVeyTagInfoRec& t) {
            return t.Name.compare(name, nameCase_) == 0;
        });
        if (view_.FieldValue(kSelection).toBool() == listed)
            continue;
        view_.Edit();
        view_.SetFieldValue(kSelection, listed);
        view_.Post();
    }
    view_.EnableControls();
}

void TKibTagDataController::ToggleFocusedSelection() {
    if (view_.IsEmpty() || GetFocusedType() != kItemType)
        return;
    view_.Edit();
    view_.SetFieldValue(kSelection, !GetFocusedSelection());
    view_.Post();
}

void TKibTagDataController::SetTypeMask(TKibNodeTypeMask mask) {
    mask_ = mask;
    view_.SetFilter(TypeMaskFilter(kType, mask, 15));
    view_.SetFiltered(true);
}

void TKibTagDataController::SetShowAllTypes(bool value) {
    if (value) {
        view_.SetFiltered(false);
        return;
    }
    view_.SetFilter(QStringLiteral("TagType = %1").arg(kItemType));
    view_.SetFiltered(true);
}

void TKibTagDataController::SetNameFilter(const QString& text) {
    nameFilter_ = text.toLower();
    view_.SetFiltered(false);
    view_.SetFiltered(true);
}

bool TKibTagDataController::IsEmpty() const {
    return view_.IsEmpty();
}

void TKibTagDataController::BeginUpdate() {
    view_.DisableControls();
}

void TKibTagDataController::EndUpdate() {
    view_.EnableControls();
}
