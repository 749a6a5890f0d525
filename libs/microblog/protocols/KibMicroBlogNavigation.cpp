// Reading a checked answer: typed values, dates, the item elements of list
// answers, appending pages with the stop rules of incremental reads, and the
// address of the next page.

#include "JebLibUtils.h"
#include "KibMicroBlogCommonApi.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

QByteArray Utf8(const QString& name) {
    return name.toUtf8();
}

bool IsEmptyNode(pugi::xml_node node) {
    // True for a null handle as well as for a node with no child, no attribute and no text of its
    // own.
    return !node || (!node.first_child() && !node.first_attribute() && *node.value() == 0);
}

// The services escape markup once more inside their values: the five XML
// entities, replaced in one pass (no replacement makes another entity).
QString Unescaped(const QString& text) {
    struct TEntity {
        QLatin1StringView name;
        char16_t character;
    };
    static constexpr TEntity kEntities[] = {{QLatin1StringView("&lt;"), u'<'},
                                            {QLatin1StringView("&gt;"), u'>'},
                                            {QLatin1StringView("&quot;"), u'"'},
                                            {QLatin1StringView("&apos;"), u'\''},
                                            {QLatin1StringView("&amp;"), u'&'}};
    qsizetype at = text.indexOf(u'&');
    // Most texts end here and share their data instead of being copied.
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size());
    // Start of the stretch not copied yet. It moves only when an entity is replaced, so a bare "&"
    // is carried over with the text around it.
    qsizetype run = 0;
    for (; at >= 0; at = text.indexOf(u'&', at)) {
        const QStringView rest = QStringView(text).sliced(at);
        const auto entity =
            std::find_if(std::begin(kEntities), std::end(kEntities),
                         [rest](const TEntity& e) { return rest.startsWith(e.name); });
        if (entity == std::end(kEntities)) {
            ++at;
            continue;
        }
        out.append(text.constData() + run, at - run);
        out += QChar(entity->character);
        // The search goes on behind the entity and never looks at the character just written.
        // "a&amp;lt;b" gives "a&lt;b": the "&" is written, then "lt;b" follows as plain text. A
        // second look would wrongly make it "a<b".
        at += entity->name.size();
        run = at;
    }
    out.append(text.constData() + run, text.size() - run);
    return out;
}

// Whether Unescaped would change the bytes' text: an "&" starting one of
// its references.
bool HoldsEscape(std::string_view bytes) {
    // Must name the same references as kEntities in Unescaped. One missing here would send an
    // escaped value down the quick path of JsonText, with its escape left in.
    static constexpr std::string_view kNames[] = {"&lt;", "&gt;", "&quot;", "&apos;", "&amp;"};
    for (size_t at = bytes.find('&'); at != std::string_view::npos; at = bytes.find('&', at + 1)) {
        const std::string_view rest = bytes.substr(at);
        for (const std::string_view name : kNames)
            if (rest.starts_with(name))
                return true;
    }
    return false;
}

QString NodeText(pugi::xml_node node) {
    // An element's text sits in a child node, while a text or CDATA node carries it itself.
    // PlainValue makes the same choice, and the two must agree.
    if (node.type() == pugi::node_element)
        return QString::fromUtf8(node.child_value());
    return QString::fromUtf8(node.value());
}

bool IsAsciiBlank(char c) {
    // The range from tab to carriage return also holds line feed, vertical tab and form feed: with
    // the space, the ASCII characters that QString::trimmed strips.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Most values hold no ampersand and no blank at either end: their text is
// their bytes as they stand, with nothing to unescape, trim or decode. False
// for any other value, which the general reading takes.
bool PlainValue(pugi::xml_node node, QString& value) {
    const char* bytes = node.type() == pugi::node_element ? node.child_value() : node.value();
    const size_t size = std::strlen(bytes);
    if (size == 0) {
        value.clear();
        return true;
    }
    const auto edge = [](char c) {
        // A byte of 0x80 or more at an end may belong to a blank outside ASCII, such as the
        // ideographic space, which trimmed would remove. Such a value goes to the general reading;
        // the same bytes in the middle do no harm.
        return static_cast<unsigned char>(c) >= 0x80 || IsAsciiBlank(c);
    };
    if (edge(bytes[0]) || edge(bytes[size - 1]) || std::memchr(bytes, '&', size))
        return false;
    value = QString::fromUtf8(bytes, static_cast<qsizetype>(size));
    return true;
}

QString Markup(pugi::xml_node node) {
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, so the markup holds no blanks that the answer
    // did not have.
    node.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

// The next blank- or marker-delimited part of a date text; raises at the end.
QString TakeUntil(QString& rest, QChar marker) {
    // Blanks in front go first, so a doubled blank between two parts does not give an empty one.
    // With ":" as marker, "22:52:51" gives "22" and leaves "52:51". Without the marker the whole
    // rest is the part and nothing is left; a further call then gives an empty part, at which
    // Number raises.
    rest = rest.trimmed();
    const qsizetype at = rest.indexOf(marker);
    QString part = at < 0 ? rest : rest.left(at);
    rest = at < 0 ? QString() : rest.mid(at + 1);
    return part.trimmed();
}

int Number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // The exception lets ParseDate read part after part without a check at each; its one catch
    // handles them all.
    if (!ok)
        throw std::invalid_argument("not a number");
    return value;
}

int MonthNumber(QStringView name) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i)
        if (name == QLatin1String(months[i]))
            return i + 1;
    // A name not in the list, which is matched with its case, counts as January and does not fail
    // the date.
    return 1;
}

