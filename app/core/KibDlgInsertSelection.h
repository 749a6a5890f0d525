#pragma once

#include "JovForms.h"

#include <QVariant>
#include <cstdint>
#include <functional>

class QAbstractItemModel;
class QCheckBox;
class QLabel;
class QListView;
class QPushButton;
class QTabWidget;
class QTreeView;

// Roles of the photo models: the tree's items carry the group id and parent
// id (null for a top-level group), the photo list's items their photo id.
constexpr int KibPhotoGroupIdRole = Qt::UserRole;
constexpr int KibPhotoGroupParentIdRole = Qt::UserRole + 1;
constexpr int KibPhotoIdRole = Qt::UserRole;

// The photo album data the dialog shows: the group tree, the photos of the
// focused album, and how to reopen them for another album.
struct TKibInsertSelectionPhotoSource {
    QAbstractItemModel* PhotoGroups = nullptr;
    QAbstractItemModel* Photos = nullptr;
    std::function<void(const QVariant& albumId)> ShowVisiblePhotos;
};

// The tree picture of a photo group.
[[nodiscard]] int PhotoTreeImageIndex(const QVariant& id, const QVariant& parentId);

class TfrmKibDlgInsertSelection : public TfrmJovDialog {
public:
    explicit TfrmKibDlgInsertSelection(TKibInsertSelectionPhotoSource photos,
                                       QWidget* parent = nullptr);

    int ExecuteInsertPhoto(int32_t& photoId);
    void acOkUpdate();

    [[nodiscard]] QTreeView* cxdbtlPhotoTree() const { return photoTree_; }
    [[nodiscard]] QListView* cxgPhotoList() const { return photoList_; }
    [[nodiscard]] QTabWidget* cxpcTree() const { return trees_; }
    [[nodiscard]] QTabWidget* cxpcItems() const { return items_; }
    [[nodiscard]] QCheckBox* cxchkInsertToReferenceList() const { return referenceList_; }
    [[nodiscard]] QPushButton* btnOk() const { return ok_; }
    [[nodiscard]] QPushButton* btnCancel() const { return cancel_; }

protected:
    void acOkExecute() override;

private:
    void AlbumChanged();
    TKibInsertSelectionPhotoSource source_;
    QLabel* title_ = nullptr;
    QLabel* description_ = nullptr;
    QTabWidget* trees_ = nullptr;
    QTabWidget* items_ = nullptr;
    QTreeView* photoTree_ = nullptr;
    QListView* photoList_ = nullptr;
    QCheckBox* referenceList_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
