#pragma once

// The content that moves from one view of the HTML editor to the other when
// the user switches views.

#include <QString>
#include <cstdint>

struct TJebCurrentEditorInfoRec {
    uint8_t Mode = 0;  // the view that filled it: 1 WYSIWYG, 4 source; 0 none
    QString Content;
    QString SelectedText;
    // The content with the caret marked: one CaretMarkerId at the caret, or
    // one on each side of the selection.
    QString ContentWithCaret;
    QString Selection;
    bool Changed = false;
    bool IntroFlagSeen = false;
};
