#pragma once

// Takes clipboard HTML apart without raising: the byte offsets of an
// "HTML Format" block when present and sane, else the fragment markers.
// The system library's clipboard and the editing engine both read it.

#include <QByteArray>
#include <QString>

#include <algorithm>

struct TJebClipboardHTMLParts {
    QString SourceURL;    // as written after "SourceURL:", trimmed
    QByteArray Before;    // from the start of the HTML to the fragment
    QByteArray Fragment;  // the copied fragment
    QByteArray After;     // from the fragment's end to the end of the HTML
    bool Found = false;   // a fragment was found, by offsets or by markers
};

namespace JebClipboardHTML {

enum class TOffsets { Taken, NoBlock, Missing, NotANumber, Unfit };

// The value after a header name: "-1" or a run of decimal digits; text
// holds what was read.
inline TOffsets HeaderValue(const QByteArray& data, const char* name, qsizetype& value,
                            QByteArray& text) {
    const qsizetype at = data.indexOf(name);
    if (at < 0)
        return TOffsets::Missing;
    qsizetype i = at + qstrlen(name);
    const qsizetype start = i;
    if (i < data.size() && data[i] == '-')
        ++i;
    while (i < data.size() && data[i] >= '0' && data[i] <= '9')
        ++i;
    text = data.mid(start, i - start);
    bool ok = false;
    value = static_cast<qsizetype>(text.toLongLong(&ok));
    return ok ? TOffsets::Taken : TOffsets::NotANumber;
}

inline QString SourceURL(const QByteArray& data) {
    const QByteArray name = "sourceurl:";
    const qsizetype at = data.toLower().indexOf(name);
    if (at < 0)
        return {};
    qsizetype end = at + name.size();
    while (end < data.size() && data[end] != '\r' && data[end] != '\n')
        ++end;
    return QString::fromUtf8(data.mid(at + name.size(), end - at - name.size())).trimmed();
}

// The offsets of an "HTML Format" block; parts is filled only when they
// are taken. badText holds an offset that is not a number.
inline TOffsets ByOffsets(const QByteArray& data, TJebClipboardHTMLParts& parts,
                          QByteArray* badText = nullptr) {
    if (!data.startsWith("Version:"))
        return TOffsets::NoBlock;
    const char* names[] = {"StartHTML:", "EndHTML:", "StartFragment:", "EndFragment:"};
    qsizetype values[4] = {};
    for (int i = 0; i < 4; ++i) {
        QByteArray text;
        const TOffsets read = HeaderValue(data, names[i], values[i], text);
        if (read == TOffsets::Taken)
            continue;
        if (badText)
            *badText = text;
        return read;
    }
    const auto [startHTML, endHTML, startFragment, endFragment] = values;
    const qsizetype start = startHTML == -1 ? startFragment : startHTML;
    // Programs that pad the block leave End beyond the data; the offsets
    // are otherwise taken only when they lie inside it in order.
    const qsizetype end = std::min(endHTML == -1 ? endFragment : endHTML, data.size());
    if (start < 0 || start > startFragment || startFragment > endFragment || endFragment > end)
        return TOffsets::Unfit;
    parts = {};
    parts.SourceURL = SourceURL(data);
    parts.Before = data.mid(start, startFragment - start);
    parts.Fragment = data.mid(startFragment, endFragment - startFragment);
    parts.After = data.mid(endFragment, end - endFragment);
    parts.Found = true;
    return TOffsets::Taken;
}

// The fragment between "<!--StartFragment-->" and "<!--EndFragment-->", in
// any case; the markers stay with Before and After.
inline TJebClipboardHTMLParts ByMarkers(const QByteArray& html) {
    TJebClipboardHTMLParts parts;
    parts.SourceURL = SourceURL(html);
    const QByteArray lower = html.toLower();  // ASCII only: offsets stay
    const QByteArray startMarker = "<!--startfragment-->";
    const QByteArray endMarker = "<!--endfragment-->";
    const qsizetype start = lower.indexOf(startMarker);
    const qsizetype end = start < 0 ? -1 : lower.indexOf(endMarker, start + startMarker.size());
    if (end < 0)
        return parts;
    parts.Before = html.left(start + startMarker.size());
    parts.Fragment = html.mid(start + startMarker.size(), end - start - startMarker.size());
    parts.After = html.mid(end);
    parts.Found = true;
    return parts;
}

}  // namespace JebClipboardHTML

inline TJebClipboardHTMLParts SplitClipboardHTML(const QByteArray& data) {
    TJebClipboardHTMLParts parts;
    if (JebClipboardHTML::ByOffsets(data, parts) == JebClipboardHTML::TOffsets::Taken)
        return parts;
    return JebClipboardHTML::ByMarkers(data);
}
