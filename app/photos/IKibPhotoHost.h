#pragma once

#include "IKibPhotoModules.h"
#include "Interfaces.h"
#include "LannixPhotoIntf.h"
#include "MessageWindow.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class IKibResourceLinks;
struct IKibRoTaskDownloadManager;
class QMimeData;
class QWidget;

// One picture effect of a plug-in, as the photo window places it.
struct TKibPhotoEffectRec {
    QString Caption;
    QString Hint;
    QString Icon;
    QString LargeIcon;
    uint8_t Flag1 = 0;
    uint8_t Flag2 = 0;
    QString GroupId;
    QString GroupCaption;
    QString GroupHint;
    QString GroupIcon;
    QString GroupLargeIcon;
    int32_t Index = -1;
};

// The plug-ins of one photo window; freed with the window.
class IKibPhotoEffects {
public:
    virtual ~IKibPhotoEffects() = default;
    // Loads the enabled plug-ins and reports every picture effect; failed
    // names are the libraries that would not load.
    virtual void Load(const std::function<void(const TKibPhotoEffectRec&)>& added,
                      const std::function<void(const QStringList& failed)>& failed) = 0;
    // The file the effect wrote; empty when it wrote none.
    [[nodiscard]] virtual QString Apply(int32_t index, const QString& file, int32_t height,
                                        int32_t width) = 0;
};

// The photo tag tree of the photo window: ticks mark the photo's tags.
class IKibPhotoTagPane {
public:
    virtual ~IKibPhotoTagPane() = default;
    [[nodiscard]] virtual QWidget* Widget() = 0;
    virtual void SetSelectedTags(const TVeyTagInfoArray& tags) = 0;
    [[nodiscard]] virtual TVeyTagInfoArray SelectedTags() = 0;
    // Adds (and ticks) a tag.
    virtual void AddTag(const QString& name) = 0;
    virtual void SetNameFilter(const QString& text) = 0;
    std::function<void()> OnSelectionChanged;
};

// A photo deleted from a web album: the photo, the album and its kind.
struct TKibWebPhotoRec {
    int32_t PhotoId = 0;
    int32_t AlbumId = 0;
    int32_t MethodType = 0;
};

// One node of the web-album tree, parents first.
struct TKibWebAlbumNodeRec {
    int32_t Id = 0;
    int32_t Pid = 0;
    int AlbumType = 0;
    QString Name;
};

// What the photo windows ask of the parts above the photos area: the
// account and share wizards, the delete questions, the network task
// manager, the album and tag modules, plug-ins and the resource links. Made
// once by the composition layer and handed to each window. UI thread only;
// none raises.
class IKibPhotoHost {
public:
    // Whether a web album account is set up; false without the album module.
    [[nodiscard]] virtual bool HasConfiguredWebAlbum() = 0;
    // Runs the account wizard modally (the question's Yes); the wizard shows
    // its own failures.
    virtual void SetUpWebAlbum(QWidget* owner) = 0;
    // The "Share Photo" wizard on the photos, modal.
    virtual void SharePhotos(const QList<int32_t>& photoIds, QWidget* owner) = 0;
    // The main window's add-photo wizard.
    virtual void AddPhoto() = 0;
    // The delete questions: 6 on Yes, with the option the user chose.
    [[nodiscard]] virtual int AskDeletePhotos(const QString& text, bool& localOnly,
                                              QWidget* owner) = 0;
    [[nodiscard]] virtual int AskDeleteWebPhotos(const QString& text, bool& thumbnailOnly,
                                                 QWidget* owner) = 0;
    // The deletions handed to the network task manager; dropped while none
    // runs.
    virtual void DeleteLocalPhotos(const QList<int32_t>& photoIds, uint8_t flag) = 0;
    virtual void DeleteOnlinePhotos(const QList<TKibWebPhotoRec>& photos) = 0;
    // The focused entry of the web album tree (Id, Name, MethodType); an
    // empty record without the web album view.
    [[nodiscard]] virtual TKibWebPhotoRec FocusedWebAlbum(QString& name) = 0;
    // The web albums under an account node: id and name; none without the
    // album module.
    [[nodiscard]] virtual QList<QPair<int32_t, QString>> WebAlbumsOf(int32_t accountId) = 0;
    // Every node of the web-album tree; none when the tree cannot be read
    // (logged).
    [[nodiscard]] virtual QList<TKibWebAlbumNodeRec> WebAlbumNodes() = 0;
    // The tags of a tag root (type 0: the user's tags; 14: the fixed ones).
    [[nodiscard]] virtual QList<QPair<QString, int>> TagsOf(int tagType) = 0;
    // What a drag of cards hands the tag tree: the source tag and the ids;
    // the caller owns it.
    [[nodiscard]] virtual QMimeData* MakeTagDrag(const QString& tagName,
                                                 const QList<int32_t>& photoIds) = 0;
    [[nodiscard]] virtual std::unique_ptr<IKibPhotoEffects> MakeEffects() = 0;
    // Nil without the tag module; the window then shows no tags.
    [[nodiscard]] virtual std::unique_ptr<IKibPhotoTagPane> MakeTagPane(QWidget* parent) = 0;
    // The locations dialog, modal; nothing without the location module.
    virtual void EditLocations(QWidget* owner) = 0;
    // The referee frame's link module.
    [[nodiscard]] virtual std::unique_ptr<IKibResourceLinks> MakeResourceLinks() = 0;
    // The insert-photo wizard's choice; false when cancelled.
    [[nodiscard]] virtual bool InsertPhotos(QList<int32_t>& photoIds, QWidget* owner) = 0;
    // The main window's message window, which shows an added photo; 0
    // without one.
    [[nodiscard]] virtual HWND MainMessageWindow() = 0;
    // A download manager for web pictures; nil without one (logged), and
    // every web picture then fails.
    [[nodiscard]] virtual IPtr<IKibRoTaskDownloadManager> NewDownloads() = 0;
    // The data modules the windows read and write.
    [[nodiscard]] virtual IKibPhotoModules& Modules() = 0;

protected:
    ~IKibPhotoHost() = default;
};
