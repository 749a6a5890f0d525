#pragma once

// What the note store's operations leave out: a note's priority and tags,
// written after its insert or update, and the delete of a note (its tags
// and messages go with it).

#include "JovNoteRecords.h"

#include <QString>

// Writes the note's priority and replaces its tags by the note's; false
// with the store's text.
bool KibStoreNotePriorityAndTags(const TJovNoteInfoRec& note, QString& error);

// Deletes the note, its tags and its message archive; false when the store
// refused.
bool KibDeleteStoredNote(int32_t noteId);
