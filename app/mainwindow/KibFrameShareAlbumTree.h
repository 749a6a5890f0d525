#pragma once

#include "DataSet.h"
#include "VeyBlogManagerRecords.h"

#include <QWidget>
#include <functional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The photo sharing wizard's album tree, until it shows the storage tree of
// the upload targets (TframOnlineAlbum) itself: storage accounts and their
// albums from the program's album source.
// Columns Id, Pid, ImageIndex, Name, AlbumType, ConfigAsWebAlbum (null, true
// or false) and Selection (null on rows without a check box).
class TdmShareAlbumTree {
public:
    TdmShareAlbumTree();

    // Refills the rows from the program's album source.
    void Load();
    // 2: the albums configured as web albums (the photo sharing wizard's).
    void SetListKind(int kind);

    TClientDataSet cdsOnlineAlbum{QStringLiteral("cdsOnlineAlbum")};
    // The frame's view: a filtered clone.
    TClientDataSet cdsView{QStringLiteral("cdsOnlineAlbumView")};
};

// Where the rows of the album trees come from; unset, the trees are empty.
void SetKibOnlineAlbumSource(std::function<void(TClientDataSet& rows)> source);

// The online-album tree frame.
class TframShareAlbumTree : public QWidget {
public:
    explicit TframShareAlbumTree(QWidget* parent = nullptr);

    void SetBorderVisible(bool visible);
    void SetListKind(int kind);
    void SetSelectionColumnVisible(bool visible);
    void SelectSingleAlbum();
    void SelectAllRows();
    void UnselectAllRows();
    [[nodiscard]] bool HasSelectedAlbum();
    [[nodiscard]] bool HasAlbumNodes();
    void GetSelectedAlbums(TVeySelectedAlbumArray& albums);

    [[nodiscard]] TdmShareAlbumTree& Data() { return data_; }
    [[nodiscard]] QTreeWidget* Tree() const { return tree_; }
    [[nodiscard]] QLabel* lmdpnfNoWebAlbum() const { return noAlbum_; }

    // A click on a row toggles its selection.
    bool ClickToggles = false;
    std::function<void(const TVeySelectedAlbumRec& album)> OnDoubleClick;

private:
    void Rebuild();
    void SetAllSelections(bool selected);
    [[nodiscard]] TVeySelectedAlbumRec AlbumOfRow(int row);
    [[nodiscard]] QTreeWidgetItem* ItemOfId(int32_t id) const;

    TdmShareAlbumTree data_;
    QTreeWidget* tree_ = nullptr;
    QLabel* noAlbum_ = nullptr;
    bool selectionVisible_ = false;
    bool rebuilding_ = false;
};
