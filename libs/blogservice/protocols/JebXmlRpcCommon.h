#pragma once

#include "DateTime.h"

#include <QString>

class TJebXmlRpcCommon {
public:
    // The same instant in UTC and in the machine's local time; "no date"
    // stays as it is.
    [[nodiscard]] static TDateTime LocalToUtc(TDateTime local);
    [[nodiscard]] static TDateTime UtcToLocal(TDateTime utc);
    // yyyymmddThh:mm:ssZ from the value as it stands (no zone shift).
    [[nodiscard]] static QString DateTimeToISO8601(TDateTime value);
    // Reads the compact and the extended ISO 8601 forms and the RFC 822 form;
    // an empty or unreadable text gives the current time.
    [[nodiscard]] static TDateTime ISO8601ToDateTime(const QString& text);
    // Strict form of the above: false when the text holds no readable date.
    [[nodiscard]] static bool TryISO8601ToDateTime(const QString& text, TDateTime& value);
    [[nodiscard]] static QString GetTagValue(const QString& document, const QString& tagName);
    [[nodiscard]] static QString EscapeText(const QString& text);
    [[nodiscard]] static QString UnescapeText(const QString& text);
};
