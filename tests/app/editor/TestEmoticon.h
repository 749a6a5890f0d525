/*
 * Stands in for a real emoticon behind IJovEmoticonInfo, so tests can drive code that takes one
 * without a store. A test writes the public fields directly, and the getters hand them back by
 * reference. Kind, code, keyword, picture and the two extra values have no field and stay at zero,
 * empty or null.
 */
#pragma once

// An emoticon whose fields a test fills in; its setters change nothing.

#include "Interfaces.h"
#include "JovEditorTypes.h"

#include <QBuffer>
#include <QString>

class TTestEmoticonInfo final : public TInterfacedObjectOf<IJovEmoticonInfo> {
public:
    int32_t Id = 0;
    TKibEmoticonNameArray Names;
    QString FileName;
    QString Alias;
    QString LocalPath;
    QString CachePath;
    QString ExtraText;

    uint8_t GetKind() const override { return 0; }
    int32_t GetId() const override { return Id; }
    const QString& GetCode() const override { return empty_; }
    // Hands out the field itself, so a caller can change Names through it although SetNames does
    // nothing.
    TKibEmoticonNameArray& GetNames() override { return Names; }
    const QString& GetFileName() const override { return FileName; }
    const QString& GetAlias() const override { return Alias; }
    const QString& GetLocalPath() const override { return LocalPath; }
    const QString& GetCachePath() const override { return CachePath; }
    QBuffer* GetPicture() override { return nullptr; }
    const QString& GetKeyword() const override { return empty_; }
    const QString& GetExtraText() const override { return ExtraText; }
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
    // The buffer passed in is destroyed with the parameter, and GetPicture goes on returning null.
    void SetPicture(std::unique_ptr<QBuffer>) override {}
    void SetKeyword(const QString&) override {}
    void SetExtraText(const QString&) override {}
    void SetExtraValue1(int32_t) override {}
    void SetExtraValue2(int32_t) override {}

private:
    // The getters return references, so the empty text has to be a member that lives as long as
    // the object.
    QString empty_;
};
