/*
 * Translates diary text between HTML and BBCode, one independent pass for each direction. Toward
 * BBCode, the tokenizer's pieces are walked once while a stack of open elements remembers the
 * closing text still owed, so tags close in reverse order even when the page forgets to close
 * them. Toward HTML, the text is cut into a flat token list, tags are paired by their index in it,
 * empty lists are marked, and a writer puts the tokens out in order. Because partners are indices,
 * the list must not grow or shrink once it is paired.
 */
#include "KibBlog51BBCode.h"

#include "HtmlTokenizer.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace {

// ---- HTML to BBCode ---------------------------------------------------

bool IsLeftOut(const QString& tag) {
    // The comparison is exact, so it relies on tag names arriving in lower case. Start tags, end
    // tags and text are all tested against this one list, which is what keeps the leftOut counter
    // of HTMLToBBCode balanced.
    static const QStringList names = {QStringLiteral("style"), QStringLiteral("script"),
                                      QStringLiteral("noscript"), QStringLiteral("select"),
                                      QStringLiteral("object")};
    return names.contains(tag);
}

// Void elements have no end tag, so HTMLToBBCode keeps them off its stack of open elements, where
// they would wait for a close that never comes.
bool IsVoid(const QString& tag) {
    static const QStringList names = {
        QStringLiteral("area"),  QStringLiteral("base"),  QStringLiteral("br"),
        QStringLiteral("col"),   QStringLiteral("embed"), QStringLiteral("hr"),
        QStringLiteral("img"),   QStringLiteral("input"), QStringLiteral("link"),
        QStringLiteral("meta"),  QStringLiteral("param"), QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr")};
    return names.contains(tag);
}

// A value inside "[tag=...]" or "[img]...[/img]" must not end the tag.
QString TagValue(QString value) {
    value = value.trimmed();
    // Percent codes keep their meaning inside an address: "a[1]" becomes "a%5B1%5D", and the first
    // "]" a reader meets is then the one that ends the tag.
    value.replace(u'[', QStringLiteral("%5B"));
    value.replace(u']', QStringLiteral("%5D"));
    return value;
}

// One declaration of an inline style ("text-align"), empty when missing.
QString StyleValue(const QString& style, const QString& property) {
    // The first declaration of that name wins and its value keeps its case, so callers lower it
    // before comparing. For "color: red; text-align: Center" and "text-align" the answer is
    // "Center".
    const QStringList declarations = style.split(u';', Qt::SkipEmptyParts);
    for (const QString& declaration : declarations) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            continue;
        if (declaration.left(colon).trimmed().compare(property, Qt::CaseInsensitive) == 0)
            return declaration.mid(colon + 1).trimmed();
    }
    return {};
}

// Open grows at its end and Close at its front, so several tags made from one element nest
// properly.
struct TBBCodePair {
    QString Open;
    QString Close;
};

// An empty value adds nothing to either side, which lets PairOf pass on attributes and styles
// without first testing whether the element has them.
void Wrap(TBBCodePair& pair, const QString& tag, const QString& value) {
    if (value.isEmpty())
        return;
    pair.Open += u'[' + tag + u'=' + TagValue(value) + u']';
    pair.Close.prepend(QStringLiteral("[/") + tag + u']');
}

void Wrap(TBBCodePair& pair, const QString& tag) {
    pair.Open += u'[' + tag + u']';
    pair.Close.prepend(QStringLiteral("[/") + tag + u']');
}

