#pragma once

#include "IKibMainWindowHost.h"

// A main window host without the parts above the window: every step does
// nothing, nothing is made (the modules keep empty frames), the items that
// need a part are disabled and the close question is the dialog's.
class TKibNoMainWindowHost : public IKibMainWindowHost {
public:
    virtual ~TKibNoMainWindowHost() = default;

    void Connect(TfrmKibMain&) override {}
    void Disconnect() override {}
    std::function<void()> AttachTaskStatus(std::function<void(int)>) override { return {}; }
    void ShowCaptcha() override {}
    void ShowVersionResult(const void*) override {}
    void DeleteOutboxPost(int32_t) override {}
    void SelectLocalAlbum(int32_t) override {}
    void ShowMicroBlogAccount(int32_t, uint8_t) override {}
    void MicroBlogListUpdate(int32_t, const QString*) override {}
    void MicroBlogListReload() override {}
    bool PurgingMicroBlogArchive() override { return false; }
    std::unique_ptr<IKibNoteListFrame> MakeNoteListFrame() override;
    std::unique_ptr<IKibTweetBrowser> MakeTweetBrowser() override;
    QWidget* MakeNoteFrame(QWidget*) override { return nullptr; }
    QWidget* MakePhotoFrame(QWidget*) override { return nullptr; }
    bool AskCloseAction(uint8_t& action, bool& dontAskAgain, QWidget* owner) override;
    bool CanImportFiles() const override { return false; }
    void ImportFiles() override {}
    bool CanAddNote() const override { return false; }
    void NewNote() override {}
    QString FanPageAddress() const override { return {}; }
    QString TellAFriendAddress() const override { return {}; }
    // No modules: every step that needs one is left undone.
    IKibMainWindowModules& Modules() override { return none_; }

private:
    class TNoModules final : public IKibMainWindowModules {
    public:
        TdmMainFunction* MainFunction() override { return nullptr; }
        TdmApplicationMain* ApplicationMain() override { return nullptr; }
        TdmArticle* Article() override { return nullptr; }
        TdmArticleManagerUtils* ArticleManagerUtils() override { return nullptr; }
        TdmTemplate* Template() override { return nullptr; }
        TdmPhotoAlbum* PhotoAlbum() override { return nullptr; }
    };
    TNoModules none_;
};
