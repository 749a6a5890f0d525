/*
 * Splits HTML, one line at a time, into tokens that lie end to end, each with a kind, start and
 * length. Next() picks a scanner from the range state; the scanner moves the read position past
 * the token, sets its kind and often changes the range, so what a character means depends on what
 * came before it. TokenizeLine drives this loop and hands the final range back, which lets a
 * comment or a quoted value run on into the next line. Words after "<" are looked up in a hash
 * table and character references in a list, both built on first use.
 */
#include "SynHTML5Syn.h"

#include <array>
#include <vector>

namespace {

using TK = TSynHTML5Syn::TtkTokenKind;
using TR = TSynHTML5Syn::TRangeState;

// Lower case and without brackets. An entry also yields the closing keyword "/name" unless it is
// in kEmptyTags, and both forms need a free bucket in KeywordTable().
constexpr const char16_t* kTags[] = {
    u"a",       u"abbr",     u"acronym",    u"address",  u"applet",    u"area",     u"article",
    u"aside",   u"audio",    u"b",          u"base",     u"basefont",  u"bdo",      u"bgsound",
    u"big",     u"blink",    u"blockquote", u"body",     u"br",        u"button",   u"canvas",
    u"caption", u"center",   u"cite",       u"code",     u"col",       u"colgroup", u"command",
    u"comment", u"datalist", u"dd",         u"del",      u"details",   u"dfn",      u"dialog",
    u"dir",     u"div",      u"dl",         u"dt",       u"em",        u"embed",    u"fieldset",
    u"figure",  u"font",     u"footer",     u"form",     u"frame",     u"frameset", u"h1",
    u"h2",      u"h3",       u"h4",         u"h5",       u"h6",        u"head",     u"header",
    u"hgroup",  u"hr",       u"html",       u"i",        u"iframe",    u"ilayer",   u"img",
    u"input",   u"ins",      u"isindex",    u"kbd",      u"keygen",    u"label",    u"layer",
    u"legend",  u"li",       u"link",       u"listing",  u"map",       u"mark",     u"marquee",
    u"menu",    u"meta",     u"meter",      u"multicol", u"nav",       u"nextid",   u"nobr",
    u"noembed", u"noframes", u"nolayer",    u"noscript", u"object",    u"ol",       u"optgroup",
    u"option",  u"output",   u"p",          u"param",    u"plaintext", u"pre",      u"progress",
    u"q",       u"rp",       u"rt",         u"ruby",     u"s",         u"samp",     u"script",
    u"section", u"select",   u"server",     u"small",    u"source",    u"spacer",   u"span",
    u"strike",  u"strong",   u"style",      u"sub",      u"sup",       u"table",    u"tbody",
    u"td",      u"textarea", u"tfoot",      u"th",       u"thead",     u"time",     u"title",
    u"tr",      u"tt",       u"u",          u"ul",       u"var",       u"video",    u"wbr",
    u"xmp"};

// Elements without content, and so without a closing keyword.
constexpr const char16_t* kEmptyTags[] = {
    u"area",   u"base",  u"basefont",  u"bgsound", u"br",     u"col",  u"frame",
    u"hr",     u"img",   u"input",     u"isindex", u"keygen", u"link", u"meta",
    u"nextid", u"param", u"plaintext", u"spacer",  u"wbr"};

// Full spellings, matched with letter case. Each entry has its only ";" at the end, so none is a
// prefix of another and the order does not affect which one matches.
constexpr const char16_t* kReferences[] = {
    u"&nbsp;",   u"&iexcl;",  u"&cent;",     u"&pound;",   u"&curren;", u"&yen;",
    u"&brvbar;", u"&sect;",   u"&uml;",      u"&copy;",    u"&ordf;",   u"&laquo;",
    u"&not;",    u"&shy;",    u"&reg;",      u"&macr;",    u"&deg;",    u"&plusmn;",
    u"&sup2;",   u"&sup3;",   u"&acute;",    u"&micro;",   u"&para;",   u"&middot;",
    u"&cedil;",  u"&sup1;",   u"&ordm;",     u"&raquo;",   u"&frac14;", u"&frac12;",
    u"&frac34;", u"&iquest;", u"&Agrave;",   u"&Aacute;",  u"&Acirc;",  u"&Atilde;",
    u"&Auml;",   u"&Aring;",  u"&AElig;",    u"&Ccedil;",  u"&Egrave;", u"&Eacute;",
    u"&Ecirc;",  u"&Euml;",   u"&Igrave;",   u"&Iacute;",  u"&Icirc;",  u"&Iuml;",
    u"&ETH;",    u"&Ntilde;", u"&Ograve;",   u"&Oacute;",  u"&Ocirc;",  u"&Otilde;",
    u"&Ouml;",   u"&times;",  u"&Oslash;",   u"&Ugrave;",  u"&Uacute;", u"&Ucirc;",
    u"&Uuml;",   u"&Yacute;", u"&THORN;",    u"&szlig;",   u"&agrave;", u"&aacute;",
    u"&acirc;",  u"&atilde;", u"&auml;",     u"&aring;",   u"&aelig;",  u"&ccedil;",
    u"&egrave;", u"&eacute;", u"&ecirc;",    u"&euml;",    u"&igrave;", u"&iacute;",
    u"&icirc;",  u"&iuml;",   u"&eth;",      u"&ntilde;",  u"&ograve;", u"&oacute;",
    u"&ocirc;",  u"&otilde;", u"&ouml;",     u"&divide;",  u"&oslash;", u"&ugrave;",
    u"&uacute;", u"&ucirc;",  u"&uuml;",     u"&yacute;",  u"&thorn;",  u"&yuml;",
    u"&fnof;",   u"&Alpha;",  u"&Beta;",     u"&Gamma;",   u"&Delta;",  u"&Epsilon;",
    u"&Zeta;",   u"&Eta;",    u"&Theta;",    u"&Iota;",    u"&Kappa;",  u"&Lambda;",
    u"&Mu;",     u"&Nu;",     u"&Xi;",       u"&Omicron;", u"&Pi;",     u"&Rho;",
    u"&Sigma;",  u"&Tau;",    u"&Upsilon;",  u"&Phi;",     u"&Chi;",    u"&Psi;",
    u"&Omega;",  u"&alpha;",  u"&beta;",     u"&gamma;",   u"&delta;",  u"&epsilon;",
    u"&zeta;",   u"&eta;",    u"&theta;",    u"&iota;",    u"&kappa;",  u"&lambda;",
    u"&mu;",     u"&nu;",     u"&xi;",       u"&omicron;", u"&pi;",     u"&rho;",
    u"&sigmaf;", u"&sigma;",  u"&tau;",      u"&upsilon;", u"&phi;",    u"&chi;",
    u"&psi;",    u"&omega;",  u"&thetasym;", u"&upsih;",   u"&piv;",    u"&bull;",
    u"&hellip;", u"&prime;",  u"&Prime;",    u"&oline;",   u"&frasl;",  u"&weierp;",
    u"&image;",  u"&real;",   u"&trade;",    u"&alefsym;", u"&larr;",   u"&uarr;",
    u"&rarr;",   u"&darr;",   u"&harr;",     u"&crarr;",   u"&lArr;",   u"&uArr;",
    u"&rArr;",   u"&dArr;",   u"&hArr;",     u"&forall;",  u"&part;",   u"&exist;",
    u"&empty;",  u"&nabla;",  u"&isin;",     u"&notin;",   u"&ni;",     u"&prod;",
    u"&sum;",    u"&minus;",  u"&lowast;",   u"&radic;",   u"&prop;",   u"&infin;",
    u"&ang;",    u"&and;",    u"&or;",       u"&cap;",     u"&cup;",    u"&int;",
    u"&there4;", u"&sim;",    u"&cong;",     u"&asymp;",   u"&ne;",     u"&equiv;",
    u"&le;",     u"&ge;",     u"&sub;",      u"&sup;",     u"&nsub;",   u"&sube;",
    u"&supe;",   u"&oplus;",  u"&otimes;",   u"&perp;",    u"&sdot;",   u"&lceil;",
    u"&rceil;",  u"&lfloor;", u"&rfloor;",   u"&lang;",    u"&rang;",   u"&loz;",
    u"&spades;", u"&clubs;",  u"&hearts;",   u"&diams;",   u"&quot;",   u"&amp;",
    u"&lt;",     u"&gt;",     u"&OElig;",    u"&oelig;",   u"&Scaron;", u"&scaron;",
    u"&circ;",   u"&ensp;",   u"&emsp;",     u"&thinsp;",  u"&ndash;",  u"&mdash;",
    u"&lsquo;",  u"&rsquo;",  u"&sbquo;",    u"&ldquo;",   u"&rdquo;",  u"&bdquo;",
    u"&dagger;", u"&Dagger;", u"&permil;",   u"&lsaquo;",  u"&rsaquo;", u"&euro;",
    u"&brkbar;", u"&die;",    u"&hibar;",
};

// "!" and "/" count as part of a tag name, so "!doctype" and "/div" are single words that can
// match a keyword.
bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'!' || c == u'/';
}