// The BBCode a start tag opens and the text that closes it again.
TBBCodePair PairOf(const THtmlPiece& tag) {
    TBBCodePair pair;
    const QString& name = tag.TagName;
    if (name == QLatin1String("b") || name == QLatin1String("strong")) {
        Wrap(pair, QStringLiteral("b"));
    } else if (name == QLatin1String("i") || name == QLatin1String("em")) {
        Wrap(pair, QStringLiteral("i"));
    } else if (name == QLatin1String("u")) {
        Wrap(pair, QStringLiteral("u"));
    } else if (name == QLatin1String("a")) {
        // An anchor without an href gives an empty pair: its words still go out, with no link
        // around them.
        Wrap(pair, QStringLiteral("url"), tag.Attribute(QStringLiteral("href")));
    } else if (name == QLatin1String("font")) {
        // One font element can give up to three tags. With color "red" and size "3" the pair is
        // "[color=red][size=3]" and "[/size][/color]".
        Wrap(pair, QStringLiteral("color"), tag.Attribute(QStringLiteral("color")));
        Wrap(pair, QStringLiteral("font"), tag.Attribute(QStringLiteral("face")));
        Wrap(pair, QStringLiteral("size"), tag.Attribute(QStringLiteral("size")));
    } else if (name.size() == 2 && name.at(0) == u'h' && name.at(1) >= u'1' && name.at(1) <= u'6') {
        // Headings count down while font sizes count up: h1 gives 7 - 1 = size 6, and h6 gives 7 -
        // 6 = size 1.
        Wrap(pair, QStringLiteral("size"), QString::number(7 - (name.at(1).unicode() - u'0')));
        Wrap(pair, QStringLiteral("b"));
        // Appended rather than prepended, so the line feed lands after "[/b][/size]" and not
        // between them.
        pair.Close += u'\n';
    } else if (name == QLatin1String("blockquote")) {
        Wrap(pair, QStringLiteral("indent"));
    } else if (name == QLatin1String("ul")) {
        Wrap(pair, QStringLiteral("list"));
    } else if (name == QLatin1String("ol")) {
        pair = {QStringLiteral("[list=1]"), QStringLiteral("[/list]")};
    } else if (name == QLatin1String("li")) {
        // Close stays empty because BBCode has no closing tag for an item; the next "[*]" or the
        // end of the list ends it.
        pair.Open = QStringLiteral("[*]");
    } else if (name == QLatin1String("marquee")) {
        Wrap(pair, QStringLiteral("fly"));
    } else if (name == QLatin1String("div") || name == QLatin1String("p") ||
               name == QLatin1String("span")) {
        const QString style = tag.Attribute(QStringLiteral("style"));
        // The style is asked first and the older align attribute is only the fallback, so the
        // style wins when an element carries both.
        QString align = StyleValue(style, QStringLiteral("text-align"));
        if (align.isEmpty())
            align = tag.Attribute(QStringLiteral("align"));
        Wrap(pair, QStringLiteral("align"), align.toLower());
        Wrap(pair, QStringLiteral("color"), StyleValue(style, QStringLiteral("color")));
        Wrap(pair, QStringLiteral("bgcolor"),
             StyleValue(style, QStringLiteral("background-color")));
        // The editor writes bold, italic and underline as styles of a span.
        const QString weight = StyleValue(style, QStringLiteral("font-weight")).toLower();
        // toInt gives 0 for words such as "normal", so the numeric test is true only for real
        // weights: 700 is bold, 400 is not.
        if (weight == QLatin1String("bold") || weight == QLatin1String("bolder") ||
            weight.toInt() >= 600)
            Wrap(pair, QStringLiteral("b"));
        if (StyleValue(style, QStringLiteral("font-style")).toLower() == QLatin1String("italic"))
            Wrap(pair, QStringLiteral("i"));
        if (StyleValue(style, QStringLiteral("text-decoration"))
                .contains(QLatin1String("underline"), Qt::CaseInsensitive))
            Wrap(pair, QStringLiteral("u"));
        // A paragraph ends its line, else two paragraphs run into one.
        if (name != QLatin1String("span"))
            pair.Close += u'\n';
    }
    return pair;
}

