#pragma once

#include <cstdint>

struct TJovEditorEditModeRec;

// Command codes of the editor window's editing actions; an edit mode hides
// or disables codes 0 to 55, higher codes are always available.
namespace KibCommand {
inline constexpr int WordCount = 0;
inline constexpr int Cut = 4;
inline constexpr int Copy = 5;
inline constexpr int Paste = 6;
inline constexpr int AllCaps = 7;
inline constexpr int FontColor = 8;
inline constexpr int Highlight = 9;
inline constexpr int FontName = 10;
inline constexpr int FontSize = 11;
inline constexpr int ClearFormatting = 12;
inline constexpr int IncreaseSize = 13;
inline constexpr int DecreaseSize = 14;
inline constexpr int Bold = 15;
inline constexpr int Italic = 16;
inline constexpr int Underline = 17;
inline constexpr int StrikeOut = 18;
inline constexpr int SuperScript = 19;
inline constexpr int SubScript = 20;
inline constexpr int Date = 21;
inline constexpr int Time = 22;
inline constexpr int DateTime = 23;
inline constexpr int HorizontalLine = 24;
inline constexpr int PageBreak = 25;
inline constexpr int Symbols = 26;
inline constexpr int Table = 27;
inline constexpr int AlignLeft = 28;
inline constexpr int AlignCenter = 29;
inline constexpr int AlignRight = 30;
inline constexpr int AlignJustify = 31;
inline constexpr int FillColor = 32;
inline constexpr int Bullets = 33;
inline constexpr int Numbering = 34;
inline constexpr int IncreaseIndent = 35;
inline constexpr int DecreaseIndent = 36;
inline constexpr int SpellCheck = 37;
inline constexpr int Thesaurus = 38;
inline constexpr int Find = 39;
inline constexpr int Replace = 40;
inline constexpr int SelectAll = 41;
inline constexpr int ReadMore = 42;
inline constexpr int Hyperlink = 43;
inline constexpr int Picture = 44;
inline constexpr int Emoticon = 45;
inline constexpr int Bookmark = 46;
inline constexpr int Note = 47;
inline constexpr int Video = 48;
inline constexpr int LastModeCode = 55;
}  // namespace KibCommand

// Selection kinds of the editor: 4 a picture, 5 an emoticon, 6 a table cell.
inline constexpr uint8_t kKibSelectionPicture = 4;
inline constexpr uint8_t kKibSelectionEmoticon = 5;
inline constexpr uint8_t kKibSelectionTableCell = 6;

[[nodiscard]] bool IsCharacterFormattingCode(int code);
[[nodiscard]] bool SelectionAllowsCopy(uint8_t selectionKind);
// Without a mode record every code is visible and enabled by the mode.
[[nodiscard]] bool IsCommandVisible(const TJovEditorEditModeRec* mode, int code);
[[nodiscard]] bool IsCommandEnabled(const TJovEditorEditModeRec* mode, int code,
                                    uint8_t selectionKind);
