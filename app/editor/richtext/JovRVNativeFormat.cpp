/*
 * Saves a QTextDocument as a big-endian binary stream and rebuilds one from it. Writing walks the
 * frames from the root and puts out tagged paragraphs and tables, with each format filtered
 * through one property list that the reader uses as well. Reading loads all bytes and runs the
 * same reader over them twice, first without a document to check them, then with one to build it,
 * so both passes must consume the same bytes. Pictures live as document resources under generated
 * keys; the keys stay out of the stream, and a resolver supplies the pictures again on reading.
 */
#include "JovRVNativeFormat.h"

#include "JovRVItems.h"
#include "RichTextLog.h"

#include <QBuffer>
#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QMetaType>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QVariant>
#include <QtEndian>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>

namespace JovRVNative {

namespace {

// Pinned, so that strings and numbers keep one layout whichever Qt runs the program. TIn decodes
// those bytes by hand and depends on it.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;
// The first form stored formats as Qt's own serialisation of QTextFormat.
constexpr quint16 QtFormsVersion = 1;
// A bit of the flags byte in the header. When it is set, a byte array follows every text run, also
// a run without a picture, so writer and reader must go by the same flag.
constexpr quint8 FlagBodies = 1;
// A part of a frame or cell begins with one of these bytes. They carry no length, so a reader that
// meets an unknown one cannot skip it.
constexpr quint8 TagEnd = 0;
constexpr quint8 TagBlock = 1;
constexpr quint8 TagTable = 2;
// Bounds that no real article reaches; they stop a damaged stream from
// asking for endless tables or nesting.
constexpr int MaxDepth = 64;
// Besides the total kept in TReader's cells_, this limits a list of column widths and the header
// row count.
constexpr qint64 MaxCells = 10000;  // all tables of a document together
constexpr qint32 MaxColumns = 256;
constexpr int MaxListItems = 64;  // strings in one list property
constexpr double MaxReal = 1e6;

// The caller gets this one text for any damage; the particular reason goes to the debug log in
// Read.
const QString DamagedText = QStringLiteral("The rich-text document is damaged.");

// ------------------------------------------------------------ properties

enum class TType : quint8 { Bool, Int, Real, String, Strings, Colour, Brush, Length, Lengths };

// Which formats a property belongs to. A table cell's format is a character
// format with the cell properties besides.
enum TKind : quint8 {
    // Each kind is a bit of its own, since TProp::Kinds is a mask of several while WriteFormat and
    // TFormatReader::Read are given a single one.
    KChar = 1,
    KBlock = 2,
    KList = 4,
    KFrame = 8,  // the root frame and tables
    KTable = 16,
    KCell = 32,
};

// One storable property: its id, its encoding, the formats it may stand in and its range. Equal
// bounds mean "no bounds" for a Real alone; an Int with equal bounds would accept just that one
// value. Bounds may be negative, as the list styles show, which run from ListUpperRoman up to 0.
struct TProp {
    int Id;
    TType Type;
    quint8 Kinds;
    double Min = 0, Max = 0;  // Int and Real; Real without bounds: +-MaxReal
};

constexpr quint8 KText = KChar | KCell;
constexpr quint8 KFrames = KFrame | KTable;

// The properties that the editor, its imports and Qt's HTML reader set;
// nothing else is written or read. ObjectType is handled on its own.
const QList<TProp>& Props() {
    using F = QTextFormat;
    using J = JovRVItems::Property;
    // The ids go into the stream as they are, and the type alone tells how the value is encoded.
    // Changing a type here, or narrowing a range, makes documents already saved with the old
    // values count as damaged. A newly listed property makes streams that hold it unreadable to a
    // program whose list lacks it, because ReadFixed refuses unknown ids.
    static const QList<TProp> props = {
        {F::CssFloat, TType::Int, KFrames, 0, 2},
        {F::LayoutDirection, TType::Int, KBlock | KList | KFrames, 0, 2},
        {F::BackgroundBrush, TType::Brush, KText | KBlock | KFrames},
        {F::ForegroundBrush, TType::Brush, KText | KBlock},
        {F::BlockAlignment, TType::Int, KBlock | KTable, 0, 0x1FF},
        {F::BlockTopMargin, TType::Real, KBlock},
        {F::BlockBottomMargin, TType::Real, KBlock},
        {F::BlockLeftMargin, TType::Real, KBlock},
        {F::BlockRightMargin, TType::Real, KBlock},
        {F::TextIndent, TType::Real, KBlock},
        {F::BlockIndent, TType::Int, KBlock, 0, 100},
        {F::LineHeight, TType::Real, KBlock, 0, 10000},
        {F::LineHeightType, TType::Int, KBlock, 0, 4},
        {F::BlockNonBreakableLines, TType::Bool, KBlock},
        {F::BlockTrailingHorizontalRulerWidth, TType::Length, KBlock},
        {F::HeadingLevel, TType::Int, KBlock, 0, 6},
        {F::BlockQuoteLevel, TType::Int, KBlock, 0, 100},
        {F::BlockMarker, TType::Int, KBlock, 0, 2},
        {F::PageBreakPolicy, TType::Int, KBlock | KFrames, 0, 0x11},
        {F::FontCapitalization, TType::Int, KText, 0, 4},
        {F::FontLetterSpacing, TType::Real, KText, -10000, 10000},
        {F::FontWordSpacing, TType::Real, KText, -10000, 10000},
        {F::FontStyleHint, TType::Int, KText, 0, 8},
        {F::FontStyleStrategy, TType::Int, KText, 0, 0xFFFF},
        {F::FontKerning, TType::Bool, KText},
        {F::FontHintingPreference, TType::Int, KText, 0, 3},
        {F::FontFamilies, TType::Strings, KText},
        {F::FontStyleName, TType::String, KText},
        {F::FontLetterSpacingType, TType::Int, KText, 0, 1},
        {F::FontStretch, TType::Int, KText, 0, 4000},
        {F::FontFamily, TType::String, KText},
        {F::FontPointSize, TType::Real, KText, 0, 2000},
        {F::FontSizeAdjustment, TType::Int, KText, -10, 10},
        {F::FontWeight, TType::Int, KText, 0, 1000},
        {F::FontItalic, TType::Bool, KText},
        {F::FontUnderline, TType::Bool, KText},
        {F::FontOverline, TType::Bool, KText},
        {F::FontStrikeOut, TType::Bool, KText},
        {F::FontFixedPitch, TType::Bool, KText},
        {F::FontPixelSize, TType::Int, KText, 0, 2000},
        {F::TextUnderlineColor, TType::Colour, KText},
        {F::TextVerticalAlignment, TType::Int, KText, 0, 8},
        {F::TextUnderlineStyle, TType::Int, KText, 0, 7},
        {F::TextToolTip, TType::String, KText},
        {F::TextSuperScriptBaseline, TType::Real, KText, -1000, 1000},
        {F::TextSubScriptBaseline, TType::Real, KText, -1000, 1000},
        {F::TextBaselineOffset, TType::Real, KText, -1000, 1000},
        {F::IsAnchor, TType::Bool, KText},
        {F::AnchorHref, TType::String, KText},
        {F::AnchorName, TType::Strings, KText},
        {F::ListStyle, TType::Int, KList, QTextListFormat::ListUpperRoman, 0},
        {F::ListIndent, TType::Int, KList, 0, 100},
        {F::ListNumberPrefix, TType::String, KList},
        {F::ListNumberSuffix, TType::String, KList},
        {F::FrameBorder, TType::Real, KFrames, 0, 1000},
        {F::FrameMargin, TType::Real, KFrames, 0, 10000},
        {F::FramePadding, TType::Real, KFrames, 0, 10000},
        {F::FrameWidth, TType::Length, KFrames},
        {F::FrameHeight, TType::Length, KFrames},
        {F::FrameTopMargin, TType::Real, KFrames, 0, 10000},
        {F::FrameBottomMargin, TType::Real, KFrames, 0, 10000},
        {F::FrameLeftMargin, TType::Real, KFrames, 0, 10000},
        {F::FrameRightMargin, TType::Real, KFrames, 0, 10000},
        {F::FrameBorderBrush, TType::Brush, KFrames},
        {F::FrameBorderStyle, TType::Int, KFrames, 0, QTextFrameFormat::BorderStyle_Outset},
        {F::TableColumnWidthConstraints, TType::Lengths, KTable},
        {F::TableCellSpacing, TType::Real, KTable, 0, 1000},
        {F::TableCellPadding, TType::Real, KTable, 0, 1000},
        {F::TableHeaderRowCount, TType::Int, KTable, 0, MaxCells},
        {F::TableBorderCollapse, TType::Bool, KTable},
        {F::TableCellTopPadding, TType::Real, KCell, 0, 1000},
        {F::TableCellBottomPadding, TType::Real, KCell, 0, 1000},
        {F::TableCellLeftPadding, TType::Real, KCell, 0, 1000},
        {F::TableCellRightPadding, TType::Real, KCell, 0, 1000},
        {F::TableCellTopBorder, TType::Real, KCell, 0, 1000},
        {F::TableCellBottomBorder, TType::Real, KCell, 0, 1000},
        {F::TableCellLeftBorder, TType::Real, KCell, 0, 1000},
        {F::TableCellRightBorder, TType::Real, KCell, 0, 1000},
        {F::TableCellTopBorderStyle, TType::Int, KCell, 0, QTextFrameFormat::BorderStyle_Outset},
        {F::TableCellBottomBorderStyle, TType::Int, KCell, 0, QTextFrameFormat::BorderStyle_Outset},
        {F::TableCellLeftBorderStyle, TType::Int, KCell, 0, QTextFrameFormat::BorderStyle_Outset},
        {F::TableCellRightBorderStyle, TType::Int, KCell, 0, QTextFrameFormat::BorderStyle_Outset},
        {F::TableCellTopBorderBrush, TType::Brush, KCell},
        {F::TableCellBottomBorderBrush, TType::Brush, KCell},
        {F::TableCellLeftBorderBrush, TType::Brush, KCell},
        {F::TableCellRightBorderBrush, TType::Brush, KCell},
        {F::ImageName, TType::String, KText},
        {F::ImageTitle, TType::String, KText},
        {F::ImageAltText, TType::String, KText},
        {F::ImageWidth, TType::Real, KText, 0, 100000},
        {F::ImageHeight, TType::Real, KText, 0, 100000},
        {F::ImageQuality, TType::Int, KText, 0, 100},
        {J::PropKind, TType::Int, KText, 0, static_cast<int>(JovRVItems::Kind::Bookmark)},
        {J::PropItemText, TType::String, KText},
        {J::PropLinkTag, TType::String, KText},
        {J::PropLinkTitle, TType::String, KText},
        {J::PropWidth, TType::Int, KText, 0, 100000},
        {J::PropHeight, TType::Int, KText, 0, 100000},
        {J::PropVAlign, TType::Int, KText, 0, static_cast<int>(JovRVItems::VAlign::Right)},
        {J::PropImageList, TType::Int, KText, 0, 1},
        {J::PropResizable, TType::Bool, KText},
        {J::PropParaStyleName, TType::String, KBlock},
        {QTextFormat::UserProperty + 90, TType::String, KText},  // an RTF picture's format
    };
    return props;
}

// Looks a property up through a hash built on first use. The pointers stay good because Props()
// hands out one static list that never changes, so callers may keep them. A null result means that
// the property is not stored.
const TProp* FindProp(int id) {
    static const QHash<int, const TProp*> byId = [] {
        QHash<int, const TProp*> map;
        for (const TProp& prop : Props())
            map.insert(prop.Id, &prop);
        return map;
    }();
    return byId.value(id, nullptr);
}

// The object types that a format of the kind may carry.
bool ObjectTypeFits(quint8 kind, int type) {
    // Blocks, lists and the root frame may carry no object type at all. WriteFormat stores one for
    // character formats alone, so the table and cell cases matter for streams of the first form,
    // where Qt's own types come through.
    switch (kind) {
        case KChar:  // Qt gives a cell's first block the cell's object type
            return type == QTextFormat::NoObject || type == QTextFormat::ImageObject ||
                   type == JovRVItems::ObjectType || type == QTextFormat::TableCellObject;
        case KTable:
            return type == QTextFormat::NoObject || type == QTextFormat::TableObject;
        case KCell:
            return type == QTextFormat::NoObject || type == QTextFormat::TableCellObject;
        default:
            return type == QTextFormat::NoObject;
    }
}

// The object types that a character format carries through the stream.
bool CharObject(int type) {
    // The table cell type is missing here although ObjectTypeFits lets it pass: it is accepted on
    // reading and then dropped, since the rebuilt table brings its own.
    return type == QTextFormat::ImageObject || type == JovRVItems::ObjectType;
}

// Both bounds are inclusive. NaN and the infinities are refused whatever the bounds are.
bool Finite(double value, double min, double max) {
    return std::isfinite(value) && value >= min && value <= max;
}

// The raw value is pixels for a fixed length and a percentage for a relative one; the same range
// serves both.
bool LengthFits(const QTextLength& length) {
    return Finite(length.rawValue(), 0, 100000);
}

// The value as the property keeps it, or an invalid QVariant when it is of
// another type or out of range.
QVariant Checked(const TProp& prop, const QVariant& value) {
    // Types must match exactly, so an Int property that holds a double is refused and not rounded.
    // Both directions use this test, with different results: WriteFormat leaves a failing value
    // out, while TFormatReader treats it as damage.
    const int type = value.metaType().id();
    switch (prop.Type) {
        case TType::Bool:
            return type == QMetaType::Bool ? value : QVariant();
        case TType::Int: {
            if (type != QMetaType::Int)
                return {};
            // A double holds every int exactly, so comparing with Min and Max loses nothing.
            // HeadingLevel with 0 to 6 accepts 6 and refuses 7.
            const int v = value.toInt();
            return v >= prop.Min && v <= prop.Max ? value : QVariant();
        }
        case TType::Real: {
            if (type != QMetaType::Double)
                return {};
            // BlockTopMargin is listed without bounds, so both are 0 and the range becomes -1e6 to
            // 1e6, which lets negative margins pass. FrameMargin with 0 to 10000 refuses -1.
            const double min = prop.Min == prop.Max ? -MaxReal : prop.Min;
            const double max = prop.Min == prop.Max ? MaxReal : prop.Max;
            return Finite(value.toDouble(), min, max) ? value : QVariant();
        }
        case TType::String:
            return type == QMetaType::QString ? value : QVariant();
        case TType::Strings:
            // The one conversion made here: a lone string becomes a list of one, so an anchor name
            // kept as a plain string is stored in the list form.
            if (type == QMetaType::QString)
                return QStringList{value.toString()};
            return type == QMetaType::QStringList && value.toStringList().size() <= MaxListItems
                       ? value
                       : QVariant();
        case TType::Colour:
            return type == QMetaType::QColor ? value : QVariant();
        case TType::Brush: {
            if (type != QMetaType::QBrush)
                return {};
            // Gradients and textures have styles beyond DiagCrossPattern. They are refused because
            // the stream keeps no more of a brush than its style and colour.
            const Qt::BrushStyle style = value.value<QBrush>().style();
            return style >= Qt::NoBrush && style <= Qt::DiagCrossPattern ? value : QVariant();
        }
        case TType::Length:
            return type == QMetaType::QTextLength && LengthFits(value.value<QTextLength>())
                       ? value
                       : QVariant();
        case TType::Lengths: {
            if (type != QMetaType::QVariantList)
                return {};
            // One bad entry refuses the whole list. Leaving out just that entry would shift the
            // widths after it to the wrong columns.
            const QVariantList list = value.toList();
            if (list.size() > MaxCells)
                return {};
            for (const QVariant& item : list)
                if (item.metaType().id() != QMetaType::QTextLength ||
                    !LengthFits(item.value<QTextLength>()))
                    return {};
            return value;
        }
    }
    return {};
}

// --------------------------------------------------------------- writing

void WriteValue(QDataStream& s, TType type, const QVariant& value) {
    // Each case must match the same case of ReadValue byte for byte. No type is written, since the
    // property id settles it. The values come out of Checked, so they already have the type that
    // each case converts to.
    switch (type) {
        case TType::Bool:
            s << quint8(value.toBool() ? 1 : 0);
            break;
        case TType::Int:
            s << qint32(value.toInt());
            break;
        case TType::Real:
            s << value.toDouble();
            break;
        case TType::String:
            s << value.toString();
            break;
        case TType::Strings: {
            const QStringList list = value.toStringList();
            s << quint32(list.size());
            for (const QString& item : list)
                s << item;
            break;
        }
        case TType::Colour: {
            const QColor colour = value.value<QColor>();
            // An invalid colour still yields an rgba number, so its validity needs a byte of its
            // own. Colours of other models or with finer channels come down to eight bits per
            // channel here.
            s << quint8(colour.isValid()) << quint32(colour.rgba());
            break;
        }
        case TType::Brush: {
            const QBrush brush = value.value<QBrush>();
            const QColor colour = brush.color();
            // Six bytes: style, validity and rgba. A transform on the brush is not kept.
            s << quint8(brush.style()) << quint8(colour.isValid()) << quint32(colour.rgba());
            break;
        }
        case TType::Length: {
            const QTextLength length = value.value<QTextLength>();
            // One byte for the type and eight for the value. The reader's smallest size of 9 for
            // an entry in a list of lengths rests on this.
            s << quint8(length.type()) << length.rawValue();
            break;
        }
        case TType::Lengths: {
            const QVariantList list = value.toList();
            s << quint32(list.size());
            for (const QVariant& item : list)
                WriteValue(s, TType::Length, item);
            break;
        }
    }
}

// The listed properties of the kind, each as its id and its value; the
// object type goes first for character formats.
void WriteFormat(QDataStream& s, const QTextFormat& format, quint8 kind) {
    // The properties are gathered first because their number stands before them. The map is sorted
    // by id, so equal formats give equal bytes. PropImageKey is not on the list and drops out
    // here, which keeps the generated picture keys out of the stream.
    QList<std::pair<const TProp*, QVariant>> kept;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const TProp* prop = FindProp(it.key());
        if (!prop || !(prop->Kinds & kind))
            continue;
        // A value that fails the check is left out without notice. Writing it would make the whole
        // stream unreadable, because the reader refuses a document for one such value.
        QVariant value = Checked(*prop, it.value());
        if (value.isValid())
            kept.append({prop, value});
    }
    // The object type sits among the properties but not on the list, so the loop has passed over
    // it and it is written here. Tables and cells go out with NoObject; their type comes back with
    // the table that the reader creates.
    const int objectType = kind == KChar ? format.objectType() : QTextFormat::NoObject;
    s << qint32(CharObject(objectType) ? objectType : QTextFormat::NoObject);
    s << quint32(kept.size());
    for (const auto& [prop, value] : kept) {
        s << qint32(prop->Id);
        WriteValue(s, prop->Type, value);
    }
}

// Puts out the body of a document in document order. One writer must serve the whole document,
// because the list numbers come from lists_, which fills up along the way.
class TWriter {
public:
    TWriter(QDataStream& stream, bool bodies) : s_(stream), bodies_(bodies) {}