// Seconds ahead of UTC for "+0800", "-0500", "GMT" or "UTC"; false for
// anything else, which leaves the clock time as it is written.
bool ZoneOffset(const QString& zone, int& seconds) {
    if (zone == QLatin1String("GMT") || zone == QLatin1String("UTC") ||
        zone == QLatin1String("Z")) {
        seconds = 0;
        return true;
    }
    // Only a sign and four digits pass: "+08:00" has six characters and is refused.
    if (zone.size() != 5 || (zone[0] != u'+' && zone[0] != u'-'))
        return false;
    bool okHours = false;
    bool okMinutes = false;
    const int hours = zone.mid(1, 2).toInt(&okHours);
    const int minutes = zone.mid(3, 2).toInt(&okMinutes);
    if (!okHours || !okMinutes)
        return false;
    // The sign covers hours and minutes together: "+0530" gives 5 * 3600 + 30 * 60 = 19800, and
    // "-0500" gives -18000.
    seconds = (hours * 3600 + minutes * 60) * (zone[0] == u'-' ? -1 : 1);
    return true;
}

// Two or four decimal digits at a place of a text; -1 when one is not a digit.
int DigitsAt(QStringView text, qsizetype at, int count) {
    // The caller must make sure that the text reaches at + count; ReadFixedDate does so by testing
    // the length first. Only ASCII digits count, so -1 cannot be mistaken for a value.
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[at + i];
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// "Tue Apr 07 22:52:51 +0800 2009", the form most services send, read by its
// fixed places; false for any other form, which the general reader takes.
bool ReadFixedDate(QStringView text, QDate& date, QTime& time, int& offset) {
    // The places are: month at 4, day at 8, time at 11, zone at 20 and year at 26, 30 characters
    // in all. The separators are tested before any digit is read, and the weekday is not looked
    // at. A one-digit day makes the text shorter and sends it to the general reader.
    if (text.size() != 30 || text[3] != u' ' || text[7] != u' ' || text[10] != u' ' ||
        text[13] != u':' || text[16] != u':' || text[19] != u' ' || text[25] != u' ' ||
        (text[20] != u'+' && text[20] != u'-'))
        return false;
    const int day = DigitsAt(text, 8, 2);
    const int hour = DigitsAt(text, 11, 2);
    const int minute = DigitsAt(text, 14, 2);
    const int second = DigitsAt(text, 17, 2);
    const int zoneHours = DigitsAt(text, 21, 2);
    const int zoneMinutes = DigitsAt(text, 23, 2);
    const int year = DigitsAt(text, 26, 4);
    if (day < 0 || hour < 0 || minute < 0 || second < 0 || zoneHours < 0 || zoneMinutes < 0 ||
        year < 0)
        return false;
    date = QDate(year, MonthNumber(text.mid(4, 3)), day);
    time = QTime(hour, minute, second);
    offset = (zoneHours * 3600 + zoneMinutes * 60) * (text[20] == u'-' ? -1 : 1);
    // A day such as 31 February or a second of 60 has good digits but fails here. ParseDate then
    // tries its general reading, which refuses it as well and answers with the present time.
    return date.isValid() && time.isValid();
}

// Seconds local time is ahead of UTC at an instant. The zone's rules are
// asked once per quarter hour of instants, since each asking reads the zone
// file again; a quarter hour with a change of offset in it is asked each time.
int LocalOffsetAt(qint64 utc, TKibLocalOffsetSpan& known) {
    constexpr qint64 kSpan = 900;
    // Rounds down on both sides of 1970. Plain division would put -1 into span 0; here (-1 - 900 +
    // 1) / 900 gives -1, the quarter hour before the epoch.
    const qint64 span = utc >= 0 ? utc / kSpan : (utc - kSpan + 1) / kSpan;
    // One span is remembered, which pays because the dates of a page tend to lie close together.
    // ParseDate and JsonDate pass the same localOffset_, so they share it.
    if (known.Valid && span == known.Span)
        return known.Offset;
    const auto offsetAt = [](qint64 instant) {
        return QDateTime::fromSecsSinceEpoch(instant, Qt::UTC).toLocalTime().offsetFromUtc();
    };
    const int first = offsetAt(span * kSpan);
    // The first and last second of the span are compared. When they differ, the offset changes
    // somewhere between them, so the instant itself is asked and nothing is remembered.
    if (first != offsetAt(span * kSpan + kSpan - 1))
        return offsetAt(utc);
    known = {true, span, first};
    return first;
}

// The local wall time of a clock time at a zone offset.
TDateTime LocalDateTime(QDate date, QTime time, int offset, TKibLocalOffsetSpan& known) {
    constexpr qint64 kSecondsPerDay = 86400;
    constexpr qint64 kUnixEpochJulianDay = 2440588;
    // Taking the offset away gives UTC: 22:52:51 at +0800 is 82371 - 28800 = 53571 seconds into
    // the day, or 14:52:51. The local offset is added after that, so a machine one hour ahead of
    // UTC shows 15:52:51.
    const qint64 utc = (date.toJulianDay() - kUnixEpochJulianDay) * kSecondsPerDay +
                       time.msecsSinceStartOfDay() / 1000 - offset;
    const qint64 local = utc + LocalOffsetAt(utc, known);
    // Rounded down, so that the second of the day is never negative. A local value of -1 gives day
    // -1 and second 86399, which is 23:59:59 on 31 December 1969.
    const qint64 days =
        local >= 0 ? local / kSecondsPerDay : (local - kSecondsPerDay + 1) / kSecondsPerDay;
    const qint64 second = local - days * kSecondsPerDay;
    int year = 0;
    int month = 0;
    int day = 0;
    QDate::fromJulianDay(days + kUnixEpochJulianDay).getDate(&year, &month, &day);
    return EncodeDateTime(year, month, day, int(second / 3600), int(second / 60 % 60),
                          int(second % 60));
}

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Positions of the placeholders of a template, in order.
QList<qsizetype> Placeholders(const QString& templ, bool upper, bool numbersOnly) {
    QList<qsizetype> found;
    for (qsizetype i = 0; i + 1 < templ.size(); ++i) {
        if (templ[i] != u'%')
            continue;
        const QChar kind = templ[i + 1];
        const bool number = kind == u'd' || (upper && kind == u'D');
        const bool text = kind == u's' && !numbersOnly;
        // "%d" followed by a hex digit may be a percent-encoded byte of the URL, such as "%dc",
        // and must stay. "%s" needs no such test, since s is no hex digit.
        const bool hexAfter = i + 2 < templ.size() && IsHexDigit(templ[i + 2]);
        if (text || (number && !hexAfter)) {
            found << i;
            // Steps over the letter; the loop itself moves past the percent sign.
            ++i;
        }
    }
    return found;
}

// Every element below node with that name, depth first. Walked by the
// parent links rather than by recursion: an answer may nest its elements
// deeper than the stack goes.
void CollectDescendants(pugi::xml_node node, const QByteArray& name, TKibXmlNodeList& nodes) {
    pugi::xml_node at = node.first_child();
    while (at) {
        const bool element = at.type() == pugi::node_element;
        // A match does not end the descent: elements of the same name inside it are collected too,
        // after it.
        if (element && name == at.name())
            nodes.push_back(at);
        if (element && at.first_child()) {
            at = at.first_child();
            continue;
        }
        // Climbs until some ancestor has a further sibling. Stopping at the start node keeps the
        // walk inside its subtree; without that test it would go on to the siblings of node.
        while (at != node && !at.next_sibling())
            at = at.parent();
        if (at == node)
            break;
        at = at.next_sibling();
    }
}

// The text Sina puts in place of a deleted status ("This microblog has been deleted."). The XML
// appenders compare whole texts with it and leave such items out.
const QString SinaDeleted = QStringLiteral("此微博已被删除。");

// The cell's URL, which has a query already, with the pairs after it.
QString AfterQuery(const QString& templ, const TJebFormBody& pairs) {
    return templ + u'&' + pairs.Encoded();
}

}  // namespace

