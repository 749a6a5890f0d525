/*
 * Keeps a list of pictures and emoticons, works out their edit addresses and finds them again by
 * file, source, name or id. entries_ and keys_ run in parallel: keys_[i] holds the normalised
 * addresses of entries_[i], so Append and Update write both. Searches by file and source compare
 * the normalised query with these cached keys, and the first match wins.
 */
#include "JebPhotoQueue.h"

#include "JebHTMLEditorIds.h"
#include "JebLibUtilsHTML.h"

#include <QUrl>

QString TJebPhotoQueue::PicturePlaceholder(int32_t id, const QString& name) {
    // The name goes in last, so a "%1" inside it is not taken for a place marker. Id 7 and a.png
    // end in "/[P:7]a.png".
    return QLatin1String(JebHTMLEditorIds::JebHttp) +
           QLatin1String(JebHTMLEditorIds::PictureHostId) +
           QStringLiteral("/[P:%1]%2").arg(id).arg(name);
}

QString TJebPhotoQueue::EmoticonPlaceholder(int32_t id, const QString& name) {
    return QStringLiteral("[E:%1]%2").arg(id).arg(name);
}

// True does not mean that the list grew: a known entry also gives true. The caller's info may be
// changed, by a new edit address or by the stored entry.
bool TJebPhotoQueue::Add(TJebPhotoInfo& info) {
    if (info.LocalFile.isEmpty())
        return false;
    if (info.Kind == TJebPhotoInfo::KindPicture) {
        const int found = FindIndexByFile(info.LocalFile);
        // A known file is reused only for source kind 4; with other kinds it is appended again,
        // and searches by file still return the earlier entry.
        if (found < 0 || info.SourceKind != 4) {
            switch (info.SourceKind) {
                case 1:
                case 2:
                case 3:
                    info.EditAddress = info.SourceAddress;
                    break;
                case 0:
                case 4:
                    info.EditAddress =
                        info.Id != 0 ? PicturePlaceholder(info.Id, info.Name) : info.SourceAddress;
                    break;
                default:
                    break;
            }
            Append(info);
        } else if (entries_[found].Text != info.Text) {
            // Text is not part of the keys, so keys_ needs no refresh.
            entries_[found].Text = info.Text;
            info = entries_[found];
        }
        return true;
    }
    if (info.Kind == TJebPhotoInfo::KindEmoticon) {
        // The kind is compared too, because a picture may carry the same id.
        const bool known = std::any_of(entries_.cbegin(), entries_.cend(), [&](const auto& e) {
            return e.Id == info.Id && e.Kind == TJebPhotoInfo::KindEmoticon;
        });
        if (!known) {
            info.EditAddress = EmoticonPlaceholder(info.Id, info.Name);
            Append(info);
        }
    }
    return true;
}

bool TJebPhotoQueue::Update(int index, TJebPhotoInfo& info) {
    if (index < 0 || index >= Count())
        return false;
    if (info.Kind == TJebPhotoInfo::KindPicture)
        info.EditAddress =
            info.Id != 0 ? PicturePlaceholder(info.Id, info.Name) : info.SourceAddress;
    entries_[index] = info;
    // With old keys, searches would miss the new addresses and still match the former ones.
    keys_[index] = KeysOf(info);
    return true;
}

TJebPhotoQueue::TKeys TJebPhotoQueue::KeysOf(const TJebPhotoInfo& info) {
    TKeys keys;
    if (!info.LocalFile.isEmpty())
        keys.LocalFile = NormalizeAddress(info.LocalFile);
    if (!info.SourceAddress.isEmpty())
        keys.Source = NormalizeAddress(info.SourceAddress);
    return keys;
}

void TJebPhotoQueue::Append(const TJebPhotoInfo& info) {
    entries_.append(info);
    keys_.append(KeysOf(info));
}

QString TJebPhotoQueue::NormalizeName(const QString& text) {
    return TJebLibUtilsHTML::URLDecodeAnsi(text);
}