    void WriteFrame(QTextFrame::iterator it) {
        for (; !it.atEnd(); ++it) {
            // A QTextTable is a QTextFrame too, so it has to be tested first. At a plain paragraph
            // currentFrame() is null, and the cast passes that on.
            if (auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
                WriteTable(*table);
            else if (it.currentFrame())
                WriteFrame(it.currentFrame()->begin());
            else
                WriteBlock(it.currentBlock());
        }
        s_ << TagEnd;
    }

private:
    void WriteBlock(const QTextBlock& block) {
        // ReadBlock takes the parts in this same order: paragraph format, the paragraph's own
        // character format, list, number of runs, runs. An empty paragraph has no runs, so its
        // font survives only through that character format.
        s_ << TagBlock;
        WriteFormat(s_, block.blockFormat(), KBlock);
        WriteFormat(s_, block.charFormat(), KChar);
        WriteList(block.textList());
        // Collected first, because the count goes ahead of the runs.
        QList<QTextFragment> fragments;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid())
                fragments.append(it.fragment());
        s_ << static_cast<quint32>(fragments.size());
        for (const QTextFragment& fragment : fragments) {
            const QTextCharFormat format = fragment.charFormat();
            s_ << fragment.text();
            WriteFormat(s_, format, KChar);
            if (bodies_)
                s_ << BodyOf(*block.document(), format, fragment.text());
        }
    }

