#include "LannixOptions.h"

#include "FbDatabase.h"
#include "LannixBlogListIntf.h"
#include "LannixCipher.h"
#include "LannixQuery.h"
#include "LannixRoot.h"

namespace {

const QString kTagProviders = QStringLiteral("TAG_PROVIDERS");
const QString kPingProviders = QStringLiteral("PING_PROVIDERS");
const QString kPublishExportMode = QStringLiteral("PUBLISH_EXPORT_MODE");
// The five publish options, in their record's order (codes of 20 characters at most).
const QString kPublishOptions[] = {QStringLiteral("PUBLISH_PASS_A"), QStringLiteral("PUBLISH_UTC"),
                                   QStringLiteral("PUBLISH_NO_DATE"), QStringLiteral("PUBLISH_NOW"),
                                   QStringLiteral("PUBLISH_PASS_B")};
const QString kDefaultUserName = QStringLiteral("DEF_USERNAME");
const QString kDefaultPassword = QStringLiteral("DEF_PASSWORD");
const QString kSelectedAlbumId = QStringLiteral("DEF_P_ALBUM_ID");
const QString kSelectedAlbumType = QStringLiteral("DEF_P_ALBUM_TYPE");

// Kinds of the albums of web photo accounts: the default one and the others.
constexpr uint8_t kDefaultWebAlbum = 4;
constexpr uint8_t kOtherWebAlbum = 5;

void DescribeWebAlbum(TFbConnection& connection, TVeySelectedAlbumRec& album) {
    TFbQuery q(connection);
    RunQuery(q,
             QStringLiteral("select CVKDWPAB_CVKDWPA_ID, CVKDWPAB_ALBUM_ID, CVKDWPAB_NAME, "
                            "CVKDWPAB_PERMALINK from JEB_VKD_WEB_PHOTO_ALBUM "
                            "where CVKDWPAB_ID = :ID"),
             {{"ID", album.Id}});
    if (q.Eof())
        return;
    album.Pid = q.Field(0).toInt();
    album.ServerAlbumId = q.Field(1).toString();
    album.Name = q.Field(2).toString();
    album.Permalink = q.Field(3).toString();
}

std::optional<QVariant> ReadValue(TFbConnection& connection, const QString& sql,
                                  const QString& code) {
    TFbQuery q(connection);
    RunQuery(q, sql, {{"CODE", code}});
    if (q.Eof())
        return std::nullopt;
    return q.Field(0);
}

void WriteValue(TFbConnection& connection, const QString& sql, const QString& code,
                const QVariant& value) {
    TFbQuery q(connection);
    RunQuery(q, sql, {{"CODE", code}, {"VALUE", value}});
}

QString JoinIds(const QList<int32_t>& ids) {
    QStringList parts;
    for (int32_t id : ids)
        parts << QString::number(id);
    return parts.join(u',');
}

QList<int32_t> SplitIds(const QString& text) {
    QList<int32_t> ids;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int32_t id = part.trimmed().toInt(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

}  // namespace

namespace LannixOptionRows {

std::optional<int32_t> ReadInt(TFbConnection& connection, const QString& code) {
    const auto value = ReadValue(
        connection,
        QStringLiteral("select CVKDO_VALUE from JEB_VKD_OPTIONS where CVKDO_CODE = :CODE"), code);
    if (!value)
        return std::nullopt;
    return value->isNull() ? 0 : value->toInt();
}

std::optional<QString> ReadText(TFbConnection& connection, const QString& code) {
    const auto value = ReadValue(
        connection,
        QStringLiteral("select CVKDOX_VALUE from JEB_VKD_OPTIONS_EX where CVKDOX_CODE = :CODE"),
        code);
    if (!value)
        return std::nullopt;
    return value->toString();
}

void WriteInt(TFbConnection& connection, const QString& code, int32_t value) {
    WriteValue(connection,
               QStringLiteral("update or insert into JEB_VKD_OPTIONS (CVKDO_CODE, CVKDO_VALUE) "
                              "values (:CODE, :VALUE) matching (CVKDO_CODE)"),
               code, value);
}

void WriteText(TFbConnection& connection, const QString& code, const QString& value) {
    WriteValue(connection,
               QStringLiteral("update or insert into JEB_VKD_OPTIONS_EX (CVKDOX_CODE, "
                              "CVKDOX_VALUE) values (:CODE, :VALUE) matching (CVKDOX_CODE)"),
               code, value);
}

}  // namespace LannixOptionRows

void TLannix::GetOptions(ILannixOptions** result) {
    const auto session = Session();
    HandOutDomain<ILannixOptions>(session ? MakeInterfaced<TLannixOptions>(session) : nullptr,
                                  result);
}

bool TLannixOptions::OptionExists(const QString& Code) {
    bool exists = false;
    (void)Run([&](TFbConnection& c) { exists = LannixOptionRows::ReadInt(c, Code).has_value(); });
    return exists;
}

bool TLannixOptions::OptionPresent(const QString& Code) {
    bool present = false;
    (void)Run([&](TFbConnection& c) {
        present = LannixOptionRows::ReadInt(c, Code).has_value() ||
                  LannixOptionRows::ReadText(c, Code).has_value();
    });
    return present;
}

void TLannixOptions::ReadText(const QString& Code, QString& Value, TJovExecResultRec& Result,
                              bool CreateMissing) {
    Run(Result, [&](TFbConnection& c) {
        if (const auto stored = LannixOptionRows::ReadText(c, Code))
            Value = *stored;
        else if (CreateMissing)
            LannixOptionRows::WriteText(c, Code, Value);
    });
}

void TLannixOptions::ReadInteger(const QString& Code, int32_t& Value, TJovExecResultRec& Result,
                                 bool CreateMissing) {
    Run(Result, [&](TFbConnection& c) {
        if (const auto stored = LannixOptionRows::ReadInt(c, Code))
            Value = *stored;
        else if (CreateMissing)
            LannixOptionRows::WriteInt(c, Code, Value);
    });
}

void TLannixOptions::ReadBoolean(const QString& Code, bool& Value, TJovExecResultRec& Result,
                                 bool CreateMissing) {
    int32_t stored = Value ? 1 : 0;
    ReadInteger(Code, stored, Result, CreateMissing);
    if (Result.Result == 0)
        Value = (stored & 0xFF) != 0;
}

void TLannixOptions::WriteText(const QString& Code, const QString& Value,
                               TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) { LannixOptionRows::WriteText(c, Code, Value); });
}

