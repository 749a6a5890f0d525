#pragma once

#include "DateTime.h"
#include "Interfaces.h"
#include "JovEditorTypes.h"
#include "VeyMicroBlogManagerIntf.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <memory>

class QBuffer;
class QIODevice;

// An interfaced memory stream that records hold for pictures, avatars and
// icons. No interface id: it is only ever held by its own type.
struct IKibMemoryStream : IInterface {
    virtual void LoadFromFile(const QString& fileName) = 0;
    // The stream itself; the object keeps ownership.
    [[nodiscard]] virtual QBuffer* GetStream() = 0;
    // Takes ownership of stream.
    virtual void SetStream(std::unique_ptr<QBuffer> stream) = 0;
};

class TKibMemoryStream final : public TInterfacedObjectOf<IKibMemoryStream> {
public:
    TKibMemoryStream();
    ~TKibMemoryStream() override;

    void LoadFromFile(const QString& fileName) override;
    QBuffer* GetStream() override { return stream_.get(); }
    void SetStream(std::unique_ptr<QBuffer> stream) override;

    // A new stream holding a copy of everything in source.
    [[nodiscard]] static IPtr<IKibMemoryStream> CopyOf(QIODevice& source);

private:
    std::unique_ptr<QBuffer> stream_;
};

class TJovEmoticonInfo final : public TInterfacedObjectOf<IJovEmoticonInfo> {
public:
    TJovEmoticonInfo();
    ~TJovEmoticonInfo() override;

    uint8_t GetKind() const override { return kind_; }
    int32_t GetId() const override { return id_; }
    const QString& GetCode() const override { return code_; }
    TKibEmoticonNameArray& GetNames() override { return names_; }
    const QString& GetFileName() const override { return fileName_; }
    const QString& GetAlias() const override { return alias_; }
    const QString& GetLocalPath() const override { return localPath_; }
    const QString& GetCachePath() const override { return cachePath_; }
    QBuffer* GetPicture() override { return picture_.get(); }
    const QString& GetKeyword() const override { return keyword_; }
    const QString& GetExtraText() const override { return extraText_; }
    int32_t GetExtraValue1() const override { return extraValue1_; }
    int32_t GetExtraValue2() const override { return extraValue2_; }
    void SetKind(uint8_t value) override { kind_ = value; }
    void SetId(int32_t value) override { id_ = value; }
    void SetCode(const QString& value) override { code_ = value; }
    void SetNames(const TKibEmoticonNameArray& value) override { names_ = value; }
    void SetFileName(const QString& value) override { fileName_ = value; }
    void SetAlias(const QString& value) override { alias_ = value; }
    void SetLocalPath(const QString& value) override { localPath_ = value; }
    void SetCachePath(const QString& value) override { cachePath_ = value; }
    void SetPicture(std::unique_ptr<QBuffer> value) override;
    void SetKeyword(const QString& value) override { keyword_ = value; }
    void SetExtraText(const QString& value) override { extraText_ = value; }
    void SetExtraValue1(int32_t value) override { extraValue1_ = value; }
    void SetExtraValue2(int32_t value) override { extraValue2_ = value; }

private:
    uint8_t kind_ = 0;
    int32_t id_ = 0;
    QString code_;
    TKibEmoticonNameArray names_;
    QString fileName_;
    QString alias_;
    QString localPath_;
    QString cachePath_;
    std::unique_ptr<QBuffer> picture_;
    QString keyword_;
    QString extraText_;
    int32_t extraValue1_ = 0;
    int32_t extraValue2_ = 0;
};

struct TVeyMicroBlogFocusFriendInfoRec {
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    QString Text1;
    QString Text2;
    QString Text3;
    QString Text4;
    int32_t Value3 = 0;
    int32_t Value4 = 0;
    uint8_t Flag1 = 0;
    IPtr<IKibMemoryStream> Avatar;
    int32_t Value5 = 0;
    uint8_t Flag2 = 0;
};
using TVeyMicroBlogFocusFriendInfoArray = QVector<TVeyMicroBlogFocusFriendInfoRec>;

class TVeyMicroBlogFocusFriendDataController {
public:
    TVeyMicroBlogFocusFriendInfoArray FocusFriends;

    // Appends a copy whose avatar is a copy of the stream, not a shared one.
    void Add(const TVeyMicroBlogFocusFriendInfoRec& info);
    void SetAvatar(int index, QIODevice* stream);
};

// One micro-blog service. Sign-in kinds: 0 user name and password, 1 OAuth
// with a code the user types, 2 OAuth without a code, 3 OAuth through the
// web-login window. Flag bit 0: retweets, bit 1: a comment on a retweet.
struct TVeyMicroBlogServerInfoRec {
    int32_t ProviderId = 0;
    QString Name;
    int32_t IconIndex = -1;
    std::shared_ptr<QBuffer> Icon;
    uint8_t AutheticationType = 0;
    uint8_t Flag = 0;
    QString ProviderURL;
    QString ProviderRegisterURL;
    QString ProviderURLPattern;
    // The service's reply, retweet, length and picture rules.
    TVeyMicroBlogServerAdditionalInfoRec AdditionalInfo;
    // The makers' own account on the service, and the status of it that a
    // share message retweets when there is one.
    QString OfficialUserId;
    QString OfficialScreenName;
    QString OfficialName;
    QString OfficialStatusId;
    QString OfficialStatusText;
};
using TVeyMicroBlogServerInfoArray = QVector<TVeyMicroBlogServerInfoRec>;