// Text as written, with only the four references the site expects decoded.
QString RawText(const THtmlDocument& document, const THtmlPiece& piece) {
    // Start and Length count bytes of the UTF-8 form, so the slice is taken there before it is
    // turned into a QString; the same numbers would miss the mark in text with Chinese characters.
    QString text = QString::fromUtf8(document.Utf8().mid(piece.Start, piece.Length));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    // The ampersand must be decoded last. Done first, "&amp;lt;" would become "&lt;" and then "<",
    // while the page meant the visible text "&lt;".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// An element waiting for its end tag, with the BBCode that is due then. Left-out elements are held
// here too, with an empty Close, so that their end tags can be matched.
struct TOpenElement {
    QString Name;
    QString Close;
};

// Closes the innermost open element of that name and those inside it.
void CloseElement(QList<TOpenElement>& open, const QString& name, QString& out, int& leftOut) {
    // An end tag with no open element of its name falls through the loop and changes nothing.
    for (qsizetype i = open.size() - 1; i >= 0; --i) {
        if (open.at(i).Name != name)
            continue;
        // Elements further in are closed first. With div, b and i open, "</div>" writes "[/i]",
        // "[/b]" and then the text of the div. leftOut goes down once for each left-out element
        // taken off, so it keeps matching the number of them on the stack.
        while (open.size() > i) {
            const TOpenElement element = open.takeLast();
            if (IsLeftOut(element.Name))
                --leftOut;
            else if (leftOut == 0)
                out += element.Close;
        }
        return;
    }
}

// ---- BBCode to HTML ---------------------------------------------------

enum class TTokenKind { Text, Open, Close, Item };

// A piece of BBCode. Raw holds the exact source, so a token can fall back to plain text at any
// later step without loss.
struct TToken {
    TTokenKind Kind = TTokenKind::Text;
    QString Raw;    // as written
    QString Name;   // lower case
    QString Value;  // after "=", as written
    // Index of the matching tag in the token list, or -1 for a token that is shown as written. An
    // item has no real partner and holds its own index when a list was open around it.
    int Partner = -1;
    // WriteLink sets this as well, on the closing tag of a link whose address it refuses.
    bool Dropped = false;  // an empty list: neither text nor markup
};

bool IsBBCodeName(const QString& name) {
    static const QStringList names = {
        QStringLiteral("b"),      QStringLiteral("i"),    QStringLiteral("u"),
        QStringLiteral("url"),    QStringLiteral("img"),  QStringLiteral("color"),
        QStringLiteral("font"),   QStringLiteral("size"), QStringLiteral("align"),
        QStringLiteral("indent"), QStringLiteral("list"), QStringLiteral("fly"),
        QStringLiteral("bgcolor")};
    return names.contains(name);
}

void AddText(QList<TToken>& tokens, const QString& text) {
    if (text.isEmpty())
        return;
    // Neighbouring text is joined into one token, so EscapeText sees a run of spaces as a whole
    // even when a bracket that is no tag stood next to it.
    if (!tokens.isEmpty() && tokens.last().Kind == TTokenKind::Text) {
        tokens.last().Raw += text;
        return;
    }
    TToken token;
    token.Raw = text;
    tokens.append(token);
}

// One "[...]" read as a tag; false when it is no tag of ours.
bool ReadTag(const QString& inner, TToken& token) {
    // A result of false may leave Kind and Name changed; Tokens then throws the token away and
    // keeps only its Raw as text.
    if (inner == QLatin1String("*")) {
        token.Kind = TTokenKind::Item;
        return true;
    }
    if (inner.startsWith(u'/')) {
        token.Kind = TTokenKind::Close;
        token.Name = inner.mid(1).trimmed().toLower();
        return IsBBCodeName(token.Name);
    }
    token.Kind = TTokenKind::Open;
    // Only the first "=" divides name and value, so "[url=page?a=b]" keeps "page?a=b" as its
    // value.
    const qsizetype equals = inner.indexOf(u'=');
    token.Name = (equals < 0 ? inner : inner.left(equals)).trimmed().toLower();
    if (equals >= 0)
        token.Value = inner.mid(equals + 1).trimmed();
    return IsBBCodeName(token.Name);
}

// Each character of the input ends up in the Raw of exactly one token, so joining all Raw texts
// gives the input back. Between and the fallback to plain text depend on this.
QList<TToken> Tokens(const QString& text) {
    QList<TToken> tokens;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'[', at);
        if (open < 0) {
            AddText(tokens, text.mid(at));
            break;
        }
        const qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0) {
            AddText(tokens, text.mid(at));
            break;
        }
        // "[[b]" is a bracket and then a tag.
        const qsizetype nested = text.indexOf(u'[', open + 1);
        // For "[[b]" the first bracket becomes text and reading goes on at the second. The
        // position always moves forward here, since nested lies behind open.
        if (nested >= 0 && nested < close) {
            AddText(tokens, text.mid(at, nested - at));
            at = nested;
            continue;
        }
        AddText(tokens, text.mid(at, open - at));
        TToken token;
        token.Raw = text.mid(open, close - open + 1);
        if (ReadTag(text.mid(open + 1, close - open - 1), token))
            tokens.append(token);
        else
            AddText(tokens, token.Raw);
        at = close + 1;
    }
    return tokens;
}

