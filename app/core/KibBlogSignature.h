#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// One signature of the built-in table, as a post carries it.
struct TKibBlogSignatureEntry {
    int32_t Id = -1;  // -1: no signature
    QString Caption;
    QString Text;
    QString Link;
    uint8_t SizeMark = 0;
    uint8_t IconSize = 0;  // 0 large, 1 medium, 2 small, 3 none
    QString Extra;
};

// The built-in signatures and the user's stored choice of one.
class TKibBlogSignature {
public:
    // The address a signature links to.
    static void SetLink(const QString& link);

    [[nodiscard]] static int Count();
    // The entries with a caption, in table order; their position is the
    // table index.
    [[nodiscard]] static QStringList GetCaptions();
    [[nodiscard]] static TKibBlogSignatureEntry BuildBlogSignature(int index);
    // -1 for -1 and for ids the table does not hold.
    [[nodiscard]] static int IndexOfId(int32_t id);
    [[nodiscard]] static int GetSelectedIndex();
    static void SetSelectedIndex(int index);
    [[nodiscard]] static uint8_t GetIconSize();
    static void SetIconSize(uint8_t size);
};
