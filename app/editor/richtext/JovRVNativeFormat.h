#pragma once

// The rich-text editor's own document form: a versioned binary stream of
// the text with its character and paragraph formats, lists, tables, items
// with their item texts and tags, and the document's own properties.
// Pictures are stored by reference (their tags); their bodies go in only on
// request, for files that must stand alone and for the clipboard.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

class QIODevice;
class QTextCharFormat;
class QTextDocument;

namespace JovRVNative {

inline constexpr quint32 Magic = 0x544E5752;
inline constexpr quint16 Version = 2;
inline constexpr char MimeType[] = "application/x-tarnwick-richtext";

// Gives the picture of an item while loading: its format carries the item
// text; body is the stored picture when the stream holds bodies.
using TPictureResolver = std::function<QImage(const QTextCharFormat& item, const QByteArray& body)>;

struct TWriteOptions {
    bool PictureBodies = false;
};

void Write(const QTextDocument& document, QIODevice& device, const TWriteOptions& options = {});
[[nodiscard]] QByteArray ToBytes(const QTextDocument& document, const TWriteOptions& options = {});

// Replaces the document's content. False with an error text for a stream
// that is not ours, of an unknown version, or damaged; the document is then
// left untouched. Streams of the first version still read.
[[nodiscard]] bool Read(QTextDocument& document, QIODevice& device,
                        const TPictureResolver& resolver, QString& error);

// Keeps a loaded picture in the document for painting and answers the key
// that the item's format carries.
QString StoreImage(QTextDocument& document, const QImage& image);
[[nodiscard]] QImage ImageOf(const QTextDocument& document, const QTextCharFormat& item);
// The pictures that the items of named point at, from from's resources into
// to's, so that a copied fragment paints in the document it goes to.
void CopyImages(const QTextDocument& named, const QTextDocument& from, QTextDocument& to);

}  // namespace JovRVNative
