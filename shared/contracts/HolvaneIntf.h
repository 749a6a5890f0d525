#pragma once

#include "DateTime.h"
#include "Interfaces.h"
#include "JebSystemUtilIntf.h"

#include <QString>
#include <cstdint>

class QIODevice;

struct TKibVideServiceProviderInfoRec {
    uint8_t SiteKind = 0;  // 0 for pasted HTML of an unknown site
    QString Name;
    QString HomeURL;
};

// The result of VideoToEmbedHtml. InputKind: 0 nothing recognised, 1 a page
// address, 2 HTML code.
struct TKibValidateVideoResultRec {
    uint8_t InputKind = 0;
    TKibVideServiceProviderInfoRec Provider;
    int32_t Height = 0;
    int32_t Width = 0;
    QString VideoURL;
    QString EmbedHtml;
};

// The process-wide system service shared by every library. The order of the
// operations is the binary contract between the libraries.
struct IHolvane : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{C04932BD-25CE-4D93-9EDD-DA8FB27FB11C}");

    virtual void SetHostKind(uint8_t Value) = 0;
    virtual uint8_t GetHostKind() = 0;
    virtual void GetFileDigest(const QString& FileName, uint8_t Kind, QString& Result) = 0;
    virtual void GetStreamDigest(QIODevice* Stream, uint8_t Kind, QString& Result) = 0;
    virtual void GetTextDigest(const QString& Text, uint8_t Kind, QString& Result) = 0;
    virtual void GetFileMD5(const QString& FileName, QString& Result) = 0;
    virtual void GetStreamMD5(QIODevice* Stream, QString& Result) = 0;
    virtual void GetTextMD5(const QString& Text, bool UseUTF8, QString& Result) = 0;
    virtual void GetFileSHA1(const QString& FileName, QString& Result) = 0;
    virtual void GetStreamSHA1(QIODevice* Stream, QString& Result) = 0;
    virtual void GetTextSHA1(const QString& Text, bool UseUTF8, QString& Result) = 0;
    virtual void Base64Encode(const QString& Text, QString& Result) = 0;
    virtual void Base64Decode(const QString& Text, QString& Result) = 0;
    virtual bool DecryptText(const QString& CipherText, QString& PlainText) = 0;
    virtual bool DecryptTextWithKey(const QString& CipherText, const QString& PassPhrase,
                                    QString& PlainText) = 0;
    // False and an empty cipher text when the cipher library fails.
    virtual bool EncryptText(const QString& PlainText, QString& CipherText) = 0;
    virtual bool EncryptTextWithKey(const QString& PlainText, const QString& PassPhrase,
                                    QString& CipherText) = 0;
    virtual void EncryptText3DES(const QString& PlainText, const QString& PassPhrase,
                                 QString& CipherText) = 0;
    // Raises "Master folder name is not specified" for an empty name.
    virtual void SetMasterFolder(const QString& Name) = 0;
    virtual void GetWindowsFolder(QString& Result) = 0;
    virtual void GetSystemFolder(QString& Result) = 0;
    virtual void GetAppDataFolder(QString& Result) = 0;
    virtual void GetDocumentsFolder(QString& Result) = 0;
    virtual void GetPicturesFolder(QString& Result) = 0;
    virtual void GetDesktopFolder(QString& Result) = 0;
    virtual void GetProgramsFolder(QString& Result) = 0;
    virtual void GetStartupFolder(QString& Result) = 0;
    virtual void GetTempFolder(QString& Result) = 0;
    virtual void GetProgramFolder(QString& Result) = 0;
    virtual bool ForceFolder(const QString& Path) = 0;
    // The program folders are created on demand; one that cannot be created
    // raises Exception (class name "EInOutError").
    virtual void GetDatabaseFolder(QString& Result) = 0;
    virtual void GetUserDataFolder(QString& Result) = 0;
    virtual void GetTempWorkFolder(QString& Result) = 0;
    virtual void GetCacheFolder(QString& Result) = 0;
    virtual void GetPictureCacheFolder(QString& Result) = 0;
    virtual void CreateUniqueTempFolder(const QString& BaseFolder, QString& Folder) = 0;
    virtual bool RemoveFolder(const QString& Path) = 0;
    virtual void NewGuidText(bool WithoutHyphens, QString& Result) = 0;
    // The next number of the process-wide counter, 1 first; any thread.
    virtual int32_t CreateUniqueID() = 0;
    virtual void ResolveHostAddress(const QString& HostName, QString& Result) = 0;
    virtual void ListFolderFiles(const QString& Folder, TVeyFileArray& Files) = 0;
    virtual uint8_t GetOSVersionKind() = 0;
    virtual bool GetTimeZone(TJebTimeZoneRec& Zone) = 0;
    virtual bool GetTimeZoneTable(uint8_t Kind, TJebTimeZoneTable& Table) = 0;
    virtual bool IsThemeActive() = 0;
    virtual void GetFileTimes(const QString& FileName, TDateTime& Created, TDateTime& LastAccessed,
                              TDateTime& LastWritten) = 0;
    virtual void GetFileSizeText(const QString& FileName, QString& ShortText,
                                 QString& ExactText) = 0;
    virtual void VideoToEmbedHtml(const QString& Text, int32_t DefaultHeight, int32_t DefaultWidth,
                                  TKibValidateVideoResultRec& Result) = 0;
};