    QByteArray BodyOf(const QTextDocument& document, const QTextCharFormat& format,
                      const QString& text) const {
        // Just a single picture character gets a body. Other runs return a null array, which still
        // takes up its length field in the stream, so the reader finds one array per run. Videos
        // and intro markers are not pictures in this sense.
        if (!JovRVItems::IsPicture(format) || text.size() != 1)
            return {};
        const QImage image = ImageOf(document, format);
        // A picture whose image is not loaded is written without a body; on reading, the resolver
        // is then handed an empty one.
        if (image.isNull())
            return {};
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // PNG is lossless, so saving a document again and again does not wear its pictures down,
        // whatever format they first came in.
        image.save(&buffer, "PNG");
        return bytes;
    }

    void WriteList(QTextList* list) {
        // Lists are numbered in the order in which they first turn up, over the whole document.
        // Paragraphs in lists A, B and A again write 0 true with A's format, 1 true with B's
        // format, then 0 false. A paragraph outside any list writes -1 and nothing more.
        if (!list) {
            s_ << qint32(-1);
            return;
        }
        const auto known = lists_.indexOf(list);
        if (known >= 0) {
            s_ << static_cast<qint32>(known) << false;
            return;
        }
        s_ << static_cast<qint32>(lists_.size()) << true;
        WriteFormat(s_, list->format(), KList);
        lists_.append(list);
    }