QList<QString> BuildKeywords() {
    QList<QString> words{QStringLiteral("!doctype")};
    for (const char16_t* tag : kTags)
        words.append(QString::fromUtf16(tag));
    // Closing forms: "div" adds "/div" while "br" adds nothing, so the word in "</br>" is classed
    // as unknown.
    for (const char16_t* tag : kTags) {
        const QString name = QString::fromUtf16(tag);
        bool empty = false;
        for (const char16_t* e : kEmptyTags)
            empty = empty || name == QString::fromUtf16(e);
        if (!empty)
            words.append(QLatin1Char('/') + name);
    }
    return words;
}

// Bucket -> keyword; the keywords fall into different buckets.
const std::vector<QString>& KeywordTable() {
    static const std::vector<QString> table = [] {
        std::vector<QString> t(TSynHTML5Syn::KeywordBuckets);
        // A word that lands in a taken bucket would replace the earlier one, which IsKeyword would
        // then reject. Adding a tag or changing the hash constants or bucket count therefore needs
        // a new check for collisions.
        for (const QString& word : TSynHTML5Syn::Keywords())
            t[static_cast<size_t>(TSynHTML5Syn::KeyHash(word))] = word;
        return t;
    }();
    return table;
}

}  // namespace

const QList<QString>& TSynHTML5Syn::Keywords() {
    static const QList<QString> words = BuildKeywords();
    return words;
}

