#pragma once

#include "JebSystemUtilIntf.h"

// Operating-system facts; stateless.
class TJebSystemUtil : public TInterfacedObjectOf<IJebSystemUtil> {
public:
    void NewGuidText(bool WithoutHyphens, QString& Result) override;
    void ResolveHostAddress(const QString& HostName, QString& Result) override;
    void ListFolderFiles(const QString& Folder, TVeyFileArray& Files) override;
    uint8_t GetOSVersionKind() override;
    bool GetTimeZone(TJebTimeZoneRec& Zone) override;
    bool GetTimeZoneTable(uint8_t Kind, TJebTimeZoneTable& Table) override;
    bool IsThemeActive() override;

    // Reached only through the system service.
    void GetFileTimes(const QString& FileName, TDateTime& Created, TDateTime& LastAccessed,
                      TDateTime& LastWritten);
    void GetFileSizeText(const QString& FileName, QString& ShortText, QString& ExactText);
};

// The short and exact size texts of a byte count, in the user's locale.
void FormatFileSizeText(int64_t size, QString& ShortText, QString& ExactText);
