/*
 * Fills two emoticon lists from the image library and answers look-ups by id, name, file name,
 * shortcut, web address or local path. Loading an emoticon also writes its picture into the
 * emoticon folder, so the folder has to be set before the lists are filled. The Find methods scan
 * the lists in order, the built-in one first, and restore a picture file that has gone missing.
 * The methods that return an address only read the lists and never touch the disk.
 */
#include "JebEmoticonUtils.h"

#include "HarrowinIntf.h"
#include "KibDataType.h"
#include "KibLibraryGetters.h"
#include "ObjStringUtils.h"
#include "RichTextLog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Letter case is ignored in the text look-ups that go through here.
bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Written whole under another name and then renamed, so that a reader never
// sees a half-written picture.
void WritePictureFile(IHarrowinEmoticon& entry, const QString& path) {
    // Until commit the data sits in a temporary file. If GetPicture throws, the destructor
    // discards that file and a picture already at this path stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    entry.GetPicture(&file);
    // QSaveFile remembers a failed write and then refuses to commit, so a full disk during
    // GetPicture is reported here.
    if (!file.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
}

// The emoticon without its picture, for an entry the library no longer has.
IPtr<IJovEmoticonInfo> CopyWithoutPicture(IJovEmoticonInfo& source) {
    // The copy is a separate object, so a caller that changes it does not alter the list. Its
    // paths still name the file that is gone.
    IPtr<IJovEmoticonInfo> copy = MakeInterfaced<TJovEmoticonInfo>();
    copy->SetKind(source.GetKind());
    copy->SetId(source.GetId());
    copy->SetCode(source.GetCode());
    copy->SetNames(source.GetNames());
    copy->SetFileName(source.GetFileName());
    copy->SetAlias(source.GetAlias());
    copy->SetLocalPath(source.GetLocalPath());
    copy->SetCachePath(source.GetCachePath());
    copy->SetKeyword(source.GetKeyword());
    copy->SetExtraText(source.GetExtraText());
    copy->SetExtraValue1(source.GetExtraValue1());
    copy->SetExtraValue2(source.GetExtraValue2());
    return copy;
}

}  // namespace

// A failure to bind the library is only logged, but an EFCreateError from Reload leaves the
// constructor, and then no object exists.
TJebEmoticonUtils::TJebEmoticonUtils(const QString& databaseRoot, const QString& folder,
                                     IPtr<IHarrowinIntf> images)
    : databaseRoot_(databaseRoot),
      images_(std::move(images)),
      hostPrefixes_(DefaultHostPrefixes()) {
    if (!images_) {
        try {
            GetImageRes(images_);
        } catch (const std::exception& e) {
            // The editors work without emoticons; the lists stay empty.
            qCWarning(lcRichText) << "Emoticons unavailable:" << ExceptionMessage(e);
        }
    }
    // The folder must come first: MakeEmoticon reads folder_, and with an empty one it would set
    // no paths and write no files.
    SetFolder(folder);
    Reload();
}

TJebEmoticonUtils::~TJebEmoticonUtils() = default;

QStringList TJebEmoticonUtils::DefaultHostPrefixes() {
    return {QStringLiteral(TARNWICK_EMOTICON_HOST), QStringLiteral(TARNWICK_EMOTICON_HOST2)};
}

// Addresses are put together on request, so new prefixes take effect at once and no Reload is
// needed.
void TJebEmoticonUtils::SetHostPrefixes(const QStringList& prefixes) {
    hostPrefixes_ = prefixes;
}

