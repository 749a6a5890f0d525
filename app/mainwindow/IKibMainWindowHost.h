#pragma once

#include "IKibMainWindowModules.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class IKibNoteListFrame;
class IKibTweetBrowser;
class QWidget;
class TfrmKibMain;

// What the main window asks of the parts above it: the network task
// manager, the version-check wizard, the notes, friends and photo areas.
// Made once by the composition layer and handed to the window. UI thread
// only; none raises.
class IKibMainWindowHost {
public:
    // Links the parts above the window to it once it is made, and unlinks
    // them when it goes.
    virtual void Connect(TfrmKibMain& window) = 0;
    virtual void Disconnect() = 0;
    // Attaches the task-status observer; show gets the count of jobs in the
    // outbox. Returns the detach call; empty while no job list runs.
    [[nodiscard]] virtual std::function<void()> AttachTaskStatus(
        std::function<void(int outboxCount)> show) = 0;
    // The task manager's captcha question; nothing while none runs.
    virtual void ShowCaptcha() = 0;
    // A background check's new release; the record lives for the call only.
    virtual void ShowVersionResult(const void* versionResult) = 0;
    // The outbox post is gone from the blogging store; nothing without it.
    virtual void DeleteOutboxPost(int32_t postRecordId) = 0;
    // The local album view focuses the album.
    virtual void SelectLocalAlbum(int32_t album) = 0;
    // The micro-blog list view shows the account's list of the tab (its
    // latest for 0), drops a person's row (the name as the message carried
    // it, nil for none), or reads its list again; nothing without the view.
    virtual void ShowMicroBlogAccount(int32_t account, uint8_t tab) = 0;
    virtual void MicroBlogListUpdate(int32_t account, const QString* username) = 0;
    virtual void MicroBlogListReload() = 0;
    // Whether a friend view is purging a micro-blog archive (closing waits).
    [[nodiscard]] virtual bool PurgingMicroBlogArchive() = 0;
    // The note list frame and the tweet browser of the Di Zira module; with
    // either nil the module shows the note frame instead.
    [[nodiscard]] virtual std::unique_ptr<IKibNoteListFrame> MakeNoteListFrame() = 0;
    [[nodiscard]] virtual std::unique_ptr<IKibTweetBrowser> MakeTweetBrowser() = 0;
    // The Di Zira module's note list and the My Photo module's data area,
    // made under parent; nil leaves the module an empty frame.
    [[nodiscard]] virtual QWidget* MakeNoteFrame(QWidget* parent) = 0;
    [[nodiscard]] virtual QWidget* MakePhotoFrame(QWidget* parent) = 0;
    // The close question over owner: false when cancelled, else the action
    // chosen and whether to ask again.
    [[nodiscard]] virtual bool AskCloseAction(uint8_t& action, bool& dontAskAgain,
                                              QWidget* owner) = 0;
    // File > Import (documents become entries) and the note editor window;
    // without them their items are disabled.
    [[nodiscard]] virtual bool CanImportFiles() const = 0;
    virtual void ImportFiles() = 0;
    [[nodiscard]] virtual bool CanAddNote() const = 0;
    virtual void NewNote() = 0;
    // The maker's pages ("I Like"); empty, the item is disabled.
    [[nodiscard]] virtual QString FanPageAddress() const = 0;
    [[nodiscard]] virtual QString TellAFriendAddress() const = 0;
    // The data modules the window reads.
    [[nodiscard]] virtual IKibMainWindowModules& Modules() = 0;

protected:
    ~IKibMainWindowHost() = default;
};
