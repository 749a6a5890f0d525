/*
 * Lets a test replace single operations of the photo host while the rest keep working. A call is
 * answered by the hook set for it, failing that by the wrapped program host, and failing that by a
 * neutral value such as false, 0, an empty list or null. Some operations have no hook and go
 * straight to the program host or the neutral value. The choice is made anew on each call, so a
 * hook can be set or cleared between two steps of a case.
 */
#pragma once

#include "IKibPhotoHost.h"
#include "KibFramePhotoReferee.h"
#include "KibPhotoModules.h"
#include "KibRoTaskManagerIntf.h"

#include <QMimeData>
#include <functional>

// A photo host whose operations a case sets one by one; one left unset goes
// to the program's host when the case runs on it, else does nothing.
class TTestPhotoHost final : public IKibPhotoHost {
public:
    // Without an argument the host stands alone, and unset operations end in their neutral values.
    explicit TTestPhotoHost(IKibPhotoHost* program = nullptr) : program_(program) {}

    // An empty std::function tests as false, and calling it would throw, so the methods below
    // check a hook before they use it.
    std::function<bool()> HasConfiguredWebAlbumCall;
    std::function<void(QWidget*)> SetUpWebAlbumCall;
    std::function<void(const QList<int32_t>&, QWidget*)> SharePhotosCall;
    // The bool is passed by reference, so a hook can set the option as well as return the answer.
    std::function<int(const QString&, bool&, QWidget*)> AskDeletePhotosCall;
    std::function<int(const QString&, bool&, QWidget*)> AskDeleteWebPhotosCall;
    std::function<void(const QList<int32_t>&, uint8_t)> DeleteLocalPhotosCall;
    std::function<void(const QList<TKibWebPhotoRec>&)> DeleteOnlinePhotosCall;
    std::function<TKibWebPhotoRec(QString&)> FocusedWebAlbumCall;
    std::function<QList<QPair<int32_t, QString>>(int32_t)> WebAlbumsOfCall;
    std::function<QList<TKibWebAlbumNodeRec>()> WebAlbumNodesCall;
    std::function<QList<QPair<QString, int>>(int)> TagsOfCall;
    std::function<std::unique_ptr<IKibPhotoEffects>()> MakeEffectsCall;
    std::function<bool(QList<int32_t>&, QWidget*)> InsertPhotosCall;
    std::function<IPtr<IKibRoTaskDownloadManager>()> NewDownloadsCall;

