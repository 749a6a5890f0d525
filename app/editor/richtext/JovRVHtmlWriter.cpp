/*
 * Walks a document once from front to back and builds the page and its style rules as strings.
 * Write settles the options and runs a TWriter, which descends from frames and tables to blocks,
 * then to runs of text or embedded items. Its methods append to one shared output string, so the
 * order of calls is the order on the page. At most one list is open at a time, and it has to be
 * closed before anything outside it is written. Styles sit on the elements, or become shared
 * classes in the style-sheet form; picture addresses and video HTML come from the caller's
 * callbacks.
 */
#include "JovRVHtmlWriter.h"

#include "JebLibUtils.h"
#include "JovContentMarkers.h"
#include "JovEditorTagUtils.h"
#include "JovRVItems.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <atomic>
#include <cmath>

namespace M = JovContentMarkers;
using JovRVItems::Kind;

namespace JovRVHtml {

namespace {
// One setting for the whole process, atomic so that threads may read and set it. Write reads it
// once at its start, so a change affects later pages and not one in progress.
std::atomic<bool> gParagraphP{true};
}  // namespace

void SetParagraphElementP(bool value) {
    gParagraphP = value;
}

bool ParagraphElementP() {
    return gParagraphP;
}

QString Escape(const QString& text) {
    return TJebLibUtils::HTMLEncode(text);
}

// Turns each 24 units of margin into 36 points, rounded to whole steps. 24 gives 36 and 48 gives
// 72, while 10 is under half a step and gives 0. A half step goes to the even neighbour in the
// default rounding mode: 60 is 2.5 steps and gives 72. Negative margins give 0.
int IndentPoints(qreal leftMargin) {
    const int steps = static_cast<int>(std::nearbyint(leftMargin / 24.0));
    return steps > 0 ? steps * 36 : 0;
}

void LinkAttributes(const QString& tag, QString& target, QString& extra) {
    // The whole tag is the target unless a href entry replaces it, so a tag holding a bare address
    // still works. Target comes back unescaped and is escaped by OpenLink, while extra is finished
    // markup to be used as it is. An entry rel with the value nofollow, for example, is added as
    // an attribute of that name.
    target = tag;
    extra.clear();
    TJovEditorTagUtilsClass parsed;
    parsed.ParseHyperlinkTag(tag);
    for (int32_t i = 0; i < parsed.GetCount(); ++i) {
        const QString name = parsed.GetNameAt(i);
        const QString value = parsed.GetValueAt(i);
        if (name == QLatin1String(M::TagKeyType))
            continue;
        if (name.compare(QLatin1String(M::TagKeyHref), Qt::CaseInsensitive) == 0)
            target = value;
        else if (name == QLatin1String("OpenNew"))
            extra += QLatin1String(" target=\"_blank\"");
        else
            extra += QLatin1Char(' ') + Escape(name) + QLatin1String("=\"") + Escape(value) +
                     QLatin1Char('"');
    }
}

namespace {

// Red 255, green 10, blue 0 gives "#FF0A00": each part is padded to two digits. Transparency is
// not carried over.
QString ColourText(const QColor& colour) {
    return QStringLiteral("#%1%2%3")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// A font name inside a quoted CSS string, even in a style block.
QString CssName(QString name) {
    static const QString unsafe = QStringLiteral("'\"\\<>;{}");
    // These characters are dropped, not escaped: "O'Neil Sans" becomes "ONeil Sans". A quote left
    // in would end the quoted name that CharStyle builds around it.
    name.removeIf([](QChar c) { return unsafe.contains(c) || c.unicode() < 0x20; });
    return name;
}

class TWriter {
public:
    // Keeps references, so the options and callbacks must outlive the writer.
    TWriter(const TWriteOptions& options, const TCallbacks& callbacks)
        : options_(options), callbacks_(callbacks) {}

    TResult Run(const QTextDocument& document) {
        out_ += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
        out_ += Escape(options_.Title);
        out_ += QLatin1String("</title>\n</head>\n<body>\n");
        WriteFrame(document.rootFrame());
        // A document that ends inside a list leaves it open, as nothing follows to close it.
        CloseList();
        out_ += QLatin1String("</body>\n</html>\n");
        return {out_, css_};
    }

private:
    void WriteFrame(QTextFrame* frame) {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                // Content of a child frame must not land inside a list begun before it.
                CloseList();
                if (auto* table = qobject_cast<QTextTable*>(child))
                    WriteTable(table);
                else
                    WriteFrame(child);
            } else {
                WriteBlock(it.currentBlock());
            }
        }
    }

