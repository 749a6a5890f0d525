#include "JovRVNativeFormat.h"

#include "JovRVItems.h"

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QVariant>
#include <atomic>

namespace JovRVNative {

namespace {

constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;
constexpr quint8 FlagBodies = 1;
constexpr quint8 TagEnd = 0;
constexpr quint8 TagBlock = 1;
constexpr quint8 TagTable = 2;
// Bounds that no real article reaches; they stop a damaged stream from
// asking for endless tables or nesting.
constexpr int MaxDepth = 64;
constexpr qint32 MaxCells = 100000;

QTextCharFormat CleanChar(QTextCharFormat format) {
    format.clearProperty(JovRVItems::PropImageKey);
    format.clearProperty(QTextFormat::ObjectIndex);
    return format;
}

template <class F>
F CleanObject(F format) {
    format.clearProperty(QTextFormat::ObjectIndex);
    return format;
}

class TWriter {
public:
    TWriter(QDataStream& stream, bool bodies) : s_(stream), bodies_(bodies) {}

    void WriteFrame(QTextFrame::iterator it) {
        for (; !it.atEnd(); ++it) {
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
        s_ << TagBlock << CleanObject(block.blockFormat()) << CleanChar(block.charFormat());
        WriteList(block.textList());
        QList<QTextFragment> fragments;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid())
                fragments.append(it.fragment());
        s_ << static_cast<quint32>(fragments.size());
        for (const QTextFragment& fragment : fragments) {
            const QTextCharFormat format = fragment.charFormat();
            s_ << fragment.text() << CleanChar(format);
            if (bodies_)
                s_ << BodyOf(*block.document(), format, fragment.text());
        }
    }

    QByteArray BodyOf(const QTextDocument& document, const QTextCharFormat& format,
                      const QString& text) const {
        if (!JovRVItems::IsPicture(format) || text.size() != 1)
            return {};
        const QImage image = ImageOf(document, format);
        if (image.isNull())
            return {};
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    void WriteList(QTextList* list) {
        if (!list) {
            s_ << qint32(-1);
            return;
        }
        const auto known = lists_.indexOf(list);
        if (known >= 0) {
            s_ << static_cast<qint32>(known) << false;
            return;
        }
        s_ << static_cast<qint32>(lists_.size()) << true << CleanObject(list->format());
        lists_.append(list);
    }

    void WriteTable(QTextTable& table) {
        s_ << TagTable << CleanObject(table.format()) << qint32(table.rows())
           << qint32(table.columns());
        QList<QTextTableCell> cells;
        for (int r = 0; r < table.rows(); ++r) {
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue;
                QTextCharFormat format = CleanChar(cell.format());
                format.clearProperty(QTextFormat::TableCellRowSpan);
                format.clearProperty(QTextFormat::TableCellColumnSpan);
                s_ << qint32(r) << qint32(c) << qint32(cell.rowSpan()) << qint32(cell.columnSpan())
                   << format;
                cells.append(cell);
            }
        }
        s_ << qint32(-1);
        for (const QTextTableCell& cell : cells)
            WriteFrame(cell.begin());
    }

    QDataStream& s_;
    bool bodies_;
    QList<QTextList*> lists_;
};

class TReader {
public:
    TReader(QDataStream& stream, QTextDocument& document, bool bodies,
            const TPictureResolver& resolver)
        : s_(stream), doc_(document), bodies_(bodies), resolver_(resolver) {}

