#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class IKibPhotoModules;
class QMimeData;
class QTreeWidget;
class QTreeWidgetItem;
class TClientDataSet;

// The tree of the local photo albums of the photo module: rename in place,
// move an album into another one, take photos dragged from the photo list.
class TframLocalAlbum : public QWidget {
public:
    explicit TframLocalAlbum(IKibPhotoModules& modules, QWidget* parent = nullptr);

    // Shows the album rows of the photo album module.
    void BindToDataModule();
    void BeginGridUpdate();
    void EndGridUpdate();
    void ExpandAll();
    void CollapseAll();
    void FocusAlbum(int32_t id);
    void StartRename();
    void NotifyAlbumFocused();

    // The steps of a drag of the focused album.
    void StartDrag();
    [[nodiscard]] bool CanDropAlbumOn(int32_t targetId);
    // Moves the dragged album below targetId; false when nothing moved.
    bool DropAlbumOn(int32_t targetId);
    [[nodiscard]] bool CanDropPhotosOn(int32_t targetId);
    void DropPhotosOn(int32_t targetId, const QList<int32_t>& photoIds);
    // The in-place editor closed with text.
    void Edited(const QString& text);

    // What a drag of the album of StartDrag carries; the tree accepts it
    // back only while that drag is the frame's own.
    [[nodiscard]] QMimeData* NewAlbumDragData() const;
    static const char* const kAlbumDragFormat;

    [[nodiscard]] QTreeWidget* cxdbtlMyPhotoTree() const { return tree_; }

    int32_t FocusedAlbumId = 0;
    QString FocusedAlbumName;
    int FocusedAlbumType = 0;
    bool DragAllowed = false;
    QString DraggedName;
    int32_t DraggedAlbumId = 0;
    int32_t DraggedParentId = 0;
    QString NameBeforeEdit;

    std::function<void(int32_t albumId)> OnAlbumFocused;
    std::function<void(int albumType, int x, int y)> OnAlbumContextMenu;

private:
    friend class TLocalAlbumTree;
    void BeginAlbumDrag();
    // The album a drag over the tree carries, 0 for none of this frame's.
    [[nodiscard]] int32_t DraggedAlbumOf(const QMimeData* data) const;
    [[nodiscard]] TClientDataSet* Albums() const;
    [[nodiscard]] QTreeWidgetItem* ItemOf(int32_t id) const;
    [[nodiscard]] int32_t ParentOf(int32_t id);
    [[nodiscard]] bool IsBelow(int32_t id, int32_t ancestor);
    bool SaveRow(const QString& name, int32_t id, int32_t parentId);
    void Rebuild();

    IKibPhotoModules& modules_;
    QTreeWidget* tree_ = nullptr;
    int updates_ = 0;
    bool filling_ = false;
    bool renaming_ = false;
};
