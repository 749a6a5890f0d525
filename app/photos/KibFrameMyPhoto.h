#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class IKibPhotoHost;
class QAction;
class QStackedWidget;
class TKibPhotoCardModel;
class QTableView;
class QTreeWidget;
class TClientDataSet;

// The data pane of My Photo: the photos of the photo data module as cards,
// or the albums of an account node and the tags of a tag root, with the
// module's photo commands.
class TframMyPhoto : public QWidget {
public:
    explicit TframMyPhoto(IKibPhotoHost& host, QWidget* parent = nullptr);
    ~TframMyPhoto() override;

    void ShowLocalAlbum(int32_t albumId);
    void ShowWebAlbum(int32_t albumId, uint8_t albumType);
    void ShowTag(uint8_t tagType, const QString& tagName);
    void SelectFirstIfNone();
    [[nodiscard]] int GetFocusedRecordIndex() const;
    void LocatePhoto(int32_t photoId);
    // The photo window over the shown cards.
    void OpenPhoto(int32_t photoId, int32_t flag);
    // Shows the photo data set's rows again (after a load).
    void ReloadCards();

    [[nodiscard]] TClientDataSet& Photos() const;
    // The selected cards' photo ids, in the order they were selected.
    [[nodiscard]] QList<int32_t> SelectedPhotoIds() const;
    void SelectPhotos(const QList<int32_t>& photoIds);

    void CopyPhotoLinks();
    void BrowseOnlinePhoto();
    void SharePhotos();
    void DeletePhotos();
    void DeleteOnlinePhotos();
    void UpdateActions();

    [[nodiscard]] int16_t ViewKind() const { return viewKind_; }
    [[nodiscard]] int32_t AlbumId() const { return albumId_; }
    [[nodiscard]] uint8_t AlbumType() const { return albumType_; }
    [[nodiscard]] uint8_t TagType() const { return tagType_; }
    [[nodiscard]] QString TagName() const { return tagName_; }
    [[nodiscard]] const QList<int32_t>& SelectedPhotos() const { return selectedPhotos_; }
    [[nodiscard]] QTableView* Cards() const { return cards_; }
    [[nodiscard]] QTreeWidget* RootTable() const { return roots_; }
    // 0 cards, 1 tag root table, 2 web album root table.
    [[nodiscard]] int ShownView() const;
    [[nodiscard]] IKibPhotoHost& Host() const { return host_; }

    bool WebMode = false;
    std::function<void(int focusedRecordIndex)> OnSelectionChanged;
    // The cards were read anew: rows came or went.
    std::function<void(int rows)> OnRowsChanged;
    std::function<void(const QString& tagName, int tagType)> OnTagOpen;
    std::function<void(int32_t albumId)> OnWebAlbumOpen;

    QAction* acNewPhoto = nullptr;
    QAction* acEditPhoto = nullptr;
    QAction* acDeletePhoto = nullptr;
    QAction* acViewPhoto = nullptr;
    QAction* acDeleteServerPhoto = nullptr;
    QAction* acBrowseOnlinePhoto = nullptr;
    QAction* acUploadPhoto = nullptr;
    QAction* acUploadPhotoToCustom = nullptr;
    QAction* acCopyLink = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeActions();
    void ShowCards();
    void ShowRoots(int kind, const QList<QPair<QString, QVariant>>& rows);
    void CurrentRowChanged(int row);
    void SelectionChanged();
    void CardDoubleClicked(const QModelIndex& index);
    void RootDoubleClicked();
    void OpenCurrent();
    [[nodiscard]] bool HasSelection() const;
    [[nodiscard]] int32_t CurrentPhotoId() const;
    [[nodiscard]] QVariant CurrentValue(const QString& field) const;
    [[nodiscard]] QVariant ValueOfPhoto(int32_t photoId, const QString& field) const;
    // The photo's name as its card shows it; empty when it has none.
    [[nodiscard]] QString PhotoLabel(int32_t photoId) const;
    void StartDrag();

    IKibPhotoHost& host_;
    QStackedWidget* pages_ = nullptr;
    QTableView* cards_ = nullptr;
    TKibPhotoCardModel* model_ = nullptr;
    QTreeWidget* roots_ = nullptr;
    int rootKind_ = 0;
    int16_t viewKind_ = 0;
    int32_t albumId_ = 0;
    uint8_t albumType_ = 0;
    uint8_t tagType_ = 0;
    QString tagName_;
    QList<int32_t> selectedPhotos_;
    QList<int32_t> selectionOrder_;
    QPoint dragStart_;
};
