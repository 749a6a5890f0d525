// Records and interfaces that the program and both editors share: the
// default fonts and an emoticon's description.
#pragma once

#include "Interfaces.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QBuffer;

struct TJovDefaultFontInfoRec {
    QString Name;
    int32_t Size = 0;
    int32_t Color = 0;  // a Windows colour: 0x00BBGGRR, or a system colour
};

// SetDefaultFont takes both fonts at once. Fill the record with GetDefaultFont before changing one
// of them, or the other is passed with an empty name and size 0.
struct TJovDefaultFontRec {
    TJovDefaultFontInfoRec ShownFont;
    TJovDefaultFontInfoRec StoredFont;
};

using TKibEmoticonNameArray = QStringList;

// IJovEmoticonInfo is a value: any thread may read it; no events.
struct IJovEmoticonInfo : IInterface {
    [[nodiscard]] virtual uint8_t GetKind() const = 0;
    [[nodiscard]] virtual int32_t GetId() const = 0;
    [[nodiscard]] virtual const QString& GetCode() const = 0;
    // Returns a modifiable reference, so a change to the list reaches the emoticon without
    // SetNames. Copy the list before altering it for other purposes.
    [[nodiscard]] virtual TKibEmoticonNameArray& GetNames() = 0;
    [[nodiscard]] virtual const QString& GetFileName() const = 0;
    [[nodiscard]] virtual const QString& GetAlias() const = 0;
    [[nodiscard]] virtual const QString& GetLocalPath() const = 0;
    [[nodiscard]] virtual const QString& GetCachePath() const = 0;
    // Lends the buffer: the caller must not delete it, nor keep the pointer across a call to
    // SetPicture. Reading moves a QBuffer's position, so seek to 0 first.
    [[nodiscard]] virtual QBuffer* GetPicture() = 0;
    [[nodiscard]] virtual const QString& GetKeyword() const = 0;
    [[nodiscard]] virtual const QString& GetExtraText() const = 0;
    [[nodiscard]] virtual int32_t GetExtraValue1() const = 0;
    [[nodiscard]] virtual int32_t GetExtraValue2() const = 0;
    // The promise about threads covers reading only, so finish all the setters before handing the
    // object to another thread.
    virtual void SetKind(uint8_t value) = 0;
    virtual void SetId(int32_t value) = 0;
    virtual void SetCode(const QString& value) = 0;
    virtual void SetNames(const TKibEmoticonNameArray& value) = 0;
    virtual void SetFileName(const QString& value) = 0;
    virtual void SetAlias(const QString& value) = 0;
    virtual void SetLocalPath(const QString& value) = 0;
    virtual void SetCachePath(const QString& value) = 0;
    // Ownership passes to the emoticon, and the caller's pointer is empty afterwards.
    virtual void SetPicture(std::unique_ptr<QBuffer> value) = 0;
    virtual void SetKeyword(const QString& value) = 0;
    virtual void SetExtraText(const QString& value) = 0;
    virtual void SetExtraValue1(int32_t value) = 0;
    virtual void SetExtraValue2(int32_t value) = 0;
};
