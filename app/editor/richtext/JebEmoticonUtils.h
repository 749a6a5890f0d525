#pragma once

#include "Exception.h"
#include "Interfaces.h"
#include "JovArticleTaskPropertiesIntf.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

struct IJovEmoticonInfo;
struct IHarrowinIntf;
struct IHarrowinEmoticon;

using TJovEmoticonInfoArray = QList<IPtr<IJovEmoticonInfo>>;

TARNWICK_DECLARE_EXCEPTION(EFCreateError, Exception);

// The program's two emoticon lists, filled from the image-resource library,
// each picture copied into the emoticon folder so that editors and exported
// HTML can refer to a file. UI thread only.
class TJebEmoticonUtils final : public TInterfacedObjectOf<IJebEmoticonUtils> {
public:
    // images nil: bind the loaded image-resource library.
    TJebEmoticonUtils(const QString& databaseRoot, const QString& folder,
                      IPtr<IHarrowinIntf> images = nullptr);
    ~TJebEmoticonUtils() override;
    TJebEmoticonUtils(const TJebEmoticonUtils&) = delete;
    TJebEmoticonUtils& operator=(const TJebEmoticonUtils&) = delete;

    // Raises EFCreateError when a picture file cannot be written.
    void Reload() override;

    // Each Find hands out the emoticon only when one was found.
    bool FindEmoticonById(int32_t id, IPtr<IJovEmoticonInfo>& emoticon);
    bool FindEmoticonByName(const QString& name, IPtr<IJovEmoticonInfo>& emoticon);
    bool FindEmoticonByFileName(const QString& fileName, IPtr<IJovEmoticonInfo>& emoticon);
    bool FindEmoticonByShortcut(const QString& shortcut, IPtr<IJovEmoticonInfo>& emoticon);
    bool FindEmoticonByAddress(const QString& address, IPtr<IJovEmoticonInfo>& emoticon) override;
    bool FindEmoticonByLocalFile(const QString& path, IPtr<IJovEmoticonInfo>& emoticon);

    [[nodiscard]] QString GetAddressByName(const QString& name);
    [[nodiscard]] QString GetAddressById(int32_t id);
    [[nodiscard]] bool IsShortcutEnding(QChar character) const;

    // The web addresses of the emoticon service, each ending with "/"; the
    // first one builds the addresses.
    [[nodiscard]] static QStringList DefaultHostPrefixes();
    void SetHostPrefixes(const QStringList& prefixes);
    [[nodiscard]] const QStringList& HostPrefixes() const { return hostPrefixes_; }

    [[nodiscard]] const QString& Folder() const { return folder_; }
    [[nodiscard]] const QString& DatabaseRoot() const { return databaseRoot_; }
    [[nodiscard]] const TJovEmoticonInfoArray& BuiltInList() const { return builtIn_; }
    [[nodiscard]] const TJovEmoticonInfoArray& SecondList() const { return second_; }

private:
    enum class Kind : uint8_t { Id, TagText, FurtherText, Name, FileName, Shortcut };

    void SetFolder(const QString& folder);
    void Fill(TJovEmoticonInfoArray& list, bool builtIn);
    IPtr<IJovEmoticonInfo> MakeEmoticon(IHarrowinEmoticon& entry);
    bool Find(bool builtIn, Kind kind, const QString& text, int nameIndex,
              IPtr<IJovEmoticonInfo>& emoticon);
    bool FindInBoth(Kind kind, const QString& text, IPtr<IJovEmoticonInfo>& emoticon);
    [[nodiscard]] int NameIndexLimit() const;
    [[nodiscard]] QString AddressOf(const IJovEmoticonInfo& emoticon) const;

    QString databaseRoot_;
    QString folder_;
    IPtr<IHarrowinIntf> images_;
    TJovEmoticonInfoArray builtIn_;
    TJovEmoticonInfoArray second_;
    QStringList hostPrefixes_;
};