    // The heads of all cells come first and their contents after them in the same order. This lets
    // the reader create the table and merge its spans before it fills any cell.
    void WriteTable(QTextTable& table) {
        s_ << TagTable;
        WriteFormat(s_, table.format(), KTable);
        s_ << qint32(table.rows()) << qint32(table.columns());
        QList<QTextTableCell> cells;
        for (int r = 0; r < table.rows(); ++r) {
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                // cellAt() returns a merged cell for each position it covers, with the row and
                // column of its top left corner. If the cell at 0,0 spans two columns, cellAt(0,
                // 1) reports column 0, not 1, and is passed over, so each cell is written once.
                if (cell.row() != r || cell.column() != c)
                    continue;
                s_ << qint32(r) << qint32(c) << qint32(cell.rowSpan()) << qint32(cell.columnSpan());
                // The cell's spans are also properties of its format in Qt. They are not on the
                // list, so they drop out here and travel solely in the numbers written above.
                WriteFormat(s_, cell.format(), KCell);
                cells.append(cell);
            }
        }
        // A negative number in place of a row ends the heads, since no real row is negative.
        s_ << qint32(-1);
        for (const QTextTableCell& cell : cells)
            WriteFrame(cell.begin());
    }

    QDataStream& s_;
    bool bodies_;
    QList<QTextList*> lists_;
};

// --------------------------------------------------------------- reading

// Big-endian values as QDataStream writes them; every length is checked
// against the bytes that remain before anything is allocated.
class TIn {
public:
    // Only a reference is kept, so the byte array must outlive this object.
    explicit TIn(const QByteArray& bytes) : b_(bytes) {}

    // Once false, it stays false. After a failure, numbers read as zero and strings, byte arrays
    // and counts as empty, so a caller may go on reading and test once at the end.
    [[nodiscard]] bool Ok() const { return ok_; }
    [[nodiscard]] qsizetype Left() const { return b_.size() - pos_; }
    void Fail() { ok_ = false; }

