/*
 * Turns a QTextDocument into RTF bytes in one pass over its frames, blocks and fragments. The walk
 * goes from frames to tables or paragraphs, then to runs of text and pictures, and appends to one
 * shared body on the way. Runs name fonts and colours by index, and an index is handed out when a
 * font or colour is first met, so the header with both tables can be put together only after the
 * walk. Tables inside a table cell are flattened into paragraphs of that cell.
 */
#include "JovRVRtfWriter.h"

#include "JovRVHtmlWriter.h"
#include "JovRVItems.h"
#include "JovRVNativeFormat.h"

#include <QBuffer>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <cmath>

using JovRVItems::Kind;

namespace JovRVRtf {

namespace {

// Pixels at 96 per inch to twips.
int Twips(qreal pixels) {
    // An inch is 1440 twips, so a pixel is 15: 24 pixels give 360. Negative values keep their
    // sign, which a hanging first line needs.
    return static_cast<int>(std::lround(pixels * 15));
}

// One writer serves one Run: body_ is never cleared, so a second call would repeat the text. The
// document is held by reference and must outlive the writer.
class TWriter {
public:
    explicit TWriter(const QTextDocument& document) : document_(document) {
        // Entry 0 is the font \deff0 points to, so text without a family of its own falls back to
        // the document's default font.
        fonts_.append(document.defaultFont().family());
        colours_.append(QColor());  // index 0: automatic
    }

    QByteArray Run() {
        // Must come before the header is built, because it fills fonts_ and colours_.
        WriteFrame(document_.rootFrame(), 0);
        QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < fonts_.size(); ++i)
            head += "{\\f" + QByteArray::number(i) + "\\fnil " + Text(fonts_[i]) + ";}";
        // The lone semicolon is the empty entry 0, so the loop starts at 1 and list positions
        // match the numbers after \cf and \highlight.
        head += "}\n{\\colortbl;";
        for (int i = 1; i < colours_.size(); ++i)
            head += "\\red" + QByteArray::number(colours_[i].red()) + "\\green" +
                    QByteArray::number(colours_[i].green()) + "\\blue" +
                    QByteArray::number(colours_[i].blue()) + ";";
        head += "}\n\\viewkind4\n";
        return head + body_ + "}\n";
    }

private:
    // Escapes text for use between control words. The result is pure ASCII; control characters
    // other than tab are dropped.
    static QByteArray Text(const QString& text) {
        QByteArray out;
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\t') {
                out += "\\tab ";
            } else if (u == QChar::LineSeparator) {
                out += "\\line ";
            } else if (u == QChar::Nbsp) {
                out += "\\~";
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (u >= 0x20) {
                out += "\\u" + QByteArray::number(static_cast<short>(u)) + "?";
            }
        }
        return out;
    }

    int FontIndex(const QString& family) {
        int index = fonts_.indexOf(family);
        if (index < 0) {
            fonts_.append(family);
            index = fonts_.size() - 1;
        }
        return index;
    }
    int ColourIndex(const QColor& colour) {
        // Starts at 1 because the invalid colour in entry 0 also reads as black, and explicit
        // black would otherwise turn into automatic. Alpha is not compared, so colours that differ
        // only in opacity share an entry.
        for (int i = 1; i < colours_.size(); ++i)
            if (colours_[i].rgb() == colour.rgb())
                return i;
        colours_.append(colour);
        return colours_.size() - 1;
    }

