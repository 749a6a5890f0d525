/*
 * Decides whether an editing command is shown and usable, by joining the edit mode's hidden and
 * disabled bits with the kind of the current selection; nothing here keeps state.
 */
#include "KibEditorCommandSet.h"

#include "JovArticleTaskIntf.h"

bool IsCharacterFormattingCode(int code) {
    using namespace KibCommand;
    switch (code) {
        case AllCaps:
        case FontColor:
        case Highlight:
        case FontName:
        case FontSize:
        case IncreaseSize:
        case DecreaseSize:
        case Bold:
        case Italic:
        case Underline:
        case StrikeOut:
        case SuperScript:
        case SubScript:
        case FillColor:
            return true;
        default:
            return false;
    }
}

bool SelectionAllowsCopy(uint8_t selectionKind) {
    return selectionKind != 0 && selectionKind != 3 && selectionKind != kKibSelectionTableCell &&
           selectionKind != 7;
}

bool IsCommandVisible(const TJovEditorEditModeRec* mode, int code) {
    // The range test comes first so that test() gets only codes 0 to 55; code 56 or -1 is visible
    // in every mode.
    if (code > KibCommand::LastModeCode || code < 0 || !mode)
        return true;
    return !mode->HiddenCommands.test(size_t(code));
}

bool IsCommandEnabled(const TJovEditorEditModeRec* mode, int code, uint8_t selectionKind) {
    if (code >= 0 && code <= KibCommand::LastModeCode && mode &&
        mode->DisabledCommands.test(size_t(code)))
        return false;
    // Bold (15) on a picture is refused even where the mode allows it, while AlignLeft (28) stays
    // enabled.
    const bool pictureOrEmoticon =
        selectionKind == kKibSelectionPicture || selectionKind == kKibSelectionEmoticon;
    return !(pictureOrEmoticon && IsCharacterFormattingCode(code));
}
