#pragma once

// The notes module's delete of a stored note, through the store's note
// domain. The store's note operations write a note's priority, tags and
// photos with the note itself.

#include "JovNoteRecords.h"


// Deletes the note, its tags, photo links and message archive; false when
// the store refused.
bool KibDeleteStoredNote(int32_t noteId);
