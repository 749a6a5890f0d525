#pragma once

#include "DateTime.h"
#include "Interfaces.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

struct TJebTimeZoneRec {
    int32_t Bias = 0;  // minutes east of UTC
    QString Name;
};
constexpr int JebTimeZoneCount = 85;
using TJebTimeZoneTable = std::array<TJebTimeZoneRec, JebTimeZoneCount>;

struct TVeyFileRec {
    QString Name;       // without folder
    QString Extension;  // with its dot
    QString FullPath;
    int64_t Size = 0;
    TDateTime LastWritten = 0;  // local time
    TDateTime Created = 0;      // local time
};
using TVeyFileArray = QList<TVeyFileRec>;

// Any thread: the operations read the system and the arguments; no events. A failure answers false
// or an empty result; nothing raises.
struct IJebSystemUtil : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{98100B9F-1776-46DA-BD03-C9F5BF01E79A}");

    virtual void NewGuidText(bool WithoutHyphens, QString& Result) = 0;
    virtual void ResolveHostAddress(const QString& HostName, QString& Result) = 0;
    virtual void ListFolderFiles(const QString& Folder, TVeyFileArray& Files) = 0;
    virtual uint8_t GetOSVersionKind() = 0;
    virtual bool GetTimeZone(TJebTimeZoneRec& Zone) = 0;
    // Kinds 1 and 2 the Chinese names, 0 and 3 the English ones.
    virtual bool GetTimeZoneTable(uint8_t Kind, TJebTimeZoneTable& Table) = 0;
    virtual bool IsThemeActive() = 0;
};
