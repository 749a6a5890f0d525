#include "HtmlTokenizer.h"

#include "CodePage.h"
#include "PlatformLog.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

struct TGumboOutputDeleter {
    void operator()(GumboOutput* output) const {
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};
using TGumboOutputPtr = std::unique_ptr<GumboOutput, TGumboOutputDeleter>;

TGumboOutputPtr ParseUtf8(const QByteArray& utf8) {
    return TGumboOutputPtr(gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(),
                                                    static_cast<size_t>(utf8.size())));
}

// The name as written: "<P class=x>" -> "p", "</b >" -> "b". The parser's
// own idea of an element can differ (an </b> that closes a reopened <i>).
QString TagNameOf(const GumboStringPiece& original) {
    const QString text = QString::fromUtf8(original.data, static_cast<qsizetype>(original.length));
    qsizetype from = text.startsWith(QLatin1String("</")) ? 2 : 1;
    qsizetype to = from;
    while (to < text.size() && !text.at(to).isSpace() && text.at(to) != QLatin1Char('>') &&
           text.at(to) != QLatin1Char('/'))
        ++to;
    return text.mid(from, to - from).toLower();
}

bool IsEndTagText(const GumboStringPiece& original) {
    return original.length >= 2 && original.data[1] == '/';
}

class TPieceCollector {
public:
    TPieceCollector(const QByteArray& utf8, THtmlPieceList& pieces)
        : base_(utf8.constData()), pieces_(pieces) {}

    void Walk(const GumboNode* node, const QString& parentTag) {
        switch (node->type) {
            case GUMBO_NODE_DOCUMENT:
                WalkChildren(node->v.document.children, QString());
                break;
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE:
                WalkElement(node->v.element);
                break;
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA:
                AddText(node->v.text, parentTag);
                break;
            case GUMBO_NODE_COMMENT:
                AddComment(node->v.text);
                break;
        }
    }

private:
    void WalkChildren(const GumboVector& children, const QString& parentTag) {
        for (unsigned int i = 0; i < children.length; ++i)
            Walk(static_cast<const GumboNode*>(children.data[i]), parentTag);
    }

    void WalkElement(const GumboElement& element) {
        const QString name = element.tag == GUMBO_TAG_UNKNOWN || element.original_tag.length == 0
                                 ? TagNameOf(element.original_tag)
                                 : QString::fromLatin1(gumbo_normalized_tagname(element.tag));
        if (element.original_tag.length > 0) {
            THtmlPiece piece;
            // A stray end tag that the parser turned into an element stays an end tag.
            piece.Kind = IsEndTagText(element.original_tag) ? THtmlPieceKind::EndTag
                                                            : THtmlPieceKind::StartTag;
            piece.TagName = TagNameOf(element.original_tag);
            piece.Text = Original(element.original_tag);
            piece.SelfClosed = piece.Text.endsWith(QLatin1String("/>"));
            for (unsigned int i = 0; i < element.attributes.length; ++i) {
                const auto* a = static_cast<const GumboAttribute*>(element.attributes.data[i]);
                piece.Attributes.append(
                    {QString::fromUtf8(a->name).toLower(), QString::fromUtf8(a->value)});
            }
            Add(std::move(piece), element.original_tag);
        }
        WalkChildren(element.children, name);
        if (element.original_end_tag.length > 0) {
            THtmlPiece piece;
            piece.Kind = THtmlPieceKind::EndTag;
            piece.TagName = TagNameOf(element.original_end_tag);
            piece.Text = Original(element.original_end_tag);
            Add(std::move(piece), element.original_end_tag);
        }
    }

    void AddText(const GumboText& text, const QString& parentTag) {
        if (text.original_text.length == 0)
            return;
        THtmlPiece piece;
        piece.Kind =
            parentTag == QLatin1String("title") ? THtmlPieceKind::Title : THtmlPieceKind::Text;
        piece.TagName = parentTag;
        piece.Text = QString::fromUtf8(text.text);
        Add(std::move(piece), text.original_text);
    }

    void AddComment(const GumboText& text) {
        if (text.original_text.length == 0)
            return;
        THtmlPiece piece;
        piece.Kind = THtmlPieceKind::Comment;
        piece.Text = Original(text.original_text);
        Add(std::move(piece), text.original_text);
    }

    static QString Original(const GumboStringPiece& text) {
        return QString::fromUtf8(text.data, static_cast<qsizetype>(text.length));
    }

    void Add(THtmlPiece piece, const GumboStringPiece& source) {
        piece.Start = source.data - base_;
        piece.Length = static_cast<qsizetype>(source.length);
        pieces_.append(std::move(piece));
    }

    const char* base_;
    THtmlPieceList& pieces_;
};