// ------------------------------------------------------------ values

pugi::xml_node TKibMicroBlogCommonApi::FindChildNode(pugi::xml_node node, const QString& name) {
    if (IsEmptyNode(node))
        return {};
    return node.child(Utf8(name).constData());
}

void TKibMicroBlogCommonApi::FindChildren(pugi::xml_node node, const QString& name, bool deep,
                                          TKibXmlNodeList& nodes) {
    // Emptied even when node is null, so callers may reuse one list and test it for being empty
    // after each call, as the fallbacks in the Collect methods do.
    nodes.clear();
    if (!node)
        return;
    const QByteArray wanted = Utf8(name);
    for (pugi::xml_node child : node.children(wanted.constData()))
        nodes.push_back(child);
    // The deep search is a fallback: one direct child of that name is enough to keep the elements
    // further down out of the list.
    if (!deep || !nodes.empty())
        return;
    CollectDescendants(node, wanted, nodes);
}

void TKibMicroBlogCommonApi::XmlValue(pugi::xml_node node, const QString& name, QString& value,
                                      bool deep) const {
    XmlValue(node, Utf8(name).constData(), value, deep);
}

void TKibMicroBlogCommonApi::XmlValue(pugi::xml_node node, const char* name, QString& value,
                                      bool deep) const {
    // Cleared first, so a missing element reads as an empty value and not as what the caller's
    // variable held before.
    value.clear();
    if (!node)
        return;
    pugi::xml_node child = node.child(name);
    // Takes the first match below node in document order, and only when no direct child has the
    // name.
    if (!child && deep)
        child = node.find_node([name](pugi::xml_node n) {
            return n.type() == pugi::node_element && std::strcmp(name, n.name()) == 0;
        });
    if (!child)
        return;
    const pugi::xml_node first = child.first_child();
    // The quick path, which answers for an empty element as well. What it declines is read below
    // by the kind of the first child: ordinary text goes through Unescaped, while CDATA is taken
    // as written. CleanValue has the last word on both.
    if (PlainValue(first ? first : child, value))
        return;
    if (!first)
        value = CleanValue(Unescaped(QString::fromUtf8(child.value())));
    else if (first.type() == pugi::node_cdata)
        value = CleanValue(NodeText(first));
    else
        value = CleanValue(Unescaped(NodeText(first)));
}

void TKibMicroBlogCommonApi::ChildMarkup(pugi::xml_node node, const QString& name,
                                         QString& value) const {
    value.clear();
    const pugi::xml_node child = node ? node.child(Utf8(name).constData()) : pugi::xml_node();
    if (!child)
        return;
    // Writes the first child node alone, with all that is inside it; siblings after it are left
    // out. An element without children is written out itself.
    value = CleanValue(Markup(child.first_child() ? child.first_child() : child));
}

void TKibMicroBlogCommonApi::AttributeValue(pugi::xml_node node, const QString& name,
                                            QString& value) {
    // pugixml gives an empty string for a missing attribute, and also for a null node, so neither
    // needs a test.
    value = QString::fromUtf8(node.attribute(Utf8(name).constData()).value());
}

pugi::xml_node TKibMicroBlogCommonApi::SubNode(pugi::xml_node node, int index) {
    if (!node || index < 0)
        return {};
    // Counts from 0 over nodes of every kind, text among them and not just elements. An index past
    // the end runs out of siblings and gives a null handle.
    pugi::xml_node child = node.first_child();
    for (int i = 0; child && i < index; ++i)
        child = child.next_sibling();
    return child;
}

namespace {

// Whether the entity decoding could change the text: it reads "&#"
// references, and the named ones only when every "&" starts one, so a text
// without "&#" and with a bare "&" stays as it is.
bool MayHoldEntities(const QString& text) {
    if (TKibMicroBlogCommonApi::FindText(text, u"&#") >= 0)
        return true;
    static constexpr QLatin1StringView kNamed[] = {
        QLatin1StringView("&amp;"), QLatin1StringView("&lt;"), QLatin1StringView("&gt;"),
        QLatin1StringView("&quot;")};
    for (qsizetype at = text.indexOf(u'&'); at >= 0; at = text.indexOf(u'&', at + 1)) {
        const QStringView rest = QStringView(text).sliced(at);
        // One "&" that starts none of the names settles it: "R&D &lt;3" is left as it stands,
        // while "a &lt; b &amp; c" is handed to the decoder.
        if (std::none_of(std::begin(kNamed), std::end(kNamed),
                         [rest](QLatin1StringView name) { return rest.startsWith(name); }))
            return false;
    }
    // Also the answer for a text with no "&" at all, which CleanValue has returned before it asks.
    return true;
}

}  // namespace