    void WriteFrame(QTextFrame* frame, int depth) {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    WriteTable(table, depth);
                else
                    WriteFrame(child, depth);
            } else {
                const QTextBlock block = it.currentBlock();
                // The empty paragraph Qt keeps in front of every table.
                auto next = it;
                ++next;
                if (block.length() == 1 && !next.atEnd() &&
                    qobject_cast<QTextTable*>(next.currentFrame()))
                    continue;
                WriteBlock(block, depth);
            }
        }
    }

    void WriteTable(QTextTable* table, int depth) {
        // Nested tables come out as the text of their cells.
        if (depth > 0) {
            for (int row = 0; row < table->rows(); ++row)
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    // cellAt returns the same cell for each position a merged cell covers; only
                    // its top left position writes the text, so it appears once.
                    if (cell.row() != row || cell.column() != column)
                        continue;
                    for (auto it = cell.begin(); !it.atEnd(); ++it)
                        if (!it.currentFrame())
                            WriteBlock(it.currentBlock(), depth);
                }
            return;
        }
        // The columns share 9000 twips equally, whatever their widths in the document. Three
        // columns have their right edges at 3000, 6000 and 9000.
        const int cellWidth = 9000 / qMax(1, table->columns());
        for (int row = 0; row < table->rows(); ++row) {
            body_ += "\\trowd\\trgaph108";
            for (int column = 0; column < table->columns(); ++column) {
                // A position that is not the cell's origin continues a merge. A cell spanning
                // columns 0 and 1 gives \clmgf for the first and \clmrg for the second; the \clvm
                // pair does the same for rows.
                const QTextTableCell cell = table->cellAt(row, column);
                if (cell.column() == column && cell.columnSpan() > 1)
                    body_ += "\\clmgf";
                else if (cell.column() != column)
                    body_ += "\\clmrg";
                if (cell.row() == row && cell.rowSpan() > 1)
                    body_ += "\\clvmgf";
                else if (cell.row() != row)
                    body_ += "\\clvmrg";
                body_ += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
                         QByteArray::number(cellWidth * (column + 1));
            }
            body_ += "\n";
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() == row && cell.column() == column) {
                    bool first = true;
                    for (auto it = cell.begin(); !it.atEnd(); ++it) {
                        if (QTextFrame* child = it.currentFrame()) {
                            if (auto* nested = qobject_cast<QTextTable*>(child))
                                WriteTable(nested, depth + 1);
                            continue;
                        }
                        // \par goes between paragraphs only, since \cell ends the last one.
                        if (!first)
                            body_ += "\\par ";
                        first = false;
                        body_ += "\\pard\\intbl ";
                        WriteRuns(it.currentBlock());
                    }
                }
                // Written for covered positions too, so that each \cellx in the row definition has
                // its \cell.
                body_ += "\\cell\n";
            }
            body_ += "\\row\n";
        }
        body_ += "\\pard\n";
    }

    void WriteBlock(const QTextBlock& block, int depth) {
        const QTextBlockFormat format = block.blockFormat();
        // \pard clears what the previous paragraph set, so only settings that differ from the
        // defaults need writing below.
        body_ += "\\pard";
        if (depth > 0)
            body_ += "\\intbl";
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            body_ += "\\pagebb";
        // A horizontal line is the paragraph's bottom border.
        if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            body_ += "\\brdrb\\brdrs\\brdrw10\\brsp20";
        // Each list level adds 24 pixels to the block's own margin: level 2 with no margin gives
        // 720 twips.
        int left = Twips(format.leftMargin());
        if (QTextList* list = block.textList())
            left += Twips(24.0 * list->format().indent());
        if (left > 0)
            body_ += "\\li" + QByteArray::number(left);
        if (format.rightMargin() > 0)
            body_ += "\\ri" + QByteArray::number(Twips(format.rightMargin()));
        if (format.textIndent() != 0)
            body_ += "\\fi" + QByteArray::number(Twips(format.textIndent()));
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        body_ += (align & Qt::AlignHCenter)   ? "\\qc"
                 : (align & Qt::AlignRight)   ? "\\qr"
                 : (align & Qt::AlignJustify) ? "\\qj"
                                              : "\\ql";
        body_ += ' ';
        // The marker is written out as text. No list table is written, so numbers stay as they
        // were when the document was saved.
        if (QTextList* list = block.textList())
            body_ += "{\\listtext " + Text(ListText(list, block)) + "\\tab}";
        WriteRuns(block);
        // The last paragraph ends with the document.
        if (block.next().isValid())
            body_ += "\\par\n";
    }

    static QString ListText(QTextList* list, const QTextBlock& block) {
        switch (list->format().style()) {
            case QTextListFormat::ListDisc:
                return QStringLiteral("\u2022");
            case QTextListFormat::ListCircle:
                return QStringLiteral("o");
            case QTextListFormat::ListSquare:
                return QStringLiteral("\u25AA");
            default:
                return list->itemText(block);
        }
    }

    QByteArray CharControls(const QTextCharFormat& format) {
        // \plain resets the character formatting, so properties missing from the format need no
        // control word to switch them off.
        QByteArray out = "\\plain";
        if (format.hasProperty(QTextFormat::FontFamilies)) {
            const QStringList families = format.fontFamilies().toStringList();
            if (!families.isEmpty())
                out += "\\f" + QByteArray::number(FontIndex(families.first()));
        }
        // \fs counts half points: 10.5 points become \fs21.
        if (format.hasProperty(QTextFormat::FontPointSize))
            out += "\\fs" + QByteArray::number(qRound(format.fontPointSize() * 2));
        if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::DemiBold)
            out += "\\b";
        if (format.fontItalic())
            out += "\\i";
        if (format.fontUnderline())
            out += "\\ul";
        if (format.fontStrikeOut())
            out += "\\strike";
        if (format.fontCapitalization() == QFont::AllUppercase)
            out += "\\caps";
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            out += "\\super";
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            out += "\\sub";
        if (format.hasProperty(QTextFormat::ForegroundBrush))
            out += "\\cf" + QByteArray::number(ColourIndex(format.foreground().color()));
        // A brush can be set and still paint nothing; without the style test its colour would
        // become a highlight.
        if (format.hasProperty(QTextFormat::BackgroundBrush) &&
            format.background().style() != Qt::NoBrush)
            out += "\\highlight" + QByteArray::number(ColourIndex(format.background().color()));
        // The space ends the last control word and is not part of the text. Without it, \b
        // followed by "old" would read as \bold.
        return out + ' ';
    }

    void WriteRuns(const QTextBlock& block) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString linkTag = format.stringProperty(JovRVItems::PropLinkTag);
            QByteArray run;
            if (format.objectType() == JovRVItems::ObjectType) {
                if (!JovRVItems::IsPicture(format))
                    continue;
                // Equal neighbouring objects can share one fragment, with one character for each,
                // so the picture is repeated by length.
                for (int i = 0; i < fragment.length(); ++i)
                    run += Picture(format);
            } else {
                // The group keeps the formatting from leaking into the next run.
                run = "{" + CharControls(format) + Text(fragment.text()) + "}";
            }
            if (linkTag.isEmpty()) {
                body_ += run;
                continue;
            }
            QString target, extra;
            JovRVHtml::LinkAttributes(linkTag, target, extra);
            QString field = QStringLiteral("HYPERLINK \"%1\"").arg(target);
            const QString title = format.stringProperty(JovRVItems::PropLinkTitle);
            if (!title.isEmpty())
                field += QStringLiteral(" \\o \"%1\"").arg(title);
            // The instruction passes through Text because the backslash of \o, and any in the
            // target, must reach the field as literal characters. Each fragment gets its own
            // field, so a link with a bold word in the middle becomes three fields with the same
            // target.
            body_ += "{\\field{\\*\\fldinst{" + Text(field) + "}}{\\fldrslt " + run + "}}";
        }
    }

    QByteArray Picture(const QTextCharFormat& format) {
        const QImage image = JovRVNative::ImageOf(document_, format);
        // An image that cannot be had adds nothing, and the surrounding text is still written.
        if (image.isNull())
            return {};
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const int width = format.intProperty(JovRVItems::PropWidth) > 0
                              ? format.intProperty(JovRVItems::PropWidth)
                              : image.width();
        const int height = format.intProperty(JovRVItems::PropHeight) > 0
                               ? format.intProperty(JovRVItems::PropHeight)
                               : image.height();
        // \picw and \pich give the stored pixels, the goal values the size shown: an image 200
        // pixels wide with a set width of 100 gives \picw200 and \picwgoal1500. The line break at
        // the end is needed, as the hex digits would otherwise run on from the last number.
        QByteArray out = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
                         QByteArray::number(image.height()) + "\\picwgoal" +
                         QByteArray::number(Twips(width)) + "\\pichgoal" +
                         QByteArray::number(Twips(height)) + "\n";
        const QByteArray hex = png.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128)
            out += hex.mid(i, 128) + "\n";
        return out + "}";
    }

    const QTextDocument& document_;
    QByteArray body_;
    // Both lists are only appended to, since body_ already holds positions in them.
    QStringList fonts_;
    QList<QColor> colours_;
};

}  // namespace

QByteArray Write(const QTextDocument& document) {
    return TWriter(document).Run();
}

}  // namespace JovRVRtf
