#pragma once

#include "KibDataImageUploadMethod.h"
#include "VeyBlogManagerRecords.h"

#include <functional>

class TClientDataSet;

struct TVeyPhotoAccountAlbumRec {
    int32_t AccountId = 0;
    TVeySelectedAlbumArray Albums;
};
using TVeyPhotoAccountAlbumArray = QList<TVeyPhotoAccountAlbumRec>;

// One online-album frame's view of the shared storage tree: its cursor and
// filter; ticks and web-album flags are the shared tree's. UI thread only.
class TdmOnlineAlbum {
public:
    explicit TdmOnlineAlbum(TdmImageUploadMethod* module = nullptr);
    // Clears the ticks of every row the view shows and gives the controller back.
    ~TdmOnlineAlbum();
    TdmOnlineAlbum(const TdmOnlineAlbum&) = delete;
    TdmOnlineAlbum& operator=(const TdmOnlineAlbum&) = delete;

    [[nodiscard]] TClientDataSet& View();
    [[nodiscard]] TVeyOnlineAlbumDataController& Controller() { return *controller_; }

    bool ShowTaskListNode = false;
    std::function<void()> OnChange;

    void SetListKind(uint8_t kind);
    void FilterByParent(int32_t parentId, bool webAlbumsOnly);
    void GetFocusedAlbum(TVeySelectedAlbumRec& album);
    [[nodiscard]] uint8_t GetFocusedAlbumType();
    void FocusAlbum(const TVeySelectedAlbumRec& album);
    void SelectAlbumById(int32_t id);
    void GetAlbumName(int32_t id, QString& name);
    [[nodiscard]] bool HasSelection();
    [[nodiscard]] bool HasPhotoAlbum();
    [[nodiscard]] bool HasAccount();
    void GetSelectedAlbums(TVeySelectedAlbumArray& albums);
    void GetSelectedAlbumsByAccount(TVeyPhotoAccountAlbumArray& accounts);
    void SetAllSelections(bool value);
    void SelectSingleAlbum();
    void SelectAllIfSingle();
    // Toggles the focused row's tick or web-album flag (checkable rows only).
    void ToggleFocused(const QString& field);
    // Stores the web-album flag of every FTP folder and blog of the view. A
    // refused write is shown with the store's text and the row shows the
    // stored flag again; false when any was refused.
    bool SaveWebAlbumFlags();

private:
    template <class F>
    void ForEachRow(F&& f);

    TdmImageUploadMethod* module_;
    TVeyOnlineAlbumDataController* controller_ = nullptr;
};
