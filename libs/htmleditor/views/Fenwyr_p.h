/*
 * Carries addresses and attributes between the view's records and the variant lists that the page
 * understands: ToList on the way out, FromList on the way back. Raise calls an event handler while
 * it holds the lock that EventLock keeps for that event. The functions are inline, so the source
 * files that include them share one set of locks.
 */
#pragma once

// What the WYSIWYG view's source files share: its markers, the event locks
// and the conversions of addresses and attribute lists.

#include "JebEditorTextUtils.h"
#include "JebHTMLEditorIds.h"
#include "JovArticlePictureRecords.h"
#include "JovEditorTypes.h"

#include <QString>
#include <QUrl>
#include <QVariantList>
#include <array>
#include <mutex>

namespace FenwyrInternal {

inline constexpr auto kCaret = QLatin1StringView(JebHTMLEditorIds::CaretMarkerId);
// Marks the EMBED elements that were there before a media insertion.
inline constexpr char kMediaFlagValue[] = "7C2E94B05A";
inline constexpr int kSnapshotWaitMs = 30000;

inline QString NewDocumentMarker() {
    return QLatin1StringView(JebHTMLEditorIds::NewDocumentMarkerId) + u'}';
}

// One lock per event, shared by every view; the state and context-menu
// events share one.
enum TEventLock {
    kLockCaret,
    kLockFont,
    kLockParagraph,
    kLockEmoticonKey,
    kLockFindEmoticon,
    kLockChange,
    kLockEnter,
    kLockExit,
    kLockStateAndMenu,
    kLockCount
};

// The locks are recursive, so a handler may cause the same event again on its own thread. The
// index is not checked: kLockCount is the size and no valid argument.
inline std::recursive_mutex& EventLock(TEventLock which) {
    static std::array<std::recursive_mutex, kLockCount> locks;
    return locks[which];
}

template <class Handler, class... Args>
inline void Raise(TEventLock lock, const Handler& handler, Args&&... args) {
    // An empty handler returns before the lock is taken. Otherwise the lock is held for the whole
    // call, so a slow handler delays the other views.
    if (!handler)
        return;
    std::lock_guard guard(EventLock(lock));
    handler(std::forward<Args>(args)...);
}

// "page.html" is made a local address, while "mailto:x", "#top" and an empty string come back
// unchanged.
inline QString Prefixed(const QString& address) {
    if (address.isEmpty() || address.contains(u':') || address.startsWith(u'#'))
        return address;
    return MakeLocalLinkAddress(address);
}

// The order of the tests decides: "file:a.htm#part" gives 1 and not 2, because the file test comes
// before the one for '#'.
inline uint8_t LinkKindOf(const QString& address, bool namedWithoutAddress) {
    if (address.toUpper().contains(u"[P:"))
        return 4;
    if (address.contains(u"mailto:", Qt::CaseInsensitive))
        return 3;
    if (namedWithoutAddress && address.isEmpty())
        return 2;
    if (address.contains(u"file:", Qt::CaseInsensitive))
        return 1;
    if (address.contains(u'#'))
        return 2;
    return 0;
}

inline constexpr std::array<int, 7> kPointSizes{8, 10, 12, 14, 18, 24, 36};

// The size is the place in the table plus one: 14 points gives 4. A value between the steps, such
// as 13, gives -1 and is not rounded.
inline int HtmlSizeOf(int points) {
    for (size_t i = 0; i < kPointSizes.size(); ++i) {
        if (kPointSizes[i] == points)
            return static_cast<int>(i) + 1;
    }
    return -1;
}

inline QVariantList ToList(const TJovHTMLPropertiesArray& properties, bool prefixHref) {
    QVariantList list;
    for (const TJovHTMLPropertyRec& p : properties) {
        QString value = p.Value;
        if (prefixHref && p.Name.compare(u"href", Qt::CaseInsensitive) == 0)
            value = Prefixed(value);
        list.append(QVariant(QVariantList{p.Name, value}));
    }
    return list;
}

inline TJovHTMLPropertiesArray FromList(const QVariant& value) {
    TJovHTMLPropertiesArray properties;
    for (const QVariant& item : value.toList()) {
        // An entry that is not exactly a name and a value is skipped, so the result can be shorter
        // than the list.
        const QVariantList pair = item.toList();
        if (pair.size() != 2)
            continue;
        TJovHTMLPropertyRec p{pair[0].toString(), pair[1].toString()};
        if (p.Name.compare(u"href", Qt::CaseInsensitive) == 0 ||
            p.Name.compare(u"src", Qt::CaseInsensitive) == 0)
            p.Value = CleanLinkAddress(p.Value);
        properties.append(p);
    }
    return properties;
}

inline QString LocalFileOf(const QString& address) {
    if (!address.startsWith(u"file:", Qt::CaseInsensitive))
        return {};
    return QUrl(address).toLocalFile();
}

// A local emoticon picture as a file address, so that the page shows it.
inline QString EmoticonAddress(const IJovEmoticonInfo& emoticon) {
    const QString& path = emoticon.GetCachePath();
    return path.startsWith(u'/') ? QUrl::fromLocalFile(path).toString() : path;
}

}  // namespace FenwyrInternal