    void WriteTable(QTextTable* table) {
        const QTextTableFormat format = table->format();
        out_ += QStringLiteral("<table border=\"%1\" cellpadding=\"%2\" cellspacing=\"%3\"")
                    .arg(format.border())
                    .arg(format.cellPadding())
                    .arg(format.cellSpacing());
        // A width of variable length writes no attribute and leaves the sizing to the browser.
        const QTextLength width = format.width();
        if (width.type() == QTextLength::PercentageLength)
            out_ += QStringLiteral(" width=\"%1%\"").arg(width.rawValue());
        else if (width.type() == QTextLength::FixedLength)
            out_ += QStringLiteral(" width=\"%1\"").arg(width.rawValue());
        out_ += QLatin1String(">\n");
        for (int row = 0; row < table->rows(); ++row) {
            out_ += QLatin1String("<tr>\n");
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                // cellAt returns the same merged cell for each position it covers, and only its
                // top left one matches. A cell at row 0, column 0 that spans two columns is
                // written there with colspan 2 and skipped at column 1.
                if (cell.row() != row || cell.column() != column)
                    continue;  // covered by a merged cell
                out_ += QLatin1String("<td");
                if (cell.columnSpan() > 1)
                    out_ += QStringLiteral(" colspan=\"%1\"").arg(cell.columnSpan());
                if (cell.rowSpan() > 1)
                    out_ += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan());
                const auto valign = cell.format().toTableCellFormat().verticalAlignment();
                if (valign == QTextCharFormat::AlignMiddle)
                    out_ += QLatin1String(" valign=\"middle\"");
                else if (valign == QTextCharFormat::AlignBottom)
                    out_ += QLatin1String(" valign=\"bottom\"");
                out_ += QLatin1Char('>');
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    if (QTextFrame* child = it.currentFrame()) {
                        CloseList();
                        if (auto* nested = qobject_cast<QTextTable*>(child))
                            WriteTable(nested);
                    } else {
                        WriteBlock(it.currentBlock());
                    }
                }
                // A list at the end of the cell has to close inside it, or its end tag would come
                // after the cell's.
                CloseList();
                out_ += QLatin1String("</td>\n");
            }
            out_ += QLatin1String("</tr>\n");
        }
        out_ += QLatin1String("</table>\n");
    }

    // Does nothing when no list is open, so callers need not check first.
    void CloseList() {
        if (!list_)
            return;
        out_ += ListClose(list_);
        list_ = nullptr;
    }

    // Has to apply the same test as OpenList, or start and end tags would not pair up.
    static QString ListClose(const QTextList* list) {
        return list->format().style() < QTextListFormat::ListDecimal ? QStringLiteral("</ol>\n")
                                                                     : QStringLiteral("</ul>\n");
    }

    void OpenList(QTextList* list) {
        // Blocks of one list share the same QTextList object, so its items follow each other
        // without a new start tag. Another list closes the current one first: lists are written
        // side by side, and depth shows only in the margin.
        if (list == list_)
            return;
        CloseList();
        list_ = list;
        const auto style = list->format().style();
        if (style < QTextListFormat::ListDecimal) {
            const char* type = style == QTextListFormat::ListLowerAlpha   ? "a"
                               : style == QTextListFormat::ListUpperAlpha ? "A"
                               : style == QTextListFormat::ListLowerRoman ? "i"
                               : style == QTextListFormat::ListUpperRoman ? "I"
                                                                          : "1";
            out_ += QStringLiteral("<ol type=\"%1\"").arg(QLatin1String(type));
        } else {
            const char* type = style == QTextListFormat::ListCircle   ? "circle"
                               : style == QTextListFormat::ListSquare ? "square"
                                                                      : "disc";
            out_ += QStringLiteral("<ul type=\"%1\"").arg(QLatin1String(type));
        }
        // The first level gets no margin of its own: indent 1 gives 0, indent 2 gives 24 and so 36
        // points, indent 3 gives 48 and so 72 points.
        const int margin = IndentPoints(list->format().indent() * 24 - 24);
        if (margin > 0)
            out_ += QStringLiteral(" style=\"margin-left:%1.0pt\"").arg(margin);
        out_ += QLatin1String(">\n");
    }

    // Equal formats give the same string, because the declarations come in a fixed order. ClassOf
    // relies on that to share one class between them. An empty result means that no attribute is
    // needed.
    QString BlockStyle(const QTextBlockFormat& format) const {
        QString style;
        const int margin = IndentPoints(format.leftMargin());
        if (margin > 0)
            style += QStringLiteral("margin-left:%1.0pt;").arg(margin);
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            style += QLatin1String("text-align:center;");
        else if (align & Qt::AlignRight)
            style += QLatin1String("text-align:right;");
        else if (align & Qt::AlignJustify)
            style += QLatin1String("text-align:justify;");
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            style += QLatin1String("page-break-before:always;");
        if (format.hasProperty(QTextFormat::BackgroundBrush))
            style +=
                QStringLiteral("background-color:%1;").arg(ColourText(format.background().color()));
        if (style.endsWith(QLatin1Char(';')))
            style.chop(1);
        return style;
    }

    void WriteBlock(const QTextBlock& block) {
        const QTextBlockFormat format = block.blockFormat();
        // A ruler block becomes a rule and nothing else; its text and style are not written.
        if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            CloseList();
            out_ += QLatin1String("<hr>\n");
            return;
        }
        QString element = QLatin1String(options_.Divs ? "div" : "p");
        const bool quote =
            format.stringProperty(JovRVItems::PropParaStyleName) == QLatin1String("Jeb_BlockQuote");
        // Membership in a list decides before the quote style does, so a quoted list item is
        // written as an li element.
        if (QTextList* list = block.textList()) {
            OpenList(list);
            element = QStringLiteral("li");
        } else {
            CloseList();
            if (quote)
                element = QStringLiteral("blockquote");
        }
        out_ += QLatin1Char('<') + element;
        const QString style = BlockStyle(format);
        if (!style.isEmpty()) {
            if (options_.StyleSheet)
                out_ += QLatin1String(" class=\"") + ClassOf(QLatin1String("p"), style) +
                        QLatin1Char('"');
            else
                out_ += QLatin1String(" style=\"") + Escape(style) + QLatin1Char('"');
        }
        out_ += QLatin1Char('>');
        WriteRuns(block);
        out_ += QLatin1String("</") + element + QLatin1String(">\n");
    }

    QString ClassOf(const QString& prefix, const QString& style) {
        // The lookup inserts an empty entry for a new style, so the size already counts it and
        // numbers start at 1. Paragraph and text classes share the count: a first paragraph style
        // becomes p1, a text style after it t2, and the first style seen again returns p1 without
        // a second rule. The prefix is part of the key, so equal styles of both sorts stay apart.
        QString& name = classes_[prefix + QLatin1Char(':') + style];
        if (name.isEmpty()) {
            name = prefix + QString::number(classes_.size());
            css_ += QLatin1Char('.') + name + QLatin1String(" { ") + style + QLatin1String(" }\n");
        }
        return name;
    }

    QString CharStyle(const QTextCharFormat& format, bool link) const {
        QString style;
        // Unset properties are the stored default font: nothing is written.
        if (format.hasProperty(QTextFormat::FontFamilies)) {
            const QStringList families = format.fontFamilies().toStringList();
            if (!families.isEmpty())
                style += QStringLiteral("font-family:'%1';").arg(CssName(families.first()));
        }
        if (format.hasProperty(QTextFormat::FontPointSize))
            style += QStringLiteral("font-size:%1pt;").arg(format.fontPointSize());
        // With PlainLinks a link shows neither its colour nor its underline.
        if (format.hasProperty(QTextFormat::ForegroundBrush) && !(link && options_.PlainLinks))
            style += QStringLiteral("color:%1;").arg(ColourText(format.foreground().color()));
        // CSS output knows just bold or nothing here: weights from DemiBold up become bold,
        // lighter ones are left out.
        if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::DemiBold)
            style += QLatin1String("font-weight:bold;");
        if (format.fontItalic())
            style += QLatin1String("font-style:italic;");
        // Both lines go into one declaration, because a second text-decoration would replace the
        // first. A plain link that is struck out keeps "line-through"; only one with no line at
        // all gets "none", which removes the browser's own underline.
        QStringList lines;
        if (format.fontUnderline() && !(link && options_.PlainLinks))
            lines << QStringLiteral("underline");
        if (format.fontStrikeOut())
            lines << QStringLiteral("line-through");
        if (!lines.isEmpty())
            style +=
                QLatin1String("text-decoration:") + lines.join(QLatin1Char(' ')) + QLatin1Char(';');
        else if (link && options_.PlainLinks)
            style += QLatin1String("text-decoration:none;");
        if (format.fontCapitalization() == QFont::AllUppercase)
            style += QLatin1String("text-transform:uppercase;");
        const auto valign = format.verticalAlignment();
        if (valign == QTextCharFormat::AlignSuperScript)
            style += QLatin1String("vertical-align:super;");
        else if (valign == QTextCharFormat::AlignSubScript)
            style += QLatin1String("vertical-align:sub;");
        if (style.endsWith(QLatin1Char(';')))
            style.chop(1);
        return style;
    }

    void OpenLink(const QString& tag) {
        QString target, extra;
        // Only target still needs escaping; extra arrives as ready attributes.
        LinkAttributes(tag, target, extra);
        out_ += QLatin1String("<a href=\"") + Escape(target) + QLatin1Char('"') + extra +
                QLatin1Char('>');
    }

    void WriteRuns(const QTextBlock& block) {
        // The tag of the anchor that is open now, empty for none. Neighbouring fragments with the
        // same tag share one anchor: a link with a bold word in the middle has three fragments but
        // a single a element.
        QString openLink;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const bool item = format.objectType() == JovRVItems::ObjectType;
            const QString linkTag = format.stringProperty(JovRVItems::PropLinkTag);
            // Of the embedded items only a hot picture may sit inside a link. Any other item
            // counts as having no link, closes an open anchor, and the next linked text opens a
            // new one.
            const QString wanted =
                (item && JovRVItems::KindOf(format) != Kind::HotPicture) ? QString() : linkTag;
            if (wanted != openLink) {
                if (!openLink.isEmpty())
                    out_ += QLatin1String("</a>");
                openLink = wanted;
                if (!openLink.isEmpty())
                    OpenLink(openLink);
            }
            if (item) {
                // Qt joins neighbouring characters of equal format into one fragment, so two
                // identical items in a row arrive as one fragment of length 2. Each character is
                // an item with its own position.
                for (int i = 0; i < fragment.length(); ++i)
                    WriteItem(block.document(), fragment.position() + i, format);
                continue;
            }
            WriteText(fragment.text(), format, !linkTag.isEmpty());
        }
        // An anchor may not reach past its block, so the last one closes before the caller writes
        // the end tag.
        if (!openLink.isEmpty())
            out_ += QLatin1String("</a>");
    }

    void WriteText(const QString& text, const QTextCharFormat& format, bool link) {
        // Escaping has to come first; afterwards it would also turn the br elements and entities
        // added below into visible text.
        QString body = Escape(text);
        body.replace(QChar::LineSeparator, QLatin1String("<br>"));
        body.replace(QChar::Nbsp, QLatin1String("&nbsp;"));
        body.replace(QLatin1Char('\t'), QLatin1String("&emsp;"));
        const QString style = CharStyle(format, link);
        if (!style.isEmpty()) {
            if (options_.StyleSheet)
                body = QLatin1String("<span class=\"") + ClassOf(QLatin1String("t"), style) +
                       QLatin1String("\">") + body + QLatin1String("</span>");
            else
                body = QLatin1String("<span style=\"") + Escape(style) + QLatin1String("\">") +
                       body + QLatin1String("</span>");
        }
        // CharStyle leaves the text background out, so it is added here as an outer element with
        // its colour written in place, in both output forms.
        if (format.hasProperty(QTextFormat::BackgroundBrush) &&
            format.background().style() != Qt::NoBrush)
            body = QStringLiteral("<font style=\"background-color: %1\">")
                       .arg(ColourText(format.background().color())) +
                   body + QLatin1String("</font>");
        out_ += body;
    }

    void WriteItem(const QTextDocument* document, int position, const QTextCharFormat& format) {
        switch (JovRVItems::KindOf(format)) {
            case Kind::Picture:
            case Kind::HotPicture:
                WritePicture(document, position, format);
                break;
            case Kind::Video:
                // The callback's HTML goes into the page unescaped. Without a callback the video
                // is left out.
                if (callbacks_.VideoHtml)
                    out_ += callbacks_.VideoHtml(format);
                break;
            case Kind::Bookmark:
                out_ += QLatin1String("<a name=\"") +
                        Escape(format.stringProperty(JovRVItems::PropItemText)) +
                        QLatin1String("\"></a>");
                break;
            default:
                break;  // the intro marker is not part of the page
        }
    }

    void WritePicture(const QTextDocument* document, int position, const QTextCharFormat& format) {
        // QTextCursor takes a non-const document, hence the cast; the cursor serves here to
        // select, not to edit.
        QTextCursor item(const_cast<QTextDocument*>(document));
        item.setPosition(position);
        // Selects just the one character that stands for the picture, which is how the callback
        // learns which item is meant.
        item.setPosition(position + 1, QTextCursor::KeepAnchor);
        const QString address =
            callbacks_.PictureAddress ? callbacks_.PictureAddress(item) : QString();
        TJovEditorTagUtilsClass tag;
        tag.ParsePictureTag(format.stringProperty(JovRVItems::PropItemText));
        out_ += QLatin1String("<img");
        // Without an address the image element still appears, with its size and name, so the place
        // of the picture is kept.
        if (!address.isEmpty())
            out_ += QLatin1String(" src=\"") + Escape(address) + QLatin1Char('"');
        const int width = format.intProperty(JovRVItems::PropWidth);
        const int height = format.intProperty(JovRVItems::PropHeight);
        if (width > 0)
            out_ += QStringLiteral(" width=\"%1\"").arg(width);
        if (height > 0)
            out_ += QStringLiteral(" height=\"%1\"").arg(height);
        const QString name = tag.GetValue(QString::fromLatin1(M::TagKeyName));
        out_ += QLatin1String(" alt=\"") + Escape(name) + QLatin1Char('"');
        const int valign = format.intProperty(JovRVItems::PropVAlign);
        static const char* const aligns[] = {"bottom", "baseline", "middle",
                                             "top",    "left",     "right"};
        // The stored number is the index into the table above: 2 gives "middle". 0 and values
        // outside the table write no attribute, so the bound has to follow the table's length.
        if (valign > 0 && valign < 6)
            out_ += QLatin1String(" align=\"") + QLatin1String(aligns[valign]) + QLatin1Char('"');
        out_ += QLatin1String(" border=\"0\">");
    }

    const TWriteOptions& options_;
    const TCallbacks& callbacks_;
    QString out_;
    QString css_;
    // Maps prefix and style text to the class name given out for them.
    QHash<QString, QString> classes_;
    // The list whose start tag is written but not its end tag, or null. It belongs to the
    // document, which must not change during the run.
    QTextList* list_ = nullptr;
};

}  // namespace

TResult Write(const QTextDocument& document, const TWriteOptions& options,
              const TCallbacks& callbacks) {
    TWriteOptions effective = options;
    // Either side can ask for div elements: with Divs unset but ParagraphElementP false, blocks
    // still become div. The change is made on a copy, so the caller's options stay as they were.
    effective.Divs = options.Divs || !ParagraphElementP();
    return TWriter(effective, callbacks).Run(document);
}

}  // namespace JovRVHtml
