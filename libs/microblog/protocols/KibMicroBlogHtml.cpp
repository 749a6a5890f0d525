// The display HTML of a status. Service text is never trusted as markup:
// every piece of it is escaped as it is written into the HTML, links are
// made only to http and https addresses, the services' own anchors shrink
// to a bare href, and emoticons and name links replace text, never markup.

#include "JebLibUtils.h"
#include "JebRegExpr.h"
#include "KibMicroBlogCommonApi.h"
#include "KibMicroBlogMoods.h"
#include "KibMicroBlogSettings.h"

#include <QRegularExpression>
#include <cstring>

namespace {

const QString EmoticonMarkup =
    QStringLiteral("<img style=\"border: none; vertical-align: text-bottom;\" src=\"%1\" />");

// What a plain link's address holds after its "http://".
bool IsAddressCharacter(QChar ch) {
    const char16_t c = ch.unicode();
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
        return true;
    return c != 0 && c < 0x80 && std::strchr("./?=%&;:#-", char(c)) != nullptr;
}

// Whether any character of the text is written as an entity by the flags.
bool NeedsEscaping(const QString& text, unsigned flags) {
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c > u'>' && c != 0xA0)
            continue;
        if (c == u'&' || c == u'<' || c == u'>' ||
            (c == u'"' && (flags & TJebMarkupEscape::Quotes)) ||
            (c == u'\'' && (flags & TJebMarkupEscape::Apostrophes)) ||
            (c == 0xA0 && (flags & TJebMarkupEscape::NoBreakSpaces)))
            return true;
    }
    return false;
}

// Most texts have nothing to escape and come back shared, not copied.
QString Escaped(const QString& text, unsigned flags) {
    if (!NeedsEscaping(text, flags))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8 + 8);
    TJebLibUtils::AppendEscapedMarkup(text, flags, out);
    return out;
}

QString Attribute(const QString& value) {
    return Escaped(value, TJebMarkupEscape::Quotes | TJebMarkupEscape::Apostrophes);
}

// Built in one piece: a status writes a few for every link it has.
QString Anchor(const QString& url, const QString& innerHtml) {
    const QString href = Attribute(url);
    QString out;
    out.reserve(href.size() + innerHtml.size() + 15);
    out += QLatin1StringView("<a href=\"");
    out += href;
    out += QLatin1StringView("\">");
    out += innerHtml;
    out += QLatin1StringView("</a>");
    return out;
}

QString Image(const QString& url) {
    return QStringLiteral("<img src=\"") + Attribute(url) + QStringLiteral("\" />");
}

// Applies change to the text between tags; inAnchor says whether the run is
// the text of a link.
QString ChangeTextRuns(const QString& html,
                       const std::function<QString(const QString& run, bool inAnchor)>& change) {
    QString out;
    bool inAnchor = false;
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype open = html.indexOf(u'<', at);
        const qsizetype end = open < 0 ? html.size() : open;
        if (end > at)
            out += change(html.mid(at, end - at), inAnchor);
        if (open < 0)
            break;
        const qsizetype close = html.indexOf(u'>', open);
        const qsizetype tagEnd = close < 0 ? html.size() : close + 1;
        const QString tag = html.mid(open, tagEnd - open);
        if (tag.startsWith(QLatin1String("<a "), Qt::CaseInsensitive))
            inAnchor = true;
        else if (tag.compare(QLatin1String("</a>"), Qt::CaseInsensitive) == 0)
            inAnchor = false;
        out += tag;
        at = tagEnd;
    }
    return out;
}

