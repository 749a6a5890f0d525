/*
 * Reads RTF in one pass over its bytes into a QTextDocument, and inserts such a file at the
 * editor's cursor. Braces save and restore state_, control words change it, and plain bytes
 * collect in bytes_ until FlushBytes decodes them and Text hands them to the group's destination.
 * Document text goes in with a character format built from the state at that moment; the paragraph
 * format and the move into or out of a table wait for the paragraph's first content. InsertFile
 * reads into a document of its own and then copies images and content across.
 */
#include "JovRVRtfReader.h"

#include "JovRVImport.h"

#include "CodePage.h"
#include "EskrowIntf.h"
#include "JovContentMarkers.h"
#include "JovEditorTagUtils.h"
#include "JovRVEditControl.h"
#include "JovRVEditor.h"
#include "JovRVItems.h"
#include "JovRVNativeFormat.h"
#include "KibLibraryGetters.h"
#include "RichTextLog.h"
#include "VeyGraphicsIntf.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <cmath>

namespace M = JovContentMarkers;
using JovRVItems::Kind;

namespace JovRVRtf {

namespace {

// Where the text of the current group goes. A group inherits it from the one around it, and
// closing the group brings the outer destination back.
enum class TDest { Text, Skip, FontTable, ColourTable, Picture, FieldInstruction, FieldResult };

// Colour and Highlight are indexes into the colour table; CharFormat sets a colour only for an
// index above 0.
struct TCharState {
    bool Bold = false, Italic = false, Underline = false, Strike = false, Caps = false;
    int Font = -1;       // -1: the default font
    int HalfPoints = 0;  // 0: not given
    int Colour = 0, Highlight = 0;
    int Script = 0;  // 1 super, 2 sub
};

struct TParaState {
    int Left = 0, Right = 0, First = 0;  // twips
    Qt::Alignment Align = Qt::AlignLeft;
    bool InTable = false;
    bool PageBreakBefore = false;
};

// What an opening brace saves and its closing brace restores. The font and colour tables, the link
// and the table position stay outside it, so they outlive the group that set them.
struct TState {
    TDest Dest = TDest::Text;
    TCharState Char;
    TParaState Para;
    int SkipAfterUnicode = 1;
    int CodePage = 0;
};

// The picture group being read. Binary data is stored as hex digits too, so InsertPicture has one
// form to decode; the goal sizes are in twips.
struct TPicture {
    QByteArray Hex;
    QByteArray Format;
    int Width = 0, Height = 0, GoalWidth = 0, GoalHeight = 0;
    bool TooLarge = false;
};

// Answers 0 for a charset without a code page here, which makes Word fall back to the document's
// own: 204 gives 1251, 0 gives 0.
int CodePageOfCharset(int charset) {
    switch (charset) {
        case 128:
            return 932;
        case 129:
            return 949;
        case 134:
            return 936;
        case 136:
            return 950;
        case 161:
            return 1253;
        case 162:
            return 1254;
        case 177:
            return 1255;
        case 178:
            return 1256;
        case 186:
            return 1257;
        case 204:
            return 1251;
        case 222:
            return 874;
        case 238:
            return 1250;
        default:
            return 0;
    }
}

// A twip is 1/1440 inch and a pixel 1/96 inch, hence 15 twips to the pixel: 720 twips give 48
// pixels.
int Pixels(int twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}

// Bounds that no real document reaches; past them a hostile file would ask
// for gigabytes or endless tables.
constexpr qsizetype MaxGroupDepth = 200;
constexpr int MaxTableColumns = 256;
// Taken over rows and columns together: at 256 columns a table stops at 39 rows, at 4 columns at
// 2500.
constexpr int MaxTableCells = 10000;
constexpr int MaxPictureSide = 8000;      // pixels, as shown
constexpr int MaxPlaceholderSide = 1024;  // pixels, as allocated
constexpr qsizetype MaxPictureBytes = 32 * 1024 * 1024;

// Reads one stream once. The input, the document and the options are held by reference and must
// outlive the reader.
class TReader {
public:
    TReader(const QByteArray& rtf, QTextDocument& document, const TReadOptions& options)
        : in_(rtf), document_(document), options_(options), cursor_(&document) {}