// Positions in this list serve as identifiers: MatchReference returns one, and ReferenceScan takes
// the token length from the entry there.
const QList<QString>& TSynHTML5Syn::References() {
    static const QList<QString> refs = [] {
        QList<QString> r;
        for (const char16_t* ref : kReferences)
            r.append(QString::fromUtf16(ref));
        return r;
    }();
    return refs;
}

// With HasColor false, Rgb stays 0 and means no colour rather than black. The switch has no
// default, so a compiler that warns about unhandled enumerators will point here when a kind is
// added.
TSynHTML5Syn::TAttributeRec TSynHTML5Syn::GetTokenAttribute(TtkTokenKind kind) {
    auto make = [](const char* name, const char* display, bool bold, bool hasColor = false,
                   uint32_t rgb = 0) {
        return TAttributeRec{QString::fromLatin1(name), QString::fromLatin1(display), bold,
                             hasColor, rgb};
    };
    switch (kind) {
        case TK::Amp:
            return make("EscapeAmpersand", "Escape Ampersand", true, true, 0x00FF00);
        case TK::Comment:
            return make("Comment", "Comment", false);
        case TK::Identifier:
            return make("Identifier", "Identifier", true);
        case TK::Key:
            return make("ReservedWord", "Reserved Word", true, true, 0x8000FF);
        case TK::Space:
            return make("Space", "Space", false);
        case TK::Symbol:
            return make("Symbol", "Symbol", true);
        case TK::Text:
            return make("Text", "Text", false);
        case TK::UndefKey:
            return make("UnknownWord", "Unknown Word", true, true, 0xFF0000);
        case TK::Value:
            return make("Value", "Value", false, true, 0x0080FF);
        case TK::Null:
            break;
    }
    return {};
}

