/*
 * Builds and reads the text of an editor tag, a list of name=value entries joined by "|" and
 * quoted where needed. The object holds one tag at a time, and its getters and setters all work on
 * that one list of entries. A Build method starts from an empty list, sets its entries and returns
 * the joined text. A Parse method replaces the list, and those for pictures, emoticons and links
 * try to convert a legacy form when no type entry is found. Parse before using the getters, as
 * they read whatever the last call left.
 */
#include "JovEditorTagUtils.h"

#include "Exception.h"
#include "JovContentMarkers.h"
#include "JovEditorTypes.h"

namespace M = JovContentMarkers;

namespace {

constexpr QChar kDelimiter = u'|';
constexpr QChar kQuote = u'"';
constexpr QChar kSeparator = u'=';

QString Key(const char* key) {
    return QString::fromLatin1(key);
}

// Source kind of a picture record -> kind word of its tag (none for 3).
QString PictureKindWord(uint8_t sourceKind) {
    // Kinds 5 and 6 do not get here from BuildPictureTag, which handles them as emoticons first.
    // An empty word makes SetValue leave the type entry out.
    switch (sourceKind) {
        case 0:
            return M::ItemKindWord(kJovItemImgLocalAlbum);
        case 1:
            return M::ItemKindWord(kJovItemImgOnlineAlbum);
        case 2:
            return M::ItemKindWord(kJovItemImgWebLink);
        case 4:
            return M::ItemKindWord(kJovItemImgLocalLink);
        case 7:
            return M::ItemKindWord(kJovItemImgInvalid);
        default:
            return {};
    }
}

// The kind is used as an offset from kJovItemLinkURL, so the five link codes must stay consecutive
// and in this order. A larger kind gives no word and so no type entry.
QString LinkKindWord(uint8_t linkKind) {
    if (linkKind > 4)
        return {};
    return M::ItemKindWord(kJovItemLinkURL + linkKind);
}

}  // namespace

// Empty text gives no entries, while a delimiter at either end gives an empty one. The text
// a|"b|c"| yields three entries: a, b|c and an empty one.
QStringList TJovEditorTagUtilsClass::SplitDelimited(const QString& text) {
    QStringList entries;
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool notFirst = false;
    while (i < n) {
        // The delimiter is skipped only after the first entry, so "|a" gives an empty entry and
        // then "a".
        if (notFirst && text[i] == kDelimiter)
            ++i;
        if (i < n) {
            if (text[i] == kQuote) {
                // Up to the quote that is not doubled; an unclosed one runs
                // to the end.
                qsizetype j = i + 1;
                // A doubled quote is stepped over as a pair. In "a""b" the scan goes from 2 to 4
                // and stops at the quote at 5, and the entry becomes a"b.
                while (j < n && (text[j] != kQuote || (j + 1 < n && text[j + 1] == kQuote)))
                    j += text[j] == kQuote ? 2 : 1;
                QString entry = text.mid(i + 1, j - i - 1);
                entry.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                entries.append(entry);
                // Moves past the closing quote. Text that follows it without a delimiter becomes
                // an entry of its own.
                i = j + 1;
            } else {
                qsizetype j = i;
                while (j < n && text[j] != kDelimiter)
                    ++j;
                entries.append(text.mid(i, j - i));
                i = j;
            }
        } else if (notFirst) {
            // The text ended with a delimiter, which stands for one more, empty entry.
            entries.append(QString());
        }
        notFirst = true;
    }
    return entries;
}

// The counterpart of SplitDelimited. Only an entry with a quote, a delimiter or a null character
// is quoted, with its inner quotes doubled: a"b is written as "a""b".
QString TJovEditorTagUtilsClass::JoinDelimited(const QStringList& entries) {
    QString text;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& entry = entries[i];
        const bool quote =
            entry.contains(kQuote) || entry.contains(kDelimiter) || entry.contains(QChar(u'\0'));
        if (quote) {
            QString doubled = entry;
            doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            text += kQuote + doubled + kQuote;
        } else {
            text += entry;
        }
        if (i < entries.size() - 1)
            text += kDelimiter;
    }
    // A single empty entry would otherwise give empty text, which reads back as no entries at all.
    if (text.isEmpty() && entries.size() == 1)
        return QStringLiteral("\"\"");
    return text;
}

