#pragma once

#include <cstdint>

class TframNoteList;
class TJovMicroBlogListViewController;

// What the notes module's views ask of the parts above the notes area: the
// note list frame that the main window made, the micro-blog account wizard
// and the friend views' commands. Made once by the composition layer and
// handed to the module, which hands it to each view. UI thread only; none
// raises.
class IKibNoteViewHost {
public:
    // The data pane every note view shows its notes in; nil until the main
    // window has made it, and after it went.
    [[nodiscard]] virtual TframNoteList* NoteListFrame() = 0;
    // The micro-blog account wizard, modal: mode 1 a new account, 2 the
    // account of the id. Without one, the account commands stay off.
    [[nodiscard]] virtual bool HasAccountWizard() const = 0;
    virtual void RunAccountWizard(int mode, int32_t accountId) = 0;
    // The friends' and followers' commands (Tags 2, 7, 8, 10 to 16) on the
    // view; each is off while FriendCommandEnabled says so.
    [[nodiscard]] virtual bool FriendCommandEnabled(int tag,
                                                    TJovMicroBlogListViewController& view) = 0;
    virtual void RunFriendCommand(int tag, TJovMicroBlogListViewController& view) = 0;

protected:
    ~IKibNoteViewHost() = default;
};
