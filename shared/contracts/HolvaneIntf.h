#pragma once

#include "DateTime.h"
#include "Interfaces.h"
#include "JebEncryptUtilIntf.h"
#include "JebSystemPathIntf.h"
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

// The system service's first slots, before the encryption and the folders.
struct IHolvaneHostKind : IInterface {
    virtual void SetHostKind(uint8_t Value) = 0;
    virtual uint8_t GetHostKind() = 0;

protected:
    ~IHolvaneHostKind() = default;
};

// The process-wide system service shared by every library. The order of the
// operations is the binary contract between the libraries.
struct IHolvane : IJebSystemPathOpsOf<IJebEncryptUtilOpsOf<IHolvaneHostKind>> {
    static constexpr TGUID IID = TGUID::Literal("{C04932BD-25CE-4D93-9EDD-DA8FB27FB11C}");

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