    // The cursor stands in an empty block that takes the first paragraph.
    bool ReadFrame(QTextCursor& cursor, int depth) {
        if (depth > MaxDepth)
            return Fail("the document nests too deeply");
        bool fresh = true;
        for (;;) {
            quint8 tag = TagEnd;
            s_ >> tag;
            if (s_.status() != QDataStream::Ok)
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
    bool Fail(const char* text) {
        if (error.isEmpty())
            error = QString::fromLatin1(text);
        return false;
    }

    bool ReadBlock(QTextCursor& cursor, bool fresh) {
        QTextBlockFormat blockFormat;
        QTextCharFormat charFormat;
        qint32 listIndex = -1;
        s_ >> blockFormat >> charFormat >> listIndex;
        if (fresh) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(charFormat);
        } else {
            cursor.insertBlock(blockFormat, charFormat);
        }
        if (listIndex >= 0 && !ReadList(cursor, listIndex))
            return false;
        quint32 count = 0;
        s_ >> count;
        for (quint32 i = 0; i < count; ++i) {
            QString text;
            QTextCharFormat format;
            s_ >> text >> format;
            QByteArray body;
            if (bodies_)
                s_ >> body;
            if (s_.status() != QDataStream::Ok)
                return Fail("the document ends early");
            if (JovRVItems::KindOf(format) != JovRVItems::Kind::None && resolver_) {
                const QImage image = resolver_(format, body);
                if (!image.isNull())
                    format.setProperty(JovRVItems::PropImageKey, StoreImage(doc_, image));
            }
            cursor.insertText(text, format);
        }
        return s_.status() == QDataStream::Ok || Fail("the document ends early");
    }

    bool ReadList(QTextCursor& cursor, qint32 index) {
        bool isNew = false;
        s_ >> isNew;
        if (isNew) {
            QTextListFormat format;
            s_ >> format;
            if (index != lists_.size())
                return Fail("the document's lists are out of order");
            lists_.append(cursor.createList(format));
            return true;
        }
        if (index >= lists_.size())
            return Fail("the document names an unknown list");
        lists_[index]->add(cursor.block());
        return true;
    }

    struct TCellHead {
        qint32 Row = 0, Column = 0, RowSpan = 1, ColumnSpan = 1;
        QTextCharFormat Format;
    };

    bool ReadTable(QTextCursor& cursor, int depth) {
        QTextTableFormat format;
        qint32 rows = 0, columns = 0;
        s_ >> format >> rows >> columns;
        if (s_.status() != QDataStream::Ok || rows < 1 || columns < 1 ||
            static_cast<qint64>(rows) * columns > MaxCells)
            return Fail("the document holds a damaged table");
        QList<TCellHead> heads;
        for (;;) {
            TCellHead head;
            s_ >> head.Row;
            if (head.Row < 0)
                break;
            s_ >> head.Column >> head.RowSpan >> head.ColumnSpan >> head.Format;
            if (s_.status() != QDataStream::Ok || head.Row >= rows || head.Column < 0 ||
                head.Column >= columns || head.RowSpan < 1 || head.ColumnSpan < 1 ||
                head.Row + head.RowSpan > rows || head.Column + head.ColumnSpan > columns ||
                heads.size() >= rows * columns)
                return Fail("the document holds a damaged table");
            heads.append(head);
        }
        QTextTable* table = cursor.insertTable(rows, columns, format);
        for (const TCellHead& head : heads)
            if (head.RowSpan > 1 || head.ColumnSpan > 1)
                table->mergeCells(head.Row, head.Column, head.RowSpan, head.ColumnSpan);
        for (const TCellHead& head : heads) {
            QTextTableCell cell = table->cellAt(head.Row, head.Column);
            cell.setFormat(head.Format);
            QTextCursor cellCursor = cell.firstCursorPosition();
            if (!ReadFrame(cellCursor, depth + 1))
                return false;
        }
        cursor.setPosition(table->lastPosition() + 1);
        return true;
    }

    QDataStream& s_;
    QTextDocument& doc_;
    bool bodies_;
    const TPictureResolver& resolver_;
    QList<QTextList*> lists_;
};

}  // namespace

void Write(const QTextDocument& document, QIODevice& device, const TWriteOptions& options) {
    QDataStream s(&device);
    s.setVersion(StreamVersion);
    s << Magic << Version << quint8(options.PictureBodies ? FlagBodies : 0);
    s << CleanObject(document.rootFrame()->frameFormat())
      << document.metaInformation(QTextDocument::DocumentTitle);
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
    QDataStream s(&device);
    s.setVersion(StreamVersion);
    quint32 magic = 0;
    quint16 version = 0;
    quint8 flags = 0;
    s >> magic >> version >> flags;
    if (s.status() != QDataStream::Ok || magic != Magic) {
        error = QStringLiteral("The content is not a rich-text document.");
        return false;
    }
    if (version != Version) {
        error = QStringLiteral(
                    "The rich-text document has version %1, which this version "
                    "cannot read.")
                    .arg(version);
        return false;
    }
    QTextFrameFormat rootFormat;
    QString title;
    s >> rootFormat >> title;
    if (s.status() != QDataStream::Ok) {
        error = QStringLiteral("The rich-text document is damaged.");
        return false;
    }
    document.clear();
    document.rootFrame()->setFrameFormat(rootFormat);
    document.setMetaInformation(QTextDocument::DocumentTitle, title);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    TReader reader(s, document, (flags & FlagBodies) != 0, resolver);
    const bool ok = reader.ReadFrame(cursor, 0);
    cursor.endEditBlock();
    if (!ok)
        error = QStringLiteral("The rich-text document is damaged: %1.").arg(reader.error);
    return ok;
}

QString StoreImage(QTextDocument& document, const QImage& image) {
    static std::atomic<int> next{0};
    const QString key = QStringLiteral("jovrv-image:%1").arg(++next);
    document.addResource(QTextDocument::ImageResource, QUrl(key), QVariant(image));
    return key;
}

void CopyImages(const QTextDocument& named, const QTextDocument& from, QTextDocument& to) {
    for (QTextBlock block = named.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString key = it.fragment().charFormat().stringProperty(JovRVItems::PropImageKey);
            if (!key.isEmpty())
                to.addResource(QTextDocument::ImageResource, QUrl(key),
                               from.resource(QTextDocument::ImageResource, QUrl(key)));
        }
}

QImage ImageOf(const QTextDocument& document, const QTextCharFormat& item) {
    const QString key = item.stringProperty(JovRVItems::PropImageKey);
    if (key.isEmpty())
        return {};
    return document.resource(QTextDocument::ImageResource, QUrl(key)).value<QImage>();
}

}  // namespace JovRVNative