// Stores the folder even when it cannot be created. That case is only logged here, and the first
// picture written to it then raises EFCreateError.
void TJebEmoticonUtils::SetFolder(const QString& folder) {
    QString path = TObjStringUtils::GetPathFromDisplayName(folder);
    // One trailing separator is dropped, so "C:/emo/" becomes "C:/emo". MakeEmoticon adds its own
    // "/", and FindEmoticonByLocalFile compares with a path that has none at its end. A lone "/"
    // is kept, as cutting it would leave an empty path.
    if (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    if (path.isEmpty())
        qCWarning(lcRichText) << "No emoticon folder for" << folder;
    else if (!QDir().mkpath(path))
        qCWarning(lcRichText) << "Cannot create the emoticon folder" << path;
    folder_ = path;
}

// Both lists are emptied before either is filled. If a picture cannot be written, the exception
// leaves the lists with the emoticons made up to that point.
void TJebEmoticonUtils::Reload() {
    builtIn_.clear();
    second_.clear();
    Fill(builtIn_, true);
    Fill(second_, false);
}

// Without a library the list stays empty. Null entries are left out, which lets the loops over the
// lists dereference each element without a test.
void TJebEmoticonUtils::Fill(TJovEmoticonInfoArray& list, bool builtIn) {
    if (!images_)
        return;
    THarrowinEmoticonArray entries;
    if (builtIn)
        images_->GetBuiltInEmoticons(0, entries);
    else
        images_->GetSecondEmoticons(0, entries);
    for (const IPtr<IHarrowinEmoticon>& entry : entries)
        if (entry)
            list.append(MakeEmoticon(*entry));
}

// Builds the list's object from a library entry and writes its file as a side effect. Find relies
// on that side effect to restore a deleted picture. The file takes the entry's first picture, the
// object in memory its second.
IPtr<IJovEmoticonInfo> TJebEmoticonUtils::MakeEmoticon(IHarrowinEmoticon& entry) {
    IPtr<IJovEmoticonInfo> emoticon = MakeInterfaced<TJovEmoticonInfo>();
    emoticon->SetKind(0);
    emoticon->SetId(entry.GetId());
    emoticon->SetCode(entry.GetTagText());
    emoticon->SetNames(entry.GetNames());
    emoticon->SetFileName(entry.GetFileName());
    emoticon->SetAlias(entry.GetShortcut());
    // Without a folder there is no file to refer to; nothing is written
    // outside it.
    if (!folder_.isEmpty()) {
        const QString path = folder_ + u'/' + entry.GetFileName();
        emoticon->SetLocalPath(path);
        emoticon->SetCachePath(path);
        WritePictureFile(entry, path);
    }
    auto picture = std::make_unique<QBuffer>();
    picture->open(QIODevice::ReadWrite);
    entry.GetSecondPicture(picture.get());
    // Writing left the position at the end of the buffer; without the rewind a reader would get no
    // data.
    picture->seek(0);
    emoticon->SetPicture(std::move(picture));
    emoticon->SetKeyword(entry.GetFurtherText());
    emoticon->SetExtraValue1(entry.GetValue1());
    emoticon->SetExtraValue2(entry.GetValue2());
    return emoticon;
}

// Returns the first match in one list. True means that the emoticon is known, not that its picture
// file exists. nameIndex chooses the name to compare for Kind::Name, and for each kind the name by
// which a lost entry is read again.
bool TJebEmoticonUtils::Find(bool builtIn, Kind kind, const QString& text, int nameIndex,
                             IPtr<IJovEmoticonInfo>& emoticon) {
    // toInt gives 0 for text that is no number. Without this flag such text would match an
    // emoticon whose id is 0.
    bool isNumber = false;
    const int32_t number = kind == Kind::Id ? text.toInt(&isNumber) : 0;
    auto matches = [&](IJovEmoticonInfo& e) {
        switch (kind) {
            case Kind::Id:
                return isNumber && e.GetId() == number;
            case Kind::TagText:
                return SameText(e.GetCode(), text);
            case Kind::FurtherText:
                return SameText(e.GetKeyword(), text);
            case Kind::Name:
                return nameIndex < e.GetNames().size() && SameText(e.GetNames()[nameIndex], text);
            case Kind::FileName:
                return SameText(e.GetFileName(), text);
            case Kind::Shortcut:
                return SameText(e.GetAlias(), text);
        }
        return false;
    };
    for (const IPtr<IJovEmoticonInfo>& candidate : builtIn ? builtIn_ : second_) {
        if (!matches(*candidate))
            continue;
        if (QFile::exists(candidate->GetCachePath())) {
            emoticon = candidate;
            return true;
        }
        // The file was removed behind our back: read the entry again, which
        // writes the file anew.
        const QString name = candidate->GetNames().value(nameIndex);
        // The new object goes to the caller only, and the list keeps its old one. Once the file is
        // back at the same path, the next search hands out the list's object again.
        IPtr<IHarrowinEmoticon> entry;
        const bool reread = images_ && (builtIn ? images_->GetBuiltInEmoticon(0, name, entry)
                                                : images_->GetSecondEmoticon(0, name, entry));
        emoticon = reread && entry ? MakeEmoticon(*entry) : CopyWithoutPicture(*candidate);
        return true;
    }
    return false;
}

// The second list is searched only when the built-in one has no match, so a built-in emoticon wins
// when both hold the same text.
bool TJebEmoticonUtils::FindInBoth(Kind kind, const QString& text,
                                   IPtr<IJovEmoticonInfo>& emoticon) {
    return Find(true, kind, text, 0, emoticon) || Find(false, kind, text, 0, emoticon);
}

// The first emoticon's count stands for all. If it has 2 names and another has 3, the third name
// is never searched; an emoticon with fewer names is covered by the bounds test in the searches.
int TJebEmoticonUtils::NameIndexLimit() const {
    // An empty built-in list leaves the second list's first emoticon to
    // tell how many names there are.
    if (!builtIn_.isEmpty())
        return int(builtIn_.first()->GetNames().size());
    if (!second_.isEmpty())
        return int(second_.first()->GetNames().size());
    return 0;
}

// The number travels as text because Find takes one text parameter for all kinds; it is turned
// back into a number there.
bool TJebEmoticonUtils::FindEmoticonById(int32_t id, IPtr<IJovEmoticonInfo>& emoticon) {
    return FindInBoth(Kind::Id, QString::number(id), emoticon);
}

// The name index is the outer loop, so a first name in the second list is found before a second
// name in the built-in list.
bool TJebEmoticonUtils::FindEmoticonByName(const QString& name, IPtr<IJovEmoticonInfo>& emoticon) {
    const int limit = NameIndexLimit();
    for (int index = 0; index < limit; ++index)
        if (Find(true, Kind::Name, name, index, emoticon) ||
            Find(false, Kind::Name, name, index, emoticon))
            return true;
    return false;
}

bool TJebEmoticonUtils::FindEmoticonByFileName(const QString& fileName,
                                               IPtr<IJovEmoticonInfo>& emoticon) {
    return FindInBoth(Kind::FileName, fileName, emoticon);
}

bool TJebEmoticonUtils::FindEmoticonByShortcut(const QString& shortcut,
                                               IPtr<IJovEmoticonInfo>& emoticon) {
    return FindInBoth(Kind::Shortcut, shortcut, emoticon);
}

// The prefix may stand anywhere in the address, and all that follows it is taken as the file name.
// With the prefix "host/", the address "x/host/a.gif" matches at 2, and 2 + 5 = 7 leaves "a.gif".
// The first prefix that occurs decides: if its file name is unknown, the later ones are not tried.
bool TJebEmoticonUtils::FindEmoticonByAddress(const QString& address,
                                              IPtr<IJovEmoticonInfo>& emoticon) {
    for (const QString& prefix : hostPrefixes_) {
        // An empty prefix would be found at position 0 of any address and would end the search
        // there.
        if (prefix.isEmpty())
            continue;
        const qsizetype at = address.indexOf(prefix, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        IPtr<IJovEmoticonInfo> found;
        if (!FindEmoticonByFileName(address.mid(at + prefix.size()), found))
            return false;
        emoticon = found;
        return true;
    }
    return false;
}

// Accepts only a file directly in the emoticon folder. A file of the same name elsewhere, or in a
// subfolder, is not an emoticon.
bool TJebEmoticonUtils::FindEmoticonByLocalFile(const QString& path,
                                                IPtr<IJovEmoticonInfo>& emoticon) {
    if (folder_.isEmpty())
        return false;
    const QFileInfo file(QDir::cleanPath(path));
    if (file.absolutePath() != folder_)
        return false;
    return FindEmoticonByFileName(file.fileName(), emoticon);
}

// With no prefixes set, value(0) is empty and the bare file name is returned.
QString TJebEmoticonUtils::AddressOf(const IJovEmoticonInfo& emoticon) const {
    return hostPrefixes_.value(0) + emoticon.GetFileName();
}

// Searches in the same order as FindEmoticonByName but skips the file check, so it works for an
// emoticon whose picture is missing. An unknown name gives an empty string.
QString TJebEmoticonUtils::GetAddressByName(const QString& name) {
    const int limit = NameIndexLimit();
    for (int index = 0; index < limit; ++index)
        for (const TJovEmoticonInfoArray* list : {&builtIn_, &second_})
            for (const IPtr<IJovEmoticonInfo>& e : *list)
                if (index < e->GetNames().size() && SameText(e->GetNames()[index], name))
                    return AddressOf(*e);
    return {};
}

QString TJebEmoticonUtils::GetAddressById(int32_t id) {
    for (const TJovEmoticonInfoArray* list : {&builtIn_, &second_})
        for (const IPtr<IJovEmoticonInfo>& e : *list)
            if (e->GetId() == id)
                return AddressOf(*e);
    return {};
}

// The test for an empty alias must come first, since back() needs at least one character. An alias
// ":)" makes this true for ")".
bool TJebEmoticonUtils::IsShortcutEnding(QChar character) const {
    for (const TJovEmoticonInfoArray* list : {&builtIn_, &second_})
        for (const IPtr<IJovEmoticonInfo>& e : *list)
            if (!e->GetAlias().isEmpty() && e->GetAlias().back() == character)
                return true;
    return false;
}
