#pragma once

#include "LannixDomain.h"
#include "LannixOptionsIntf.h"

#include <optional>

// The option rows themselves, for every domain that keeps a setting there.
namespace LannixOptionRows {

[[nodiscard]] std::optional<int32_t> ReadInt(TFbConnection& connection, const QString& code);
[[nodiscard]] std::optional<QString> ReadText(TFbConnection& connection, const QString& code);
void WriteInt(TFbConnection& connection, const QString& code, int32_t value);
void WriteText(TFbConnection& connection, const QString& code, const QString& value);

}  // namespace LannixOptionRows

class TLannixOptions : public TInterfacedObjectOf<ILannixOptions>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    bool OptionExists(const QString& Code) override;
    bool OptionPresent(const QString& Code) override;
    void ReadText(const QString& Code, QString& Value, TJovExecResultRec& Result,
                  bool CreateMissing) override;
    void ReadInteger(const QString& Code, int32_t& Value, TJovExecResultRec& Result,
                     bool CreateMissing) override;
    void ReadBoolean(const QString& Code, bool& Value, TJovExecResultRec& Result,
                     bool CreateMissing) override;
    void WriteText(const QString& Code, const QString& Value, TJovExecResultRec& Result) override;
    void WriteInteger(const QString& Code, int32_t Value, TJovExecResultRec& Result) override;
    void WriteBoolean(const QString& Code, bool Value, TJovExecResultRec& Result) override;
    void GetIntegerOption(const QString& Code, int32_t& Value, TJovExecResultRec& Result,
                          int32_t Default) override;
    void GetSelectedAlbum(TVeySelectedAlbumRec& Album) override;
    uint8_t GetPublishExportMode() override;
    bool HasTagProviders() override;
    void GetTagProviderIds(QList<int32_t>& Ids) override;
    void GetOptionIntegers(QList<int32_t>& Values, bool& Found) override;
    void GetPublishOptions(TVeyPublishOptionsRec& Options) override;
    void SetChosenTagProviders(const QList<int32_t>& Ids) override;
    void GetChosenPingProviders(TJovExecResultRec& Result, QList<int32_t>& Ids) override;
    void SetChosenPingProviders(const QList<int32_t>& Ids) override;
    void Reserved21() override {}
    void Reserved22() override {}
    void Reserved23() override {}
    void GetDefaultCredentials(QString& UserName, QString& Password) override;
    void SetDefaultCredentials(const QString& UserName, const QString& Password) override;
};
