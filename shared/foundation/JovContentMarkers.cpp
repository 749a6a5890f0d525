#include "JovContentMarkers.h"

#include <QFileInfo>

namespace JovContentMarkers {

namespace {

QString Latin(const char* text) {
    return QString::fromLatin1(text);
}

// The decimal number right after the first "key" in text from position from.
int32_t NumberAfter(const QString& text, qsizetype from, QLatin1StringView key) {
    const qsizetype at = text.indexOf(key, from, Qt::CaseInsensitive);
    if (at < 0)
        return 0;
    qsizetype end = at + key.size();
    const qsizetype start = end;
    if (end < text.size() && text[end] == u'-')
        ++end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return text.mid(start, end - start).toInt();
}

QString LegacyLinkWord(QChar letter) {
    switch (letter.unicode()) {
        case u'U':
            return Latin(ItemKindWords[6]);
        case u'F':
            return Latin(ItemKindWords[7]);
        case u'B':
            return Latin(ItemKindWords[8]);
        case u'E':
            return Latin(ItemKindWords[9]);
        default:
            return {};
    }
}

}  // namespace

int ItemKindCode(const QString& word) {
    if (word.isEmpty())
        return 0;
    for (int code = 1; code < ItemKindCount; ++code)
        if (word == QLatin1StringView(ItemKindWords[code]))
            return code;
    return 0;
}

QString ItemKindWord(int code) {
    if (code < 0 || code >= ItemKindCount)
        return {};
    return Latin(ItemKindWords[code]);
}

QString LocalPicturePublishAddress(int pictureKey) {
    return QString::asprintf(LocalPicturePublishFormat, pictureKey);
}

QString SavedPictureAddress(int contentNumber, int height, int width) {
    return QString::asprintf(SavedPictureFormat, contentNumber, height, width);
}

QString SavedEmoticonAddress(int emoticonId, const QString& name) {
    return QStringLiteral("[E:%1]").arg(emoticonId) + name;
}

QString PicturePlaceholderAddress(int storeId, const QString& name) {
    return Latin(JebHttpScheme) + Latin(PictureHostId) + QStringLiteral("/[P:%1]").arg(storeId) +
           name;
}

QString DownloadingFileName() {
    return QStringLiteral("Downloading{") + Latin(PendingPictureId) + QStringLiteral("}.png");
}

QString FailedFileName() {
    return QStringLiteral("Fail{") + Latin(PendingPictureId) + QStringLiteral("}.png");
}

int PictureFileState(const QString& localFile) {
    // Stored paths may carry either separator.
    QString name = localFile;
    name.replace(u'\\', u'/');
    name = QFileInfo(name).fileName();
    if (name == DownloadingFileName())
        return 1;
    if (name == FailedFileName())
        return 2;
    return 0;
}

TJovContentMarkerRec ParseAddressMarker(const QString& address) {
    TJovContentMarkerRec marker;
    const qsizetype open = address.indexOf(u'[');
    const qsizetype close = address.indexOf(u']');
    // A "]" before the letter and ":" cannot close a marker.
    if (open < 0 || close < open + 3)
        return marker;
    if (address[open + 2] != u':')
        return marker;
    const QChar letter = address[open + 1].toLower();
    if (letter == u'p')
        marker.Kind = TJovMarkerKind::Picture;
    else if (letter == u'e')
        marker.Kind = TJovMarkerKind::Emoticon;
    else
        return marker;
    marker.Text = address.mid(open + 3, close - open - 3);
    marker.Number = marker.Text.toInt();
    marker.Height = NumberAfter(address, close + 1, QLatin1StringView("H:"));
    marker.Width = NumberAfter(address, close + 1, QLatin1StringView("W:"));
    return marker;
}

QString ConvertLegacyEmoticonTag(const QString& text) {
    QString result = Latin(LegacyKeyType) + u'=' + Latin(LegacyEmoticonKind);
    const qsizetype length = text.size();
    qsizetype bar = -1;
    if (length >= 5) {
        const qsizetype close = text.indexOf(u']', 4);
        if (close >= 0) {
            result += u'|' + Latin(LegacyKeyId) + u'=' + text.mid(4, close - 4);
            bar = text.indexOf(u'|', close);
        }
    } else {
        bar = text.indexOf(u'|');
    }
    if (bar >= 0)
        result += text.mid(bar, length - 1 - bar);
    return result;
}

QString ConvertLegacyHyperlinkTag(const QString& text) {
    const qsizetype headLength = text.size() >= 3 && text[2] == u']' ? 3 : 5;
    const QString word = text.size() >= 2 ? LegacyLinkWord(text[1]) : QString();
    QString result = Latin(LegacyKeyType) + u'=' + word;
    if (headLength == 5 && text.size() >= 4 && text[3] == u'1')
        result += QStringLiteral("|target=_blank");
    const QString href = Latin(TagKeyHref);
    const qsizetype alt = text.indexOf(QLatin1StringView(LegacyAltTextMarker));
    if (alt < 0)
        return result + u'|' + href + u'=' + text.mid(headLength);
    const qsizetype markerLength = qsizetype(sizeof(LegacyAltTextMarker) - 1);
    const QString address = alt > headLength ? text.mid(headLength, alt - headLength) : QString();
    return result + u'|' + href + u'=' + address + u'|' + Latin(TagKeyTitle) + u'=' +
           text.mid(alt + markerLength);
}

bool ConvertLegacyPictureTag(const QString& text, QString& converted) {
    converted.clear();
    const QLatin1StringView prefix(LegacyPicturePrefix);
    if (!text.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    const qsizetype close = text.indexOf(u']', prefix.size());
    const QString photoId =
        close < 0 ? text.mid(prefix.size()) : text.mid(prefix.size(), close - prefix.size());
    const QString rest = close < 0 ? QString() : text.mid(close + 1);
    QString address;
    const qsizetype bar = rest.indexOf(u'|');
    if (bar >= 0) {
        const qsizetype before = bar;
        if (bar + 3 < rest.size() && rest[bar + 3] == u'|')
            address = rest.mid(bar + 4);
        else
            address = rest.mid(2, rest.size() - before - 1);
    }
    converted = Latin(LegacyKeyType) + u'=' + Latin(LegacyPictureKind) + u'|' +
                Latin(LegacyKeyPhotoId) + u'=' + photoId + u'|' + Latin(LegacyKeySource) + u'=' +
                address;
    return true;
}

}  // namespace JovContentMarkers