// Pieces in source order; an element that the parser cloned (misnested
// formatting tags) points at the same source bytes and is kept once.
void SortAndDeduplicate(THtmlPieceList& pieces) {
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const THtmlPiece& a, const THtmlPiece& b) { return a.Start < b.Start; });
    THtmlPieceList kept;
    kept.reserve(pieces.size());
    qsizetype end = 0;
    for (THtmlPiece& piece : pieces) {
        if (piece.Start < end)
            continue;
        end = piece.Start + piece.Length;
        kept.append(std::move(piece));
    }
    pieces.swap(kept);
}

QByteArray MetaCharset(const GumboElement& element) {
    const auto attribute = [&element](const char* name) {
        const GumboAttribute* a = gumbo_get_attribute(&element.attributes, name);
        return a ? QByteArray(a->value).trimmed() : QByteArray();
    };
    QByteArray charset = attribute("charset");
    if (charset.isEmpty() &&
        attribute("http-equiv").compare("content-type", Qt::CaseInsensitive) == 0)
        charset = THtmlDocument::CharsetOfContentType(attribute("content"));
    return charset;
}

bool FindMeta(const GumboNode* node, QByteArray& charset) {
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT &&
        node->type != GUMBO_NODE_TEMPLATE)
        return false;
    if (node->type != GUMBO_NODE_DOCUMENT && node->v.element.tag == GUMBO_TAG_META) {
        charset = MetaCharset(node->v.element);
        if (!charset.isEmpty())
            return true;
    }
    const GumboVector& children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i)
        if (FindMeta(static_cast<const GumboNode*>(children.data[i]), charset))
            return true;
    return false;
}

QByteArray XmlDeclarationCharset(const QByteArray& bytes) {
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*\bencoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(512)));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

}  // namespace

QString THtmlPiece::Attribute(const QString& name) const {
    for (const THtmlAttribute& a : Attributes)
        if (a.Name.compare(name, Qt::CaseInsensitive) == 0)
            return a.Value;
    return {};
}