// Polynomial hash in 32-bit unsigned arithmetic, where overflow wraps and is harmless. Letters are
// lowered first, so "DIV" and "div" share a bucket, as the caseless comparison in IsKeyword
// requires. For "a" it gives 97 * 429 = 41613, and 41613 % 1889 = bucket 55.
int TSynHTML5Syn::KeyHash(QStringView word) {
    uint32_t h = 0;
    for (const QChar c : word)
        h = h * 923u + static_cast<uint32_t>(c.toLower().unicode()) * 429u;
    return static_cast<int>(h % KeywordBuckets);
}

// The hash only names the single candidate; the comparison decides, since many other words fall
// into the same bucket. Testing for an unused bucket first keeps an empty word from matching it.
bool TSynHTML5Syn::IsKeyword(QStringView word) {
    const QString& entry = KeywordTable()[static_cast<size_t>(KeyHash(word))];
    return !entry.isEmpty() && word.compare(entry, Qt::CaseInsensitive) == 0;
}

// The range is kept from before, so SetRange has to come first: the first token is already scanned
// when this returns.
void TSynHTML5Syn::SetLine(QStringView line) {
    line_ = line;
    run_ = 0;
    start_ = 0;
    // An index left from another line would make ReferenceScan skip the length of the wrong entry.
    referenceIndex_ = -1;
    Next();
}

void TSynHTML5Syn::Next() {
    start_ = run_;
    switch (range_) {
        case TR::Comment:
            CommentScan();
            break;
        case TR::Text:
            TextScan();
            break;
        case TR::QuoteValue:
        case TR::DoubleQuoteValue:
            // At the end of the line the quoted scan could not advance, and GetEol() would never
            // become true. DispatchChar reports the end instead and leaves the range alone, so the
            // value goes on in the next line.
            if (run_ < line_.size())
                QuotedValueScan();
            else
                DispatchChar();
            break;
        default:
            DispatchChar();
            break;
    }
}

// Scans by the character at the read position, for the ranges inside a tag and for what TextScan
// does not take as text. Every path moves at least one character on, which the loop over the
// tokens relies on.
void TSynHTML5Syn::DispatchChar() {
    if (run_ >= line_.size()) {
        kind_ = TK::Null;
        // Stepping beyond the size is what makes GetEol() true; a last token that ends exactly at
        // the size is still reported.
        ++run_;
        return;
    }
    const QChar c = line_[run_];
    const char16_t u = c.unicode();
    // A NUL inside the line has the same kind as the line end, but length 1 and a position before
    // the end, so the kind alone does not tell them apart.
    if (u == 0) {
        kind_ = TK::Null;
        ++run_;
    } else if (u == 10) {
        kind_ = TK::Space;
        ++run_;
    } else if (u == 13) {
        kind_ = TK::Space;
        ++run_;
        // At() gives a null character past the end, so a lone CR at the end needs no bounds check.
        // CR LF becomes one token of length 2.
        if (At(run_) == u'\n')
            ++run_;
    } else if (u <= 32) {
        kind_ = TK::Space;
        ++run_;
        // A tab ends the run and starts a token of its own, which then takes the blanks after it:
        // a tab and two spaces are one token, a space and a tab are two. The range stays, so
        // blanks between "=" and a value do no harm.
        while (run_ < line_.size()) {
            const char16_t n = line_[run_].unicode();
            if (n > 32 || n == 0 || n == 9 || n == 10 || n == 13)
                break;
            ++run_;
        }
    } else if (u == u'"' || u == u'\'') {
        if (range_ == TR::Value) {
            range_ = u == u'"' ? TR::DoubleQuoteValue : TR::QuoteValue;
            // The opening quote has to be passed first, or the search for the closing quote would
            // find it. The start is unchanged, so the token includes both quotes.
            ++run_;
            QuotedValueScan();
        } else {
            WordScan();
        }
    } else if (u == u'&') {
        if (range_ == TR::Ampersand) {
            ReferenceScan();
        } else if (range_ == TR::Key) {
            kind_ = TK::Text;
            ++run_;
            range_ = TR::Text;
        } else {
            WordScan();
        }
    } else if (u == u'<') {
        // Only the four characters "<!--" form this token; CommentScan yields the rest as further
        // tokens, and its search starts behind these dashes.
        if (line_.mid(run_ + 1).startsWith(u"!--")) {
            kind_ = TK::Comment;
            run_ += 4;
            range_ = TR::Comment;
        } else {
            kind_ = TK::Symbol;
            ++run_;
            range_ = TR::Key;
        }
    } else if (u == u'=') {
        kind_ = TK::Symbol;
        ++run_;
        range_ = TR::Value;
    } else if (u == u'>') {
        kind_ = TK::Symbol;
        ++run_;
        range_ = TR::Text;
    } else {
        WordScan();
    }
}