    template <class T>
    T Get() {
        // A read that would run past the end consumes nothing and marks the input as failed.
        if (!ok_ || Left() < qsizetype(sizeof(T))) {
            ok_ = false;
            return T{};
        }
        // Values lie at any offset in the stream, so they are converted from a byte pointer and
        // not through a cast to T.
        const T value = qFromBigEndian<T>(b_.constData() + pos_);
        pos_ += sizeof(T);
        return value;
    }
    quint8 U8() { return Get<quint8>(); }
    qint32 I32() { return Get<qint32>(); }
    quint32 U32() { return Get<quint32>(); }
    // NaN and the infinities get through here; Checked stops them before they reach a format.
    double Real() { return std::bit_cast<double>(Get<quint64>()); }
    bool Bool() {
        // Bytes other than 0 and 1 count as damage. Qt's own form is read more loosely, with U8()
        // in ReadQtVariant.
        const quint8 v = U8();
        if (v > 1)
            ok_ = false;
        return v == 1;
    }
    // A count of items that take at least size bytes each.
    quint32 Count(qsizetype size) {
        // The count is believed only as far as the remaining bytes could hold that many items:
        // with 20 bytes left and a size of 9, a count of 2 passes and 3 fails. The size must not
        // be zero. A failure returns 0, so the caller's loop does not start.
        const quint32 n = U32();
        if (qsizetype(n) > Left() / size)
            ok_ = false;
        return ok_ ? n : 0;
    }
    QString String() {
        // The length counts bytes, two for each UTF-16 unit, so an odd one is damage. QDataStream
        // marks a null string with 0xFFFFFFFF and writes no data after it; that is no error and
        // gives an empty string.
        const quint32 bytes = U32();
        if (!ok_ || bytes == 0xFFFFFFFFu)
            return {};
        if ((bytes & 1) || qsizetype(bytes) > Left()) {
            ok_ = false;
            return {};
        }
        QString text(bytes / 2, Qt::Uninitialized);
        const char* at = b_.constData() + pos_;
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(qFromBigEndian<quint16>(at + 2 * i));
        pos_ += bytes;
        return text;
    }
    QByteArray Bytes() {
        // Same length field as for strings, with 0xFFFFFFFF for a null array, which is what BodyOf
        // returns for runs without a picture.
        const quint32 bytes = U32();
        if (!ok_ || bytes == 0xFFFFFFFFu)
            return {};
        if (qsizetype(bytes) > Left()) {
            ok_ = false;
            return {};
        }
        const QByteArray data = b_.mid(pos_, bytes);
        pos_ += bytes;
        return data;
    }

private:
    const QByteArray& b_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

QColor ColourOf(bool valid, quint32 rgba) {
    return valid ? QColor::fromRgba(rgba) : QColor();
}

// One value of the fixed form.
QVariant ReadValue(TIn& in, TType type) {
    // Undoes WriteValue and yields the very types that Checked asks for; the ranges are tested
    // there. After a failed read the result means nothing, so ReadFixed ends with a test of Ok().
    switch (type) {
        case TType::Bool:
            return in.Bool();
        case TType::Int:
            return int(in.I32());
        case TType::Real:
            return in.Real();
        case TType::String:
            return in.String();
        case TType::Strings: {
            QStringList list;
            // A string takes at least the four bytes of its length, even when it is null or empty.
            for (quint32 n = in.Count(4); n > 0 && in.Ok(); --n)
                list.append(in.String());
            return list;
        }
        case TType::Colour: {
            // The validity byte is read in a statement of its own, because C++ leaves the order of
            // evaluating arguments open. With both reads inside the call they could happen the
            // wrong way round.
            const bool valid = in.Bool();
            return ColourOf(valid, in.U32());
        }
        case TType::Brush: {
            const quint8 style = in.U8();
            const bool valid = in.Bool();
            const QColor colour = ColourOf(valid, in.U32());
            // Tested before the cast, so no number beyond the plain patterns becomes a brush
            // style. The style, validity and colour have all been read by then.
            if (style > Qt::DiagCrossPattern) {
                in.Fail();
                return {};
            }
            return QBrush(colour, Qt::BrushStyle(style));
        }
        case TType::Length: {
            const quint8 kind = in.U8();
            const double value = in.Real();
            if (kind > QTextLength::PercentageLength) {
                in.Fail();
                return {};
            }
            return QTextLength(QTextLength::Type(kind), value);
        }
        case TType::Lengths: {
            QVariantList list;
            for (quint32 n = in.Count(9); n > 0 && in.Ok(); --n)
                list.append(ReadValue(in, TType::Length));
            return list;
        }
    }
    return {};
}

// A QColor as Qt streams it (colour model, alpha, red, green, blue, padding), of
// a known colour model only.
QColor ReadQtColour(TIn& in) {
    // The eleven bytes, one for the model and five pairs, are copied to a small buffer so that Qt
    // itself can decode them once the model is known to be valid. They are all consumed before the
    // first return, so an invalid colour leaves the input at the right place too.
    QByteArray raw;
    QDataStream out(&raw, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    const qint8 model = static_cast<qint8>(in.U8());
    out << model;
    for (int i = 0; i < 5; ++i)
        out << in.Get<quint16>();
    if (model == QColor::Invalid || !in.Ok())
        return {};
    if (model < QColor::Rgb || model > QColor::ExtendedRgb) {
        in.Fail();
        return {};
    }
    QDataStream back(raw);
    back.setVersion(StreamVersion);
    QColor colour;
    back >> colour;
    return colour;
}

// One QVariant of Qt's serialisation, of the few types that formats hold;
// any other type makes the stream damaged.
QVariant ReadQtVariant(TIn& in, int depth = 0) {
    // Qt writes a four-byte type id, a byte for null and then the value. An entry in a variant
    // list therefore takes at least five bytes, the size used for its count below.
    const quint32 type = in.U32();
    in.U8();  // the null flag
    switch (type) {
        case QMetaType::UnknownType:
            return {};
        case QMetaType::Bool:
            return in.U8() != 0;
        case QMetaType::Int:
            return int(in.I32());
        case QMetaType::Double:
            return in.Real();
        case QMetaType::QString:
            return in.String();
        case QMetaType::QStringList: {
            QStringList list;
            for (quint32 n = in.Count(4); n > 0 && in.Ok(); --n)
                list.append(in.String());
            return list;
        }
        case QMetaType::QVariantList: {
            // A list within a list is refused. That keeps the recursion to one level, whatever the
            // stream claims.
            if (depth > 0)
                break;
            QVariantList list;
            for (quint32 n = in.Count(5); n > 0 && in.Ok(); --n)
                list.append(ReadQtVariant(in, depth + 1));
            return list;
        }
        case QMetaType::QColor:
            return ReadQtColour(in);
        case QMetaType::QBrush: {
            const quint8 style = in.U8();
            const QColor colour = ReadQtColour(in);
            for (int i = 0; i < 9; ++i)  // its transform, which formats never set
                in.Real();
            // Gradient and texture brushes carry further data that is not parsed here, so the
            // input would be out of step after them.
            if (style > Qt::DiagCrossPattern)
                break;
            return QBrush(colour, Qt::BrushStyle(style));
        }
        case QMetaType::QTextLength: {
            // Four bytes here, against a single one for the same type in the fixed form.
            const qint32 kind = in.I32();
            const double value = in.Real();
            if (kind < 0 || kind > QTextLength::PercentageLength)
                break;
            return QTextLength(QTextLength::Type(kind), value);
        }
        default:
            break;
    }
    in.Fail();
    return {};
}

// Reads formats of either form into a fresh format of the kind. A listed
// property of another type or out of range makes the stream damaged. The
// first form holds all that Qt kept, its bookkeeping too (object index,
// cell spans, the table's column count): what is off the list for the kind
// is dropped there.
class TFormatReader {
public:
    TFormatReader(TIn& in, bool qtForms) : in_(in), qtForms_(qtForms) {}

    // When this returns false the format may be half filled, so each caller gives up the whole
    // read.
    template <class F>
    bool Read(F& format, quint8 kind) {
        int objectType = QTextFormat::NoObject;
        QList<std::pair<int, QVariant>> properties;
        if (!(qtForms_ ? ReadQt(kind, objectType, properties) : ReadFixed(objectType, properties)))
            return false;
        if (!ObjectTypeFits(kind, objectType)) {
            qCDebug(lcRichText) << "A format has an object type of another kind:" << objectType;
            return false;
        }
        // Only character formats take over their object type. For the other kinds it has been
        // checked and is now let go.
        if (kind == KChar && CharObject(objectType))
            format.setObjectType(objectType);
        for (const auto& [id, value] : properties) {
            const TProp* prop = FindProp(id);
            if (!prop || !(prop->Kinds & kind)) {
                // The first form also holds properties that Qt keeps for itself, so skipping them
                // is normal there. WriteFormat filters by kind, so in the fixed form such a
                // property cannot come from this writer and counts as damage.
                if (qtForms_)
                    continue;
                return false;
            }
            // The result goes into the format, not the value as read, because Checked may have
            // turned a lone string into a list.
            const QVariant checked = Checked(*prop, value);
            if (!checked.isValid()) {
                qCDebug(lcRichText) << "A format property is out of range:" << Qt::hex << id
                                    << value.metaType().name();
                return false;
            }
            format.setProperty(id, checked);
        }
        return true;
    }

private:
    static int QtFormatType(quint8 kind) {
        // Qt has no type of its own for tables or cells: a table is stored as a frame format and a
        // cell as a character format.
        switch (kind) {
            case KBlock:
                return QTextFormat::BlockFormat;
            case KList:
                return QTextFormat::ListFormat;
            case KFrame:
            case KTable:
                return QTextFormat::FrameFormat;
            default:
                return QTextFormat::CharFormat;
        }
    }

    bool ReadFixed(int& objectType, QList<std::pair<int, QVariant>>& properties) {
        objectType = in_.I32();
        // The smallest property is five bytes, four for the id and one for a Bool.
        for (quint32 n = in_.Count(5); n > 0 && in_.Ok(); --n) {
            const int id = in_.I32();
            const TProp* prop = FindProp(id);
            // The value's length follows from its type, and that is known only through the list.
            // An unknown id therefore cannot be skipped, and reading has to stop.
            if (!prop)
                return false;
            properties.append({id, ReadValue(in_, prop->Type)});
        }
        return in_.Ok();
    }

    bool ReadQt(quint8 kind, int& objectType, QList<std::pair<int, QVariant>>& properties) {
        if (in_.I32() != QtFormatType(kind))
            return false;
        // Four bytes of id and at least five of variant make nine.
        for (quint32 n = in_.Count(9); n > 0 && in_.Ok(); --n) {
            const int id = in_.I32();
            QVariant value = ReadQtVariant(in_);
            // Qt streams the object type like any other property. It is taken out here, or it
            // would be dropped later as one that is not on the list.
            if (id == QTextFormat::ObjectType) {
                if (value.metaType().id() != QMetaType::Int)
                    return false;
                objectType = value.toInt();
                continue;
            }
            properties.append({id, value});
        }
        return in_.Ok();
    }

    TIn& in_;
    bool qtForms_;
};

// Reads the stream twice: a first pass checks all of it and builds
// nothing, so that a damaged stream leaves the document as it was; the
// second builds the document from the same reads.
class TReader {
public:
    // The resolver is held by reference and must outlive the reader. On the checking pass the
    // document is null, and so is every cursor; InsertRun, which uses both, is called only when
    // there is a cursor.
    TReader(TIn& in, bool qtForms, QTextDocument* document, bool bodies,
            const TPictureResolver& resolver)
        : in_(in), formats_(in, qtForms), doc_(document), bodies_(bodies), resolver_(resolver) {}

    // The root frame's format and the title stand ahead of the body, so this must run once before
    // ReadFrame.
    bool ReadHeader(QTextFrameFormat& root, QString& title) {
        if (!formats_.Read(root, KFrame))
            return false;
        title = in_.String();
        return in_.Ok();
    }

    // The cursor stands in an empty block that takes the first paragraph.
    bool ReadFrame(QTextCursor* cursor, int depth) {
        // The root is at depth 0 and each table adds one, so cells may nest down to depth 64 and
        // no further. This limits the recursion that a stream can cause.
        if (depth > MaxDepth)
            return Fail("the document nests too deeply");
        // True while the cursor stands in a block that is already there and still unused: the
        // first one of the document or cell, or the one after a table. The next paragraph fills
        // that block. Without this, an extra empty paragraph would appear at the start and after
        // each table.
        bool fresh = true;
        for (;;) {
            const quint8 tag = in_.U8();
            // A failed read gives 0, the same as TagEnd, so this test must come before the next
            // one. Otherwise a stream that is cut off would pass for complete.
            if (!in_.Ok())
                return Fail("the document ends early");
            if (tag == TagEnd)
                return true;
            if (tag == TagBlock) {
                if (!ReadBlock(cursor, fresh))
                    return false;
                fresh = false;
            } else if (tag == TagTable) {
                if (!ReadTable(cursor, depth))
                    return false;
                fresh = true;
            } else {
                return Fail("the document holds an unknown part");
            }
        }
    }

    QString error;

private:
    // Keeps the first message, the one nearest to the damage. It returns false so that callers can
    // report and leave in one expression.
    bool Fail(const char* text) {
        if (error.isEmpty())
            error = QString::fromLatin1(text);
        return false;
    }

    // The reads stand outside the tests for a cursor here and in the methods below; the cursor
    // decides only whether anything is built. A read made on one pass alone would put the two out
    // of step.
    bool ReadBlock(QTextCursor* cursor, bool fresh) {
        QTextBlockFormat blockFormat;
        QTextCharFormat charFormat;
        if (!formats_.Read(blockFormat, KBlock) || !formats_.Read(charFormat, KChar))
            return Fail("a paragraph's format is damaged");
        const qint32 listIndex = in_.I32();
        if (cursor) {
            if (fresh) {
                // A cell's first block holds the cell's format: merge, keep it.
                cursor->setBlockFormat(blockFormat);
                cursor->mergeBlockCharFormat(charFormat);
            } else {
                cursor->insertBlock(blockFormat, charFormat);
            }
        }
        // createList() and add() work on the block where the cursor stands, so this has to follow
        // the insertion above. Any negative number means that the paragraph is in no list.
        if (listIndex >= 0 && !ReadList(cursor, listIndex))
            return false;
        // A run really takes at least twelve bytes: four for the text's length and eight for the
        // head of its format. Nine is a looser bound that still ties the count to the data. The
        // loop needs no test of Ok(), since its body returns on failure.
        for (quint32 n = in_.Count(9); n > 0; --n) {
            const QString text = in_.String();
            QTextCharFormat format;
            if (!formats_.Read(format, KChar))
                return Fail("a character format is damaged");
            const QByteArray body = bodies_ ? in_.Bytes() : QByteArray();
            if (!in_.Ok())
                return Fail("the document ends early");
            if (cursor)
                InsertRun(*cursor, text, format, body);
        }
        return in_.Ok() || Fail("the document ends early");
    }

    void InsertRun(QTextCursor& cursor, const QString& text, QTextCharFormat format,
                   const QByteArray& body) {
        // Items of any kind go to the resolver, so a video or an intro marker can get a picture
        // too. The body is empty when none was stored. The key has to be in the format before
        // insertText() takes it, and a null image leaves the item without a key.
        if (JovRVItems::KindOf(format) != JovRVItems::Kind::None && resolver_) {
            const QImage image = resolver_(format, body);
            if (!image.isNull())
                format.setProperty(JovRVItems::PropImageKey, StoreImage(*doc_, image));
        }
        cursor.insertText(text, format);
    }

    // The index must not be negative; ReadBlock sees to that. The flag after it tells a list's
    // first use, which carries the format, from a later mention.
    bool ReadList(QTextCursor* cursor, qint32 index) {
        const bool isNew = in_.Bool();
        if (isNew) {
            QTextListFormat format;
            if (!formats_.Read(format, KList))
                return Fail("a list's format is damaged");
            // New lists must arrive as 0, 1, 2 and so on, because the number serves as the
            // position in lists_.
            if (index != lists_.size())
                return Fail("the document's lists are out of order");
            // The checking pass appends a null in place of the list. The size then grows alike on
            // both passes, and so the index tests give the same answers.
            lists_.append(cursor ? cursor->createList(format) : nullptr);
            return !cursor || lists_.last() || Fail("a list could not be made");
        }
        if (!in_.Ok() || index >= lists_.size())
            return Fail("the document names an unknown list");
        if (!cursor)
            return true;
        // The entries are QPointers, which turn null when Qt deletes a list object, so a vanished
        // list is reported here and not dereferenced.
        if (!lists_[index])
            return Fail("the document names a list that is gone");
        lists_[index]->add(cursor->block());
        return true;
    }

    // A cell's place, span and format, held back until the table exists and the cell can be
    // reached.
    struct TCellHead {
        qint32 Row = 0, Column = 0, RowSpan = 1, ColumnSpan = 1;
        QTextCharFormat Format;
    };

    // The heads tile the table: each starts inside it, its span stays
    // inside it, and no cell is covered twice.
    bool ReadCellHeads(qint32 rows, qint32 columns, QList<TCellHead>& heads) {
        // The product cannot overflow, because ReadTable has already held it to MaxCells.
        QList<bool> covered(rows * columns, false);
        for (;;) {
            TCellHead head;
            head.Row = in_.I32();
            if (!in_.Ok())
                return false;
            if (head.Row < 0)
                return true;
            head.Column = in_.I32();
            head.RowSpan = in_.I32();
            head.ColumnSpan = in_.I32();
            // The spans are compared with what is left of the table, because adding a huge span to
            // the row could overflow. In a table of 3 rows a head at row 1 may span 1 or 2 rows,
            // not 3. The tests of Row and Column come first and keep both differences at 1 or
            // more.
            if (!in_.Ok() || head.Row >= rows || head.Column < 0 || head.Column >= columns ||
                head.RowSpan < 1 || head.ColumnSpan < 1 || head.RowSpan > rows - head.Row ||
                head.ColumnSpan > columns - head.Column)
                return false;
            for (qint32 r = head.Row; r < head.Row + head.RowSpan; ++r)
                for (qint32 c = head.Column; c < head.Column + head.ColumnSpan; ++c) {
                    // Positions are numbered row by row: with 3 columns, row 1 and column 2 give
                    // 5. Each head must take at least one free position, so there can be no more
                    // heads than cells.
                    if (covered[r * columns + c])
                        return false;
                    covered[r * columns + c] = true;
                }
            if (!formats_.Read(head.Format, KCell))
                return false;
            heads.append(head);
        }
    }

    bool ReadTable(QTextCursor* cursor, int depth) {
        QTextTableFormat format;
        if (!formats_.Read(format, KTable))
            return Fail("a table's format is damaged");
        const qint32 rows = in_.I32();
        const qint32 columns = in_.I32();
        // cells_ counts the tables read so far, nested ones too, so many small tables meet the
        // limit just as a big one does: after 9900 cells a table of 10 by 11 is refused. The
        // product is taken in 64 bits, since rows is not limited by itself.
        if (!in_.Ok() || rows < 1 || columns < 1 || columns > MaxColumns ||
            qint64(rows) * columns > MaxCells - cells_)
            return Fail("the document holds a damaged or too large table");
        cells_ += qint64(rows) * columns;
        QList<TCellHead> heads;
        if (!ReadCellHeads(rows, columns, heads))
            return Fail("the document holds a damaged table");
        // The format comes before the size in the stream, so the two can be compared only now. Too
        // many header rows are cut to the row count, and widths that do not number one per column
        // are dropped; neither counts as damage.
        if (format.headerRowCount() > rows)
            format.setHeaderRowCount(rows);
        if (format.columnWidthConstraints().size() != columns)
            format.clearColumnWidthConstraints();
        QTextTable* table = cursor ? cursor->insertTable(rows, columns, format) : nullptr;
        if (cursor && !table)
            return Fail("a table could not be made");
        // Merged while all cells are still empty, so no text moves from one cell to another.
        // ReadCellHeads has made sure that the spans do not overlap.
        if (table)
            for (const TCellHead& head : heads)
                if (head.RowSpan > 1 || head.ColumnSpan > 1)
                    table->mergeCells(head.Row, head.Column, head.RowSpan, head.ColumnSpan);
        for (const TCellHead& head : heads) {
            // The checking pass has no table, but it still reads one frame per head, so damage
            // inside cells is found before anything is built.
            if (!table) {
                if (!ReadFrame(nullptr, depth + 1))
                    return false;
                continue;
            }
            QTextTableCell cell = table->cellAt(head.Row, head.Column);
            if (!cell.isValid())
                return Fail("a table cell could not be made");
            // Set before the contents are read, because ReadBlock merges the first paragraph's
            // character format into what the cell already has.
            cell.setFormat(head.Format);
            QTextCursor cellCursor = cell.firstCursorPosition();
            if (!ReadFrame(&cellCursor, depth + 1))
                return false;
        }
        // lastPosition() is the end of the last cell, and one further lies the block after the
        // table. ReadFrame goes on there and takes it as fresh.
        if (table)
            cursor->setPosition(table->lastPosition() + 1);
        return true;
    }

    TIn& in_;
    TFormatReader formats_;
    QTextDocument* doc_;
    bool bodies_;
    const TPictureResolver& resolver_;
    QList<QPointer<QTextList>> lists_;
    qint64 cells_ = 0;
};

// One pass over the stream after the magic, version and flags; without a
// document it only checks.
bool ReadBody(const QByteArray& bytes, qsizetype start, bool qtForms, bool bodies,
              QTextDocument* document, const TPictureResolver& resolver, QString& detail) {
    // Each pass gets its own input and reader, so the list numbers, the cell total and the failure
    // state start from nothing.
    TIn in(bytes);
    for (qsizetype i = 0; i < start; ++i)
        in.U8();
    TReader reader(in, qtForms, document, bodies, resolver);
    QTextFrameFormat root;
    QString title;
    if (!reader.ReadHeader(root, title)) {
        detail = QStringLiteral("the document's own format is damaged");
        return false;
    }
    if (!document) {
        const bool ok = reader.ReadFrame(nullptr, 0);
        detail = reader.error;
        return ok;
    }
    // The old content goes before anything new is read, so a call with a document relies on an
    // earlier checking pass over the same bytes. The root format is set after clear(), which would
    // undo it.
    document->clear();
    document->rootFrame()->setFrameFormat(root);
    document->setMetaInformation(QTextDocument::DocumentTitle, title);
    QTextCursor cursor(document);
    // A single edit block groups the whole build, so Qt does not announce each insertion as a
    // change by itself. It is closed before the result is looked at, so a failure ends it too.
    cursor.beginEditBlock();
    const bool ok = reader.ReadFrame(&cursor, 0);
    cursor.endEditBlock();
    if (!ok)
        detail = reader.error;
    return ok;
}

}  // namespace

// The device must already be open for writing. Magic, version and flags take seven bytes, the same
// number that Read passes to ReadBody as the start of the body.
void Write(const QTextDocument& document, QIODevice& device, const TWriteOptions& options) {
    QDataStream s(&device);
    s.setVersion(StreamVersion);
    s << Magic << Version << quint8(options.PictureBodies ? FlagBodies : 0);
    WriteFormat(s, document.rootFrame()->frameFormat(), KFrame);
    s << document.metaInformation(QTextDocument::DocumentTitle);
    TWriter writer(s, options.PictureBodies);
    writer.WriteFrame(document.rootFrame()->begin());
}

QByteArray ToBytes(const QTextDocument& document, const TWriteOptions& options) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Write(document, buffer, options);
    return bytes;
}

