/*
 * Declares a widget that shows upload targets in a tree and leaves the album work to a data object
 * that it owns. Selection, naming and album-type calls go straight through to that object, while
 * the calls on how the tree looks or moves are defined out of line. Owners hear of clicks, focus
 * changes and menus through the public std::function members. Since most inline methods
 * dereference the data object without a test, it must exist for as long as the frame can be
 * called.
 */
#pragma once

#include "KibDataOnlineAlbum.h"

#include <QWidget>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QModelIndex;
class QPushButton;
class TJebDBTreeList;
class TJovThemeClient;

// The storage tree of the upload targets in one frame: pick albums, tick
// them as targets and mark them as web albums. UI thread only.
class TframOnlineAlbum : public QWidget {
public:
    // The values run from 0 in this order, so a column put in the middle shifts the numbers of
    // those after it.
    enum { colName, colPid, colId, colType, colWebAlbum, colSelection };

    // Mode 0 and 1: web-album set-up, 2: online-storage set-up.
    TframOnlineAlbum(QWidget* owner, uint8_t mode, TdmImageUploadMethod* module = nullptr);
    // Must stay out of line: TJovThemeClient is only forward-declared here, and the unique_ptr
    // member can delete it only where the type is complete.
    ~TframOnlineAlbum() override;

    // The set-up wizard by mode; empty: the button tells it is not there.
    [[nodiscard]] static std::function<void(QWidget* owner, uint8_t mode)>& SetupHook();

    void SetListKind(uint8_t kind);
    [[nodiscard]] uint8_t ListKind() const { return listKind_; }
    void UpdateEmptyState();
    void GetFocusedAlbum(TVeySelectedAlbumRec& album) { data_->GetFocusedAlbum(album); }
    [[nodiscard]] uint8_t GetFocusedAlbumType() { return data_->GetFocusedAlbumType(); }
    void LocateAlbum(const TVeySelectedAlbumRec& album);
    void SelectAlbumById(int32_t id) { data_->SelectAlbumById(id); }
    void FocusDefault();
    void GetAlbumName(int32_t id, QString& name) { data_->GetAlbumName(id, name); }
    [[nodiscard]] bool HasSelection() { return data_->HasSelection(); }
    [[nodiscard]] bool HasPhotoAlbum() { return data_->HasPhotoAlbum(); }
    void GetSelectedAlbums(TVeySelectedAlbumArray& albums) { data_->GetSelectedAlbums(albums); }
    void GetSelectedAlbumsByAccount(TVeyPhotoAccountAlbumArray& accounts) {
        data_->GetSelectedAlbumsByAccount(accounts);
    }
    void SelectAllRows() { data_->SetAllSelections(true); }
    void UnselectAllRows() { data_->SetAllSelections(false); }
    void SelectSingleAlbum() { data_->SelectSingleAlbum(); }
    void SelectAllIfSingle() { data_->SelectAllIfSingle(); }
    void RememberWebAlbumFlags() { data_->Controller().RememberWebAlbumFlags(); }
    void RestoreWebAlbumFlags() { data_->Controller().RestoreWebAlbumFlags(); }
    bool SaveWebAlbumFlags() { return data_->SaveWebAlbumFlags(); }
    void BeginUpdate();
    void EndUpdate();
    void FullExpand();
    void FullCollapse();
    void MakeFocusedVisible();
    [[nodiscard]] int32_t GetNextSiblingId();
    [[nodiscard]] int32_t GetPrevSiblingId();
    [[nodiscard]] static int32_t NoNodeId() { return -1; }
    void SetHeadersVisible(bool value);
    void SetBorderVisible(bool value);
    void SetSelectionColumnVisible(bool value);
    void SetWebAlbumColumnVisible(bool value);
    void SetShowTaskListNode(bool value) { data_->ShowTaskListNode = value; }
    void SetTreeEnabled(bool value);
    void SetCheckOnClick(bool value) { checkOnClick_ = value; }

    // The reference is into an object the frame owns, so it must not be kept beyond the frame's
    // life.
    [[nodiscard]] TdmOnlineAlbum& Data() { return *data_; }
    [[nodiscard]] TJebDBTreeList* Tree() const { return tree_; }
    [[nodiscard]] QFrame* lmdpnfNoWebAlbum() const { return noWebAlbum_; }
    [[nodiscard]] QLabel* NoWebAlbumLabel() const { return label_; }

    // These start empty, and calling an empty std::function throws, so each has to be tested
    // before it is called.
    std::function<void(const TVeySelectedAlbumRec&)> OnAlbumOpen;
    std::function<void(const TVeySelectedAlbumRec&)> OnAlbumSelect;
    std::function<void(uint8_t albumType, int x, int y)> OnAlbumContextPopup;
    std::function<void(const TVeySelectedAlbumRec&)> OnAlbumClick;
    std::function<void(int32_t id, uint8_t albumType)> OnFocusedAlbumChanged;
    std::function<void(const TVeySelectedAlbumRec&)> OnAlbumDelete;

    // A click on a row (what a mouse click runs).
    void NodeClicked(const QModelIndex& index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] int32_t SiblingId(int step);
    void Fire(const std::function<void(const TVeySelectedAlbumRec&)>& event);

    // Members are destroyed before the QWidget base deletes its child widgets, so this object is
    // already gone while child widgets still exist.
    std::unique_ptr<TdmOnlineAlbum> data_;
    TJebDBTreeList* tree_ = nullptr;
    QFrame* noWebAlbum_ = nullptr;
    QFrame* noWebAlbumCover_ = nullptr;
    QFrame* noBlogAccount_ = nullptr;
    QLabel* label_ = nullptr;
    QPushButton* setup_ = nullptr;
    std::unique_ptr<TJovThemeClient> theme_;
    uint8_t mode_ = 0;
    uint8_t listKind_ = 0;
    bool checkOnClick_ = false;
};
