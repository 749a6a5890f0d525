#pragma once

#include "IKibMainWindowHost.h"

// The main window's host, made once by the composition layer. Its
// operations live beside the parts they reach: the controller, the task
// manager, the version window, the outbox and the import in
// KibMainWindowLinks.cpp; the note frames, the tweet browser and the
// micro-blog list view in KibNoteModuleLink.cpp; the friend views in
// KibFriendsLink.cpp; the photo pane in KibPhotoModuleLink.cpp.
class TKibMainWindowHost final : public IKibMainWindowHost {
public:
    void Connect(TfrmKibMain& window) override;
    void Disconnect() override;
    std::function<void()> AttachTaskStatus(std::function<void(int outboxCount)> show) override;
    void ShowCaptcha() override;
    void ShowVersionResult(const void* versionResult) override;
    void DeleteOutboxPost(int32_t postRecordId) override;
    // No part of the program selects the local album: the view keeps its own.
    void SelectLocalAlbum(int32_t) override {}
    void ShowMicroBlogAccount(int32_t account, uint8_t tab) override;
    void MicroBlogListUpdate(int32_t account, const QString* username) override;
    void MicroBlogListReload() override;
    bool PurgingMicroBlogArchive() override;
    std::unique_ptr<IKibNoteListFrame> MakeNoteListFrame() override;
    std::unique_ptr<IKibTweetBrowser> MakeTweetBrowser() override;
    QWidget* MakeNoteFrame(QWidget* parent) override;
    QWidget* MakePhotoFrame(QWidget* parent) override;
    bool AskCloseAction(uint8_t& action, bool& dontAskAgain, QWidget* owner) override;
    bool CanImportFiles() const override { return true; }
    void ImportFiles() override;
    bool CanAddNote() const override { return true; }
    void NewNote() override;
    // The maker's pages are not published.
    QString FanPageAddress() const override { return {}; }
    QString TellAFriendAddress() const override { return {}; }
    IKibMainWindowModules& Modules() override;
};

// The program's main window host, which the window factory hands the window.
[[nodiscard]] TKibMainWindowHost& KibProgramMainWindowHost();