bool Read(QTextDocument& document, QIODevice& device, const TPictureResolver& resolver,
          QString& error) {
    // Takes everything from the device's present position to its end. Both passes run over this
    // copy, so the device need not be able to seek. The error text is set only when the result is
    // false.
    const QByteArray bytes = device.readAll();
    TIn in(bytes);
    const quint32 magic = in.U32();
    const quint16 version = in.Get<quint16>();
    const quint8 flags = in.U8();
    // Fewer than seven bytes or a wrong magic mean a foreign file, which gets a message of its own
    // and is not called damaged.
    if (!in.Ok() || magic != Magic) {
        error = QStringLiteral("The content is not a rich-text document.");
        return false;
    }
    // The current form and the first one are read. Any other version, a newer one included, is
    // refused before its body is looked at.
    if (version != Version && version != QtFormsVersion) {
        error = QStringLiteral(
                    "The rich-text document has version %1, which this version "
                    "cannot read.")
                    .arg(version);
        return false;
    }
    constexpr qsizetype start = 4 + 2 + 1;
    const bool qtForms = version == QtFormsVersion;
    // The other bits of the flags byte are ignored.
    const bool bodies = (flags & FlagBodies) != 0;
    QString detail;
    // The order matters: the building pass runs only if the checking pass has succeeded, and until
    // then the document is untouched.
    if (!ReadBody(bytes, start, qtForms, bodies, nullptr, resolver, detail) ||
        !ReadBody(bytes, start, qtForms, bodies, &document, resolver, detail)) {
        qCDebug(lcRichText) << "A rich-text document was refused:" << detail;
        error = DamagedText;
        return false;
    }
    return true;
}