bool IsListOpen(const QList<TToken>& tokens, const QList<int>& stack) {
    // The stack holds indices of opening tags that have not met their closing tag yet, outermost
    // first.
    for (int index : stack) {
        if (tokens.at(index).Name == QLatin1String("list"))
            return true;
    }
    return false;
}

// Pairs each closing tag with the innermost open one of its name; what
// stays alone is shown as written.
void Pair(QList<TToken>& tokens) {
    // Tags that overlap are forced into proper nesting. In "[b][i]x[/b][/i]" the "[/b]" pairs with
    // "[b]" and drops "[i]" from the stack, so "[/i]" finds nobody; the result is bold text with
    // "[i]" and "[/i]" shown as written.
    QList<int> stack;
    for (int i = 0; i < tokens.size(); ++i) {
        TToken& token = tokens[i];
        if (token.Kind == TTokenKind::Open) {
            stack.append(i);
        } else if (token.Kind == TTokenKind::Item) {
            if (IsListOpen(tokens, stack))
                token.Partner = i;
        } else if (token.Kind == TTokenKind::Close) {
            for (qsizetype s = stack.size() - 1; s >= 0; --s) {
                if (tokens.at(stack.at(s)).Name != token.Name)
                    continue;
                token.Partner = stack.at(s);
                tokens[stack.at(s)].Partner = i;
                // Cuts off the matched tag and all that were opened after it, which keep Partner
                // at -1.
                stack.resize(s);
                break;
            }
        }
    }
}

bool IsBlank(const QList<TToken>& tokens, int from, int to) {
    // The end is exclusive and an empty range counts as blank, so "[list][/list]" qualifies. A tag
    // or an item in the range makes it not blank.
    for (int i = from; i < to; ++i) {
        if (tokens.at(i).Kind != TTokenKind::Text || !tokens.at(i).Raw.trimmed().isEmpty())
            return false;
    }
    return true;
}

void DropEmptyLists(QList<TToken>& tokens) {
    for (int i = 0; i < tokens.size(); ++i) {
        TToken& token = tokens[i];
        // Runs after Pair, because the extent of a list is known only through its Partner. Tokens
        // are marked rather than removed, as removal would shift the indices stored in the others.
        if (token.Kind != TTokenKind::Open || token.Name != QLatin1String("list") ||
            token.Partner < 0 || !IsBlank(tokens, i + 1, token.Partner))
            continue;
        for (int j = i; j <= token.Partner; ++j)
            tokens[j].Dropped = true;
    }
}

