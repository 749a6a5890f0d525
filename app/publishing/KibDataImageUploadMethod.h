#pragma once

#include "LannixOnlineStorageIntf.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TClientDataSet;

// Album types of the storage nodes.
namespace StorageNodeType {
inline constexpr int Root = 1;
inline constexpr int TaskList = 2;
inline constexpr int PhotoAccount = 3;
inline constexpr int DefaultAlbum = 4;
inline constexpr int Album = 5;
inline constexpr int PhotoGroup = 6;
inline constexpr int FTPAccount = 7;
inline constexpr int DefaultFolder = 8;
inline constexpr int FTPFolder = 9;
inline constexpr int BlogAccount = 10;
inline constexpr int Blog = 11;
}  // namespace StorageNodeType

// Whether a node of that type may be ticked or used as a web album.
[[nodiscard]] bool IsCheckableStorageType(int type);

struct TKibWebAlbumRec {
    int32_t Id = 0;
    int32_t AlbumType = 0;
};
using TKibWebAlbumsArray = QList<TKibWebAlbumRec>;

// One online-album view's window onto the complete storage tree: its own
// cursor, and a cursor on the accounts that hold web albums. UI thread only.
class TVeyOnlineAlbumDataController {
public:
    explicit TVeyOnlineAlbumDataController(TClientDataSet& completeTree);
    ~TVeyOnlineAlbumDataController();
    TVeyOnlineAlbumDataController(const TVeyOnlineAlbumDataController&) = delete;
    TVeyOnlineAlbumDataController& operator=(const TVeyOnlineAlbumDataController&) = delete;

    [[nodiscard]] TClientDataSet& View() { return *view_; }
    void FocusId(int32_t id);
    void FocusRoot() { FocusId(-1); }
    [[nodiscard]] int GetAccountCount() const;
    void FocusFirstAccount();
    void RememberWebAlbumFlags();
    void RestoreWebAlbumFlags();

    // After every rebuild of the complete tree.
    std::function<void()> OnChange;

private:
    void ReturnTo(int32_t id);

    std::unique_ptr<TClientDataSet> view_;
    std::unique_ptr<TClientDataSet> accounts_;
    QList<int32_t> remembered_;
};

// What the module asks beside the store; each is skipped while empty.
struct TKibUploadMethodNeighbours {
    // The capability bits of a blog account or blog.
    std::function<uint8_t(int32_t id)> BlogCapabilities;
    std::function<int32_t(int32_t accountId)> BlogIconIndex;
    std::function<void(int32_t accountId)> DeleteWebPhotoAccount;
};

// Every place pictures can be uploaded to, as the complete tree that the
// online-album views share and the web-album tree of the photo module.
class TdmImageUploadMethod {
public:
    TdmImageUploadMethod();
    ~TdmImageUploadMethod();
    TdmImageUploadMethod(const TdmImageUploadMethod&) = delete;
    TdmImageUploadMethod& operator=(const TdmImageUploadMethod&) = delete;

    [[nodiscard]] TClientDataSet& cdsOnlineAlbumCompleteTree() { return *complete_; }
    [[nodiscard]] TClientDataSet& cdsWebAlbumTree() { return *webAlbums_; }
    // Blog accounts (NodeType 0) with the blogs that take new media (1), or
    // one "::Not Supported::" placeholder (2); ShowIt is a blog's web-album
    // flag.
    [[nodiscard]] TClientDataSet& cdsNewMediaSupport() { return *newMedia_; }
    [[nodiscard]] TClientDataSet& cdsNewMediaSupportClone() { return *newMediaClone_; }
    [[nodiscard]] TKibUploadMethodNeighbours& Neighbours() { return neighbours_; }

    void LoadAll();
    void Reload();
    void LoadCompleteTree();
    void LoadWebAlbumTree();
    [[nodiscard]] TVeyOnlineAlbumDataController* CreateDataController();
    void UnregisterDataController(TVeyOnlineAlbumDataController* controller);
    [[nodiscard]] int ControllerCount() const { return static_cast<int>(controllers_.size()); }
    [[nodiscard]] bool HasConfiguredWebAlbum();
    [[nodiscard]] bool HasPhotoServiceAccount();
    // Whether any web album account (a photo service account) exists.
    [[nodiscard]] bool HasAnyWebAlbum() { return HasPhotoServiceAccount(); }
    // Asks, then removes the account (type 3) or stops using the storage as
    // web album (7, 10); true when done.
    bool RemoveWebAlbum(int32_t id, const QString& name, int albumType, QWidget* owner = nullptr) {
        return StopUsingAsWebAlbum(id, name, albumType, owner);
    }
    // The web album account of that name, case ignored.
    bool FindWebAlbumAccount(const QString& name, int32_t& id) {
        return FindPhotoServiceAccount(name, id);
    }
    bool FindPhotoServiceAccount(const QString& name, int32_t& id);
    void GetStorageName(int32_t id, int methodType, QString& name);
    void GetWebAlbumChildren(int32_t parentId, TKibWebAlbumsArray& children);
    // False when nothing was done, also when a write was refused (its text
    // is shown).
    // Database errors raise; the list stays closed.
    void LoadNewMediaSupport();
    // Writes every blog's ShowIt as its web-album flag and shows the result
    // in the web-album tree. A refused write is shown with the store's text
    // and leaves that blog's rows alone; the others are still written.
    bool SaveNewMediaSupport(QWidget* owner = nullptr);
    bool StopUsingAsWebAlbum(int32_t id, const QString& name, int albumType,
                             QWidget* owner = nullptr);

private:
    [[nodiscard]] uint8_t Capabilities(int32_t id) const;
    [[nodiscard]] int32_t IconOf(int type, int32_t id, int32_t hostId) const;

    std::unique_ptr<TClientDataSet> complete_;
    std::unique_ptr<TClientDataSet> parents_;
    std::unique_ptr<TClientDataSet> configured_;
    std::unique_ptr<TClientDataSet> webAlbums_;
    std::unique_ptr<TClientDataSet> webAlbumsClone_;
    std::unique_ptr<TClientDataSet> newMedia_;
    std::unique_ptr<TClientDataSet> newMediaClone_;
    std::vector<std::unique_ptr<TVeyOnlineAlbumDataController>> controllers_;
    TKibUploadMethodNeighbours neighbours_;
};

[[nodiscard]] TdmImageUploadMethod* dmImageUploadMethod();
void SetdmImageUploadMethod(std::unique_ptr<TdmImageUploadMethod> module);

// Writes a node's web-album flag; false, with the store's text in error,
// when the store refused it.
bool WriteWebAlbumFlag(int32_t id, int albumType, bool flag, QString& error);
