#include "KibNoteFriendViews.h"

#include "KibFrameNoteList.h"

void AttachFriendViews(TframNoteList& list) {
    (void)list;
}
