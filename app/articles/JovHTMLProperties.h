#pragma once

#include "JovArticlePictureRecords.h"

#include <QString>

// Link kinds of GetLinkKind.
inline constexpr uint8_t kJovLinkWeb = 0;
inline constexpr uint8_t kJovLinkLocalFile = 1;
inline constexpr uint8_t kJovLinkBookmark = 2;
inline constexpr uint8_t kJovLinkMail = 3;

// The attributes of one HTML tag, by name (compared without case).
class TJovHTMLProperties {
public:
    TJovHTMLProperties() = default;
    explicit TJovHTMLProperties(TJovHTMLPropertiesArray properties)
        : properties_(std::move(properties)) {}

    [[nodiscard]] QString GetValue(const QString& Name) const;
    [[nodiscard]] int32_t GetIntValue(const QString& Name) const;  // 0 when absent or no number
    // Sets or appends; an empty text removes the attribute.
    void SetValue(const QString& Name, const QString& Value);
    void SetIntValue(const QString& Name, int32_t Value);
    void GetNonEmptyProperties(TJovHTMLPropertiesArray& Properties) const;
    // In this order: 3 mail ("mailto:"), 2 bookmark ("#"), 1 local file
    // ("file:/" or an existing file), 3 mail (an at sign), 0 web.
    [[nodiscard]] static uint8_t GetLinkKind(QString& Link);

    [[nodiscard]] const TJovHTMLPropertiesArray& Properties() const { return properties_; }
    void SetProperties(const TJovHTMLPropertiesArray& Properties) { properties_ = Properties; }

private:
    TJovHTMLPropertiesArray properties_;
};
