/*
 * Parses feed text into one XML document and builds one of two dialect views on it, chosen by the
 * root element's name. Loading drops the old views, replaces the document under the process-wide
 * lock and then picks the new view, so one getter is null after a load and both are null after a
 * failed one. The date reader stands apart and keeps no state.
 */
#include "JebRSSParser.h"

#include "Exception.h"

#include <QDate>

std::mutex& RSSParseLock() {
    static std::mutex lock;
    return lock;
}

TJebRSSParser::TJebRSSParser() {
    Clear();
}

TJebRSSParser::~TJebRSSParser() = default;

// The views are built on document_, so they go before it is reset. What remains is an empty
// document with its declaration; kind_ keeps its last value.
void TJebRSSParser::Clear() {
    rss10_.reset();
    rss20_.reset();
    document_.reset();
    pugi::xml_node declaration = document_.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
}

void TJebRSSParser::LoadFromString(const QString& text) {
    LoadFromUtf8(text.toUtf8());
}

void TJebRSSParser::LoadFromUtf8(const QByteArray& text) {
    rss10_.reset();
    rss20_.reset();
    {
        std::lock_guard guard(RSSParseLock());
        document_.reset();
        const pugi::xml_parse_result parsed = document_.load_buffer(
            text.constData(), size_t(text.size()), pugi::parse_default, pugi::encoding_utf8);
        if (!parsed)
            throw Exception(QStringLiteral("Invalid XML at offset %1: %2")
                                .arg(parsed.offset)
                                .arg(QString::fromUtf8(parsed.description())),
                            QStringLiteral("EJebXmlError"));
    }
    DetectVersion();
}

// Sets one view without dropping the other, so both must be reset beforehand, as LoadFromUtf8
// does.
void TJebRSSParser::DetectVersion() {
    if (std::strcmp(document_.document_element().name(), "rdf:RDF") == 0) {
        kind_ = KindRSS10;
        rss10_ = std::make_unique<TJebRSS10Parser>(document_);
    } else {
        kind_ = KindRSS20;
        rss20_ = std::make_unique<TJebRSS20Parser>(document_);
    }
}

namespace {

bool IsSeparator(QChar c) {
    switch (c.unicode()) {
        case ' ':
        case ',':
        case '-':
        case '.':
        case '/':
        case '\\':
        case '_':
        case '|':
            return true;
        default:
            return false;
    }
}

// 1 to 12 for a month's name or its first letters, 0 otherwise.
int MonthOfWord(const QString& word) {
    static const QString months = QStringLiteral("JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC");
    const QString key = word.toUpper().left(3);
    if (key.isEmpty())
        return 0;
    // Steps of three compare only at month starts. Weekday names match nothing, so "Tue" gives 0
    // and leaves the month open; a short key takes the first match, "Ma" giving 3 for March.
    for (int at = 0; at < months.size(); at += 3)
        if (QStringView(months).mid(at, key.size()) == key)
            return at / 3 + 1;
    return 0;
}

}  // namespace

// Text that is empty or only separators gives 1.0 instead of raising. Otherwise each token fills
// year, month or day by its range: "Tue, 05 Mar 2024 10:00:00 +0000" gives day 5, month 3, year
// 2024, the time is skipped and the zone's 0 fits no range.
TDateTime ParseRSSDate(const QString& text) {
    const bool hasComma = text.contains(QLatin1Char(','));
    int start = 0;
    while (start < text.size() && IsSeparator(text.at(start)))
        ++start;
    if (start == text.size())
        return 1.0;
    int year = 0, month = 0, day = 0;
    int at = start;
    while (at < text.size()) {
        int end = at;
        while (end < text.size() && !IsSeparator(text.at(end)))
            ++end;
        const QStringView token = QStringView(text).mid(at, end - at);
        at = end + 1;
        // A time of day is no part of the date: read as one number, 00:21:33
        // would be the year 2133 and 00:00:05 the month.
        if (token.isEmpty() || token.contains(QLatin1Char(':')))
            continue;
        if (token.back().isDigit()) {
            qint64 number = 0;
            // The cap stops long digit runs from overflowing.
            for (const QChar c : token)
                if (c.isDigit() && number < 100000000)
                    number = number * 10 + c.digitValue();
            // 1 to 12 may be a day or a month. Without a comma the month comes first: "2024-03-05"
            // is March 5. With a comma the day does, and once a day is known the number is the
            // month, as in "13/02/2024".
            if (number >= 1 && number <= 12) {
                if (day != 0 || (month == 0 && !hasComma))
                    month = int(number);
                else
                    day = int(number);
            } else if (number >= 13 && number <= 31) {
                day = int(number);
            } else if (number >= 1899 && number <= 3000) {
                year = int(number);
            }
        } else if (month == 0) {
            month = MonthOfWord(token.toString());
        }
    }
    if (!QDate(year, month, day).isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return EncodeDateTime(year, month, day);
}
