#pragma once

// What the note store's insert and update leave out: a note's priority and
// its tags, written after them.

#include "JovNoteRecords.h"

#include <QString>

// Writes the note's priority and replaces its tags by the note's; false
// with the store's text.
bool KibStoreNotePriorityAndTags(const TJovNoteInfoRec& note, QString& error);
