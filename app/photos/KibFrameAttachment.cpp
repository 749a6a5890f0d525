#include "KibFrameAttachment.h"

#include "KibFramePhotoReferee.h"

#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TframAttachment::TframAttachment(IKibPhotoHost& host, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("framAttachment"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cxpcAttachmentType = new QTabWidget(this);
    cxpcAttachmentType->setObjectName(QStringLiteral("cxpcAttachmentType"));
    layout->addWidget(cxpcAttachmentType);

    cxtsPhotoAttachment = new QWidget;
    cxtsPhotoAttachment->setObjectName(QStringLiteral("cxtsPhotoAttachment"));
    auto* photos = new QVBoxLayout(cxtsPhotoAttachment);
    photos->setContentsMargins(0, 0, 0, 0);
    referee_ = new TframPhotoReferee(host, cxtsPhotoAttachment);
    photos->addWidget(referee_);
    cxpcAttachmentType->addTab(cxtsPhotoAttachment, QStringLiteral("Photo"));

    cxtsFileAttachment = new QWidget;
    cxtsFileAttachment->setObjectName(QStringLiteral("cxtsFileAttachment"));
    cxpcAttachmentType->addTab(cxtsFileAttachment, QStringLiteral("File"));

    connect(cxpcAttachmentType, &QTabWidget::currentChanged, this,
            [this] { SelectionChanged(); });
    WatchSelection();
}

void TframAttachment::WatchSelection() {
    // The referee's cards get a new selection model only with a new model;
    // it keeps one for its life.
    QItemSelectionModel* selection = referee_->Cards()->selectionModel();
    const auto changed = [this] { SelectionChanged(); };
    connect(selection, &QItemSelectionModel::selectionChanged, this, changed);
    connect(selection, &QItemSelectionModel::currentChanged, this, changed);
    connect(referee_->Cards()->model(), &QAbstractItemModel::modelReset, this, changed);
}

bool TframAttachment::OnPhotoPage() const {
    return cxpcAttachmentType->currentWidget() == cxtsPhotoAttachment;
}

bool TframAttachment::InsertPhotos() {
    const bool added = OnPhotoPage() && referee_->InsertFromAlbum();
    // The referee selects its cards quietly.
    if (added)
        SelectionChanged();
    return added;
}

void TframAttachment::DeleteSelected() {
    if (!OnPhotoPage())
        return;
    referee_->DeleteSelected();
    SelectionChanged();
}

void TframAttachment::OpenSelected() {
    if (OnPhotoPage())
        referee_->OpenSelected();
}

void TframAttachment::GetAttachmentInfo(TKibAttachmentInfoRec& info) const {
    info.First = referee_->Resources();
}

bool TframAttachment::IsEmpty() const {
    return !OnPhotoPage() || referee_->IsEmpty();
}

void TframAttachment::LoadLinks(uint8_t ownerType, int32_t ownerId,
                                const TKibAttachmentInfoRec& info) {
    referee_->LoadLinks(ownerId, ownerType, info.First);
    SelectionChanged();
}

void TframAttachment::SelectionChanged() {
    if (OnSelectionChanged)
        OnSelectionChanged();
}

bool TframAttachment::IsPhotoSelectionEmpty() const {
    return !OnPhotoPage() || referee_->IsEmpty() ||
           !referee_->Cards()->selectionModel()->hasSelection();
}
