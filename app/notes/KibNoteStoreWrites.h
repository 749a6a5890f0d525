#pragma once

// The notes module's delete of a stored note, through the store's note
// domain. The store's note operations write a note's priority, tags and
// photos with the note itself.

#include "JovNoteRecords.h"

#include <QString>

// Nothing is left to write after the store's insert or update; kept for
// the callers that still ask, it always succeeds.
bool KibStoreNotePriorityAndTags(const TJovNoteInfoRec& note, QString& error);

// Deletes the note, its tags, photo links and message archive; false when
// the store refused.
bool KibDeleteStoredNote(int32_t noteId);
