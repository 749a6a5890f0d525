#pragma once

// The rich-text editor's item model on top of QTextDocument. Every item
// that is not text is one inline object character whose character format
// carries the item's kind and its item text (the tag or the name); text links
// carry their hyperlink tag and title in the character format of the text.

#include <QString>
#include <QTextFormat>

namespace JovRVItems {

inline constexpr int ObjectType = QTextFormat::UserObject + 31;

enum class Kind : int {
    None = 0,
    Picture = 1,     // plain picture, emoticons included
    HotPicture = 2,  // a picture that is itself a link
    Video = 3,       // placeholder of the tagged size
    IntroMarker = 4,
    Bookmark = 5,  // named checkpoint
};

enum Property : int {
    PropKind = QTextFormat::UserProperty + 1,
    PropItemText,  // picture, emoticon or video tag; bookmark and marker names
    PropLinkTag,   // hyperlink tag of a text link or a hot-spot picture
    PropLinkTitle,
    PropWidth,  // set size, 0: the picture's own size
    PropHeight,
    PropVAlign,
    PropImageList,  // intro marker: 0 hidden, 1 shown
    PropResizable,
    PropImageKey,       // the loaded picture in the document's resources; never stored
    PropParaStyleName,  // paragraph style name, "Jeb_BlockQuote" for block quotes
};

enum class VAlign : int { AbsBottom = 0, Baseline, AbsMiddle, AbsTop, Left, Right };

inline constexpr char IntroName[] = "Tesmar_Intro_Tag";
// The document resource holding the shown intro marker's picture.
inline constexpr char IntroImageResource[] = "jovrv-intro:show";

[[nodiscard]] inline Kind KindOf(const QTextFormat& format) {
    if (format.objectType() != ObjectType)
        return Kind::None;
    return static_cast<Kind>(format.intProperty(PropKind));
}
[[nodiscard]] inline bool IsPicture(const QTextFormat& format) {
    const Kind kind = KindOf(format);
    return kind == Kind::Picture || kind == Kind::HotPicture;
}
[[nodiscard]] inline bool IsTextLink(const QTextFormat& format) {
    return format.objectType() != ObjectType && format.hasProperty(PropLinkTag);
}

// A new item of the kind carrying its item text.
[[nodiscard]] QTextCharFormat NewItem(Kind kind, const QString& itemText);
// Makes the format a link to the hyperlink tag, the title as its tool tip;
// an empty tag takes the link off.
void SetLink(QTextCharFormat& format, const QString& tag, const QString& title);

}  // namespace JovRVItems