// http, https or an address without a scheme; "javascript:" and the like
// are never linked.
bool IsSafeAddress(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return false;
    const qsizetype colon = trimmed.indexOf(u':');
    if (colon < 0)
        return true;
    for (QChar c : trimmed.left(colon)) {
        if (c == u'/' || c == u'?' || c == u'#')
            return true;
    }
    const QString scheme = trimmed.left(colon).toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString EscapeAttribute(const QString& value) {
    QString out = value.trimmed().toHtmlEscaped();
    // toHtmlEscaped covers the ampersand, angle brackets and double quotes but leaves the
    // apostrophe alone, so that one is replaced here.
    out.replace(u'\'', QLatin1String("&#39;"));
    return out;
}

QString EscapeText(const QString& text) {
    // Numeric references pass through unchanged because HTMLToBBCode writes apostrophes as
    // "&#39;". A named one such as "&lt;" is taken as literal text and becomes "&amp;lt;".
    static const QRegularExpression numeric(QStringLiteral("&#([0-9]+|[xX][0-9a-fA-F]+);"));
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'&') {
            const QRegularExpressionMatch match =
                numeric.match(text, i, QRegularExpression::NormalMatch,
                              QRegularExpression::AnchorAtOffsetMatchOption);
            if (match.hasMatch()) {
                out += match.captured(0);
                // One less than the match, because the loop adds one itself: "&#39;" has five
                // characters, so i moves four here.
                i += match.capturedLength(0) - 1;
            } else {
                out += QLatin1String("&amp;");
            }
        } else if (c == u'<') {
            out += QLatin1String("&lt;");
        } else if (c == u'>') {
            out += QLatin1String("&gt;");
        } else if (c == u'"') {
            out += QLatin1String("&quot;");
        } else if (c == u'\t') {
            // Breaking and non-breaking spaces alternate, which gives a tab four columns that a
            // browser will not collapse.
            out += QLatin1String("&nbsp; &nbsp; ");
        } else if (c == u'\n') {
            out += QLatin1String("<br />");
        } else if (c == u' ' && i + 1 < text.size() && text.at(i + 1) == u' ') {
            // Runs of spaces keep their width; the last one may still break.
            out += QLatin1String("&nbsp;");
        } else if (c != u'\r') {
            out += c;
        }
    }
    return out;
}

bool IsColour(const QString& value) {
    // Names and hex values consist of letters, digits and a leading "#", so the value can go into
    // an attribute without escaping. A form like "rgb(1,2,3)" does not match, and its tag is shown
    // as written.
    static const QRegularExpression colour(QStringLiteral("^#?[0-9A-Za-z]{1,20}$"));
    return colour.match(value).hasMatch();
}

// The markup a paired tag opens and closes with; empty when its value is
// not one the tag takes (it is shown as written then).
TBBCodePair HtmlOf(const TToken& token) {
    // Write handles pictures and links before it comes here, so those two names need no branch. A
    // branch whose value check fails ends in an empty pair.
    const QString& name = token.Name;
    const QString& value = token.Value;
    if (name == QLatin1String("b") || name == QLatin1String("i") || name == QLatin1String("u"))
        return {u'<' + name + u'>', QStringLiteral("</") + name + u'>'};
    if (name == QLatin1String("color") && IsColour(value))
        return {QStringLiteral("<font color=\"%1\">").arg(value), QStringLiteral("</font>")};
    if (name == QLatin1String("bgcolor") && IsColour(value))
        return {QStringLiteral("<span style=\"background-color: %1\">").arg(value),
                QStringLiteral("</span>")};
    if (name == QLatin1String("font") && !value.isEmpty())
        return {QStringLiteral("<font face=\"%1\">").arg(EscapeAttribute(value)),
                QStringLiteral("</font>")};
    if (name == QLatin1String("size")) {
        // Takes plain and relative sizes of one or two digits, such as "3", "+1" or "-2"; "12px"
        // is refused.
        static const QRegularExpression size(QStringLiteral("^[+-]?[0-9]{1,2}$"));
        if (size.match(value).hasMatch())
            return {QStringLiteral("<font size=\"%1\">").arg(value), QStringLiteral("</font>")};
        return {};
    }
    if (name == QLatin1String("align")) {
        static const QStringList aligns = {QStringLiteral("left"), QStringLiteral("center"),
                                           QStringLiteral("right"), QStringLiteral("justify")};
        const QString lower = value.toLower();
        if (aligns.contains(lower))
            return {QStringLiteral("<div align=\"%1\">").arg(lower), QStringLiteral("</div>")};
        return {};
    }
    if (name == QLatin1String("indent"))
        return {QStringLiteral("<blockquote>"), QStringLiteral("</blockquote>")};
    if (name == QLatin1String("fly"))
        return {QStringLiteral("<marquee>"), QStringLiteral("</marquee>")};
    if (name == QLatin1String("list")) {
        if (value.isEmpty())
            return {QStringLiteral("<ul>"), QStringLiteral("</ul>")};
        // Case is kept on purpose, since "a" and "A" are different numbering types in HTML.
        static const QRegularExpression type(QStringLiteral("^[1aAiI]$"));
        if (value == QLatin1String("1"))
            return {QStringLiteral("<ol>"), QStringLiteral("</ol>")};
        if (type.match(value).hasMatch())
            return {QStringLiteral("<ol type=\"%1\">").arg(value), QStringLiteral("</ol>")};
        return {};
    }
    return {};
}