QString TKibMicroBlogCommonApi::CleanValue(const QString& text) const {
    const QString trimmed = text.trimmed();
    if (!trimmed.contains(u'&'))
        return trimmed;
    // Only Twitter and Zuosa values are decoded further; for the other dialects the trimmed text
    // is the result. MayHoldEntities comes last because it scans the whole text.
    if ((Dialect() == TKibMBDialect::Twitter || Dialect() == TKibMBDialect::Zuosa) &&
        MayHoldEntities(trimmed))
        return TJebLibUtils::DecodeHTMLEntities(trimmed, true);
    return trimmed;
}

TKibJsonValue TKibMicroBlogCommonApi::JsonChild(const TKibJsonValue& object, std::string_view key) {
    return object.Field(key);
}

TKibJsonValue TKibMicroBlogCommonApi::JsonChildList(const TKibJsonValue& object,
                                                    std::string_view key) {
    return AsJsonList(JsonChild(object, key));
}

TKibJsonValue TKibMicroBlogCommonApi::AsJsonList(const TKibJsonValue& value) {
    // Anything but an array becomes undefined, whose Items is empty. An answer of another shape,
    // such as an error object, thus yields no items and needs no check in the appenders.
    return value.isArray() ? value : TKibJsonValue();
}

void TKibMicroBlogCommonApi::JsonValue(const TKibJsonValue& object, std::string_view key,
                                       QString& value) const {
    JsonText(object.Field(key), value);
}

void TKibMicroBlogCommonApi::JsonText(const TKibJsonValue& field, QString& value) const {
    // For services with this quirk the string "null" means no value. It is tested on both paths
    // below, so the result does not depend on which one a value takes.
    const bool nullMeansNothing = Quirks().ReadsJson;
    // Most values are strings without an escape: read from their bytes.
    std::string_view bytes;
    // A bare "&" that starts no reference still takes the quick path, since Unescaped would leave
    // it alone. Unlike XmlValue, this neither trims the text nor passes it through CleanValue.
    if (field.StringBytes(bytes) && !HoldsEscape(bytes)) {
        if (nullMeansNothing && bytes == "null")
            value.clear();
        else
            value = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        return;
    }
    // Also the way for values that are no strings: a number or boolean becomes its text, and a
    // JSON null or missing field becomes empty.
    value = Unescaped(field.Text());
    if (nullMeansNothing && value == QLatin1String("null"))
        value.clear();
}

bool TKibMicroBlogCommonApi::JsonBoolean(const TKibJsonValue& field) const {
    bool flag = false;
    if (field.Boolean(flag))
        return Dialect() == TKibMBDialect::Renren ? false : flag;
    return ParseBoolean(JsonText(field));
}

int32_t TKibMicroBlogCommonApi::JsonCount(const TKibJsonValue& field) const {
    int32_t count = 0;
    // Quick path for plain numbers. A count sent as a string, "12", is read through its text; a
    // missing field or a number beyond 32 bits, such as 3000000000, ends as -1 in ParseCount.
    if (field.Int32(count))
        return count;
    return ParseCount(JsonText(field));
}