    [[nodiscard]] QStringList LeftOut() const { return leftOut_; }

    bool Run() {
        // Checked before anything is cleared, so other input leaves the document as it was.
        if (!in_.startsWith("{\\rtf"))
            return false;
        document_.clear();
        cursor_ = QTextCursor(&document_);
        cursor_.beginEditBlock();
        Parse();
        FlushBytes();
        if (!stack_.isEmpty() || overflow_ > 0)
            Note(QStringLiteral("The file ends inside a group."));
        cursor_.endEditBlock();
        return true;
    }

private:
    void Note(const QString& text) {
        if (!leftOut_.contains(text))
            leftOut_.append(text);
    }

    // -------------------------------------------------------------- lexing
    // Groups past the depth bound are passed over whole, escapes included.
    bool SkipOverflow(char c) {
        // While overflow_ is above 0 only braces are counted. A backslash takes the next character
        // with it, so that an escaped brace does not change the count; at 0 normal reading resumes
        // with the outer state.
        if (overflow_ == 0)
            return false;
        ++pos_;
        if (c == '{')
            ++overflow_;
        else if (c == '}')
            --overflow_;
        else if (c == '\\')
            ++pos_;
        return true;
    }

    void Parse() {
        while (pos_ < in_.size()) {
            const char c = in_.at(pos_);
            if (SkipOverflow(c))
                continue;
            if (c == '{' && stack_.size() >= MaxGroupDepth) {
                ++pos_;
                overflow_ = 1;
                Note(QStringLiteral("Groups nested more than %1 deep.").arg(MaxGroupDepth));
            } else if (c == '{') {
                ++pos_;
                // The waiting bytes belong to the outer group and are decoded before the new one
                // can change the state.
                FlushBytes();
                stack_.append(state_);
                if (pos_ + 1 < in_.size() && in_.at(pos_) == '\\' && in_.at(pos_ + 1) == '*') {
                    pos_ += 2;
                    ignorable_ = true;
                }
            } else if (c == '}') {
                ++pos_;
                FlushBytes();
                // EndGroup needs the inner state in state_ and the outer one still on top of the
                // stack: comparing the two tells the end of a destination from that of a group
                // nested in it.
                EndGroup();
                if (stack_.isEmpty()) {
                    if (!in_.mid(pos_).trimmed().isEmpty())
                        Note(QStringLiteral("Text after the end of the document."));
                    return;
                }
                state_ = stack_.takeLast();
            } else if (c == '\\') {
                ++pos_;
                ControlWord();
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else {
                ++pos_;
                Byte(c);
            }
        }
    }

    // Splits a control word into letters, an optional signed number and one delimiting space:
    // \fs24 followed by a space gives fs and 24, and a second space would be text.
    void ControlWord() {
        if (pos_ >= in_.size())
            return;
        const char c = in_.at(pos_);
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            Symbol(c);
            return;
        }
        // Text already read must go in with the state from before the word. A symbol returns above
        // without this flush, so escaped and plain bytes can form one double-byte character.
        FlushBytes();
        const qsizetype start = pos_;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_.at(pos_))))
            ++pos_;
        const QByteArray word = in_.mid(start, pos_ - start);
        bool hasValue = false;
        int value = 0;
        const qsizetype numberStart = pos_;
        if (pos_ < in_.size() &&
            (in_.at(pos_) == '-' || std::isdigit(static_cast<unsigned char>(in_.at(pos_))))) {
            ++pos_;
            while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_.at(pos_))))
                ++pos_;
            value = in_.mid(numberStart, pos_ - numberStart).toInt();
            hasValue = true;
        }
        if (pos_ < in_.size() && in_.at(pos_) == ' ')
            ++pos_;
        const bool ignorable = ignorable_;
        ignorable_ = false;
        Word(word, hasValue, value, ignorable);
    }

    void Symbol(char c) {
        switch (c) {
            case '\\':
            case '{':
            case '}':
                Byte(c);
                break;
            case '~':
                Text(QString(QChar::Nbsp));
                break;
            case '_':
                Text(QStringLiteral("-"));
                break;
            case '-':
                break;  // optional hyphen
            case '\'': {
                const QByteArray hex = in_.mid(pos_, 2);
                pos_ += 2;
                if (skipBytes_ > 0) {
                    --skipBytes_;
                    return;
                }
                bytes_.append(static_cast<char>(hex.toInt(nullptr, 16)));
                break;
            }
            case '\r':
            case '\n':
                Paragraph();
                break;
            case '*':
                ignorable_ = true;
                break;
            default:
                break;
        }
    }

    // ---------------------------------------------------------- controls
    void Word(const QByteArray& w, bool has, int v, bool ignorable) {
        TCharState& ch = state_.Char;
        TParaState& pa = state_.Para;
        // Binary data is never text, in whichever destination it stands.
        if (w == "bin") {
            // pos_ already stands on the first data byte. The data has to be stepped over by its
            // length, since its bytes may look like braces or backslashes.
            if (has && v > 0)
                ReadBinary(v, state_.Dest == TDest::Picture);
            return;
        }
        // Destinations first.
        static const QList<QByteArray> skipped = {
            "stylesheet",   "info",       "header",    "footer",
            "headerl",      "headerr",    "headerf",   "footerl",
            "footerr",      "footerf",    "pntext",    "pntxta",
            "pntxtb",       "pn",         "listtable", "listoverridetable",
            "rsidtbl",      "generator",  "themedata", "colorschememapping",
            "latentstyles", "datastore",  "xmlnstbl",  "mmathPr",
            "footnote",     "annotation", "object",    "nonshppict",
            "bkmkstart",    "bkmkend",    "fldtype",   "revtbl",
            "filetbl",      "pgdsctbl"};
        // Destinations whose content does not go into the document. Dest stays at Skip until the
        // group closes, and while it does the words below are ignored.
        if (skipped.contains(w)) {
            state_.Dest = TDest::Skip;
            return;
        }
        if (state_.Dest == TDest::Skip)
            return;
        if (w == "fonttbl") {
            state_.Dest = TDest::FontTable;
            return;
        }
        if (w == "colortbl") {
            state_.Dest = TDest::ColourTable;
            colours_.clear();
            colour_ = QColor(0, 0, 0);
            colourGiven_ = false;
            return;
        }
        if (w == "pict") {
            state_.Dest = TDest::Picture;
            picture_ = TPicture();
            return;
        }
        if (w == "fldinst") {
            state_.Dest = TDest::FieldInstruction;
            instruction_.clear();
            return;
        }
        if (w == "fldrslt") {
            state_.Dest = TDest::FieldResult;
            // The instruction group comes before the result and has closed by now, but
            // instruction_ is not part of the saved state and still holds its text.
            StartLink();
            return;
        }
        if (w == "shppict") {
            return;  // its \pict follows
        }
        // Starred destinations that are read, such as \fldinst, have returned above. Another
        // starred word means a destination not known here, so its group is dropped; listtext alone
        // passes.
        if (ignorable && w != "shppict" && w != "listtext") {
            state_.Dest = TDest::Skip;
            return;
        }
        if (state_.Dest == TDest::FontTable) {
            if (w == "f")
                fontNumber_ = v;
            else if (w == "fcharset")
                fontCharsets_[fontNumber_] = v;
            return;
        }
        if (state_.Dest == TDest::ColourTable) {
            colourGiven_ = true;
            if (w == "red")
                colour_.setRed(qBound(0, v, 255));
            else if (w == "green")
                colour_.setGreen(qBound(0, v, 255));
            else if (w == "blue")
                colour_.setBlue(qBound(0, v, 255));
            return;
        }
        if (state_.Dest == TDest::Picture) {
            if (w == "pngblip")
                picture_.Format = "png";
            else if (w == "jpegblip")
                picture_.Format = "jpeg";
            else if (w == "emfblip")
                picture_.Format = "emf";
            else if (w == "wmetafile")
                picture_.Format = "wmf";
            else if (w == "dibitmap" || w == "wbitmap")
                picture_.Format = "bmp";
            else if (w == "picw")
                picture_.Width = v;
            else if (w == "pich")
                picture_.Height = v;
            else if (w == "picwgoal")
                picture_.GoalWidth = v;
            else if (w == "pichgoal")
                picture_.GoalHeight = v;
            return;
        }
        if (w == "ansicpg") {
            codePage_ = v;
            state_.CodePage = v;
        } else if (w == "deff") {
            defaultFont_ = v;
        } else if (w == "uc") {
            state_.SkipAfterUnicode = has ? v : 1;
        } else if (w == "u") {
            FlushBytes();
            Text(QString(QChar(static_cast<char16_t>(static_cast<uint16_t>(v)))));
            skipBytes_ = state_.SkipAfterUnicode;
        } else if (w == "par") {
            Paragraph();
        } else if (w == "line") {
            Text(QString(QChar::LineSeparator));
        } else if (w == "tab") {
            Text(QStringLiteral("\t"));
        } else if (w == "page") {
            // A break, not a paragraph end: the next paragraph starts the page.
            if (cursor_.block().length() > 1)
                Paragraph();
            pageBreakPending_ = true;
            // A block that already has its format will not take the pending break from
            // EnsureBlockFormat, so the break is set on it directly.
            if (blockFormatted_) {
                QTextBlockFormat format = cursor_.blockFormat();
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                cursor_.setBlockFormat(format);
                pageBreakPending_ = false;
            }
        } else if (w == "pagebb") {
            pa.PageBreakBefore = true;
        } else if (w == "pard") {
            // Clears InTable as well, so a paragraph after \pard is back outside the table unless
            // \intbl follows.
            pa = TParaState();
        } else if (w == "plain") {
            ch = TCharState();
        } else if (w == "b") {
            // A toggle word without a number switches on, with 0 it switches off: \b and \b0.
            ch.Bold = !has || v != 0;
        } else if (w == "i") {
            ch.Italic = !has || v != 0;
        } else if (w == "ul") {
            ch.Underline = !has || v != 0;
        } else if (w == "ulnone") {
            ch.Underline = false;
        } else if (w == "strike") {
            ch.Strike = !has || v != 0;
        } else if (w == "caps") {
            ch.Caps = !has || v != 0;
        } else if (w == "super") {
            ch.Script = 1;
        } else if (w == "sub") {
            ch.Script = 2;
        } else if (w == "nosupersub") {
            ch.Script = 0;
        } else if (w == "f") {
            ch.Font = v;
            // Bytes from here on are decoded by the font's charset: 204 gives 1251 even in a file
            // whose own code page is 1252.
            state_.CodePage = CodePageOfCharset(fontCharsets_.value(v, 0));
            if (state_.CodePage == 0)
                state_.CodePage = codePage_;
        } else if (w == "fs") {
            ch.HalfPoints = v;
        } else if (w == "cf") {
            ch.Colour = v;
        } else if (w == "highlight" || w == "cb" || w == "chcbpat") {
            ch.Highlight = v;
        } else if (w == "li") {
            pa.Left = v;
        } else if (w == "ri") {
            pa.Right = v;
        } else if (w == "fi") {
            pa.First = v;
        } else if (w == "ql") {
            pa.Align = Qt::AlignLeft;
        } else if (w == "qc") {
            pa.Align = Qt::AlignHCenter;
        } else if (w == "qr") {
            pa.Align = Qt::AlignRight;
        } else if (w == "qj") {
            pa.Align = Qt::AlignJustify;
        } else if (w == "intbl") {
            pa.InTable = true;
        } else if (w == "trowd") {
            // Starts the count of the row definition's \cellx words; EnterCell takes it as the
            // number of columns when it makes the table.
            rowCells_ = 0;
        } else if (w == "cellx") {
            ++rowCells_;
        } else if (w == "cell") {
            EndCell();
        } else if (w == "row") {
            EndRow();
        } else if (w == "listtext") {
            // Keep the marker text as written.
        }
    }

    void EndGroup() {
        switch (state_.Dest) {
            case TDest::FontTable:
                if (stack_.isEmpty() || stack_.last().Dest != TDest::FontTable) {
                    // The end of the table itself.
                } else if (!fontName_.isEmpty()) {
                    fontNames_[fontNumber_] = fontName_.trimmed();
                    fontName_.clear();
                }
                break;
            case TDest::Picture:
                // Groups nested in the picture inherit its destination, so the picture goes in
                // once, when its outermost group closes.
                if (stack_.isEmpty() || stack_.last().Dest != TDest::Picture)
                    InsertPicture();
                break;
            case TDest::FieldResult:
                // The link covers the whole result, formatted groups inside it included.
                if (stack_.isEmpty() || stack_.last().Dest != TDest::FieldResult)
                    link_.clear();
                break;
            default:
                break;
        }
    }

    // ---------------------------------------------------------------- text
    void Byte(char c) {
        if (skipBytes_ > 0) {
            --skipBytes_;
            return;
        }
        bytes_.append(c);
    }

    void FlushBytes() {
        if (bytes_.isEmpty())
            return;
        // Taken out before Text is called, which would otherwise flush the same bytes again
        // without end.
        const QByteArray bytes = bytes_;
        bytes_.clear();
        const int codePage = state_.CodePage ? state_.CodePage : (codePage_ ? codePage_ : 1252);
        Text(DecodeFromCodePage(bytes, codePage));
    }

    void Text(const QString& text) {
        if (text.isEmpty())
            return;
        // Symbols such as \~ arrive without a flush, and the bytes read before them must go in
        // first.
        if (!bytes_.isEmpty())
            FlushBytes();
        switch (state_.Dest) {
            case TDest::Skip:
            case TDest::ColourTable:
                // Each semicolon closes one entry. With ;\red255; the first semicolon makes entry
                // 0, which is invalid because no colour was given, and the second makes entry 1,
                // which is red, so \cf1 selects red.
                if (state_.Dest == TDest::ColourTable)
                    for (qsizetype i = text.count(QLatin1Char(';')); i > 0; --i) {
                        colours_.append(colourGiven_ ? colour_ : QColor());
                        colour_ = QColor(0, 0, 0);
                        colourGiven_ = false;
                    }
                return;
            case TDest::FontTable: {
                QString name = text;
                const qsizetype end = name.indexOf(QLatin1Char(';'));
                if (end >= 0) {
                    fontName_ += name.left(end);
                    fontNames_[fontNumber_] = fontName_.trimmed();
                    fontName_.clear();
                } else {
                    fontName_ += name;
                }
                return;
            }
            case TDest::Picture: {
                for (const QChar c : text)
                    if (std::isxdigit(c.toLatin1()) && !PictureFull(1))
                        picture_.Hex.append(c.toLatin1());
                return;
            }
            case TDest::FieldInstruction:
                instruction_ += text;
                return;
            default:
                break;
        }
        EnsureBlockFormat();
        cursor_.insertText(text, CharFormat());
    }

    QTextCharFormat CharFormat() const {
        const TCharState& ch = state_.Char;
        QTextCharFormat format;
        if (ch.Bold)
            format.setFontWeight(QFont::Bold);
        if (ch.Italic)
            format.setFontItalic(true);
        if (ch.Underline)
            format.setFontUnderline(true);
        if (ch.Strike)
            format.setFontStrikeOut(true);
        if (ch.Caps)
            format.setFontCapitalization(QFont::AllUppercase);
        if (ch.Script == 1)
            format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (ch.Script == 2)
            format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        // The document's default font stays unset: it is the stored font.
        if (ch.Font >= 0 && ch.Font != defaultFont_ && fontNames_.contains(ch.Font))
            format.setFontFamilies({fontNames_.value(ch.Font)});
        // Sizes come in half points: 23 gives 11.5.
        if (ch.HalfPoints > 0)
            format.setFontPointSize(ch.HalfPoints / 2.0);
        // Index 0, an index past the table and an invalid entry leave the colour unset.
        if (ch.Colour > 0 && ch.Colour < colours_.size() && colours_[ch.Colour].isValid())
            format.setForeground(colours_[ch.Colour]);
        if (ch.Highlight > 0 && ch.Highlight < colours_.size() && colours_[ch.Highlight].isValid())
            format.setBackground(colours_[ch.Highlight]);
        if (!link_.isEmpty()) {
            format.setProperty(JovRVItems::PropLinkTag, linkTag_);
            if (!linkTitle_.isEmpty())
                format.setProperty(JovRVItems::PropLinkTitle, linkTitle_);
            format.setAnchor(true);
            format.setAnchorHref(link_);
        }
        return format;
    }

    // Runs at the first content of a paragraph rather than at its start, because \pard, \qc or
    // \intbl may still come before the text. blockFormatted_ limits it to once for each block.
    void EnsureBlockFormat() {
        if (blockFormatted_)
            return;
        blockFormatted_ = true;
        // The move into or out of the table goes first, because it changes the block that the
        // format below is set on.
        if (state_.Para.InTable)
            EnterCell();
        else if (table_)
            LeaveTable();
        const TParaState& pa = state_.Para;
        QTextBlockFormat format;
        format.setLeftMargin(Pixels(pa.Left));
        format.setRightMargin(Pixels(pa.Right));
        format.setTextIndent(Pixels(pa.First));
        format.setAlignment(pa.Align);
        if (pa.PageBreakBefore || pageBreakPending_)
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        pageBreakPending_ = false;
        cursor_.setBlockFormat(format);
    }

    void Paragraph() {
        if (state_.Dest != TDest::Text && state_.Dest != TDest::FieldResult)
            return;
        FlushBytes();
        // An empty paragraph gets its alignment, margins and page break here too.
        EnsureBlockFormat();
        // Empty formats keep the new block from inheriting the old one's; its own come with its
        // first content.
        cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
        blockFormatted_ = false;
    }

    // -------------------------------------------------------------- tables
    void EnterCell() {
        if (!table_) {
            if (cursor_.block().length() > 1)
                cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
            QTextTableFormat format;
            format.setBorder(1);
            format.setCellPadding(2);
            // The columns come from the row definition read before: three \cellx make three, none
            // makes one.
            table_ = cursor_.insertTable(1, qBound(1, rowCells_, MaxTableColumns), format);
            row_ = 0;
            column_ = 0;
        }
        GrowTable();
        // A second paragraph in the same cell leaves the cursor where it is; only a change of cell
        // moves it.
        if (cursor_.currentTable() != table_ || table_->cellAt(cursor_).row() != row_ ||
            table_->cellAt(cursor_).column() != column_)
            cursor_ = table_->cellAt(row_, column_).lastCursorPosition();
    }

    // The table grows to hold the current cell; past the bounds the text
    // goes into the last cell that there is.
    void GrowTable() {
        if (column_ >= table_->columns()) {
            const int columns = qMin(column_ + 1, MaxTableColumns);
            // Checked as a 64-bit product of columns and rows; a growth past the bound is left out
            // whole.
            if (columns > table_->columns() && qint64(columns) * table_->rows() <= MaxTableCells)
                table_->appendColumns(columns - table_->columns());
        }
        if (row_ >= table_->rows()) {
            const qint64 fit = MaxTableCells / table_->columns();
            const int rows = static_cast<int>(qMin<qint64>(row_ + 1, fit));
            if (rows > table_->rows())
                table_->appendRows(rows - table_->rows());
        }
        if (row_ >= table_->rows() || column_ >= table_->columns()) {
            Note(QStringLiteral("Table cells past %1 columns or %2 cells.")
                     .arg(MaxTableColumns)
                     .arg(MaxTableCells));
            row_ = qMin(row_, table_->rows() - 1);
            column_ = qMin(column_, table_->columns() - 1);
        }
    }

    void EndCell() {
        FlushBytes();
        // An empty cell has had no content to open it, so it is entered here and the table grows
        // to hold it. A cell with text was entered by EnsureBlockFormat.
        if (!table_)
            EnsureBlockFormat();
        else if (!blockFormatted_)
            EnterCell();
        // Only the position advances; the cursor follows when the next cell gets content or ends.
        ++column_;
        blockFormatted_ = false;
    }

    void EndRow() {
        FlushBytes();
        // No row is added yet, so the last \row of a table leaves no empty row behind.
        ++row_;
        column_ = 0;
        blockFormatted_ = false;
    }

    void LeaveTable() {
        // A document has a block after each table, so the next block from the last cell lies
        // outside it. Clearing table_ makes later \intbl text start a new table.
        cursor_ = table_->lastCursorPosition();
        cursor_.movePosition(QTextCursor::NextBlock);
        table_ = nullptr;
    }

    // ------------------------------------------------------------ pictures
    bool PictureFull(qsizetype more) {
        // The parameter counts hex digits, two to the byte, so the limit is 67108864 digits. Once
        // over it the whole picture is given up, not cut short.
        if (picture_.Hex.size() + more <= 2 * MaxPictureBytes)
            return false;
        picture_.TooLarge = true;
        return true;
    }

    void ReadBinary(int length, bool picture) {
        if (length > in_.size() - pos_) {
            Note(QStringLiteral("Binary data longer than the file."));
            length = static_cast<int>(in_.size() - pos_);
        }
        if (picture && !PictureFull(2 * qsizetype(length)))
            picture_.Hex += in_.mid(pos_, length).toHex();
        pos_ += length;
    }

    // 0 means no goal was given. The cap comes before the conversion, at 120000 twips, and a goal
    // of 5 twips still gives 1 pixel instead of 0.
    static int GoalPixels(int twips) {
        return twips > 0 ? qBound(1, Pixels(qMin(twips, MaxPictureSide * 15)), MaxPictureSide) : 0;
    }

    void InsertPicture() {
        if (picture_.TooLarge)
            Note(QStringLiteral("Pictures larger than %1 MB.").arg(MaxPictureBytes >> 20));
        const QByteArray data =
            picture_.TooLarge ? QByteArray() : QByteArray::fromHex(picture_.Hex);
        picture_.Hex.clear();
        QImage image;
        const int goalWidth = GoalPixels(picture_.GoalWidth);
        const int goalHeight = GoalPixels(picture_.GoalHeight);
        if (picture_.Format == "emf" || picture_.Format == "wmf") {
            if (options_.Metafiles)
                image = options_.Metafiles(data, picture_.Format, QSize(goalWidth, goalHeight));
        } else {
            image = QImage::fromData(data);
        }
        if (image.isNull()) {
            qCDebug(lcRichText) << "An RTF picture could not be read:" << picture_.Format;
            // A grey box keeps the place: without a goal 16 by 16, with a goal of 3000 only 1024
            // pixels wide in memory, while PropWidth below still shows it at 3000.
            image = QImage(qBound(16, goalWidth, MaxPlaceholderSide),
                           qBound(16, goalHeight, MaxPlaceholderSide), QImage::Format_RGB32);
            image.fill(Qt::lightGray);
        }
        TDest dest = state_.Dest;
        state_.Dest = stack_.isEmpty() ? TDest::Text : stack_.last().Dest;
        EnsureBlockFormat();
        state_.Dest = dest;
        // Starts from the text format, so a picture in a field result carries the link as well.
        QTextCharFormat item = CharFormat();
        item.setObjectType(JovRVItems::ObjectType);
        item.setProperty(JovRVItems::PropKind,
                         static_cast<int>(link_.isEmpty() ? Kind::Picture : Kind::HotPicture));
        item.setProperty(JovRVItems::PropItemText, QString());
        if (goalWidth > 0 && goalWidth != image.width())
            item.setProperty(JovRVItems::PropWidth, goalWidth);
        if (goalHeight > 0 && goalHeight != image.height())
            item.setProperty(JovRVItems::PropHeight, goalHeight);
        item.setProperty(JovRVItems::PropResizable, true);
        item.setProperty(JovRVItems::PropImageKey, JovRVNative::StoreImage(document_, image));
        item.setProperty(QTextFormat::UserProperty + 90, QString::fromLatin1(picture_.Format));
        cursor_.insertText(QString(QChar::ObjectReplacementCharacter), item);
    }

    // --------------------------------------------------------------- links
    void StartLink() {
        static const QRegularExpression hyperlink(QStringLiteral(
            "^\\s*HYPERLINK\\s+(?:\\\\l\\s+)?\"([^\"]*)\"(?:.*\\\\o\\s+\"([^\"]*)\")?"));
        // HYPERLINK \l "part2" \o "More" gives part2 as the link and More as the title; \l and \o
        // may both be missing.
        const QRegularExpressionMatch match = hyperlink.match(instruction_);
        // Other fields leave link_ as it is, normally empty, and their result goes in as ordinary
        // text.
        if (!match.hasMatch())
            return;
        link_ = match.captured(1);
        linkTitle_ = match.captured(2);
        TJovHyperlinkInfoRec link;
        link.LinkMarker = link_.startsWith(QLatin1String(M::MailtoPrefix))       ? 3
                          : link_.startsWith(QLatin1String(M::OriginLinkMarker)) ? 4
                                                                                 : 0;
        link.LinkAttributes = {{QString::fromLatin1(M::TagKeyHref), link_}};
        if (!linkTitle_.isEmpty())
            link.LinkAttributes.append({QString::fromLatin1(M::TagKeyTitle), linkTitle_});
        linkTag_ = TJovEditorTagUtilsClass().BuildHyperlinkTag(link);
    }

    const QByteArray& in_;
    QTextDocument& document_;
    const TReadOptions& options_;
    QTextCursor cursor_;
    qsizetype pos_ = 0;
    TState state_;
    QList<TState> stack_;
    int overflow_ = 0;  // groups open past the depth bound
    QStringList leftOut_;
    bool ignorable_ = false;
    QByteArray bytes_;
    int skipBytes_ = 0;
    int codePage_ = 0;
    int defaultFont_ = 0;

    QHash<int, QString> fontNames_;
    QHash<int, int> fontCharsets_;
    int fontNumber_ = 0;
    QString fontName_;
    QList<QColor> colours_;
    QColor colour_;
    bool colourGiven_ = false;

    TPicture picture_;
    QString instruction_;
    QString link_, linkTitle_, linkTag_;

    // False while the block at the cursor still waits for its paragraph format.
    bool blockFormatted_ = false;
    bool pageBreakPending_ = false;
    QTextTable* table_ = nullptr;
    int rowCells_ = 0;
    // The cell that the next content goes into. column_ may stand past the last column until
    // GrowTable adds columns or pulls it back.
    int row_ = 0;
    int column_ = 0;
};

}  // namespace

