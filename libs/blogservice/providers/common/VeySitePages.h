#pragma once

// Small pieces the page-driving providers of this group share: tag tests,
// the browser's header texts and the form values read from pages.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <span>
#include <utility>

class QDateTime;
class QIODevice;
class TJebMultiPartFormDataStream;
class QRegularExpression;
struct IJebHTTPCaller;

namespace vey_site_pages {

// A row of a site's fixed table (channels, moods): its id and its name, both
// as the site writes them (UTF-8).
struct TSiteNamedId {
    const char* Id;
    const char* Name;
};

// The first row, in table order, whose name stands anywhere in the text;
// the fallback when none does.
[[nodiscard]] inline std::pair<QString, QString> FirstNamedIn(std::span<const TSiteNamedId> table,
                                                              const QString& text,
                                                              const TSiteNamedId& fallback) {
    for (const TSiteNamedId& row : table) {
        const QString name = QString::fromUtf8(row.Name);
        if (text.contains(name))
            return {QString::fromUtf8(row.Id), name};
    }
    return {QString::fromUtf8(fallback.Id), QString::fromUtf8(fallback.Name)};
}

[[nodiscard]] inline QStringList NamesOf(std::span<const TSiteNamedId> table) {
    QStringList names;
    for (const TSiteNamedId& row : table)
        names.append(QString::fromUtf8(row.Name));
    return names;
}

// The name of the row with exactly that id; the fallback when none has it.
[[nodiscard]] inline QString NameWithId(std::span<const TSiteNamedId> table, const QString& id,
                                        const QString& fallback) {
    for (const TSiteNamedId& row : table) {
        if (id == QString::fromUtf8(row.Id))
            return QString::fromUtf8(row.Name);
    }
    return fallback;
}

// A row of a site's channel table, its name as UTF-16.
struct TSiteChannel {
    const char* Id;
    const char16_t* Name;
};

// The first channel, in table order, whose name stands in the tags, taken
// out of them; the fallback when none does.
inline void TakeChannel(std::span<const TSiteChannel> table, const TSiteChannel& fallback,
                        QString& tags, QString& id, QString& name) {
    for (const TSiteChannel& channel : table) {
        const QString channelName = QString::fromUtf16(channel.Name);
        const qsizetype at = tags.indexOf(channelName);
        if (at < 0)
            continue;
        tags.remove(at, channelName.size());
        id = QString::fromLatin1(channel.Id);
        name = channelName;
        return;
    }
    id = QString::fromLatin1(fallback.Id);
    name = QString::fromUtf16(fallback.Name);
}

[[nodiscard]] inline QStringList ChannelNamesOf(std::span<const TSiteChannel> table) {
    QStringList names;
    for (const TSiteChannel& channel : table)
        names << QString::fromUtf16(channel.Name);
    return names;
}

[[nodiscard]] inline bool Is(const QString& text, const char* name) {
    return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

[[nodiscard]] inline bool Has(const QString& text, const char* part) {
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

[[nodiscard]] inline bool Has(const QString& text, const QString& part) {
    return text.contains(part, Qt::CaseInsensitive);
}

inline const QString kBrowserAccept = QStringLiteral(
    "image/gif, image/jpeg, image/pjpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/x-ms-application, application/x-ms-xbap, application/vnd.ms-xpsdocument, "
    "application/xaml+xml, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*");

inline const QString kFormType = QStringLiteral("application/x-www-form-urlencoded");
// The old browser most sites were written for, as the caller starts.
inline const QString kOldBrowserUserAgent =
    QStringLiteral("Tesmar Lumivo(compatible; MSIE 6.0; Windows NT 5.1)");

// The browser some forms insist on; it stays set once a provider takes it.
inline const QString kBrowserUserAgent = QStringLiteral(
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; User-agent: Mozilla/4.0 "
    "(compatible; MSIE 6.0; Windows NT 5.1; SV1; http://www.tesmar-pennolo.example/) ; .NET CLR "
    "1.1.4322; .NET CLR 2.0.50727; CIBA; .NET CLR 3.0.4506.2152; .NET CLR 3.5.30729; Maxthon "
    "2.0)");

// A list's "yyyy-MM-dd hh:mm" (numbers of other widths read as the site
// pads them); none when the text is not one.
[[nodiscard]] std::optional<QDateTime> ReadDashedDateTime(const QString& text);

// Walks the fields of a written date and time: each is the number of at most
// width characters before its separator. Ok stays true while every field was
// there and a number.
struct TDateFields {
    QString Rest;
    bool Ok = true;

    explicit TDateFields(const QString& text) : Rest(text.trimmed()) {}
    int Take(QChar separator, int width) {
        const qsizetype at = Rest.indexOf(separator);
        if (at < 0) {
            Ok = false;
            return 0;
        }
        bool number = false;
        const int value = Rest.left(at).right(width).toInt(&number);
        Ok = Ok && number;
        Rest = Rest.mid(at + 1);
        return value;
    }
};

// How a site writes a list's date and time: the separator after each field
// but the last, in order (year, month, day, hour, minute, second), and
// whether the last field is only its first two characters, 0 when they are
// not a number.
struct TDateRule {
    const char* Separators;
    bool LooseLast = false;
};
inline constexpr TDateRule kDashedMinutes{"-- :"};
inline constexpr TDateRule kDashedSeconds{"-- ::"};

// The date and time a written text gives under the rule, either of them
// possibly invalid; none when a field is missing or not a number.
[[nodiscard]] std::optional<std::pair<QDate, QTime>> ReadDateFields(const QString& text,
                                                                    const TDateRule& rule);
// The same from a site's pattern: its first six captures, a missing one 0.
[[nodiscard]] std::optional<std::pair<QDate, QTime>> MatchDateFields(
    const QString& text, const QRegularExpression& form);

// The header set of a browser's page request: what it accepts, the language,
// the encodings, a kept connection, no cache and the page it comes from; a
// form post also names the form's type.
void SetBrowserHeaders(IJebHTTPCaller& caller, const QString& referer, bool form,
                       const QString& accept = kBrowserAccept);

// The Flash uploader's picture part and the button it sends last, which
// end its form.
void AddFlashPicture(TJebMultiPartFormDataStream& body, const QString& field,
                     const QString& fileName, QIODevice& file);
// The header set of the sites' picture uploader, a Flash movie.
void SetFlashUploadHeaders(IJebHTTPCaller& caller, const QString& contentType);

inline const QString kLumivoUserAgent =
    QStringLiteral("Mozilla/4.0 (Tesmar Lumivo; compatible; MSIE 6.0; Windows NT 5.1)");

}  // namespace vey_site_pages
