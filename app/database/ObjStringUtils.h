#pragma once

#include <QString>
#include <QStringList>

using TVeyStringArray = QStringList;

// Helpers for names and lists that the user typed; class operations only.
class TObjStringUtils {
public:
    TObjStringUtils() = delete;

    // The file-system path that a display name stands for (a path or a
    // "file:" address); empty when it names no file-system path.
    [[nodiscard]] static QString GetPathFromDisplayName(const QString& DisplayName);
    // Tries comma, then semicolon, then blank as the separator; double quotes
    // group an item, and so do apostrophes at the edges of an item.
    [[nodiscard]] static TVeyStringArray SplitList(const QString& Text);
    [[nodiscard]] static TVeyStringArray SplitBy(const QString& Text, QChar Separator);
};