bool TKibMicroBlogCommonApi::ParseBoolean(const QString& text) const {
    if (Dialect() == TKibMBDialect::Renren)
        return text == QLatin1String("1");
    if (Dialect() == TKibMBDialect::Plurk && text == QStringLiteral("是"))
        return true;
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

int32_t TKibMicroBlogCommonApi::ParseCount(const QString& text) {
    bool ok = false;
    const int32_t value = text.toInt(&ok, 10);
    // -1 keeps an unreadable count apart from a real 0.
    return ok ? value : -1;
}

TDateTime TKibMicroBlogCommonApi::JsonDate(const TKibJsonValue& field) const {
    // The usual form, plain ASCII with no blank at its ends, is read from
    // its bytes without making its text.
    constexpr size_t kFixedSize = 30;
    std::string_view bytes;
    // Plurk and Renren write their dates in other layouts, so they go straight to ParseDate. The
    // size is tested before the bytes are copied, which keeps the loop below inside both buffers.
    if (Dialect() != TKibMBDialect::Plurk && Dialect() != TKibMBDialect::Renren &&
        field.StringBytes(bytes) && bytes.size() == kFixedSize &&
        static_cast<unsigned char>(bytes.front()) > ' ') {
        char16_t units[kFixedSize];
        bool ascii = true;
        for (size_t i = 0; i < kFixedSize; ++i) {
            ascii = ascii && static_cast<unsigned char>(bytes[i]) < 0x80;
            // Widens the bytes to UTF-16 for ReadFixedDate. A byte of 0x80 or more would come out
            // as a wrong character, so the result is used only when all 30 are ASCII.
            units[i] = static_cast<unsigned char>(bytes[i]);
        }
        QDate date;
        QTime time;
        int offset = 0;
        if (ascii && ReadFixedDate(QStringView(units, kFixedSize), date, time, offset))
            return LocalDateTime(date, time, offset, localOffset_);
    }
    // ParseDate tries the fixed form too, after unescaping and trimming, so a text declined here
    // can still be read that way.
    return ParseDate(JsonText(field));
}

TDateTime TKibMicroBlogCommonApi::ParseDate(const QString& text) const {
    QString rest = text.trimmed();
    // A missing date counts as the present time. The same answer is given for a date that cannot
    // be read, so callers never see a failure.
    if (rest.isEmpty())
        return Now();
    if (Dialect() != TKibMBDialect::Plurk && Dialect() != TKibMBDialect::Renren) {
        QDate date;
        QTime time;
        int offset = 0;
        if (ReadFixedDate(rest, date, time, offset))
            return LocalDateTime(date, time, offset, localOffset_);
    }
    try {
        int year = 0;
        int month = 1;
        int day = 0;
        QString zone;
        if (Dialect() == TKibMBDialect::Plurk) {
            // Plurk's order is "Tue, 07 Apr 2009 22:52:51 GMT": the weekday is dropped at the
            // comma, then day, month and year follow. Each call takes its part off the front of
            // rest, so the order of the calls is the order of the text.
            TakeUntil(rest, u',');
            day = Number(TakeUntil(rest, u' '));
            month = MonthNumber(TakeUntil(rest, u' '));
            year = Number(TakeUntil(rest, u' '));
        } else if (Dialect() == TKibMBDialect::Renren) {
            // Renren's order is "2009-04-07 22:52:51", with the month as a number and no zone.
            year = Number(TakeUntil(rest, u'-'));
            month = Number(TakeUntil(rest, u'-'));
            day = Number(TakeUntil(rest, u' '));
        } else {
            // The others write "Tue Apr 7 22:52:51 +0800 2009". The weekday is dropped, and the
            // year comes last, after the zone, so it is read further down.
            TakeUntil(rest, u' ');
            month = MonthNumber(TakeUntil(rest, u' '));
            day = Number(TakeUntil(rest, u' '));
        }
        const int hour = Number(TakeUntil(rest, u':'));
        const int minute = Number(TakeUntil(rest, u':'));
        const bool zoned = Dialect() != TKibMBDialect::Renren;
        // In a Renren text nothing follows the seconds; the others have a blank and a zone behind
        // them.
        const int second = Number(zoned ? TakeUntil(rest, u' ') : rest.trimmed());
        if (Dialect() == TKibMBDialect::Plurk) {
            zone = rest.trimmed();
        } else if (zoned) {
            zone = TakeUntil(rest, u' ');
            year = Number(rest.trimmed());
        }
        const QDate date(year, month, day);
        const QTime time(hour, minute, second);
        // Numbers that read well can still name no real day or time, such as month 13 or hour 24.
        if (!date.isValid() || !time.isValid())
            return Now();
        int offset = 0;
        // Without a zone that can be read, the clock time is taken as local time already and is
        // not shifted.
        if (!zoned || !ZoneOffset(zone, offset))
            return DateTimeFromQDateTime(QDateTime(date, time));
        // The clock time of the service's zone, shown in the local one.
        return DateTimeFromQDateTime(QDateTime(date, time, QTimeZone(offset)).toLocalTime());
    } catch (const std::exception&) {
        return Now();
    }
}

// ------------------------------------------------------------ item nodes

bool TKibMicroBlogCommonApi::CollectNodesHook(pugi::xml_node, TKibXmlNodeList&) {
    // True tells CollectStatusNodes that the list has been filled and its own rules are to be left
    // out. This default leaves them in force.
    return false;
}

void TKibMicroBlogCommonApi::CollectStatusNodes(pugi::xml_node node, TKibXmlNodeList& nodes) {
    if (CollectNodesHook(node, nodes))
        return;
    if (Dialect() != TKibMBDialect::QQ) {
        FindChildren(node, QStringLiteral("status"), false, nodes);
        return;
    }
    // QQ calls its items "info". When the given node has none, they are looked for under the
    // "data" element of the document's root, whatever node was passed.
    FindChildren(node, QStringLiteral("info"), false, nodes);
    if (nodes.empty())
        FindChildren(XmlRoot().child("data"), QStringLiteral("info"), false, nodes);
}

void TKibMicroBlogCommonApi::CollectUserNodes(pugi::xml_node node, TKibXmlNodeList& nodes) {
    // Twitter is the one dialect that looks below the node passed in; the others start from the
    // document's root.
    const pugi::xml_node root = XmlRoot();
    switch (Dialect()) {
        case TKibMBDialect::Twitter:
            FindChildren(node, QStringLiteral("user"), false, nodes);
            // The list may come bare or wrapped in a "users" element. The second search runs only
            // when the first found nothing, since FindChildren empties the list each time.
            if (nodes.empty())
                FindChildren(node.child("users"), QStringLiteral("user"), false, nodes);
            return;
        case TKibMBDialect::QQ:
            FindChildren(root, QStringLiteral("info"), false, nodes);
            if (nodes.empty())
                FindChildren(root.child("data"), QStringLiteral("info"), false, nodes);
            return;
        case TKibMBDialect::Renren:
            // Renren names the items "friend" in this one answer; for its other operations the
            // break leads to the common "user" search at the end.
            if (OperationCode() == kKibMBOpGetFriends) {
                FindChildren(root, QStringLiteral("friend"), false, nodes);
                return;
            }
            break;
        default:
            break;
    }
    FindChildren(root, QStringLiteral("user"), false, nodes);
}

void TKibMicroBlogCommonApi::CollectCommentNodes(pugi::xml_node node, TKibXmlNodeList& nodes) {
    FindChildren(
        node, Dialect() == TKibMBDialect::QQ ? QStringLiteral("info") : QStringLiteral("comment"),
        false, nodes);
}

void TKibMicroBlogCommonApi::CollectDirectMessageNodes(pugi::xml_node node,
                                                       TKibXmlNodeList& nodes) {
    FindChildren(
        node,
        Dialect() == TKibMBDialect::QQ ? QStringLiteral("info") : QStringLiteral("direct_message"),
        false, nodes);
}

// ------------------------------------------------------------- appending

namespace {

// Skip drops one item and goes on with the next. Stop drops the item and ends the page, with the
// items after it not even parsed.
enum class TVerdict { Append, Skip, Stop };

// The one loop behind every appender. The verdict of each item is asked in
// order; the duplicate test looks only at the first item processed, since a
// page that begins with a known item repeats an earlier one.
template <class Array, class Sources, class Parse, class Judge, class KnownFirst>
bool AppendPage(const Sources& sources, bool reversed, Array& array, Parse parse, Judge judge,
                KnownFirst knownFirst) {
    // Turns true with the first item appended, so a page that is empty or wholly skipped reports
    // false.
    bool added = false;
    const qsizetype count = static_cast<qsizetype>(sources.size());
    // Room for a usual page at once; a hostile count grows it as it goes.
    constexpr qsizetype kReservedItems = 1000;
    // A page of 20 items reserves 20 more places, while one that claims a million reserves 1000.
    array.reserve(array.size() + std::min(count, kReservedItems));
    for (qsizetype k = 0; k < count; ++k) {
        // Reversed reads the last source first: of five items, k = 0 takes index 4. The array then
        // receives them in the opposite of document order.
        const auto& source = sources[reversed ? count - 1 - k : k];
        typename Array::value_type item{};
        // Parsed before it is judged, since the verdict needs the id, text or date of the finished
        // record.
        parse(source, item);
        const TVerdict verdict = judge(item);
        if (verdict == TVerdict::Skip)
            continue;
        // False here means that reading should go no further, not that nothing came in: items
        // appended before the stop stay in the array. The duplicate test runs before the append,
        // so an item is never compared with itself.
        if (verdict == TVerdict::Stop || (k == 0 && knownFirst(item)))
            return false;
        array.append(std::move(item));
        added = true;
    }
    return added;
}

std::vector<TKibJsonValue> ListItems(const TKibJsonValue& list) {
    return list.Items();
}

}  // namespace

bool TKibMicroBlogCommonApi::StatusArrayHasId(const TJebMBMicroBlogStatusArray& statuses,
                                              const QString& id) {
    // Searched from the end, where the page read last has put its items, so a recent repeat is
    // found soon.
    for (qsizetype i = statuses.size() - 1; i >= 0; --i)
        if (statuses[i].Id == id)
            return true;
    return false;
}

bool TKibMicroBlogCommonApi::UserArrayHasId(const TJebMBMicroBlogBasicUserProfileArray& users,
                                            const QString& id) {
    for (qsizetype i = users.size() - 1; i >= 0; --i)
        if (users[i].User.Id == id)
            return true;
    return false;
}

bool TKibMicroBlogCommonApi::DirectMessageArrayHasId(
    const TJebMBMicroBlogDirectMessageInfoArray& messages, const QString& id) {
    for (qsizetype i = messages.size() - 1; i >= 0; --i)
        if (messages[i].Id == id)
            return true;
    return false;
}

bool TKibMicroBlogCommonApi::AppendXmlStatuses(const QString& stopId, pugi::xml_node root,
                                               TJebMBMicroBlogStatusArray& statuses) {
    TKibXmlNodeList nodes;
    CollectStatusNodes(root, nodes);
    const bool sina = IsSina();
    // QQ pages are walked from the last item to the first, the others in document order.
    return AppendPage(
        nodes, Dialect() == TKibMBDialect::QQ, statuses,
        [this](pugi::xml_node node, TJebMBMicroBlogStatusRec& s) { ParseXmlStatus(node, s); },
        [&](const TJebMBMicroBlogStatusRec& s) {
            // Tested before the stop rule, so a deleted status is passed over and does not end the
            // page, even when it carries the stop id.
            if (sina && s.Text == SinaDeleted)
                return TVerdict::Skip;
            // An empty stop id means no limit; without that test a status that has no id would
            // match it and end the page.
            return !stopId.isEmpty() && s.Id == stopId ? TVerdict::Stop : TVerdict::Append;
        },
        [&](const TJebMBMicroBlogStatusRec& s) { return StatusArrayHasId(statuses, s.Id); });
}

bool TKibMicroBlogCommonApi::AppendXmlStatusesSince(pugi::xml_node root,
                                                    TJebMBMicroBlogStatusArray& statuses,
                                                    TDateTime since) {
    TKibXmlNodeList nodes;
    CollectStatusNodes(root, nodes);
    const bool sina = IsSina();
    const bool qq = Dialect() == TKibMBDialect::QQ;
    return AppendPage(
        nodes, qq, statuses,
        [this](pugi::xml_node node, TJebMBMicroBlogStatusRec& s) { ParseXmlStatus(node, s); },
        [&](const TJebMBMicroBlogStatusRec& s) {
            if (sina && s.Text == SinaDeleted)
                return TVerdict::Skip;
            // Zero stands for no limit, so every date is accepted.
            if (since == 0)
                return TVerdict::Append;
            // A status created exactly at since is kept for QQ and ends the page for the others.
            // The first old item stops the loop, so newer ones behind it would not be reached.
            const bool old = qq ? since > s.CreatedAt : since >= s.CreatedAt;
            return old ? TVerdict::Stop : TVerdict::Append;
        },
        [&](const TJebMBMicroBlogStatusRec& s) { return StatusArrayHasId(statuses, s.Id); });
}

bool TKibMicroBlogCommonApi::AppendJsonStatusPage(
    const TKibJsonValue& json, TJebMBMicroBlogStatusArray& statuses,
    const std::function<bool(const TJebMBMicroBlogStatusRec&)>& stopsAt) {
    const bool plurk = Dialect() == TKibMBDialect::Plurk;
    // Plurk keeps the authors apart from the statuses, in an object keyed by user id. For the
    // other dialects this value is not used.
    const TKibJsonValue users = JsonChild(json, "plurk_users");
    return AppendPage(
        ListItems(plurk ? JsonChildList(json, "plurks") : AsJsonList(json)), false, statuses,
        [&](const TKibJsonValue& item, TJebMBMicroBlogStatusRec& s) {
            ParseJsonStatus(item, s);
            if (!plurk)
                return;
            TJebMBMicroBlogBasicUserProfileRec author;
            // The status must be parsed first, as its user id is the key. The temporary string
            // lives until the call ends, and the lookup keeps no view of it.
            ParseJsonBasicUser(JsonChild(users, s.User.Id.toStdString()), author);
            // Replaces the whole user, the id read from the status included, with what the
            // author's entry gives.
            s.User = author.User;
        },
        [&](const TJebMBMicroBlogStatusRec& s) {
            return stopsAt(s) ? TVerdict::Stop : TVerdict::Append;
        },
        [&](const TJebMBMicroBlogStatusRec& s) { return StatusArrayHasId(statuses, s.Id); });
}

bool TKibMicroBlogCommonApi::AppendJsonStatuses(const QString& stopId, const TKibJsonValue& json,
                                                TJebMBMicroBlogStatusArray& statuses) {
    // Plain equality: an empty stop id stops only at a status whose own id is empty.
    return AppendJsonStatusPage(
        json, statuses, [&stopId](const TJebMBMicroBlogStatusRec& s) { return s.Id == stopId; });
}

bool TKibMicroBlogCommonApi::AppendJsonStatusesSince(const TKibJsonValue& json,
                                                     TJebMBMicroBlogStatusArray& statuses,
                                                     TDateTime since) {
    return AppendJsonStatusPage(json, statuses, [since](const TJebMBMicroBlogStatusRec& s) {
        // Unlike the XML form, this has no exception for QQ: a status created exactly at since
        // ends the page.
        return since != 0 && since >= s.CreatedAt;
    });
}

bool TKibMicroBlogCommonApi::AppendXmlUsers(pugi::xml_node root,
                                            TJebMBMicroBlogBasicUserProfileArray& users) {
    TKibXmlNodeList nodes;
    CollectUserNodes(root, nodes);
    // Users have no stop id or date, so the one thing that ends a page early is a first user who
    // is already in the array.
    return AppendPage(
        nodes, false, users,
        [this](pugi::xml_node node, TJebMBMicroBlogBasicUserProfileRec& u) {
            ParseXmlBasicUser(node, u);
        },
        [](const TJebMBMicroBlogBasicUserProfileRec&) { return TVerdict::Append; },
        [&](const TJebMBMicroBlogBasicUserProfileRec& u) {
            return UserArrayHasId(users, u.User.Id);
        });
}

bool TKibMicroBlogCommonApi::AppendJsonUsers(const TKibJsonValue& json,
                                             TJebMBMicroBlogBasicUserProfileArray& users) {
    return AppendPage(
        ListItems(AsJsonList(json)), false, users,
        [this](const TKibJsonValue& item, TJebMBMicroBlogBasicUserProfileRec& u) {
            ParseJsonBasicUser(item, u);
        },
        [](const TJebMBMicroBlogBasicUserProfileRec&) { return TVerdict::Append; },
        [&](const TJebMBMicroBlogBasicUserProfileRec& u) {
            return UserArrayHasId(users, u.User.Id);
        });
}

bool TKibMicroBlogCommonApi::AppendXmlComments(const QString& stopId, pugi::xml_node root,
                                               TJebMBMicroBlogCommentInfoArray& comments) {
    TKibXmlNodeList nodes;
    CollectCommentNodes(root, nodes);
    // Comments have no duplicate test; only the stop id ends the page before its last item.
    return AppendPage(
        nodes, false, comments,
        [this](pugi::xml_node node, TJebMBMicroBlogCommentInfoRec& c) { ParseXmlComment(node, c); },
        [&](const TJebMBMicroBlogCommentInfoRec& c) {
            return c.Comment.Id == stopId ? TVerdict::Stop : TVerdict::Append;
        },
        [](const TJebMBMicroBlogCommentInfoRec&) { return false; });
}

bool TKibMicroBlogCommonApi::AppendXmlDirectMessagesSince(
    pugi::xml_node root, TJebMBMicroBlogDirectMessageInfoArray& messages, TDateTime since) {
    TKibXmlNodeList nodes;
    // Without this quirk the list stays empty, so the array keeps its contents and the result is
    // false.
    if (Quirks().XmlDirectMessages)
        CollectDirectMessageNodes(root, nodes);
    return AppendPage(
        nodes, false, messages,
        [this](pugi::xml_node node, TJebMBMicroBlogDirectMessageInfoRec& m) {
            ParseXmlDirectMessage(node, m);
        },
        [&](const TJebMBMicroBlogDirectMessageInfoRec& m) {
            // A message created exactly at since counts as read and ends the page; a since of 0
            // sets no limit.
            return since != 0 && since >= m.CreatedAt ? TVerdict::Stop : TVerdict::Append;
        },
        [&](const TJebMBMicroBlogDirectMessageInfoRec& m) {
            return DirectMessageArrayHasId(messages, m.Id);
        });
}

bool TKibMicroBlogCommonApi::AppendJsonDirectMessagesSince(
    const TKibJsonValue& json, TJebMBMicroBlogDirectMessageInfoArray& messages, TDateTime since) {
    const bool plurk = Dialect() == TKibMBDialect::Plurk;
    const TKibJsonValue users = JsonChild(json, "plurk_users");
    return AppendPage(
        ListItems(plurk ? JsonChildList(json, "plurks") : AsJsonList(json)), false, messages,
        [&](const TKibJsonValue& item, TJebMBMicroBlogDirectMessageInfoRec& m) {
            ParseJsonDirectMessage(item, m);
            if (!plurk)
                return;
            TJebMBMicroBlogBasicUserProfileRec author;
            // The sender is looked up as the author of a Plurk status is, here by the SenderId
            // that ParseJsonDirectMessage has filled in.
            ParseJsonBasicUser(JsonChild(users, m.SenderId.toStdString()), author);
            m.Sender = author.User;
        },
        [&](const TJebMBMicroBlogDirectMessageInfoRec& m) {
            return since != 0 && since >= m.CreatedAt ? TVerdict::Stop : TVerdict::Append;
        },
        [&](const TJebMBMicroBlogDirectMessageInfoRec& m) {
            return DirectMessageArrayHasId(messages, m.Id);
        });
}

// ------------------------------------------------------------- next page

QString TKibMicroBlogCommonApi::FillPlaceholders(const QString& templ, const QStringList& values,
                                                 bool upper, int limit) {
    // Positions are taken from the template once, before anything is put in, so a "%s" inside a
    // value is not filled in its turn. Values go in as they are; any escaping must be done before.
    const QList<qsizetype> at = Placeholders(templ, upper, false);
    QString out;
    qsizetype from = 0;
    qsizetype used = 0;
    for (const qsizetype position : at) {
        // Placeholders without a value, or beyond the limit, stay in the result as written. A
        // negative limit means none, and surplus values are ignored.
        if (used >= values.size() || (limit >= 0 && used >= limit))
            break;
        out += QStringView(templ).mid(from, position - from);
        out += values[used++];
        // Steps over the two characters of the placeholder. With "a=%s&b=%d" and the values 1 and
        // 7, the pieces "a=", "1", "&b=" and "7" make "a=1&b=7".
        from = position + 2;
    }
    out += QStringView(templ).mid(from);
    return out;
}

bool TKibMicroBlogCommonApi::FormatPageURL(const QString& templ, int page, QString& url) const {
    const bool fanfou = Dialect() == TKibMBDialect::Fanfou;
    if (Placeholders(templ, fanfou, true).isEmpty()) {
        url = templ;
        // A template without a page number has a single page. False for page 2 keeps a caller from
        // reading the same address again, though url is filled either way.
        return page == 1;
    }
    const QString number = QString::number(page);
    if (fanfou) {
        // Only the first page number; every other percent sign stays.
        const qsizetype at = Placeholders(templ, true, true).first();
        // Cuts out exactly the two characters of "%d" or "%D"; a "%s" in the template is not
        // touched.
        url = templ.left(at) + number + templ.mid(at + 2);
        return true;
    }
    url = FillPlaceholders(templ, {number});
    return true;
}

bool TKibMicroBlogCommonApi::BuildPagedURL(const QString& templ, int page, QString& url,
                                           const QString& pageTime) const {
    if (Dialect() != TKibMBDialect::QQ)
        return FormatPageURL(templ, page, url);
    // QQ pages by time and not by number, so page is ignored. The first request sends 0 and 0;
    // later ones send 1 and the time of the page they follow on from.
    url = pageTime.isEmpty() ? FillPlaceholders(templ, {QStringLiteral("0"), QStringLiteral("0")})
                             : FillPlaceholders(templ, {QStringLiteral("1"), pageTime});
    return true;
}

bool TKibMicroBlogCommonApi::BuildCursorURL(const QString& templ, const QString& cursor,
                                            QString& url) const {
    switch (Dialect()) {
        case TKibMBDialect::Twitter:
        case TKibMBDialect::Sohu:
            // False means there is no page to ask for. How the end is marked depends on the
            // dialect: an empty cursor here, "0" for Sina, "-1" for NetEase's lists of users.
            if (cursor.isEmpty())
                return false;
            url = FillPlaceholders(templ, {cursor});
            return true;
        case TKibMBDialect::Sina:
            if (cursor == QLatin1String("0"))
                return false;
            url = FillPlaceholders(templ, {cursor});
            return true;
        case TKibMBDialect::NetEase: {
            url = templ;
            const auto raw = TJebFormEscape::Raw;
            const uint8_t op = OperationCode();
            if (op == kKibMBOpGetFriends || op == kKibMBOpGetFollowers) {
                if (cursor == QLatin1String("-1"))
                    return false;
                // An empty cursor is the first page, which needs no pair after the template.
                if (!cursor.isEmpty())
                    url = AfterQuery(templ, TJebFormBody().Add("cursor", cursor, raw));
                return true;
            }
            // Here an empty cursor still succeeds and gives the bare template, so these operations
            // have no end mark of their own in this method.
            if (cursor.isEmpty())
                return true;
            // For these two operations the cursor goes out as it stands; for the rest it is
            // form-escaped.
            const bool plain = op == kKibMBOpGetDirectMessages || op == kKibMBOpGetRetweetedStatus;
            // The system code page, as the service's own pages send it.
            url = AfterQuery(
                templ, TJebFormBody(0).Add("since_id", cursor, plain ? raw : TJebFormEscape::Form));
            return true;
        }
        default:
            url = templ;
            return true;
    }
}

bool TKibMicroBlogCommonApi::FormatIdUnlessZero(const QString& templ, const QString& id,
                                                QString& url) const {
    // Refuses "0" but lets an empty id through. FormatIdIfPresent does the reverse, so the two are
    // not interchangeable.
    if (id == QLatin1String("0"))
        return false;
    url = FillPlaceholders(templ, {id});
    return true;
}

bool TKibMicroBlogCommonApi::FormatIdIfPresent(const QString& templ, const QString& id,
                                               QString& url) const {
    if (id.isEmpty())
        return false;
    url = FillPlaceholders(templ, {id});
    return true;
}

void TKibMicroBlogCommonApi::ReportPageProgress(int page) {
    // Climbs fast at first and then slows: pages 1 to 10 give 15 to 60, pages 11 to 20 give 63 to
    // 90, and page 21 goes on with 91. The three formulas meet without a step back, which must
    // hold if one is changed.
    int percent = page + 70;
    if (page >= 1 && page <= 10)
        percent = 5 * page + 10;
    else if (page >= 11 && page <= 20)
        percent = 3 * page + 30;
    // Page 30 comes to exactly 100 and is reported as 99, so that value does not show while pages
    // are still being read.
    DoProgress(percent == 100 ? 99 : percent);
}
