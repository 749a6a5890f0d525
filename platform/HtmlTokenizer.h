#pragma once

// An HTML page as a list of pieces in source order (on gumbo), and a writer
// that splices changed tags and texts in at their source positions, so that
// untouched markup stays as written. Nothing here raises for bad markup;
// every page parses.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

struct THtmlAttribute {
    QString Name;   // lower case
    QString Value;  // character references decoded
};
using THtmlAttributeList = QList<THtmlAttribute>;

enum class THtmlPieceKind : uint8_t { StartTag, EndTag, Text, Title, Comment };

struct THtmlPiece {
    THtmlPieceKind Kind = THtmlPieceKind::Text;
    // Tags: the tag's name in lower case. Texts: the enclosing element's.
    QString TagName;
    THtmlAttributeList Attributes;  // start tags only
    // Tags and comments: as written. Texts: character references decoded.
    QString Text;
    bool SelfClosed = false;  // a start tag written as "<.../>"
    qsizetype Start = 0;      // byte range in THtmlDocument::Utf8()
    qsizetype Length = 0;

    [[nodiscard]] bool IsTag() const {
        return Kind == THtmlPieceKind::StartTag || Kind == THtmlPieceKind::EndTag;
    }
    [[nodiscard]] QString Attribute(const QString& name) const;  // empty when missing
    [[nodiscard]] bool HasAttribute(const QString& name) const;
};
using THtmlPieceList = QList<THtmlPiece>;

class THtmlDocument {
public:
    // A byte-order mark decides first; then, with detection on, the
    // character set that the page declares (meta element or XML
    // declaration); else readerCharset (a converter name, "UTF-8" when it is
    // empty or unknown).
    void Load(const QByteArray& bytes, const QByteArray& readerCharset, bool detectCharset);
    void LoadText(const QString& text);
    void Clear();

    [[nodiscard]] const THtmlPieceList& Pieces() const { return pieces_; }
    [[nodiscard]] const QByteArray& Utf8() const { return utf8_; }
    // As the page names it ("gb2312"), empty when the page declares none.
    [[nodiscard]] const QByteArray& DeclaredCharset() const { return declared_; }
    // The meta piece that declares it, -1 when none (or only an XML declaration).
    [[nodiscard]] int DeclarationPiece() const { return declarationPiece_; }
    // The converter that decoded the bytes; empty after LoadText.
    [[nodiscard]] const QByteArray& ReadCharset() const { return readCharset_; }

    // The character set a page names, found before the page is decoded.
    [[nodiscard]] static QByteArray FindDeclaredCharset(const QByteArray& bytes);
    // The same from meta elements alone, without the XML declaration.
    [[nodiscard]] static QByteArray FindMetaCharset(const QByteArray& bytes);
    // The converter name for a declared set ("gb2312" -> "GBK"); empty when
    // this machine cannot convert it.
    [[nodiscard]] static QByteArray ConverterName(const QByteArray& charset);
    // "text/html; charset=gbk" -> "gbk".
    [[nodiscard]] static QByteArray CharsetOfContentType(const QByteArray& content);

private:
    void Parse();

    QByteArray utf8_;
    THtmlPieceList pieces_;
    QByteArray declared_;
    QByteArray readCharset_;
    int declarationPiece_ = -1;
};

class THtmlWriter {
public:
    explicit THtmlWriter(const THtmlDocument& document) : document_(document) {}

    // Writes start tag `piece` anew with these attributes, every value in
    // double quotes.
    void SetAttributes(int piece, const THtmlAttributeList& attributes);
    // A text piece's new text; escaped for markup unless raw (style, script).
    void SetText(int piece, const QString& text, bool raw = false);
    // Leaves out the pieces first..last and the bytes between them.
    void Remove(int first, int last);
    // Markup written right before / after a piece (several add up in order).
    void InsertBefore(int piece, const QString& markup);
    void InsertAfter(int piece, const QString& markup);
    void InsertAtEnd(const QString& markup);

    [[nodiscard]] QByteArray ResultUtf8() const;
    [[nodiscard]] QString Result() const { return QString::fromUtf8(ResultUtf8()); }

    [[nodiscard]] static QString TagText(const QString& name, const THtmlAttributeList& attributes,
                                         bool selfClosed);
    [[nodiscard]] static QString EscapeText(const QString& text);

private:
    struct TEdit {
        qsizetype Start = 0;
        qsizetype Length = 0;
        QByteArray Bytes;
        int Order = 0;
    };
    void Add(qsizetype start, qsizetype length, const QString& text);

    const THtmlDocument& document_;
    QList<TEdit> edits_;
};