// Reads a tag name, an unquoted value or an attribute name, depending on the range. The first two
// switch to Param; an attribute name leaves the range as it is, so more attributes can follow.
void TSynHTML5Syn::WordScan() {
    const int n = static_cast<int>(line_.size());
    if (range_ == TR::Key) {
        while (run_ < n && IsWordChar(line_[run_]))
            ++run_;
        // A character that is no word character, such as a quote right after "<", still has to be
        // consumed, or the scan would stay in place forever.
        if (run_ == start_)
            ++run_;
        kind_ = IsKeyword(line_.mid(start_, run_ - start_)) ? TK::Key : TK::UndefKey;
        range_ = TR::Param;
        return;
    }
    // Only blanks, control characters and ">" end an unquoted value, so "100%" or "a/b=c" is one
    // token.
    if (range_ == TR::Value) {
        while (run_ < n && line_[run_].unicode() > 32 && line_[run_] != u'>')
            ++run_;
        if (run_ == start_)
            ++run_;
        kind_ = TK::Value;
        range_ = TR::Param;
        return;
    }
    ++run_;  // the first character belongs to the word whatever it is
    while (run_ < n) {
        const QChar c = line_[run_];
        if (c.unicode() <= 32 || c == u'"' || c == u'=' || c == u'>')
            break;
        ++run_;
    }
    kind_ = TK::Identifier;
}

// Runs from the read position through the closing quote. Without one it takes the rest of the line
// and keeps the range: after a line ending in "ab with an open double quote, a next line c" d
// gives the value c" of length 2, then Param.
void TSynHTML5Syn::QuotedValueScan() {
    const QChar quote = range_ == TR::DoubleQuoteValue ? u'"' : u'\'';
    kind_ = TK::Value;
    const int close = static_cast<int>(line_.indexOf(quote, run_));
    if (close < 0) {
        run_ = static_cast<int>(line_.size());
        return;
    }
    run_ = close + 1;
    range_ = TR::Param;
}

void TSynHTML5Syn::CommentScan() {
    if (run_ >= line_.size()) {
        kind_ = TK::Null;
        ++run_;
        return;
    }
    kind_ = TK::Comment;
    const int close = static_cast<int>(line_.indexOf(u"-->", run_));
    if (close < 0) {
        run_ = static_cast<int>(line_.size());
        return;
    }
    // The three characters of "-->" belong to the comment token.
    run_ = close + 3;
    range_ = TR::Text;
}