bool Read(const QByteArray& rtf, QTextDocument& document, const TReadOptions& options,
          QStringList* leftOut) {
    TReader reader(rtf, document, options);
    const bool ok = reader.Run();
    if (leftOut)
        *leftOut = reader.LeftOut();
    return ok;
}

namespace {

// Metafiles become PNG pictures of their set size through the picture
// library; without it they show the placeholder.
QImage EskrowMetafileToPng(const QByteArray& data, const QByteArray&, QSize size) {
    try {
        IPtr<IEskrow> eskrow;
        GetPhotoEditorTask(eskrow);
        if (!eskrow)
            return {};
        IVeyGraphics* raw = nullptr;
        eskrow->GetGraphics(&raw);
        const IPtr<IVeyGraphics> graphics = IPtr<IVeyGraphics>::Attach(raw);
        if (!graphics)
            return {};
        // MakeThumbnail gets the metafile and returns the PNG in the same array, so it works on a
        // copy.
        QByteArray stream = data;
        graphics->MakeThumbnail(size.width(), size.height(), 0, kVeyPictureFormatPng, stream);
        return QImage::fromData(stream);
    } catch (const std::exception& error) {
        qCDebug(lcRichText) << "No picture library for a metafile:" << error.what();
        return {};
    }
}

}  // namespace

bool InsertFile(TJovRVEditor& editor, const QString& fileName, QStringList* leftOut) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Read into a document of its own, so that a refused file leaves the editor's content
    // untouched.
    QTextDocument read;
    TReadOptions options;
    options.Metafiles = EskrowMetafileToPng;
    if (!Read(file.readAll(), read, options, leftOut))
        return false;
    QTextDocument& target = *editor.Document();
    // The fragment carries only the keys of its pictures, so their images go into the target
    // before the fragment does.
    JovRVNative::CopyImages(read, read, target);
    QTextCursor cursor = editor.Control()->textCursor();
    // One edit block makes the whole insertion a single undo step.
    cursor.beginEditBlock();
    (void)JovRVImport::InsertFragment(cursor, QTextDocumentFragment(&read), read.blockCount() > 1);
    cursor.endEditBlock();
    // textCursor() gave a copy, so the moved position has to be handed back.
    editor.Control()->setTextCursor(cursor);
    return true;
}

}  // namespace JovRVRtf
