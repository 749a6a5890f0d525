#pragma once

// The attributes of the start tag being read: the parser hands them over one
// by one, and some rules need several of the same tag.

#include "VeySitePages.h"

#include <QHash>
#include <QString>

struct TVeySiteTag {
    QString Name;
    QHash<QString, QString> Attributes;  // lower-case names

    void Add(const QString& tag, int32_t position, const QString& name, const QString& value) {
        if (position == 0 || tag != Name) {
            Name = tag;
            Attributes.clear();
            fired_ = false;
        }
        Attributes.insert(name.toLower(), value);
    }
    [[nodiscard]] bool Is(const char* tag) const { return vey_site_pages::Is(Name, tag); }
    [[nodiscard]] bool HasAttr(const char* attr) const {
        return Attributes.contains(QLatin1String(attr));
    }
    [[nodiscard]] QString Attr(const char* attr) const {
        return Attributes.value(QLatin1String(attr));
    }
    [[nodiscard]] bool AttrIs(const char* attr, const char* value) const {
        return HasAttr(attr) && vey_site_pages::Is(Attr(attr), value);
    }
    // True once per tag: a rule that has what it needs acts on it once.
    [[nodiscard]] bool Fire() {
        if (fired_)
            return false;
        fired_ = true;
        return true;
    }
    // True once per tag: when the attribute just read completes the pair of
    // key (whose value is keyValue, any case) and want; value is want's.
    bool Completes(const QString& attr, const char* key, const char* keyValue, const char* want,
                   QString& value) const {
        const QString k = QLatin1String(key);
        const QString w = QLatin1String(want);
        if (!Attributes.contains(k) || !Attributes.contains(w) ||
            Attributes.value(k).compare(QLatin1String(keyValue), Qt::CaseInsensitive) != 0)
            return false;
        if (attr.compare(k, Qt::CaseInsensitive) != 0 && attr.compare(w, Qt::CaseInsensitive) != 0)
            return false;
        value = Attributes.value(w);
        return true;
    }

private:
    bool fired_ = false;
};

// The form attributes of the start tag being read, for rules that need
// several of them in whatever order they come.
struct TVeyFormTagLatch {
    QString Name;
    QString Id;
    QString Value;  // null until the tag has one
    bool Checked = false;
    bool Selected = false;

    void Reset() { *this = TVeyFormTagLatch{}; }
    void Take(const QString& attr, const QString& value) {
        if (vey_site_pages::Is(attr, "name"))
            Name = value;
        else if (vey_site_pages::Is(attr, "id"))
            Id = value;
        else if (vey_site_pages::Is(attr, "value"))
            Value = value;
        else if (vey_site_pages::Is(attr, "checked"))
            Checked = true;
        else if (vey_site_pages::Is(attr, "selected"))
            Selected = true;
    }
};

#include <QRegularExpression>

// The page's own text between the start tag that opens matches and the
// first place close matches after it (both patterns, any case; withOpen
// keeps the start tag itself): pieces of
// markup as written, since the parser hands text pieces over decoded.
[[nodiscard]] inline QString VeyMarkupBetween(const QString& page, const QString& opens,
                                              const QString& close, bool withOpen = false) {
    const QRegularExpression start(opens, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch open = start.match(page);
    if (!open.hasMatch())
        return {};
    const QRegularExpression end(close, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch shut = end.match(page, open.capturedEnd());
    const qsizetype to = shut.hasMatch() ? shut.capturedStart() : page.size();
    const qsizetype from = withOpen ? open.capturedStart() : open.capturedEnd();
    return page.mid(from, to - from);
}
