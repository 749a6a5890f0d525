#pragma once

#include "HolvaneIntf.h"

#include <mutex>

class TJebEncryptUtilClass;
class TJebSystemPath;
class TJebSystemUtil;

// The process-wide system service; most operations forward to the
// encryption, path and utility objects, each created on first use.
class THolvane : public TInterfacedObjectOf<IHolvane> {
public:
    THolvane();
    ~THolvane() override;

    void SetHostKind(uint8_t Value) override;
    uint8_t GetHostKind() override;
    void GetFileDigest(const QString& FileName, uint8_t Kind, QString& Result) override;
    void GetStreamDigest(QIODevice* Stream, uint8_t Kind, QString& Result) override;
    void GetTextDigest(const QString& Text, uint8_t Kind, QString& Result) override;
    void GetFileMD5(const QString& FileName, QString& Result) override;
    void GetStreamMD5(QIODevice* Stream, QString& Result) override;
    void GetTextMD5(const QString& Text, bool UseUTF8, QString& Result) override;
    void GetFileSHA1(const QString& FileName, QString& Result) override;
    void GetStreamSHA1(QIODevice* Stream, QString& Result) override;
    void GetTextSHA1(const QString& Text, bool UseUTF8, QString& Result) override;
    void Base64Encode(const QString& Text, QString& Result) override;
    void Base64Decode(const QString& Text, QString& Result) override;
    bool DecryptText(const QString& CipherText, QString& PlainText) override;
    bool DecryptTextWithKey(const QString& CipherText, const QString& PassPhrase,
                            QString& PlainText) override;
    bool EncryptText(const QString& PlainText, QString& CipherText) override;
    bool EncryptTextWithKey(const QString& PlainText, const QString& PassPhrase,
                            QString& CipherText) override;
    void EncryptText3DES(const QString& PlainText, const QString& PassPhrase,
                         QString& CipherText) override;
    void SetMasterFolder(const QString& Name) override;
    void GetWindowsFolder(QString& Result) override;
    void GetSystemFolder(QString& Result) override;
    void GetAppDataFolder(QString& Result) override;
    void GetDocumentsFolder(QString& Result) override;
    void GetPicturesFolder(QString& Result) override;
    void GetDesktopFolder(QString& Result) override;
    void GetProgramsFolder(QString& Result) override;
    void GetStartupFolder(QString& Result) override;
    void GetTempFolder(QString& Result) override;
    void GetProgramFolder(QString& Result) override;
    bool ForceFolder(const QString& Path) override;
    void GetDatabaseFolder(QString& Result) override;
    void GetUserDataFolder(QString& Result) override;
    void GetTempWorkFolder(QString& Result) override;
    void GetCacheFolder(QString& Result) override;
    void GetPictureCacheFolder(QString& Result) override;
    void CreateUniqueTempFolder(const QString& BaseFolder, QString& Folder) override;
    bool RemoveFolder(const QString& Path) override;
    void NewGuidText(bool WithoutHyphens, QString& Result) override;
    int32_t CreateUniqueID() override;
    void ResolveHostAddress(const QString& HostName, QString& Result) override;
    void ListFolderFiles(const QString& Folder, TVeyFileArray& Files) override;
    uint8_t GetOSVersionKind() override;
    bool GetTimeZone(TJebTimeZoneRec& Zone) override;
    bool GetTimeZoneTable(uint8_t Kind, TJebTimeZoneTable& Table) override;
    bool IsThemeActive() override;
    void GetFileTimes(const QString& FileName, TDateTime& Created, TDateTime& LastAccessed,
                      TDateTime& LastWritten) override;
    void GetFileSizeText(const QString& FileName, QString& ShortText, QString& ExactText) override;
    void VideoToEmbedHtml(const QString& Text, int32_t DefaultHeight, int32_t DefaultWidth,
                          TKibValidateVideoResultRec& Result) override;

private:
    TJebEncryptUtilClass& Encrypt();
    TJebSystemPath& Path();
    TJebSystemUtil& Util();

    uint8_t hostKind_ = 0;
    QString masterFolder_;
    // Created once, on first use from any thread.
    std::once_flag encryptOnce_, pathOnce_, utilOnce_;
    IPtr<TJebEncryptUtilClass> encrypt_;
    IPtr<TJebSystemPath> path_;
    IPtr<TJebSystemUtil> util_;
};

// The one service of the library, created by the first call.
[[nodiscard]] IPtr<THolvane> HolvaneService();

// The library's counter of unique numbers, 1 first.
[[nodiscard]] int32_t NextUniqueID();