QString HrefOf(const QString& attributes) {
    static const QRegularExpression href(
        QStringLiteral("\\bhref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = href.match(attributes);
    if (!m.hasMatch())
        return {};
    for (int group = 1; group <= 3; ++group)
        if (m.capturedStart(group) >= 0)
            return TJebLibUtils::HTMLDecode(m.captured(group)).trimmed();
    return {};
}

QString PlainOfMarkup(const QString& markup) {
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = markup;
    text.remove(tag);
    return TJebLibUtils::HTMLDecode(text);
}

QString MoodMarkup(const TKibMicroBlogMoodInfoRec* row, const QString& code) {
    return row ? EmoticonMarkup.arg(Attribute(row->Picture)) : Escaped(code, 0);
}

}  // namespace

bool TKibMicroBlogCommonApi::IsWebAddress(const QString& url) {
    if (!url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return false;
    for (const QChar c : url)
        if (c.unicode() < 0x21 || c == u'\x7f')
            return false;
    return true;
}

qsizetype TKibMicroBlogCommonApi::FindText(QStringView text, QStringView piece, qsizetype from) {
    if (piece.isEmpty())
        return from <= text.size() ? std::max<qsizetype>(from, 0) : -1;
    // Searched by a mark in the piece rather than a letter, since texts hold
    // few: the scheme of an address by its ":".
    qsizetype mark = 0;
    while (mark < piece.size() && piece[mark].isLetterOrNumber())
        ++mark;
    if (mark == piece.size())
        mark = 0;
    const QChar sought = piece[mark];
    const qsizetype start = std::max<qsizetype>(from, 0);
    for (qsizetype at = text.indexOf(sought, start + mark); at >= 0;
         at = text.indexOf(sought, at + 1))
        if (text.sliced(at - mark).startsWith(piece))
            return at - mark;
    return -1;
}

QString TKibMicroBlogCommonApi::EscapeHtml(const QString& text) {
    return Escaped(text, TJebMarkupEscape::Quotes);
}

QString TKibMicroBlogCommonApi::MakeLink(const QString& url) {
    if (!IsWebAddress(url))
        return EscapeHtml(url);
    return Anchor(url, EscapeHtml(url));
}

QString TKibMicroBlogCommonApi::WebLink(const QString& url, const QString& text) {
    if (!IsWebAddress(url))
        return EscapeHtml(text);
    return Anchor(url, EscapeHtml(text));
}

namespace {

QString SafeAnchorsOf(const QString& markup) {
    using Api = TKibMicroBlogCommonApi;
    static const QRegularExpression anchor(
        QStringLiteral("<a\\b([^>]*)>(.*?)</a\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype from = 0;
    for (auto it = anchor.globalMatch(markup); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += Api::EscapeHtml(PlainOfMarkup(markup.mid(from, m.capturedStart() - from)));
        out += Api::WebLink(HrefOf(m.captured(1)), PlainOfMarkup(m.captured(2)));
        from = m.capturedEnd();
    }
    out += Api::EscapeHtml(PlainOfMarkup(markup.mid(from)));
    return out;
}

}  // namespace

QString TKibMicroBlogCommonApi::SafeAnchors(const QString& markup) {
    // A timeline's statuses share a few sources: the last one is kept.
    thread_local QString lastMarkup;
    thread_local QString lastSafe;
    if (!markup.isEmpty() && markup == lastMarkup)
        return lastSafe;
    lastSafe = SafeAnchorsOf(markup);
    lastMarkup = markup;
    return lastSafe;
}

QString TKibMicroBlogCommonApi::LinkifyText(const QString& text) const {
    if (Dialect() == TKibMBDialect::QQ) {
        QString cleaned = text;
        cleaned.remove(QStringLiteral("target=\"_blank\""));
        return SafeAnchors(cleaned);
    }
    // A link is "http://" and a run of address characters, found by hand:
    // a pattern's search costs more than the rest of a status's reading.
    constexpr QStringView scheme = u"http://";
    QString out;
    qsizetype from = 0;
    qsizetype next = 0;
    for (qsizetype at = FindText(text, scheme); at >= 0; at = FindText(text, scheme, next)) {
        qsizetype end = at + scheme.size();
        while (end < text.size() && IsAddressCharacter(text[end]))
            ++end;
        if (end == at + scheme.size()) {
            next = at + 1;
            continue;
        }
        out += EscapeHtml(text.mid(from, at - from));
        out += MakeLink(text.mid(at, end - at));
        from = next = end;
    }
    if (from == 0)
        return EscapeHtml(text);
    out += EscapeHtml(text.mid(from));
    return out;
}

QString TKibMicroBlogCommonApi::AppendPictureBlock(const QString& html, const QString& big,
                                                   const QString& thumb) {
    if (big.isEmpty() || !IsWebAddress(big))
        return html;
    const QString block = IsWebAddress(thumb) ? Anchor(big, Image(thumb)) : Image(big);
    return html.isEmpty() ? block : html + QStringLiteral("<br />") + block;
}

QString TKibMicroBlogCommonApi::NormalizeStatusText(const QString& text) const {
    if (Dialect() == TKibMBDialect::Minicloud) {
        QString result;
        TJebRegExpr::ReplaceWithCallback(
            text,
            QStringLiteral("(\\[)url=http://([A-Za-z0-9./?=%&;:#-]+)(\\])http://"
                           "([A-Za-z0-9./?=%&;:#-]+)(\\[)/url(\\])"),
            QStringLiteral("http://$4"), &KeepMatch, result);
        return result;
    }
    QString result = text;
    while (true) {
        const qsizetype open = result.indexOf(QLatin1String("<a "), 0, Qt::CaseInsensitive);
        if (open < 0)
            break;
        const qsizetype close = result.indexOf(QLatin1String("</a>"), open);
        if (close < 0)
            break;
        const QString element = result.mid(open, close + 4 - open);
        const qsizetype gt = element.indexOf(u'>');
        const QString linkText = element.mid(gt + 1, element.size() - 4 - gt - 1);
        const qsizetype exact = result.indexOf(element);
        if (exact < 0)
            break;
        result.replace(exact, element.size(), QLatin1Char(' ') + linkText);
    }
    return TJebLibUtils::HTMLDecode(result);
}

QString TKibMicroBlogCommonApi::ExtractReplyName(const QString& text) const {
    QString name;
    if (text.isEmpty())
        return name;
    if (text.startsWith(u'@'))
        TJebRegExpr::FirstGroupMatch(text, QStringLiteral("@(.+?)[:：,， @]"), name);
    if (name.isEmpty() && Dialect() == TKibMBDialect::Sohu &&
        text.startsWith(QStringLiteral("对")) && text.contains(QStringLiteral("说：")))
        name = TJebLibUtils::GetBetween(text, QStringLiteral("对 @"), QStringLiteral("说："), true)
                   .trimmed();
    if (!OwnName().isEmpty() && OwnName() != name && text.contains(u'@' + OwnName()))
        name = OwnName();
    return name;
}

QString TKibMicroBlogCommonApi::PictureServiceImage(const QString& expandedUrl) {
    QString host;
    QString path;
    int port = 0;
    bool ssl = false;
    if (!TJebLibUtils::ParseHostURL(expandedUrl, host, path, port, ssl))
        return {};
    const TKibMicroBlogMediaHosts media = MicroBlogMediaHosts();
    const QString afterSlash = path.mid(1);
    QString picture;
    if (host == media.YfrogHost) {
        picture = QStringLiteral("https://") + host + u'/' + afterSlash + QStringLiteral(":iphone");
    } else if (host == media.InstagramHost) {
        const qsizetype p = path.indexOf(QLatin1String("/p/"));
        QString id = p < 0 ? QString() : path.mid(p + 3);
        const qsizetype slash = id.indexOf(u'/');
        id = slash < 0 ? QString() : id.left(slash);
        picture = QStringLiteral("https://") + host + QStringLiteral("/p/") + id +
                  QStringLiteral("/media/?size=l");
    } else if (host == media.TwitPicHost) {
        picture = QStringLiteral("https://") + host + QStringLiteral("/show/large/") + afterSlash;
    } else {
        return {};
    }
    if (!IsWebAddress(picture))
        return {};
    return QStringLiteral("<BR />") + Image(picture);
}

// ------------------------------------------------------------ emoticons

namespace {

// The table is asked for only when the text may hold a code: asking reads
// the service's settings.
QString ConvertBracketEmoticons(const QString& html, TKibMoodTablePtr (*moods)(), bool sohu) {
    if (!html.contains(u'['))
        return html;
    const TKibMoodTablePtr tablePtr = moods();
    const TKibMoodTable& table = *tablePtr;
    return ChangeTextRuns(html, [&](const QString& run, bool) {
        QString result;
        TJebRegExpr::ReplaceMatchesWithContext(
            run, QStringLiteral("[\\[](.+?)[\\]]"), QStringLiteral("$1"), QString(), QString(),
            [&](const QString& name, const QString&, const QString&) {
                const QString code = u'[' + TJebLibUtils::HTMLDecode(name) + u']';
                const TKibMicroBlogMoodInfoRec* row = FindMood(table, code);
                if (sohu && row && IsSpriteMood(*row)) {
                    const QString sprite = MicroBlogServiceSettings(kKibMBSohu).SpriteUrl;
                    return QStringLiteral(
                               "<span style=\"overflow: hidden; display: inline-block; width: "
                               "20px; height: 20px; margin-bottom: .3em; line-height: "
                               "0!important; text-decoration: none!important; vertical-align: "
                               "middle; background: url(") +
                           Attribute(sprite) + QStringLiteral(") no-repeat; ") +
                           Attribute(row->Picture) + QStringLiteral(";\"></span>");
                }
                return row ? MoodMarkup(row, code) : u'[' + name + u']';
            },
            result);
        return result;
    });
}

}  // namespace

QString TKibMicroBlogCommonApi::ConvertSinaEmoticons(const QString& html) {
    return ConvertBracketEmoticons(html, SinaMoodTable, false);
}

QString TKibMicroBlogCommonApi::Convert163Emoticons(const QString& html) {
    return ConvertBracketEmoticons(html, NetEaseMoodTable, false);
}

QString TKibMicroBlogCommonApi::ConvertSohuEmoticons(const QString& html) {
    return ConvertBracketEmoticons(html, SohuMoodTable, true);
}

QString TKibMicroBlogCommonApi::ConvertMinicloudEmoticons(const QString& html) {
    if (!html.contains(u'[') && !html.contains(u'{'))
        return html;
    const TKibMoodTablePtr table = MinicloudMoodTable();
    return ChangeTextRuns(html, [&](const QString& run, bool) {
        QString result;
        TJebRegExpr::ReplaceMatchesWithEdges(
            run, QStringLiteral("[\\[{](.+?)[\\]}]"), QStringLiteral("$1"), QString(),
            [&](const QString& name, const QString& first, const QString&, const QString&) {
                const QString code =
                    first == QLatin1String("{") ? u'{' + name + u'}' : u'[' + name + u']';
                const QString plain = TJebLibUtils::HTMLDecode(code);
                const TKibMicroBlogMoodInfoRec* row = FindMood(*table, plain);
                return row ? MoodMarkup(row, plain) : code;
            },
            result);
        return result;
    });
}

QString TKibMicroBlogCommonApi::ConvertQQEmoticons(const QString& html) {
    if (!html.contains(u'/'))
        return html;
    QString flat = html;
    flat.remove(u'\r');
    flat.remove(u'\n');
    const TKibMoodTablePtr table = QQMoodTable();
    return ChangeTextRuns(flat, [&](const QString& run, bool) {
        if (!run.contains(u'/'))
            return run;
        QString doubled = run;
        doubled.replace(QStringLiteral("/"), QStringLiteral("//"));
        static const QRegularExpression code(QStringLiteral("/(.+?)([ /]|$)"));
        QString out;
        qsizetype from = 0;
        for (auto it = code.globalMatch(doubled); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(doubled).mid(from, m.capturedStart() - from);
            const QString name = m.captured(1);
            const QString key = name.contains(u'/') ? name : u'/' + name;
            if (const TKibMicroBlogMoodInfoRec* row = FindMoodPrefix(*table, key))
                out += MoodMarkup(row, row->Code) + key.mid(row->Code.size());
            else
                out += key;
            if (m.captured(2) != QLatin1String("/"))
                out += m.captured(2);
            from = m.capturedEnd();
        }
        out += QStringView(doubled).mid(from);
        return out;
    });
}

// ------------------------------------------------------ author links

QString TKibMicroBlogCommonApi::LinkNameInText(const QString& html, const QString& name,
                                               const QString& url) {
    if (name.isEmpty())
        return html;
    const QString escaped = EscapeHtml(name);
    const QString link = WebLink(url, name);
    return ChangeTextRuns(html, [&](const QString& run, bool inAnchor) {
        if (inAnchor)
            return run;
        QString out = run;
        out.replace(escaped, link);
        return out;
    });
}
