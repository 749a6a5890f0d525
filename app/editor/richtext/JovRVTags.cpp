/*
 * Turns the item tags of the editor between stored text and an ordered list of name and value
 * pairs. Loading splits the text at unquoted bars, then cuts each entry at its first equals sign;
 * writing joins the pairs again and quotes where needed. The builders fill a fresh tag from a
 * record and return its text. The parsers take stored text and fall back to the legacy converters
 * when the text names no kind.
 */
#include "JovRVTags.h"

#include "JovContentMarkers.h"

namespace M = JovContentMarkers;

namespace {

// Quotes the whole entry, name included, because SplitEntries honours a quote only as an entry's
// first character. The entry src=a|b becomes "src=a|b", and t="x" becomes "t=""x""".
QString QuoteEntry(const QString& entry) {
    if (!entry.contains(QLatin1Char('|')) && !entry.contains(QLatin1Char('"')))
        return entry;
    QString quoted = entry;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Splits at "|" outside quotes; a quote that never closes runs to the end.
QStringList SplitEntries(const QString& text) {
    QStringList entries;
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n) {
        QString entry;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    // A doubled quote inside a quoted entry stands for one quote and does not end
                    // it; this undoes the doubling in QuoteEntry.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        entry += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += text[i++];
            }
            // Text between a closing quote and the next bar still belongs to the entry, so "a|b"c
            // reads as a|bc.
            while (i < n && text[i] != QLatin1Char('|'))
                entry += text[i++];
        } else {
            while (i < n && text[i] != QLatin1Char('|'))
                entry += text[i++];
        }
        entries.append(entry);
        if (i < n && text[i] == QLatin1Char('|')) {
            ++i;
            // A bar at the very end leaves one more, empty entry, which the loop would miss
            // because it stops at n: "a|" gives "a" and "".
            if (i == n)
                entries.append(QString());
        }
    }
    return entries;
}

QString HyperlinkKindWord(uint8_t kind) {
    static const char* const words[] = {"linkURL", "linkFile", "linkBookmark", "linkEmail",
                                        "linkOrigin"};
    return kind < 5 ? QString::fromLatin1(words[kind]) : QString();
}

// Kinds 3, 5 and 6 have no word here; BuildPicture handles 5 and 6 before it asks.
QString PictureKindWord(uint8_t kind) {
    switch (kind) {
        case 0:
            return QStringLiteral("imgLocalAlbum");
        case 1:
            return QStringLiteral("imgOnlineAlbum");
        case 2:
            return QStringLiteral("imgWebLink");
        case 4:
            return QStringLiteral("imgLocalLink");
        case 7:
            return QStringLiteral("imgInvalid");
        default:
            return {};
    }
}

}  // namespace

void TJovRVTag::SetText(const QString& text) {
    entries_.clear();
    if (text.isEmpty())
        return;
    for (const QString& entry : SplitEntries(text)) {
        // Only the first equals sign separates, so src=p?a=1 gives the name src and the value
        // p?a=1. An entry without one becomes a name with an empty value, and GetText writes it
        // back with a trailing equals sign.
        const auto eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0)
            entries_.append({entry, QString()});
        else
            entries_.append({entry.left(eq), entry.mid(eq + 1)});
    }
}

QString TJovRVTag::GetText() const {
    QStringList parts;
    parts.reserve(entries_.size());
    for (const auto& [name, value] : entries_)
        parts.append(QuoteEntry(name + QLatin1Char('=') + value));
    return parts.join(QLatin1Char('|'));
}

