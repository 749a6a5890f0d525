/*
 * Answers both factories with null and puts the close question through a dialog local to the call.
 */
#include "KibNoMainWindowHost.h"

#include "KibDlgCloseMainFormQuery.h"
#include "KibMicroBlogPanel.h"

std::unique_ptr<IKibNoteListFrame> TKibNoMainWindowHost::MakeNoteListFrame() {
    return nullptr;
}

std::unique_ptr<IKibTweetBrowser> TKibNoMainWindowHost::MakeTweetBrowser() {
    return nullptr;
}

bool TKibNoMainWindowHost::AskCloseAction(uint8_t& action, bool& dontAskAgain, QWidget* owner) {
    TfrmKibDlgCloseMainFormQuery dialog(owner);
    // The dialog is on the stack, so it must not delete itself on closing.
    dialog.SetFreeOnClose(false);
    return dialog.Execute(action, dontAskAgain);
}