// The name must fill the whole part before the first "=". For "width=10" that part is 5 long, so
// "wid" does not match. An entry without "=" gives -1 and never matches, and of duplicate names
// the first one wins.
int TJovEditorTagUtilsClass::IndexOfName(const QString& name) const {
    for (int i = 0; i < entries_.size(); ++i) {
        const qsizetype len = entries_[i].indexOf(kSeparator);
        if (len == name.size() &&
            QStringView(entries_[i]).left(len).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TJovEditorTagUtilsClass::ValidIndex(int32_t index) const {
    return index >= 0 && index < entries_.size();
}

int32_t TJovEditorTagUtilsClass::GetCount() {
    return static_cast<int32_t>(entries_.size());
}

QString TJovEditorTagUtilsClass::GetNameAt(int32_t Index) {
    if (!ValidIndex(Index))
        return {};
    const qsizetype at = entries_[Index].indexOf(kSeparator);
    return at < 0 ? QString() : entries_[Index].left(at);
}

// Only the first "=" separates, so "a=b=c" has the value "b=c". An invalid index gives empty text,
// as in GetNameAt.
QString TJovEditorTagUtilsClass::GetValueAt(int32_t Index) {
    if (!ValidIndex(Index))
        return {};
    const qsizetype at = entries_[Index].indexOf(kSeparator);
    // An entry without a separator is all value.
    return at < 0 ? entries_[Index] : entries_[Index].mid(at + 1);
}

QString TJovEditorTagUtilsClass::GetValueText(int32_t Index) {
    return GetValueAt(Index);
}

int32_t TJovEditorTagUtilsClass::GetItemKind() {
    return KindCode(GetValue(Key(M::TagKeyType)));
}

// The value starts right after the name and its "=", which IndexOfName has already checked.
QString TJovEditorTagUtilsClass::GetValue(const QString& Name) {
    const int at = IndexOfName(Name);
    return at < 0 ? QString() : entries_[at].mid(Name.size() + 1);
}

// A missing name gives empty text, which TextToBoolean answers with EConvertError; there is no
// default as in GetInteger.
bool TJovEditorTagUtilsClass::GetBoolean(const QString& Name) {
    return TextToBoolean(GetValue(Name));
}

bool TJovEditorTagUtilsClass::GetBooleanAt(int32_t Index) {
    return TextToBoolean(GetValueAt(Index));
}

// The default is returned for a missing entry, for text that is no number and for a number that
// does not fit.
int32_t TJovEditorTagUtilsClass::GetInteger(const QString& Name, int32_t Default) {
    bool ok = false;
    const int32_t value = GetValue(Name).toInt(&ok);
    return ok ? value : Default;
}

int32_t TJovEditorTagUtilsClass::GetIntegerAt(int32_t Index, int32_t Default) {
    bool ok = false;
    const int32_t value = GetValueAt(Index).toInt(&ok);
    return ok ? value : Default;
}

// Replaces the entry in place, so the order of the tag is kept, or appends a new one. The name is
// matched without regard to case, and the entry takes the spelling passed in.
void TJovEditorTagUtilsClass::SetValue(const QString& Name, const QString& Text) {
    const int at = IndexOfName(Name);
    if (Text.isEmpty()) {
        // A tag never keeps a name without a value.
        if (at >= 0)
            entries_.removeAt(at);
        return;
    }
    const QString entry = Name + kSeparator + Text;
    if (at < 0)
        entries_.append(entry);
    else
        entries_[at] = entry;
}

// Empty text removes the entry and moves the later ones down by one, which matters to a caller
// looping over indexes.
void TJovEditorTagUtilsClass::SetValueAt(int32_t Index, const QString& Text) {
    if (!ValidIndex(Index))
        return;
    if (Text.isEmpty()) {
        entries_.removeAt(Index);
        return;
    }
    entries_[Index] = GetNameAt(Index) + kSeparator + Text;
}

void TJovEditorTagUtilsClass::SetBoolean(const QString& Name, bool Value) {
    SetValue(Name, BooleanText(Value));
}

void TJovEditorTagUtilsClass::SetBooleanAt(int32_t Index, bool Value) {
    SetValueAt(Index, BooleanText(Value));
}

// Zero is stored as "0", which is not empty, so the entry stays.
void TJovEditorTagUtilsClass::SetInteger(const QString& Name, int32_t Value) {
    SetValue(Name, QString::number(Value));
}

void TJovEditorTagUtilsClass::SetIntegerAt(int32_t Index, int32_t Value) {
    SetValueAt(Index, QString::number(Value));
}

int32_t TJovEditorTagUtilsClass::GetStoreId() {
    return GetInteger(Key(M::TagKeyStoreId), 0);
}

int32_t TJovEditorTagUtilsClass::GetPictureKey() {
    return GetInteger(Key(M::TagKeyPictureId), 0);
}

// Kinds 5 and 6 become emoticon links and the rest picture tags. The picture id differs between
// them: an emoticon stores PhotoId there, while a picture stores ItemId and puts PhotoId under the
// store id.
QString TJovEditorTagUtilsClass::BuildPictureTag(const TJovArticlePictureRec& Picture) {
    Clear();
    const TJovPictureInfoRec& info = Picture.Picture;
    if (info.PictureKind == 5 || info.PictureKind == 6) {
        SetValue(Key(M::TagKeyType), M::ItemKindWord(kJovItemEmoLink));
        SetValue(Key(M::TagKeyVersion), Key(M::TagVersion));
        SetInteger(Key(M::TagKeyPictureId), info.PhotoId);
        SetValue(Key(M::TagKeyName), info.Name);
        SetValue(Key(M::TagKeyShortcut), info.Description);
        SetValue(Key(M::TagKeyEmoticonLink), info.Source);
        return GetText();
    }
    SetValue(Key(M::TagKeyType), PictureKindWord(info.PictureKind));
    SetValue(Key(M::TagKeyVersion), Key(M::TagVersion));
    SetInteger(Key(M::TagKeyPictureId), Picture.ItemId);
    SetInteger(Key(M::TagKeyStoreId), info.PhotoId);
    SetValue(Key(M::TagKeyPictureFile), info.LocalFile);
    // The attributes go in last through SetValue. One that shares a name with an entry above
    // replaces it, and one with an empty value removes it.
    for (const TJovHTMLPropertyRec& attribute : info.HTMLAttributes)
        SetValue(attribute.Name, attribute.Value);
    return GetText();
}

// Returns true when the tag has a type, either directly or after the legacy conversion. When it
// returns false for text that is not empty, the entries split from that text remain in the object.
bool TJovEditorTagUtilsClass::ParsePictureTag(const QString& Text) {
    SetText(Text);
    if (Text.isEmpty())
        return false;
    if (!GetValue(Key(M::TagKeyType)).isEmpty())
        return true;
    QString converted;
    if (!M::ConvertLegacyPictureTag(Text, converted))
        return false;
    SetText(converted);
    return true;
}

QString TJovEditorTagUtilsClass::GetVideoURL() {
    return GetValue(Key(M::TagKeyVideoURL));
}

int32_t TJovEditorTagUtilsClass::GetVideoHeight() {
    return GetInteger(Key(M::TagKeyVideoHeight), 0);
}

int32_t TJovEditorTagUtilsClass::GetVideoWidth() {
    return GetInteger(Key(M::TagKeyVideoWidth), 0);
}

// An empty address leaves out the URL entry, but both sizes are written even when they are 0.
QString TJovEditorTagUtilsClass::BuildVideoTag(const QString& Address, int32_t Height,
                                               int32_t Width) {
    Clear();
    SetValue(Key(M::TagKeyType), M::ItemKindWord(kJovItemVideoLink));
    SetValue(Key(M::TagKeyVersion), Key(M::TagVersion));
    SetValue(Key(M::TagKeyVideoURL), Address);
    SetInteger(Key(M::TagKeyVideoHeight), Height);
    SetInteger(Key(M::TagKeyVideoWidth), Width);
    return GetText();
}

void TJovEditorTagUtilsClass::ParseTag(const QString& Text) {
    SetText(Text);
}

QString TJovEditorTagUtilsClass::BuildEmoticonTag(IJovEmoticonInfo& Emoticon) {
    Clear();
    // The emoticon's link address is its extra text.
    const QString link = Emoticon.GetExtraText();
    const TKibEmoticonNameArray& names = Emoticon.GetNames();
    // The link decides the type: without one the emoticon is embedded, and the link entry below is
    // then left out.
    SetValue(Key(M::TagKeyType),
             M::ItemKindWord(link.isEmpty() ? kJovItemEmoEmbed : kJovItemEmoLink));
    SetValue(Key(M::TagKeyVersion), Key(M::TagVersion));
    SetInteger(Key(M::TagKeyPictureId), Emoticon.GetId());
    SetValue(Key(M::TagKeyName), names.isEmpty() ? QString() : names.first());
    SetValue(Key(M::TagKeyShortcut), Emoticon.GetAlias());
    SetValue(Key(M::TagKeyEmoticonLink), link);
    return GetText();
}

// Unlike ParsePictureTag it reports no result; a caller can check the outcome with IsEmoticonTag.
void TJovEditorTagUtilsClass::ParseEmoticonTag(const QString& Text) {
    SetText(Text);
    if (GetValue(Key(M::TagKeyType)).isEmpty())
        SetText(M::ConvertLegacyEmoticonTag(Text));
}

// Writes no version entry, unlike the picture, video and emoticon tags. GetHref finds an address
// only if the attributes brought one.
QString TJovEditorTagUtilsClass::BuildHyperlinkTag(const TJovHyperlinkInfoRec& Link) {
    Clear();
    SetValue(Key(M::TagKeyType), LinkKindWord(Link.LinkMarker));
    for (const TJovHTMLPropertyRec& attribute : Link.LinkAttributes)
        SetValue(attribute.Name, attribute.Value);
    return GetText();
}

void TJovEditorTagUtilsClass::ParseHyperlinkTag(const QString& Text) {
    SetText(Text);
    if (GetValue(Key(M::TagKeyType)).isEmpty())
        SetText(M::ConvertLegacyHyperlinkTag(Text));
}

// Kind 3 keeps its mail prefix in the result, while kind 4 loses its marker. Any other address, an
// empty one included, is returned unchanged with kind 0. Both prefixes are matched in exact letter
// case.
QString TJovEditorTagUtilsClass::GetHref(uint8_t& LinkKind) {
    QString href = GetValue(Key(M::TagKeyHref));
    LinkKind = 0;
    if (href.startsWith(Key(M::MailtoPrefix))) {
        LinkKind = 3;
    } else if (href.startsWith(Key(M::OriginLinkMarker))) {
        LinkKind = 4;
        // sizeof counts the closing null character of the marker, hence the - 1. This works only
        // while the marker is declared as an array, since a pointer would give its own size.
        href.remove(0, static_cast<qsizetype>(sizeof(M::OriginLinkMarker) - 1));
    }
    return href;
}

QString TJovEditorTagUtilsClass::GetText() const {
    return JoinDelimited(entries_);
}

void TJovEditorTagUtilsClass::SetText(const QString& text) {
    entries_ = SplitDelimited(text);
}

// Replaces the tag held by the object, so entries set before are lost. The groups are tested as
// ranges, so a code placed between the two bounds joins that group.
int32_t TJovEditorTagUtilsClass::GetItemGroup(const QString& text) {
    SetText(text);
    const int32_t kind = GetItemKind();
    if (kind >= kJovItemImgLocalAlbum && kind <= kJovItemImgInvalid)
        return kJovItemGroupImage;
    if (kind >= kJovItemLinkURL && kind <= kJovItemLinkEmail)
        return kJovItemGroupLink;
    return kJovItemGroupOther;
}

// Goes the opposite way to PictureKindWord. Both emoticon kinds give 5, so a picture built with
// kind 6 comes back as 5. A local album picture gives 0, and so does a tag with a missing or
// unrelated type.
uint8_t TJovEditorTagUtilsClass::GetPictureSourceKind() {
    switch (GetItemKind()) {
        case kJovItemImgOnlineAlbum:
            return 1;
        case kJovItemImgWebLink:
            return 2;
        case kJovItemImgLocalLink:
            return 4;
        case kJovItemEmoEmbed:
        case kJovItemEmoLink:
            return 5;
        case kJovItemImgInvalid:
            return 7;
        default:
            return 0;
    }
}

bool TJovEditorTagUtilsClass::IsEmoticonTag() {
    const int32_t kind = GetItemKind();
    return kind == kJovItemEmoEmbed || kind == kJovItemEmoLink;
}

QString TJovEditorTagUtilsClass::KindWord(int32_t code) {
    return M::ItemKindWord(code);
}

int32_t TJovEditorTagUtilsClass::KindCode(const QString& word) {
    return M::ItemKindCode(word);
}

// TextToBoolean reads back the words of all three styles, so the reader need not know which one
// was used.
QString TJovEditorTagUtilsClass::BooleanText(bool flag, uint8_t style) {
    switch (style) {
        case 1:
            return flag ? QStringLiteral("Y") : QStringLiteral("N");
        case 2:
            return flag ? QStringLiteral("True") : QStringLiteral("False");
        default:
            return flag ? QStringLiteral("1") : QStringLiteral("0");
    }
}

// Letter case counts: "True" is accepted, but "true", "y" and empty text raise EConvertError.
bool TJovEditorTagUtilsClass::TextToBoolean(const QString& text) {
    if (text == u"Y" || text == u"True" || text == u"1")
        return true;
    if (text == u"N" || text == u"False" || text == u"0")
        return false;
    throw EConvertError(QStringLiteral("Error converting string to boolean."));
}
