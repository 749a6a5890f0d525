#pragma once

// An HTML page as a list of pieces in source order (on gumbo), and a writer
// that splices changed tags and texts in at their source positions, so that
// untouched markup stays as written. Nothing here raises for bad markup; a
// page past the bounds below is refused instead of parsed (no pieces, and
// Refusal() says why), since gumbo's time and stack grow faster than the page.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

struct GumboInternalNode;
struct GumboInternalOutput;

// What a page from outside may hold before it is parsed.
inline constexpr qsizetype kHtmlLargestPage = qsizetype{4} << 20;  // bytes of markup
inline constexpr int kHtmlDeepestNesting = 400;                    // open elements
inline constexpr int kHtmlMostAttributes = 1000;                   // on one element
// Formatting elements (b, font, ...) left open at once; the parser rebuilds
// all of them inside each later block, so they cost as nesting does.
inline constexpr int kHtmlMostFormatting = 100;

// Empty when the markup is within the bounds, else the message that refuses
// it ("The page is too large ..." or "... nested too deeply ...").
[[nodiscard]] QString HtmlPageRefusal(const QByteArray& markup);

// gumbo's tree of a page within the bounds, built without an error list.
class THtmlTree {
public:
    explicit THtmlTree(const QByteArray& utf8);
    ~THtmlTree();
    THtmlTree(const THtmlTree&) = delete;
    THtmlTree& operator=(const THtmlTree&) = delete;

    // Null when the page was refused.
    [[nodiscard]] const GumboInternalNode* Document() const;
    [[nodiscard]] const QString& Refusal() const { return refusal_; }

private:
    struct TArena;
    std::unique_ptr<TArena> arena_;
    GumboInternalOutput* output_ = nullptr;
    QString refusal_;
};

// Visits the elements under root in document order with a stack of its own
// (no recursion); visit returns true to stop the walk.
void WalkHtmlElements(const GumboInternalNode* root,
                      const std::function<bool(const GumboInternalNode& element)>& visit);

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
    // Why the page has no pieces, empty when it was read.
    [[nodiscard]] const QString& Refusal() const { return refusal_; }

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
    void Parse(bool findDeclared);

    QByteArray utf8_;
    THtmlPieceList pieces_;
    QByteArray declared_;
    QByteArray readCharset_;
    QString refusal_;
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