void TLannixOptions::WriteInteger(const QString& Code, int32_t Value, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) { LannixOptionRows::WriteInt(c, Code, Value); });
}

void TLannixOptions::WriteBoolean(const QString& Code, bool Value, TJovExecResultRec& Result) {
    WriteInteger(Code, Value ? 1 : 0, Result);
}

void TLannixOptions::GetIntegerOption(const QString& Code, int32_t& Value,
                                      TJovExecResultRec& Result, int32_t Default) {
    Value = Default;
    ReadInteger(Code, Value, Result, true);
}

void TLannixOptions::GetSelectedAlbum(TVeySelectedAlbumRec& Album) {
    Album = TVeySelectedAlbumRec();
    (void)Run([&](TFbConnection& c) {
        TVeySelectedAlbumRec found;
        found.Id = LannixOptionRows::ReadInt(c, kSelectedAlbumId).value_or(0);
        if (found.Id == 0)
            return;
        found.AlbumType =
            static_cast<uint8_t>(LannixOptionRows::ReadInt(c, kSelectedAlbumType).value_or(0));
        if (found.AlbumType == kDefaultWebAlbum || found.AlbumType == kOtherWebAlbum)
            DescribeWebAlbum(c, found);
        Album = found;
    });
}

uint8_t TLannixOptions::GetPublishExportMode() {
    int32_t mode = 0;
    (void)Run([&](TFbConnection& c) {
        mode = LannixOptionRows::ReadInt(c, kPublishExportMode).value_or(0);
    });
    return static_cast<uint8_t>(mode);
}

void TLannixOptions::GetPublishOptions(TVeyPublishOptionsRec& Options) {
    TVeyPublishOptionsRec found;
    uint8_t* fields[] = {&found.PassThroughA, &found.ConvertToUTC, &found.NoCreationDate,
                         &found.PublishNow, &found.PassThroughB};
    (void)Run([&](TFbConnection& c) {
        for (int i = 0; i < 5; ++i)
            *fields[i] =
                static_cast<uint8_t>(LannixOptionRows::ReadInt(c, kPublishOptions[i]).value_or(0));
    });
    Options = found;
}

bool TLannixOptions::HasTagProviders() {
    QList<int32_t> ids;
    GetTagProviderIds(ids);
    return !ids.isEmpty();
}

void TLannixOptions::GetTagProviderIds(QList<int32_t>& Ids) {
    Ids.clear();
    (void)Run([&](TFbConnection& c) {
        Ids = SplitIds(LannixOptionRows::ReadText(c, kTagProviders).value_or(QString()));
    });
}

void TLannixOptions::GetOptionIntegers(QList<int32_t>& Values, bool& Found) {
    Values.clear();
    Found = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral("select CVKDO_VALUE from JEB_VKD_OPTIONS order by CVKDO_CODE"));
        for (q.Open(); !q.Eof(); q.Next())
            Values << q.Field(0).toInt();
    });
    Found = Found && !Values.isEmpty();
}

void TLannixOptions::SetChosenTagProviders(const QList<int32_t>& Ids) {
    (void)Run(
        [&](TFbConnection& c) { LannixOptionRows::WriteText(c, kTagProviders, JoinIds(Ids)); });
}

void TLannixOptions::GetChosenPingProviders(TJovExecResultRec& Result, QList<int32_t>& Ids) {
    Ids.clear();
    Run(Result, [&](TFbConnection& c) {
        Ids = SplitIds(LannixOptionRows::ReadText(c, kPingProviders).value_or(QString()));
    });
}

void TLannixOptions::SetChosenPingProviders(const QList<int32_t>& Ids) {
    (void)Run(
        [&](TFbConnection& c) { LannixOptionRows::WriteText(c, kPingProviders, JoinIds(Ids)); });
}

void TLannixOptions::GetDefaultCredentials(QString& UserName, QString& Password) {
    UserName.clear();
    Password.clear();
    (void)Run([&](TFbConnection& c) {
        UserName = LannixOptionRows::ReadText(c, kDefaultUserName).value_or(QString());
        const QString cipher = LannixOptionRows::ReadText(c, kDefaultPassword).value_or(QString());
        if (!cipher.isEmpty() && !PassKey().isEmpty())
            Password = LannixCipher::Decrypt(cipher, PassKey());
    });
}

void TLannixOptions::SetDefaultCredentials(const QString& UserName, const QString& Password) {
    (void)Run([&](TFbConnection& c) {
        // Never stored in the clear: without a pass key nothing is stored.
        if (!Password.isEmpty() && PassKey().isEmpty())
            throw ELannixError(QStringLiteral("The journal has no pass key."));
        LannixOptionRows::WriteText(c, kDefaultUserName, UserName);
        LannixOptionRows::WriteText(
            c, kDefaultPassword,
            Password.isEmpty() ? QString() : LannixCipher::Encrypt(Password, PassKey()));
    });
}
