#pragma once

// Our own HTML writer for the rich-text document: Qt's toHtml knows nothing
// of the item model (picture addresses, link tags, the intro marker), so
// the document is walked here and every text and attribute value is escaped
// exactly once.

#include <QString>
#include <functional>

class QTextCursor;
class QTextCharFormat;
class QTextDocument;

namespace JovRVHtml {

struct TWriteOptions {
    QString Title;
    // Character and paragraph looks as CSS classes; the sheet comes back in
    // the result. Otherwise inline styles.
    bool StyleSheet = false;
    // Links in the default text colour without underline (the publish look).
    bool PlainLinks = false;
    // Paragraphs as div elements in place of p (also while the process-wide
    // switch below says div).
    bool Divs = false;
};

struct TCallbacks {
    // The src of a picture item (selected in the cursor); empty for none.
    std::function<QString(const QTextCursor& item)> PictureAddress;
    // What stands for a video placeholder; empty writes nothing.
    std::function<QString(const QTextCharFormat& item)> VideoHtml;
};

struct TResult {
    QString Html;
    QString Css;
};

[[nodiscard]] TResult Write(const QTextDocument& document, const TWriteOptions& options,
                            const TCallbacks& callbacks);

// The process-wide paragraph element: p (true, the default) or div.
void SetParagraphElementP(bool value);
[[nodiscard]] bool ParagraphElementP();

[[nodiscard]] QString Escape(const QString& text);
// Left indent in pixels to the margin written, 0 for none: steps of 24
// pixels (halves to even) at 36pt each.
[[nodiscard]] int IndentPoints(qreal leftMargin);
// Target and the extra attributes (leading blank each) of a hyperlink tag.
void LinkAttributes(const QString& tag, QString& target, QString& extra);

}  // namespace JovRVHtml
