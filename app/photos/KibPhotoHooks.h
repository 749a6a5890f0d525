#pragma once

#include "LannixPhotoIntf.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class IKibResourceLinks;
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

// What the photos area asks of the parts above it; the composition layer
// sets them. An unset hook hides or disables its command.
struct TKibPhotoHooks {
    std::function<bool()> HasConfiguredWebAlbum;
    // Sets up a web album (the question's Yes).
    std::function<void(QWidget* owner)> SetUpWebAlbum;
    // The "Share Photo" wizard on the photos.
    std::function<void(const QList<int32_t>& photoIds, QWidget* owner)> SharePhotos;
    std::function<void()> AddPhoto;
    // The delete questions: 6 on Yes, with the option the user chose.
    std::function<int(const QString& text, bool& localOnly, QWidget* owner)> AskDeletePhotos;
    std::function<int(const QString& text, bool& thumbnailOnly, QWidget* owner)> AskDeleteWebPhotos;
    // The network task manager's deletions.
    std::function<void(const QList<int32_t>& photoIds, uint8_t flag)> DeleteLocalPhotos;
    std::function<void(const QList<TKibWebPhotoRec>& photos)> DeleteOnlinePhotos;
    // The focused entry of the web album tree (Id, Name, MethodType).
    std::function<TKibWebPhotoRec(QString& name)> FocusedWebAlbum;
    // The web albums under an account node: id and name.
    std::function<QList<QPair<int32_t, QString>>(int32_t accountId)> WebAlbumsOf;
    // Every node of the web-album tree.
    std::function<QList<TKibWebAlbumNodeRec>()> WebAlbumNodes;
    // The tags of a tag root (type 0: the user's tags; 14: the fixed ones).
    std::function<QList<QPair<QString, int>>(int tagType)> TagsOf;
    // What a drag of cards hands the tag tree: the source tag and the ids.
    std::function<QMimeData*(const QString& tagName, const QList<int32_t>& photoIds)> MakeTagDrag;
    std::function<std::unique_ptr<IKibPhotoEffects>()> MakeEffects;
    std::function<std::unique_ptr<IKibPhotoTagPane>(QWidget* parent)> MakeTagPane;
    std::function<void(QWidget* owner)> EditLocations;
    // The referee frame's link module, and the insert-photo wizard's choice
    // (false when cancelled).
    std::function<std::unique_ptr<IKibResourceLinks>()> MakeResourceLinks;
    std::function<bool(QList<int32_t>& photoIds, QWidget* owner)> InsertPhotos;
};
[[nodiscard]] TKibPhotoHooks& KibPhotoHooks();

// True when a web album account exists; otherwise offers its set-up and
// answers whether the set-up made one, so a share can go on.
[[nodiscard]] bool EnsureWebAlbumAccount(QWidget* owner);
