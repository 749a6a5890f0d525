#pragma once

// The item tags the rich-text editor keeps in its items: "name=value"
// entries joined by "|". An entry that holds "|" or a double quote is written
// in double quotes, inner quotes doubled, so addresses with query texts
// survive.

#include "Interfaces.h"
#include "JovArticlePictureRecords.h"
#include "JovEditorTypes.h"

#include <QList>
#include <QPair>
#include <QString>

class TJovRVTag {
public:
    TJovRVTag() = default;
    explicit TJovRVTag(const QString& text) { SetText(text); }

    void SetText(const QString& text);
    [[nodiscard]] QString GetText() const;
    void Clear() { entries_.clear(); }

    [[nodiscard]] int Count() const { return static_cast<int>(entries_.size()); }
    [[nodiscard]] const QString& NameAt(int index) const { return entries_[index].first; }
    [[nodiscard]] const QString& ValueAt(int index) const { return entries_[index].second; }
    // Names are looked up without case.
    [[nodiscard]] QString Value(const QString& name) const;
    [[nodiscard]] int Integer(const QString& name, int fallback) const;
    // An empty value removes the entry.
    void SetValue(const QString& name, const QString& value);
    void Append(const QString& name, const QString& value) { entries_.append({name, value}); }

    [[nodiscard]] QString Kind() const;
    // The kind code of the current "jebttype" (0 when unknown).
    [[nodiscard]] int KindCode() const;
    // Image group 1, link group 0, other 2.
    [[nodiscard]] int Group() const;
    [[nodiscard]] bool IsEmoticon() const;

private:
    QList<QPair<QString, QString>> entries_;
};

namespace JovRVTags {

// Loads a picture tag, converting the legacy "[pic" form.
[[nodiscard]] TJovRVTag ParsePicture(const QString& text);
[[nodiscard]] TJovRVTag ParseHyperlink(const QString& text);

[[nodiscard]] QString BuildPicture(const TJovArticlePictureRec& picture);
[[nodiscard]] QString BuildEmoticon(IJovEmoticonInfo& emoticon);
[[nodiscard]] QString BuildHyperlink(const TJovHyperlinkInfoRec& link);
[[nodiscard]] QString BuildVideo(const QString& address, int height, int width);

// Source kind of a picture tag's "jebttype".
[[nodiscard]] uint8_t PictureSourceKind(const TJovRVTag& tag);

}  // namespace JovRVTags