QString StoreImage(QTextDocument& document, const QImage& image) {
    // One counter serves all documents of the process, so two documents never share a key for
    // different pictures and CopyImages can carry keys across. It starts again with each run,
    // which does no harm because the keys are not stored. Being atomic, it can be used from
    // several threads.
    static std::atomic<int> next{0};
    const QString key = QStringLiteral("jovrv-image:%1").arg(++next);
    document.addResource(QTextDocument::ImageResource, QUrl(key), QVariant(image));
    return key;
}

void CopyImages(const QTextDocument& named, const QTextDocument& from, QTextDocument& to) {
    // The keys come from the formats in one document, the pictures from a second, and the third
    // receives them under the same keys. Going from block to block in document order also passes
    // through table cells, so no walk over the frames is needed.
    for (QTextBlock block = named.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString key = it.fragment().charFormat().stringProperty(JovRVItems::PropImageKey);
            if (!key.isEmpty())
                to.addResource(QTextDocument::ImageResource, QUrl(key),
                               from.resource(QTextDocument::ImageResource, QUrl(key)));
        }
}

QImage ImageOf(const QTextDocument& document, const QTextCharFormat& item) {
    // An item without a key, or a key without an image behind it, gives a null image. BodyOf
    // relies on that to write no body.
    const QString key = item.stringProperty(JovRVItems::PropImageKey);
    if (key.isEmpty())
        return {};
    return document.resource(QTextDocument::ImageResource, QUrl(key)).value<QImage>();
}

}  // namespace JovRVNative
