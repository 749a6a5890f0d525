#pragma once

// The options domain of the database task layer: the integer options of
// JEB_VKD_OPTIONS and the text options of JEB_VKD_OPTIONS_EX by code.

#include "LannixIntf.h"

#include <array>

struct TVeySelectedAlbumRec;

// How posts are published: two values passed through to the post, times
// sent in UTC, no creation date sent, publish now.
struct TVeyPublishOptionsRec {
    uint8_t PassThroughA = 0;
    uint8_t ConvertToUTC = 0;
    uint8_t NoCreationDate = 0;
    uint8_t PublishNow = 0;
    uint8_t PassThroughB = 0;
};

// Any thread: calls are serialised on the signing-in root's store session. No events. A failing
// operation fills its result record (byte 1 and the text to show) or answers false or empty; it
// raises only where the operation says so.
struct ILannixOptions : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{CBE2414B-7A26-4F09-8436-EE7B7FD8C12B}");

    // Whether an integer option of the code is stored.
    virtual bool OptionExists(const QString& Code) = 0;
    // Whether an option of the code is stored, integer or text.
    virtual bool OptionPresent(const QString& Code) = 0;
    // Value holds the caller's default on entry. A missing option leaves it
    // and is stored with it when CreateMissing is set; a database error
    // fails the result.
    virtual void ReadText(const QString& Code, QString& Value, TJovExecResultRec& Result,
                          bool CreateMissing) = 0;
    virtual void ReadInteger(const QString& Code, int32_t& Value, TJovExecResultRec& Result,
                             bool CreateMissing) = 0;
    // Only the low byte of the stored integer counts.
    virtual void ReadBoolean(const QString& Code, bool& Value, TJovExecResultRec& Result,
                             bool CreateMissing) = 0;
    virtual void WriteText(const QString& Code, const QString& Value,
                           TJovExecResultRec& Result) = 0;
    virtual void WriteInteger(const QString& Code, int32_t Value, TJovExecResultRec& Result) = 0;
    virtual void WriteBoolean(const QString& Code, bool Value, TJovExecResultRec& Result) = 0;
    // The stored value, or Default (then stored) when there is none.
    virtual void GetIntegerOption(const QString& Code, int32_t& Value, TJovExecResultRec& Result,
                                  int32_t Default) = 0;
    // The default upload album the options name; Id 0 when there is none.
    virtual void GetSelectedAlbum(TVeySelectedAlbumRec& Album) = 0;
    virtual uint8_t GetPublishExportMode() = 0;
    virtual bool HasTagProviders() = 0;
    virtual void GetTagProviderIds(QList<int32_t>& Ids) = 0;
    // The integer options in code order; Found false when there are none.
    virtual void GetOptionIntegers(QList<int32_t>& Values, bool& Found) = 0;
    // Every option not stored reads as 0.
    virtual void GetPublishOptions(TVeyPublishOptionsRec& Options) { Options = {}; }
    virtual void SetChosenTagProviders(const QList<int32_t>& Ids) = 0;
    virtual void GetChosenPingProviders(TJovExecResultRec& Result, QList<int32_t>& Ids) = 0;
    virtual void SetChosenPingProviders(const QList<int32_t>& Ids) = 0;
    virtual void Reserved21() {}
    virtual void Reserved22() {}
    virtual void Reserved23() {}
    // The user name and password proposed for new blog accounts; the
    // password is stored enciphered with the database's pass key.
    virtual void GetDefaultCredentials(QString& UserName, QString& Password) = 0;
    // Empty texts clear the defaults.
    virtual void SetDefaultCredentials(const QString& UserName, const QString& Password) = 0;

protected:
    ~ILannixOptions() = default;
};