// The first match wins when a name occurs twice. A missing name and an empty value look the same
// to the caller.
QString TJovRVTag::Value(const QString& name) const {
    for (const auto& [key, value] : entries_)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Spaces around the number are accepted. A missing, non-numeric or overflowing value gives the
// fallback: " 42 " is 42, "4x" is the fallback.
int TJovRVTag::Integer(const QString& name, int fallback) const {
    bool ok = false;
    const int value = Value(name).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Changes the first entry of that name in place, keeping its position and the spelling of its
// name. Later duplicates stay, so after a removal Value may find the next one.
void TJovRVTag::SetValue(const QString& name, const QString& value) {
    for (int i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (value.isEmpty())
            entries_.removeAt(i);
        else
            entries_[i].second = value;
        return;
    }
    if (!value.isEmpty())
        entries_.append({name, value});
}

QString TJovRVTag::Kind() const {
    return Value(QString::fromLatin1(M::TagKeyType));
}

int TJovRVTag::KindCode() const {
    return M::ItemKindCode(Kind());
}

// Codes 6 to 10 are links and 11 upwards are other items. Everything below 6, the unknown code 0
// included, counts as an image.
int TJovRVTag::Group() const {
    const int code = KindCode();
    if (code >= 6 && code <= 10)
        return M::ItemGroupLink;
    if (code >= 11)
        return M::ItemGroupOther;
    return M::ItemGroupImage;
}

// The kind word is compared with case, unlike the names of entries.
bool TJovRVTag::IsEmoticon() const {
    const QString kind = Kind();
    return kind == QLatin1String("emoEmbed") || kind == QLatin1String("emoLink");
}

namespace JovRVTags {

TJovRVTag ParsePicture(const QString& text) {
    TJovRVTag tag(text);
    // Text that already names its kind is in the current form and must not go through the
    // converter. If the conversion fails, the tag keeps the entries read at first.
    if (!tag.Kind().isEmpty())
        return tag;
    QString converted;
    if (M::ConvertLegacyPictureTag(text, converted))
        tag.SetText(converted);
    return tag;
}

TJovRVTag ParseHyperlink(const QString& text) {
    TJovRVTag tag(text);
    if (!text.isEmpty() && tag.Kind().isEmpty())
        tag.SetText(M::ConvertLegacyHyperlinkTag(text));
    return tag;
}

QString BuildPicture(const TJovArticlePictureRec& picture) {
    const TJovPictureInfoRec& info = picture.Picture;
    TJovRVTag tag;
    // Emoticons carry PhotoId as their picture id. The other pictures below carry ItemId there and
    // PhotoId as the store id.
    if (info.PictureKind == 5 || info.PictureKind == 6) {
        tag.Append(M::TagKeyType, QStringLiteral("emoLink"));
        tag.Append(M::TagKeyVersion, M::TagVersion);
        tag.Append(M::TagKeyPictureId, QString::number(info.PhotoId));
        tag.Append(M::TagKeyName, info.Name);
        tag.Append(M::TagKeyShortcut, info.Description);
        tag.Append(M::TagKeyEmoticonLink, info.Source);
        return tag.GetText();
    }
    const QString kind = PictureKindWord(info.PictureKind);
    if (!kind.isEmpty())
        tag.Append(M::TagKeyType, kind);
    tag.Append(M::TagKeyVersion, M::TagVersion);
    tag.Append(M::TagKeyPictureId, QString::number(picture.ItemId));
    tag.Append(M::TagKeyStoreId, QString::number(info.PhotoId));
    if (!info.LocalFile.isEmpty())
        tag.Append(M::TagKeyPictureFile, info.LocalFile);
    // The attributes come last, so if one repeats a name written above, Value still returns the
    // earlier entry.
    for (const TJovHTMLPropertyRec& attribute : info.HTMLAttributes)
        tag.Append(attribute.Name, attribute.Value);
    return tag.GetText();
}

QString BuildEmoticon(IJovEmoticonInfo& emoticon) {
    TJovRVTag tag;
    const QString link = emoticon.GetExtraText();
    // The extra text decides the kind: without it the emoticon is embedded, with it linked. The
    // link entry is written in both cases, since Append, unlike SetValue, keeps empty values.
    tag.Append(M::TagKeyType,
               link.isEmpty() ? QStringLiteral("emoEmbed") : QStringLiteral("emoLink"));
    tag.Append(M::TagKeyVersion, M::TagVersion);
    tag.Append(M::TagKeyPictureId, QString::number(emoticon.GetId()));
    const TKibEmoticonNameArray& names = emoticon.GetNames();
    tag.Append(M::TagKeyName, names.isEmpty() ? QString() : names.first());
    tag.Append(M::TagKeyShortcut, emoticon.GetAlias());
    tag.Append(M::TagKeyEmoticonLink, link);
    return tag.GetText();
}

QString BuildHyperlink(const TJovHyperlinkInfoRec& link) {
    TJovRVTag tag;
    // A marker of 5 or more has no word; the tag then gets no type entry of its own and holds just
    // the attributes.
    const QString kind = HyperlinkKindWord(link.LinkMarker);
    if (!kind.isEmpty())
        tag.Append(M::TagKeyType, kind);
    for (const TJovHTMLPropertyRec& attribute : link.LinkAttributes)
        tag.Append(attribute.Name, attribute.Value);
    return tag.GetText();
}

QString BuildVideo(const QString& address, int height, int width) {
    TJovRVTag tag;
    tag.Append(M::TagKeyType, QStringLiteral("videoLink"));
    tag.Append(M::TagKeyVersion, M::TagVersion);
    tag.Append(M::TagKeyVideoURL, address);
    tag.Append(M::TagKeyVideoHeight, QString::number(height));
    tag.Append(M::TagKeyVideoWidth, QString::number(width));
    return tag.GetText();
}

// Not a full inverse of BuildPicture: both emoticon words give 5, so a picture of kind 6 comes
// back as 5. An unknown or missing kind gives 0, the same as a local album picture.
uint8_t PictureSourceKind(const TJovRVTag& tag) {
    const QString kind = tag.Kind();
    if (kind == QLatin1String("imgOnlineAlbum"))
        return 1;
    if (kind == QLatin1String("imgWebLink"))
        return 2;
    if (kind == QLatin1String("imgLocalLink"))
        return 4;
    if (kind == QLatin1String("emoEmbed") || kind == QLatin1String("emoLink"))
        return 5;
    if (kind == QLatin1String("imgInvalid"))
        return 7;
    return 0;
}

}  // namespace JovRVTags