// Skips two characters at i without checking that they are "&#"; callers test for "#". digitsEnd
// is set on failure too. "&#x41;" at 0 gives digitsEnd 5 and returns 6; "&#65 " gives digitsEnd 4
// and returns -1.
int TSynHTML5Syn::NumericReferenceEnd(int i, int& digitsEnd) const {
    int j = i + 2;
    const bool hex = At(j) == u'x' || At(j) == u'X';
    if (hex)
        ++j;
    const int n = static_cast<int>(line_.size());
    while (j < n) {
        const QChar c = line_[j];
        const bool digit = hex ? (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'))
                               : (c >= u'0' && c <= u'9');
        if (!digit)
            break;
        ++j;
    }
    digitsEnd = j;
    return At(j) == u';' ? j + 1 : -1;
}

int TSynHTML5Syn::MatchReference(int i) const {
    const QStringView rest = line_.mid(i);
    const QList<QString>& refs = References();
    for (int k = 0; k < refs.size(); ++k) {
        if (rest.startsWith(refs[k]))
            return k;
    }
    return -1;
}

// Collects text up to "<", a control character or a reference. For "a&lt;b" it stops at 1 with the
// range Ampersand and reports "a"; the next call reaches ReferenceScan through DispatchChar, which
// takes four characters, and then "b" is text again.
void TSynHTML5Syn::TextScan() {
    const int n = static_cast<int>(line_.size());
    if (run_ >= n || line_[run_].unicode() <= 31 || line_[run_] == u'<') {
        DispatchChar();
        return;
    }
    kind_ = TK::Text;
    while (run_ < n) {
        const QChar c = line_[run_];
        if (c.unicode() <= 31 || c == u'<')
            return;
        if (c != u'&') {
            ++run_;
            continue;
        }
        if (At(run_ + 1) == u'#') {
            int digitsEnd = 0;
            if (NumericReferenceEnd(run_, digitsEnd) >= 0) {
                // Tells ReferenceScan that the reference is numeric, not from the list.
                referenceIndex_ = -1;
                range_ = TR::Ampersand;
                break;
            }
            // No reference after all: the token ends behind the digits as plain text, and what
            // follows starts a new text token.
            run_ = digitsEnd;
            return;
        }
        const int k = MatchReference(run_);
        if (k >= 0) {
            referenceIndex_ = k;
            range_ = TR::Ampersand;
            break;
        }
        ++run_;
    }
    // A reference right at the token start is the token itself.
    if (run_ == start_ && range_ == TR::Ampersand)
        ReferenceScan();
}

// Consumes the reference TextScan stopped at and returns to text. The last two lines serve a range
// of Ampersand set from outside, where nothing has been matched beforehand.
void TSynHTML5Syn::ReferenceScan() {
    range_ = TR::Text;
    if (referenceIndex_ >= 0) {
        kind_ = TK::Amp;
        run_ += static_cast<int>(References()[referenceIndex_].size());
        referenceIndex_ = -1;
        return;
    }
    int digitsEnd = 0;
    const int end = NumericReferenceEnd(run_, digitsEnd);
    // The "#" test is needed because NumericReferenceEnd does not look at it: "&1;" would
    // otherwise pass as a reference.
    if (At(run_ + 1) == u'#' && end >= 0) {
        kind_ = TK::Amp;
        run_ = end;
        return;
    }
    kind_ = TK::Text;
    run_ = At(run_ + 1) == u'#' ? digitsEnd : run_ + 1;
}

// The caller passes the range from one line to the next, in order. <a href="x"> gives seven tokens
// with lengths 1, 1, 1, 4, 1, 3 and 1, which add up to its 12 characters. An empty line gives none
// and leaves the range unchanged.
QList<TSynHTML5Syn::TToken> TSynHTML5Syn::TokenizeLine(QStringView line, TRangeState& range) {
    QList<TToken> tokens;
    TSynHTML5Syn syn;
    syn.SetRange(range);
    for (syn.SetLine(line); !syn.GetEol(); syn.Next()) {
        if (syn.GetTokenKind() == TK::Null && syn.GetTokenPos() >= line.size())
            break;
        tokens.append({syn.GetTokenKind(), syn.GetTokenPos(), syn.GetTokenLen()});
    }
    range = syn.GetRange();
    return tokens;
}