bool THtmlPiece::HasAttribute(const QString& name) const {
    return std::any_of(Attributes.begin(), Attributes.end(), [&name](const THtmlAttribute& a) {
        return a.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QByteArray THtmlDocument::CharsetOfContentType(const QByteArray& content) {
    const QByteArray lower = content.toLower();
    const qsizetype at = lower.indexOf("charset");
    if (at < 0)
        return {};
    qsizetype pos = at + 7;
    while (pos < lower.size() && lower.at(pos) == ' ')
        ++pos;
    if (pos >= lower.size() || lower.at(pos) != '=')
        return {};
    QByteArray value = content.mid(pos + 1).trimmed();
    if (value.startsWith('"') || value.startsWith('\''))
        value = value.mid(1);
    qsizetype end = 0;
    while (end < value.size() && !QByteArrayView(";\"' ").contains(value.at(end)))
        ++end;
    return value.left(end);
}

QByteArray THtmlDocument::FindDeclaredCharset(const QByteArray& bytes) {
    const QByteArray charset = FindMetaCharset(bytes);
    return charset.isEmpty() ? XmlDeclarationCharset(bytes) : charset;
}

QByteArray THtmlDocument::FindMetaCharset(const QByteArray& bytes) {
    // The declaration holds only ASCII, so the page is read as Latin-1 to
    // find it before its encoding is known.
    const TGumboOutputPtr output = ParseUtf8(QString::fromLatin1(bytes).toUtf8());
    QByteArray charset;
    FindMeta(output->document, charset);
    return charset;
}

QByteArray THtmlDocument::ConverterName(const QByteArray& charset) {
    const QByteArray lower = charset.trimmed().toLower();
    // Pages labelled gb2312 are GBK in practice, as browsers read them.
    const QByteArray name =
        lower == "gb2312" || lower == "x-gbk" || lower == "gbk" || lower == "gb_2312-80"
            ? QByteArray("GBK")
            : lower.toUpper();
    if (name.isEmpty())
        return {};
    const QStringDecoder probe(name.constData());
    return probe.isValid() ? name : QByteArray();
}

void THtmlDocument::Clear() {
    utf8_.clear();
    pieces_.clear();
    declared_.clear();
    readCharset_.clear();
    declarationPiece_ = -1;
}

void THtmlDocument::Load(const QByteArray& bytes, const QByteArray& readerCharset,
                         bool detectCharset) {
    Clear();
    declared_ = FindDeclaredCharset(bytes);
    QString text;
    if (const std::optional<QString> marked = DecodeByByteOrderMark(bytes)) {
        text = *marked;
        readCharset_ = "UTF-8";
    } else {
        QByteArray name = detectCharset ? ConverterName(declared_) : QByteArray();
        if (name.isEmpty())
            name = ConverterName(readerCharset);
        if (name.isEmpty()) {
            if (!readerCharset.isEmpty())
                qCDebug(lcPlatform, "unknown character set %s, read as UTF-8",
                        readerCharset.constData());
            name = "UTF-8";
        }
        QStringDecoder decoder(name.constData());
        text = decoder.decode(bytes);
        readCharset_ = name;
    }
    utf8_ = text.toUtf8();
    Parse();
}

void THtmlDocument::LoadText(const QString& text) {
    Clear();
    utf8_ = text.toUtf8();
    declared_ = FindDeclaredCharset(utf8_);
    Parse();
}

void THtmlDocument::Parse() {
    const TGumboOutputPtr output = ParseUtf8(utf8_);
    TPieceCollector(utf8_, pieces_).Walk(output->document, QString());
    SortAndDeduplicate(pieces_);
    if (declared_.isEmpty())
        return;
    for (int i = 0; i < pieces_.size(); ++i) {
        const THtmlPiece& piece = pieces_[i];
        if (piece.Kind != THtmlPieceKind::StartTag || piece.TagName != QLatin1String("meta"))
            continue;
        QByteArray charset = piece.Attribute(QStringLiteral("charset")).trimmed().toLatin1();
        if (charset.isEmpty() &&
            piece.Attribute(QStringLiteral("http-equiv"))
                    .trimmed()
                    .compare(QLatin1String("content-type"), Qt::CaseInsensitive) == 0)
            charset = CharsetOfContentType(piece.Attribute(QStringLiteral("content")).toLatin1());
        if (!charset.isEmpty()) {
            declarationPiece_ = i;
            return;
        }
    }
}

// ------------------------------------------------------------------ writer

QString THtmlWriter::EscapeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

QString THtmlWriter::TagText(const QString& name, const THtmlAttributeList& attributes,
                             bool selfClosed) {
    QString tag = QLatin1Char('<') + name;
    for (const THtmlAttribute& a : attributes) {
        QString value = a.Value;
        value.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        value.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        tag += QLatin1Char(' ') + a.Name + QLatin1String("=\"") + value + QLatin1Char('"');
    }
    tag += selfClosed ? QLatin1String(" />") : QLatin1String(">");
    return tag;
}

void THtmlWriter::Add(qsizetype start, qsizetype length, const QString& text) {
    edits_.append({start, length, text.toUtf8(), static_cast<int>(edits_.size())});
}

void THtmlWriter::SetAttributes(int piece, const THtmlAttributeList& attributes) {
    const THtmlPiece& p = document_.Pieces().at(piece);
    if (p.Kind != THtmlPieceKind::StartTag)
        return;
    Add(p.Start, p.Length, TagText(p.TagName, attributes, p.SelfClosed));
}

void THtmlWriter::SetText(int piece, const QString& text, bool raw) {
    const THtmlPiece& p = document_.Pieces().at(piece);
    Add(p.Start, p.Length, raw ? text : EscapeText(text));
}

void THtmlWriter::Remove(int first, int last) {
    const THtmlPiece& a = document_.Pieces().at(first);
    const THtmlPiece& b = document_.Pieces().at(last);
    Add(a.Start, b.Start + b.Length - a.Start, QString());
}

void THtmlWriter::InsertBefore(int piece, const QString& markup) {
    Add(document_.Pieces().at(piece).Start, 0, markup);
}

void THtmlWriter::InsertAfter(int piece, const QString& markup) {
    const THtmlPiece& p = document_.Pieces().at(piece);
    Add(p.Start + p.Length, 0, markup);
}

void THtmlWriter::InsertAtEnd(const QString& markup) {
    Add(document_.Utf8().size(), 0, markup);
}

QByteArray THtmlWriter::ResultUtf8() const {
    QList<TEdit> edits = edits_;
    // Insertions at a position go before a replacement that starts there.
    std::stable_sort(edits.begin(), edits.end(), [](const TEdit& a, const TEdit& b) {
        if (a.Start != b.Start)
            return a.Start < b.Start;
        if ((a.Length == 0) != (b.Length == 0))
            return a.Length == 0;
        return a.Order < b.Order;
    });
    const QByteArray& source = document_.Utf8();
    QByteArray out;
    out.reserve(source.size() + source.size() / 8);
    qsizetype cursor = 0;
    for (const TEdit& edit : edits) {
        // Whatever a removal or replacement already covered is gone.
        if (edit.Start < cursor)
            continue;
        out += source.mid(cursor, edit.Start - cursor);
        out += edit.Bytes;
        cursor = edit.Start + edit.Length;
    }
    out += source.mid(cursor);
    return out;
}