// Turns paired tokens into HTML in one walk from front to back. It owns the tokens and changes
// them while it goes: an opening tag that is refused alters its closing tag, which is reached
// later. One object serves one call of Html, since the output is never reset.
class TBBCodeWriter {
public:
    explicit TBBCodeWriter(QList<TToken> tokens) : tokens_(std::move(tokens)) {}

    QString Html() {
        // Write may use up several tokens and returns the last of them, so a picture moves i
        // straight to its "[/img]".
        for (int i = 0; i < tokens_.size(); ++i)
            i = Write(i);
        return out_;
    }

private:
    QString Between(int from, int to) const {
        QString text;
        for (int i = from; i < to; ++i)
            text += tokens_.at(i).Raw;
        return text;
    }

    void WriteAsText(int from, int to) { out_ += EscapeText(Between(from, to)); }

    // Writes token i (and what it takes with it); gives the last one written.
    int Write(int i) {
        const TToken& token = tokens_.at(i);
        // Must come before the other tests: the tags of a dropped list do have partners and would
        // otherwise be written as markup.
        if (token.Dropped)
            return i;
        if (token.Kind == TTokenKind::Text || token.Partner < 0) {
            WriteAsText(i, i + 1);
            return i;
        }
        // An item that got this far has its own index as Partner, so a list was open around it.
        if (token.Kind == TTokenKind::Item) {
            out_ += QLatin1String("<li>");
            return i;
        }
        if (token.Kind == TTokenKind::Close) {
            // The key is the index of the opening tag, whose turn came earlier, so the text stored
            // there is ready.
            out_ += closes_.value(token.Partner);
            return i;
        }
        if (token.Name == QLatin1String("img"))
            return WritePicture(i);
        if (token.Name == QLatin1String("url"))
            return WriteLink(i);
        const TBBCodePair html = HtmlOf(token);
        if (html.Open.isEmpty()) {
            // The closing tag loses its partner too, so both ends show as text:
            // "[size=huge]x[/size]" comes out unchanged instead of leaving a stray end tag.
            tokens_[token.Partner].Partner = -1;
            WriteAsText(i, i + 1);
            return i;
        }
        out_ += html.Open;
        closes_.insert(i, html.Close);
        return i;
    }

    int WritePicture(int i) {
        const int end = tokens_.at(i).Partner;
        // Whatever stands between the tags is read as one address from the raw text, even if it
        // contained further tags. Those tokens are never written by themselves.
        const QString address = Between(i + 1, end).trimmed();
        if (!IsSafeAddress(address)) {
            WriteAsText(i, end + 1);
            return end;
        }
        out_ += QStringLiteral("<img src=\"%1\" border=\"0\" />").arg(EscapeAttribute(address));
        return end;
    }

    int WriteLink(int i) {
        const TToken& token = tokens_.at(i);
        // "[url]address[/url]" has no value, so its content serves as the address. The content
        // still goes out as the link's words, because only the opening tag is used up here.
        const QString address =
            token.Value.isEmpty() ? Between(i + 1, token.Partner).trimmed() : token.Value;
        if (!IsSafeAddress(address)) {
            // The words stay; only the link goes.
            tokens_[token.Partner].Dropped = true;
            return i;
        }
        out_ += QStringLiteral("<a href=\"%1\" target=\"_blank\">").arg(EscapeAttribute(address));
        closes_.insert(i, QStringLiteral("</a>"));
        return i;
    }

