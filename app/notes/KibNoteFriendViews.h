#pragma once

// The friend and follower views that the note list hosts beside its own
// pages.

class TframNoteList;

void AttachFriendViews(TframNoteList& list);
