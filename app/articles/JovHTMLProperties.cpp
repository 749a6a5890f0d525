#include "JovHTMLProperties.h"

#include <QFileInfo>

QString TJovHTMLProperties::GetValue(const QString& Name) const {
    for (const TJovHTMLPropertyRec& p : properties_) {
        if (p.Name.compare(Name, Qt::CaseInsensitive) == 0)
            return p.Value;
    }
    return {};
}

int32_t TJovHTMLProperties::GetIntValue(const QString& Name) const {
    return GetValue(Name).trimmed().toInt();
}

void TJovHTMLProperties::SetValue(const QString& Name, const QString& Value) {
    for (qsizetype i = 0; i < properties_.size(); ++i) {
        if (properties_[i].Name.compare(Name, Qt::CaseInsensitive) != 0)
            continue;
        if (Value.isEmpty())
            properties_.removeAt(i);
        else
            properties_[i].Value = Value;
        return;
    }
    if (!Value.isEmpty())
        properties_.append(TJovHTMLPropertyRec{Name, Value});
}

void TJovHTMLProperties::SetIntValue(const QString& Name, int32_t Value) {
    SetValue(Name, QString::number(Value));
}

void TJovHTMLProperties::GetNonEmptyProperties(TJovHTMLPropertiesArray& Properties) const {
    Properties.clear();
    for (const TJovHTMLPropertyRec& p : properties_) {
        if (!p.Value.isEmpty())
            Properties.append(p);
    }
}

uint8_t TJovHTMLProperties::GetLinkKind(QString& Link) {
    // The prefixes are matched as written: "MAILTO:" alone is no mail link.
    const QString text = Link.trimmed();
    if (text.startsWith(QStringLiteral("mailto:")))
        return kJovLinkMail;
    if (text.startsWith(u'#'))
        return kJovLinkBookmark;
    if (text.startsWith(QStringLiteral("file:/")) || (!text.isEmpty() && QFileInfo(text).isFile()))
        return kJovLinkLocalFile;
    if (text.contains(u'@'))
        return kJovLinkMail;
    return kJovLinkWeb;
}
