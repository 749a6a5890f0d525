#pragma once

// The attributes of the tag being read, as the parser hands them one by one:
// the rules of these providers look at several attributes of one tag.

#include "VeySitePages.h"

#include <QMap>
#include <QString>

namespace jbk_pages {

class TJbkTag {
public:
    void Add(const QString& tagName, int32_t position, const QString& attrName,
             const QString& attrValue) {
        if (position == 0 || tagName != name_) {
            name_ = tagName;
            attrs_.clear();
            fired_ = false;
        }
        attrs_.insert(attrName.toLower(), attrValue);
    }
    [[nodiscard]] bool Is(const char* tag) const { return vey_site_pages::Is(name_, tag); }
    [[nodiscard]] bool HasAttr(const char* attr) const {
        return attrs_.contains(QLatin1String(attr));
    }
    [[nodiscard]] QString Attr(const char* attr) const { return attrs_.value(QLatin1String(attr)); }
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

private:
    QString name_;
    bool fired_ = false;
    QMap<QString, QString> attrs_;
};

}  // namespace jbk_pages