class TKibMicroBlogServiceProviderController {
public:
    TVeyMicroBlogServerInfoArray Providers;

    [[nodiscard]] int32_t IndexOf(int32_t providerId) const;
};

// Data of one job of the persistent job list, kept as name=value text. Values
// are stored escaped so that a line break or "=" in a server's message cannot
// start a line or a key of its own.
class TKibRoTaskSpecializeDataInfo {
public:
    TKibRoTaskSpecializeDataInfo() = default;
    virtual ~TKibRoTaskSpecializeDataInfo() = default;
    TKibRoTaskSpecializeDataInfo(const TKibRoTaskSpecializeDataInfo&) = delete;
    TKibRoTaskSpecializeDataInfo& operator=(const TKibRoTaskSpecializeDataInfo&) = delete;

    uint8_t ErrorType = 0;
    bool ErrorKnown = false;
    QString BriefMessage;
    QString DetailedMessage;

    void SetText(const QString& name, const QString& value);
    void SetInteger(const QString& name, int32_t value);
    void SetBoolean(const QString& name, bool value);
    void ClearValues() { values_.clear(); }

    virtual void LoadValue(const QString& name, const QString& value);
    virtual void SaveValues();

    [[nodiscard]] QString GetDataText();
    void SetDataText(const QString& text);

    // The raw "name=escaped value" lines.
    [[nodiscard]] const QStringList& Values() const { return values_; }

protected:
    [[nodiscard]] static int32_t ToInteger(const QString& text);
    [[nodiscard]] static bool ToBoolean(const QString& text);

private:
    [[nodiscard]] int IndexOfName(const QString& name) const;
    QStringList values_;
};

class TKibRoTaskVerifySNSAccountDataInfo : public TKibRoTaskSpecializeDataInfo {
public:
    QString AccountName;
};

class TKibRoTaskMicroblogPostDataInfo : public TKibRoTaskSpecializeDataInfo {};

class TKibRoTaskPublishMicrologPostDataInfo : public TKibRoTaskMicroblogPostDataInfo {};

class TKibRoTaskBlogPostDataInfo : public TKibRoTaskSpecializeDataInfo {};

class TKibRoTaskPublishBlogPostDataInfo : public TKibRoTaskBlogPostDataInfo {
public:
    int32_t BlogSignatureText = 0;
    uint8_t BlogSignatureSize = 0;
    int32_t DefaultPingbackBlogList = 0;
    bool Publish = false;
    bool UseForPing = false;
    QString Permalink;
    // 1 never open the post, 2 open it when the option says so, else always.
    uint8_t BrowseMode = 0;
    // The job's weblog ping services, ids and names in the same order.
    QList<int32_t> PingProviderIds;
    QStringList PingProviderNames;
    // Sent with a new post so that a resumed job can find a post that the
    // blog created before the program was stopped.
    QString PublishKey;
    // The moment the user chose for the job (local time): the new post is
    // dated at it, also when it goes out late. None: not scheduled.
    TDateTime ScheduledAt = NoDateTime;

    void LoadValue(const QString& name, const QString& value) override;
    void SaveValues() override;

private:
    void LoadPings(const QString& value);
};

class TKibRoTaskDeleteBlogPostDataInfo : public TKibRoTaskBlogPostDataInfo {};

class TKibRoTaskBlogPostCommentDataInfo : public TKibRoTaskSpecializeDataInfo {
public:
    QString ServerCommentId;
    int32_t DBBlogListId = 0;
    // The store's row of the comment's post: the blog manager finds the
    // blog and its account through it when the job is sent again.
    int32_t DBPostId = 0;

    void LoadValue(const QString& name, const QString& value) override;
    void SaveValues() override;
};

struct TKibRoTaskTaskInfoRec {
    int32_t JobID = 0;
    int32_t ParentJobID = 0;
    int32_t SubSystemTaskId = 0;
    uint16_t TaskType = 0;
    uint8_t Critical = 0;
    int32_t ReferenceID = 0;
    QString Description;
    int32_t SourceID = 0;
    int32_t TargetID = 0;
    QString TargetName;
    TDateTime StartTime = NoDateTime;
    uint8_t Status = 0;
    bool NoSchedule = false;
    // Owned by the job-list row that holds the record.
    TKibRoTaskSpecializeDataInfo* SpecializeData = nullptr;
};
using TKibRoTaskTaskInfoArray = QVector<TKibRoTaskTaskInfoRec>;