    QList<TToken> tokens_;
    // Closing HTML by index of the opening token. It is fixed when the tag opens, since a plain
    // "[/list]" cannot tell whether "<ul>" or "<ol>" came before it.
    QHash<int, QString> closes_;
    QString out_;
};

}  // namespace

namespace KibBlog51BBCode {

QString HTMLToBBCode(const QString& html) {
    QString text = html.trimmed();
    // Line breaks of the HTML source are no content. With them gone first, line feeds in the
    // result come from tags: "br", headings, paragraphs and divs.
    text.remove(u'\r');
    text.remove(u'\n');
    THtmlDocument document;
    document.LoadText(text);
    QString out;
    QList<TOpenElement> open;
    // Number of left-out elements now on the stack. Nothing is written while it is above zero, and
    // other elements are not pushed then, so the left-out ones sit on top.
    int leftOut = 0;
    for (const THtmlPiece& piece : document.Pieces()) {
        switch (piece.Kind) {
            case THtmlPieceKind::StartTag: {
                if (piece.TagName == QLatin1String("br")) {
                    if (leftOut == 0)
                        out += u'\n';
                    break;
                }
                if (IsLeftOut(piece.TagName)) {
                    // A self-closed element has no end tag; counting it would silence the rest of
                    // the diary.
                    if (!piece.SelfClosed) {
                        ++leftOut;
                        open.append({piece.TagName, {}});
                    }
                    break;
                }
                if (leftOut > 0)
                    break;
                if (piece.TagName == QLatin1String("img")) {
                    const QString source = piece.Attribute(QStringLiteral("src"));
                    if (!source.trimmed().isEmpty())
                        out +=
                            QStringLiteral("[img]") + TagValue(source) + QStringLiteral("[/img]");
                    break;
                }
                const TBBCodePair pair = PairOf(piece);
                out += pair.Open;
                // The opening text is written in either case, but only an element that can be
                // closed later goes on the stack.
                if (!IsVoid(piece.TagName) && !piece.SelfClosed)
                    open.append({piece.TagName, pair.Close});
                break;
            }
            case THtmlPieceKind::EndTag:
                // Inside a left-out element only its own end counts.
                if (leftOut > 0 && !IsLeftOut(piece.TagName))
                    break;
                CloseElement(open, piece.TagName, out, leftOut);
                break;
            case THtmlPieceKind::Text:
                // The piece's own tag name is tested as well as the counter, so text that names a
                // left-out element is skipped even when the counter is zero.
                if (leftOut == 0 && !IsLeftOut(piece.TagName))
                    out += RawText(document, piece);
                break;
            case THtmlPieceKind::Title:
            case THtmlPieceKind::Comment:
                break;
        }
    }
    // Elements the page left open close at its end.
    while (!open.isEmpty()) {
        // Same rule as CloseElement, applied to the whole stack, so the BBCode never ends with an
        // open tag of a pair.
        const TOpenElement element = open.takeLast();
        if (IsLeftOut(element.Name))
            --leftOut;
        else if (leftOut == 0)
            out += element.Close;
    }
    // The last paragraph has added a line feed of its own: "<p>a</p><p>b</p>" gives "a" and "b" on
    // two lines with nothing after them.
    while (out.endsWith(u'\n'))
        out.chop(1);
    // Done last over the finished text, so apostrophes inside tag values are covered too.
    out.replace(u'\'', QLatin1String("&#39;"));
    return out;
}

QString BBCodeToHTML(const QString& bbcode) {
    QList<TToken> tokens = Tokens(bbcode);
    // The order is fixed: Pair needs the complete token list, DropEmptyLists needs the partners,
    // and the writer needs both.
    Pair(tokens);
    DropEmptyLists(tokens);
    return TBBCodeWriter(std::move(tokens)).Html();
}

}  // namespace KibBlog51BBCode
