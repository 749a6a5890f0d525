/*
 * Lets a case replace single steps of the main window host by assigning a function to the matching
 * member. Each such override forwards to its function if one is set; otherwise it does nothing,
 * answers false or returns null, and only the close question goes on to the base class. Modules()
 * cannot be replaced and hands out the program's own modules.
 */
#pragma once

#include "KibMainWindowModules.h"
#include "KibMicroBlogPanel.h"
#include "KibNoMainWindowHost.h"

#include <functional>

// A main window host whose steps a case sets one by one; one left unset is
// that of a window without the parts above it.
class TTestMainWindowHost final : public TKibNoMainWindowHost {
public:
    std::function<void(const void*)> ShowVersionResultCall;
    std::function<void(int32_t, uint8_t)> ShowMicroBlogAccountCall;
    std::function<bool()> PurgingMicroBlogArchiveCall;
    // Called anew for each request; the frame it makes belongs to the caller.
    std::function<std::unique_ptr<IKibNoteListFrame>()> MakeNoteListFrameCall;
    std::function<std::unique_ptr<IKibTweetBrowser>()> MakeTweetBrowserCall;
    std::function<bool(uint8_t&, bool&)> AskCloseActionCall;

    void ShowVersionResult(const void* result) override {
        if (ShowVersionResultCall)
            ShowVersionResultCall(result);
    }
    void ShowMicroBlogAccount(int32_t account, uint8_t tab) override {
        if (ShowMicroBlogAccountCall)
            ShowMicroBlogAccountCall(account, tab);
    }
    bool PurgingMicroBlogArchive() override {
        // Calling an empty std::function throws, so it is tested first and an unset one counts as
        // false.
        return PurgingMicroBlogArchiveCall && PurgingMicroBlogArchiveCall();
    }
    std::unique_ptr<IKibNoteListFrame> MakeNoteListFrame() override {
        return MakeNoteListFrameCall ? MakeNoteListFrameCall() : nullptr;
    }
    std::unique_ptr<IKibTweetBrowser> MakeTweetBrowser() override {
        return MakeTweetBrowserCall ? MakeTweetBrowserCall() : nullptr;
    }
    // The function gives its answer through the two references and its result; the owner is not
    // passed to it.
    bool AskCloseAction(uint8_t& action, bool& dontAskAgain, QWidget* owner) override {
        if (AskCloseActionCall)
            return AskCloseActionCall(action, dontAskAgain);
        return TKibNoMainWindowHost::AskCloseAction(action, dontAskAgain, owner);
    }
    // The program's modules, which each case loads.
    IKibMainWindowModules& Modules() override { return KibProgramMainWindowModules(); }
};