QString TJebPhotoQueue::NormalizeAddress(const QString& address) {
    QString s = address.trimmed();
    if (s.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        s.remove(0, 7);
        if (s.size() >= 3 && s.at(0) == u'/' && s.at(1).isLetter() && s.at(2) == u':')
            s.remove(0, 1);
    }
    // Cut before decoding, so an encoded question mark (%3F) in a file name survives.
    const qsizetype query = s.indexOf(QLatin1Char('?'));
    if (query >= 0)
        s.truncate(query);
    if (s.contains(QLatin1Char('%')))
        s = QUrl::fromPercentEncoding(s.toUtf8());
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Tested after the backslash swap, so "C:\Pics" counts as a drive path. Paths with neither
    // drive nor scheme, such as "/home/A.png", keep their letter case.
    const bool drivePath = s.size() >= 2 && s.at(0).isLetter() && s.at(1) == u':' &&
                           (s.size() == 2 || s.at(2) == u'/');
    const bool hasScheme = !drivePath && s.contains(QLatin1String("://"));
    return drivePath || hasScheme ? s.toLower() : s;
}

int TJebPhotoQueue::FindIndexByFile(const QString& file) const {
    if (file.isEmpty())
        return -1;
    const QString wanted = NormalizeAddress(file);
    for (int i = 0; i < Count(); ++i) {
        // A query such as "?x" normalises to an empty string, which would equal the empty key of
        // an entry without a file; the first test prevents that.
        if (!entries_[i].LocalFile.isEmpty() && keys_[i].LocalFile == wanted)
            return i;
    }
    return -1;
}

int TJebPhotoQueue::FindIndexByName(const QString& name) const {
    if (name.isEmpty())
        return -1;
    // Names have no cached key; both sides are decoded and lower-cased on each call, so
    // "My%20Dog.JPG" finds "my dog.jpg".
    const QString wanted = NormalizeName(name).toLower();
    for (int i = 0; i < Count(); ++i)
        if (NormalizeName(entries_[i].Name).toLower() == wanted)
            return i;
    return -1;
}

int TJebPhotoQueue::FindIndexBySource(const QString& address) const {
    if (address.isEmpty())
        return -1;
    const QString wanted = NormalizeAddress(address);
    for (int i = 0; i < Count(); ++i) {
        if (!entries_[i].SourceAddress.isEmpty() && keys_[i].Source == wanted)
            return i;
    }
    return -1;
}

int TJebPhotoQueue::FindIndexByIdAndKind(int32_t id, uint8_t kind) const {
    // Id 0 stands for no id, as in Add, so it matches nothing.
    if (id == 0)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (entries_[i].Id == id && entries_[i].Kind == kind)
            return i;
    return -1;
}

namespace {

// On a miss, info keeps the caller's values except for Id, and index, if given, still receives -1.
bool Answer(int found, const QList<TJebPhotoInfo>& entries, TJebPhotoInfo& info, int* index) {
    if (index)
        *index = found;
    if (found < 0) {
        info.Id = -1;
        return false;
    }
    info = entries.at(found);
    return true;
}

}  // namespace

bool TJebPhotoQueue::FindByFile(const QString& file, TJebPhotoInfo& info, int* index) const {
    return Answer(FindIndexByFile(file), entries_, info, index);
}

bool TJebPhotoQueue::FindByName(const QString& name, TJebPhotoInfo& info) const {
    const int found = FindIndexByName(name);
    if (found < 0) {
        // A miss shows here as an empty LocalFile; Id is left alone, unlike in the other lookups.
        info.LocalFile.clear();
        return false;
    }
    info = entries_.at(found);
    return true;
}

bool TJebPhotoQueue::FindBySource(const QString& address, TJebPhotoInfo& info, int* index) const {
    return Answer(FindIndexBySource(address), entries_, info, index);
}

bool TJebPhotoQueue::FindByIdAndKind(int32_t id, uint8_t kind, TJebPhotoInfo& info,
                                     int* index) const {
    return Answer(FindIndexByIdAndKind(id, kind), entries_, info, index);
}

bool TJebPhotoQueue::SameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    return NormalizeAddress(a) == NormalizeAddress(b);
}

bool TJebPhotoQueue::HasPictures() const {
    return std::any_of(entries_.cbegin(), entries_.cend(),
                       [](const auto& e) { return e.Kind == TJebPhotoInfo::KindPicture; });
}