    bool HasConfiguredWebAlbum() override {
        // && binds tighter than ?:, so this reads as the hook's answer if set, otherwise "there is
        // a program and it says yes".
        return HasConfiguredWebAlbumCall ? HasConfiguredWebAlbumCall()
                                         : program_ && program_->HasConfiguredWebAlbum();
    }
    void SetUpWebAlbum(QWidget* owner) override {
        if (SetUpWebAlbumCall)
            SetUpWebAlbumCall(owner);
        else if (program_)
            program_->SetUpWebAlbum(owner);
    }
    void SharePhotos(const QList<int32_t>& photoIds, QWidget* owner) override {
        if (SharePhotosCall)
            SharePhotosCall(photoIds, owner);
        else if (program_)
            program_->SharePhotos(photoIds, owner);
    }
    // Has no hook, so a case can't observe this call unless it passes a program host of its own.
    void AddPhoto() override {
        if (program_)
            program_->AddPhoto();
    }
    int AskDeletePhotos(const QString& text, bool& localOnly, QWidget* owner) override {
        if (AskDeletePhotosCall)
            return AskDeletePhotosCall(text, localOnly, owner);
        // With neither hook nor program the answer is 0 and localOnly keeps the value the caller
        // gave it.
        return program_ ? program_->AskDeletePhotos(text, localOnly, owner) : 0;
    }
    int AskDeleteWebPhotos(const QString& text, bool& thumbnailOnly, QWidget* owner) override {
        if (AskDeleteWebPhotosCall)
            return AskDeleteWebPhotosCall(text, thumbnailOnly, owner);
        return program_ ? program_->AskDeleteWebPhotos(text, thumbnailOnly, owner) : 0;
    }
    void DeleteLocalPhotos(const QList<int32_t>& photoIds, uint8_t flag) override {
        if (DeleteLocalPhotosCall)
            DeleteLocalPhotosCall(photoIds, flag);
        else if (program_)
            program_->DeleteLocalPhotos(photoIds, flag);
    }
    void DeleteOnlinePhotos(const QList<TKibWebPhotoRec>& photos) override {
        if (DeleteOnlinePhotosCall)
            DeleteOnlinePhotosCall(photos);
        else if (program_)
            program_->DeleteOnlinePhotos(photos);
    }
    TKibWebPhotoRec FocusedWebAlbum(QString& name) override {
        if (FocusedWebAlbumCall)
            return FocusedWebAlbumCall(name);
        // In the neutral case the record is default-made and name is left untouched, so a caller
        // should start with a name it can live with.
        return program_ ? program_->FocusedWebAlbum(name) : TKibWebPhotoRec{};
    }
    QList<QPair<int32_t, QString>> WebAlbumsOf(int32_t accountId) override {
        if (WebAlbumsOfCall)
            return WebAlbumsOfCall(accountId);
        // The empty list is spelled out with its type because a bare {} can't stand in a
        // conditional expression.
        return program_ ? program_->WebAlbumsOf(accountId) : QList<QPair<int32_t, QString>>{};
    }
    QList<TKibWebAlbumNodeRec> WebAlbumNodes() override {
        if (WebAlbumNodesCall)
            return WebAlbumNodesCall();
        return program_ ? program_->WebAlbumNodes() : QList<TKibWebAlbumNodeRec>{};
    }
    QList<QPair<QString, int>> TagsOf(int tagType) override {
        if (TagsOfCall)
            return TagsOfCall(tagType);
        return program_ ? program_->TagsOf(tagType) : QList<QPair<QString, int>>{};
    }
    QMimeData* MakeTagDrag(const QString& tagName, const QList<int32_t>& photoIds) override {
        // Unlike the other makers this one does not fall back to null: without a program the
        // caller receives a new, empty QMimeData and has to pass it on or delete it.
        return program_ ? program_->MakeTagDrag(tagName, photoIds) : new QMimeData;
    }
    std::unique_ptr<IKibPhotoEffects> MakeEffects() override {
        if (MakeEffectsCall)
            return MakeEffectsCall();
        // Null when neither source exists, so code run on a bare host must cope with having no
        // effects object.
        return program_ ? program_->MakeEffects() : nullptr;
    }
    std::unique_ptr<IKibPhotoTagPane> MakeTagPane(QWidget* parent) override {
        return program_ ? program_->MakeTagPane(parent) : nullptr;
    }
    void EditLocations(QWidget* owner) override {
        if (program_)
            program_->EditLocations(owner);
    }
    std::unique_ptr<IKibResourceLinks> MakeResourceLinks() override {
        return program_ ? program_->MakeResourceLinks() : nullptr;
    }
    bool InsertPhotos(QList<int32_t>& photoIds, QWidget* owner) override {
        if (InsertPhotosCall)
            return InsertPhotosCall(photoIds, owner);
        // photoIds is passed on by reference, so whoever answers can change the caller's list.
        // Without hook or program it stays as it was and the result is false.
        return program_ && program_->InsertPhotos(photoIds, owner);
    }

    // There is no hook for the window; a bare host gives 0, meaning no window.
    HWND MainMessageWindow() override { return program_ ? program_->MainMessageWindow() : 0; }
    IPtr<IKibRoTaskDownloadManager> NewDownloads() override {
        if (NewDownloadsCall)
            return NewDownloadsCall();
        return program_ ? program_->NewDownloads() : nullptr;
    }
    // The program's modules, which each case loads into the store.
    IKibPhotoModules& Modules() override {
        // A reference can't be null, so the fallback here is the program's real modules even on a
        // bare host.
        return program_ ? program_->Modules() : KibProgramPhotoModules();
    }

private:
    // Not owned and never deleted here, so the program host must live longer than this object.
    IKibPhotoHost* program_;
};
