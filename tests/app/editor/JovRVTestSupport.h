#pragma once

#include "../../support/program_state/TestWidgetApp.h"

#include "JovEditorTagUtils.h"
#include "JovEditorTypes.h"
#include "JovRVItems.h"

#include <QBuffer>
#include <QImage>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// A small picture file for the editor to load.
inline QString WritePicture(const QString& folder, const QString& name, QColor color, int width = 8,
                            int height = 6) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    const QString file = folder + QLatin1Char('/') + name;
    image.save(file, "PNG");
    return file;
}

// One value of an item tag or link tag.
inline QString TagValue(const QString& tagText, const QString& name) {
    TJovEditorTagUtilsClass tag;
    tag.SetText(tagText);
    return tag.GetValue(name);
}

inline QTextCharFormat TestItem(JovRVItems::Kind kind, const QString& itemText) {
    QTextCharFormat format;
    format.setObjectType(JovRVItems::ObjectType);
    format.setProperty(JovRVItems::PropKind, static_cast<int>(kind));
    format.setProperty(JovRVItems::PropItemText, itemText);
    return format;
}

// Item texts and link tags of every item and link run, in document order.
inline QStringList ItemTexts(const QTextDocument& document) {
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString item = format.stringProperty(JovRVItems::PropItemText);
            const QString link = format.stringProperty(JovRVItems::PropLinkTag);
            if (!item.isEmpty() || !link.isEmpty())
                texts.append(item + QStringLiteral(" / ") + link);
        }
    }
    return texts;
}

class TTestEmoticon final : public TInterfacedObjectOf<IJovEmoticonInfo> {
public:
    TTestEmoticon(int id, const QString& shortcut, const QString& file)
        : id_(id), shortcut_(shortcut), file_(file), names_{QStringLiteral("smile")} {}
    uint8_t GetKind() const override { return 0; }
    int32_t GetId() const override { return id_; }
    const QString& GetCode() const override { return empty_; }
    TKibEmoticonNameArray& GetNames() override { return names_; }
    const QString& GetFileName() const override { return file_; }
    const QString& GetAlias() const override { return shortcut_; }
    const QString& GetLocalPath() const override { return file_; }
    const QString& GetCachePath() const override { return file_; }
    QBuffer* GetPicture() override { return nullptr; }
    const QString& GetKeyword() const override { return empty_; }
    const QString& GetExtraText() const override { return empty_; }
    int32_t GetExtraValue1() const override { return 0; }
    int32_t GetExtraValue2() const override { return 0; }
    void SetKind(uint8_t) override {}
    void SetId(int32_t) override {}
    void SetCode(const QString&) override {}
    void SetNames(const TKibEmoticonNameArray&) override {}
    void SetFileName(const QString&) override {}
    void SetAlias(const QString&) override {}
    void SetLocalPath(const QString&) override {}
    void SetCachePath(const QString&) override {}
    void SetPicture(std::unique_ptr<QBuffer>) override {}
    void SetKeyword(const QString&) override {}
    void SetExtraText(const QString&) override {}
    void SetExtraValue1(int32_t) override {}
    void SetExtraValue2(int32_t) override {}

private:
    int id_;
    QString shortcut_, file_, empty_;
    TKibEmoticonNameArray names_;
};
