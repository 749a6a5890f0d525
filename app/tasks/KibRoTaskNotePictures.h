#pragma once

// The picture a note's status carries: the first photo attached to the
// note, written out of the store for the upload.

#include "JovNoteRecords.h"

#include <QString>

// The file of the note's first attached photo, written into the temporary
// work folder; empty when the note has none or the store cannot give it.
[[nodiscard]] QString KibNotePictureFile(const TJovNoteInfoRec& note);
