#pragma once

// The base of both micro-blog protocol implementations (Basic and OAuth):
// the answer check of every service, the readers, list appenders and page
// builders over the answer it holds, and "not supported" for every operation
// an implementation leaves alone. One object serves one operation on one
// task thread; Cancel may come from another. Nothing raises to the caller.

#include "JebFormBody.h"
#include "JebIndyClient.h"
#include "KibMBProtocolQuirks.h"
#include "KibMicroBlogCommonApiIntf.h"
#include "KibMicroBlogJson.h"
#include "KibMicroBlogOperations.h"
#include "KibMicroBlogSettings.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <utility>
#include <vector>

using TKibXmlNodeList = std::vector<pugi::xml_node>;

// The local zone's offset over one quarter hour of instants, as last asked.
struct TKibLocalOffsetSpan {
    bool Valid = false;
    int64_t Span = 0;
    int Offset = 0;
};

// Operation codes: what the parsers and page builders test.
enum : uint8_t {
    kKibMBOpPrepareLogin = 1,
    kKibMBOpLogin,
    kKibMBOpGetPublicStatus,
    kKibMBOpGetUserStatus,
    kKibMBOpUpdateStatus,
    kKibMBOpVerifyCredentials,
    kKibMBOpGetFriendsStatus,
    kKibMBOpShowStatus,
    kKibMBOpDestroyStatus,
    kKibMBOpShowUser,
    kKibMBOpGetFriends,
    kKibMBOpGetFollowers,
    kKibMBOpGetFavorites,
    kKibMBOpGetReplies,
    kKibMBOpSendDirectMessage,
    kKibMBOpSearch,
    kKibMBOpGetSpecUserStatus,
    kKibMBOpGetDirectMessages,
    kKibMBOpDestroyDirectMessage,
    kKibMBOpFriendShipCreate,
    kKibMBOpFriendShipDestroy,
    kKibMBOpFriendShipExists,
    kKibMBOpFavoritesCreate,
    kKibMBOpFavoritesDestroy,
    kKibMBOpBlocksCreate,
    kKibMBOpBlocksDestroy,
    kKibMBOpGetComments,
    kKibMBOpReplyComment,
    kKibMBOpDeleteComment,
    kKibMBOpGetRetweetedStatus,
    kKibMBOpGetSpecUserRetweetedStatus,
    kKibMBOpUpdateStatusWithPic,
};

class TKibMicroBlogCommonApi : public TJebIndyClientOf<IKibMicroBlogCommonApi> {
public:
    TKibMicroBlogCommonApi();
    ~TKibMicroBlogCommonApi() override;

    // Client base.
    void ResetStatus() override;
    bool FilterStatus(const TVeyExecutionStatusRec& status, const QString& errorClass,
                      const QString& message) override;
    void ReportProgress(int32_t& percent) override;
    bool Cancel() override;

    // Interface.
    void SetUseProxy(const TVeyUseProxyRec& proxy) override;
    void SetServiceType(int32_t serviceType) override;
    void SetAuxiliaryText(const QString& text) override { auxiliaryText_ = text; }
    void SetUserInfo(const TKibMicroBlogUserInfoRec& info) override;
    void SetOAuthInfo(const TKibMicroBlogOAuthInfoRec&) override {}
    void SetCustomUserInfo(const TKibMicroBlogCustomUserInfoRec&) override {}
    void PrepareLogin(TKibMicroBlogPrepareLoginResultRec& result) override;
    void Login(const TKibMicroBlogLoginInfoRec& info, TKibMicroBlogLoginResultRec& result) override;
    KIB_MB_OPERATIONS(KIB_MB_OVERRIDE)

    // ------------------------------------------ request frame and answers

    [[nodiscard]] int32_t ServiceType() const { return serviceType_; }
    // What this protocol does differently for the service it is bound to.
    [[nodiscard]] const TKibMBProtocolQuirks& Quirks() const { return *quirks_; }
    [[nodiscard]] TKibMBDialect Dialect() const { return quirks_->Dialect; }
    [[nodiscard]] uint8_t AnswerFormat() const { return answerFormat_; }
    [[nodiscard]] uint8_t OperationCode() const { return operationCode_; }
    [[nodiscard]] const QString& OwnName() const { return ownName_; }
    [[nodiscard]] const TKibMicroBlogUserInfoRec& UserInfo() const { return userInfo_; }
    [[nodiscard]] bool ContinueFlag() const { return continue_; }
    [[nodiscard]] const QString& PageTime() const { return pageTime_; }
    void SetPageTime(const QString& value) { pageTime_ = value; }
    [[nodiscard]] const QString& NextCursor() const { return nextCursor_; }
    void SetNextCursor(const QString& value) { nextCursor_ = value; }
    [[nodiscard]] QStringList& HeaderLines() { return lines_; }
    [[nodiscard]] const TKibCustomHeaderRec& Headers() const { return headers_; }

    void PrepareRequestHeaders(bool form);
    [[nodiscard]] static QString BuildBasicAuthHeader(const QString& user, const QString& password);
    // A form that starts with a request's body prefix ("source=...&",
    // already in wire form), its pairs taken as they stand.
    [[nodiscard]] static TJebFormBody PrefixedForm(const QString& prefix);
    // The status code of the answer that failed a request, 0 when it was no
    // HTTP answer.
    [[nodiscard]] static int HttpStatusOf(const TVeyExecutionStatusRec& wire);
    [[nodiscard]] static QString FormatPlurkTime(TDateTime value);
    [[nodiscard]] QString DecodeResponse(const QByteArray& bytes) const;
    // True: the answer is usable and now held for the readers below.
    bool CheckResponse(const QByteArray& bytes);
    // The same check for an answer in the given format (kKibMBFormatXml or
    // kKibMBFormatJson), for the addresses that answer apart from the rest.
    bool CheckResponseAs(const QByteArray& bytes, uint8_t format);
    bool AnalyzeErrorText(const QString& text);
    // Sends a GET to url through the wrapper with the prepared headers (and
    // the Basic line when user is not empty); the answer as received.
    QByteArray HttpGet(const QString& url, const QString& user, const QString& password);
    QByteArray HttpPostText(const QString& url, const QByteArray& body, const QString& user,
                            const QString& password);

    [[nodiscard]] pugi::xml_node XmlRoot() const;
    [[nodiscard]] const TKibJsonValue& JsonRoot() const { return json_.Root(); }

    // ------------------------------------------------- reading values

    [[nodiscard]] static pugi::xml_node FindChildNode(pugi::xml_node node, const QString& name);
    static void FindChildren(pugi::xml_node node, const QString& name, bool deep,
                             TKibXmlNodeList& nodes);
    void XmlValue(pugi::xml_node node, const QString& name, QString& value,
                  bool deep = false) const;
    void XmlValue(pugi::xml_node node, const char* name, QString& value, bool deep = false) const;
    void ChildMarkup(pugi::xml_node node, const QString& name, QString& value) const;
    static void AttributeValue(pugi::xml_node node, const QString& name, QString& value);
    [[nodiscard]] static pugi::xml_node SubNode(pugi::xml_node node, int index);
    [[nodiscard]] static pugi::xml_node FirstSubNode(pugi::xml_node node) {
        return SubNode(node, 0);
    }
    [[nodiscard]] QString CleanValue(const QString& text) const;
    [[nodiscard]] static TKibJsonValue JsonChild(const TKibJsonValue& object, std::string_view key);
    [[nodiscard]] static TKibJsonValue JsonChildList(const TKibJsonValue& object,
                                                     std::string_view key);
    [[nodiscard]] static TKibJsonValue AsJsonList(const TKibJsonValue& value);
    [[nodiscard]] static TKibJsonValue AsJsonListOrNil(const TKibJsonValue& value) {
        return AsJsonList(value);
    }
    [[nodiscard]] static TKibJsonValue AsJsonArray(const TKibJsonValue& value) {
        return AsJsonList(value);
    }
    void JsonValue(const TKibJsonValue& object, std::string_view key, QString& value) const;
    // A member's value read as JsonValue reads it, as text, a flag or a count.
    void JsonText(const TKibJsonValue& field, QString& value) const;
    [[nodiscard]] QString JsonText(const TKibJsonValue& field) const {
        QString value;
        JsonText(field, value);
        return value;
    }
    [[nodiscard]] bool JsonBoolean(const TKibJsonValue& field) const;
    [[nodiscard]] int32_t JsonCount(const TKibJsonValue& field) const;
    [[nodiscard]] bool ParseBoolean(const QString& text) const;
    [[nodiscard]] static int32_t ParseCount(const QString& text);
    [[nodiscard]] TDateTime ParseDate(const QString& text) const;
    // A member's date, as ParseDate reads its text.
    [[nodiscard]] TDateTime JsonDate(const TKibJsonValue& field) const;
    // A member's source markup made safe, as SafeAnchors makes its text.
    [[nodiscard]] QString JsonSource(const TKibJsonValue& field) const;
    // A service's settings and the media hosts as they stood when the
    // answer arrived: the readers ask for them for every item.
    [[nodiscard]] const TKibMicroBlogServiceSettings& AnswerSettings(int32_t service) const;
    [[nodiscard]] const TKibMicroBlogMediaHosts& AnswerMediaHosts() const;
    // The address of a path on a service's web host.
    [[nodiscard]] QString ServiceHost(int32_t service, const QString& path) const;

    // ----------------------------------------------- list answers

    virtual bool CollectNodesHook(pugi::xml_node root, TKibXmlNodeList& nodes);
    void CollectStatusNodes(pugi::xml_node node, TKibXmlNodeList& nodes);
    void CollectUserNodes(pugi::xml_node node, TKibXmlNodeList& nodes);
    void CollectCommentNodes(pugi::xml_node node, TKibXmlNodeList& nodes);
    void CollectDirectMessageNodes(pugi::xml_node node, TKibXmlNodeList& nodes);

    // Each answers true when the page added an item and no stop rule fired.
    bool AppendXmlStatuses(const QString& stopId, pugi::xml_node root,
                           TJebMBMicroBlogStatusArray& statuses);
    bool AppendXmlStatusesSince(pugi::xml_node root, TJebMBMicroBlogStatusArray& statuses,
                                TDateTime since);
    bool AppendJsonStatuses(const QString& stopId, const TKibJsonValue& json,
                            TJebMBMicroBlogStatusArray& statuses);
    bool AppendJsonStatusesSince(const TKibJsonValue& json, TJebMBMicroBlogStatusArray& statuses,
                                 TDateTime since);
    // The JSON status page behind both: stopsAt names the item where it ends.
    bool AppendJsonStatusPage(const TKibJsonValue& json, TJebMBMicroBlogStatusArray& statuses,
                              const std::function<bool(const TJebMBMicroBlogStatusRec&)>& stopsAt);
    bool AppendXmlUsers(pugi::xml_node root, TJebMBMicroBlogBasicUserProfileArray& users);
    bool AppendJsonUsers(const TKibJsonValue& json, TJebMBMicroBlogBasicUserProfileArray& users);
    bool AppendXmlComments(const QString& stopId, pugi::xml_node root,
                           TJebMBMicroBlogCommentInfoArray& comments);
    bool AppendXmlDirectMessagesSince(pugi::xml_node root,
                                      TJebMBMicroBlogDirectMessageInfoArray& messages,
                                      TDateTime since);
    bool AppendJsonDirectMessagesSince(const TKibJsonValue& json,
                                       TJebMBMicroBlogDirectMessageInfoArray& messages,
                                       TDateTime since);
    [[nodiscard]] static bool StatusArrayHasId(const TJebMBMicroBlogStatusArray& statuses,
                                               const QString& id);
    [[nodiscard]] static bool UserArrayHasId(const TJebMBMicroBlogBasicUserProfileArray& users,
                                             const QString& id);
    [[nodiscard]] static bool DirectMessageArrayHasId(
        const TJebMBMicroBlogDirectMessageInfoArray& messages, const QString& id);

    // Item parsers; the full field mapping per service lives with them.
    virtual void ParseXmlStatus(pugi::xml_node node, TJebMBMicroBlogStatusRec& status);
    virtual void ParseJsonStatus(const TKibJsonValue& json, TJebMBMicroBlogStatusRec& status);
    virtual void ParseXmlBasicUser(pugi::xml_node node, TJebMBMicroBlogBasicUserProfileRec& user);
    virtual void ParseJsonBasicUser(const TKibJsonValue& json,
                                    TJebMBMicroBlogBasicUserProfileRec& user);
    virtual void ParseXmlExtendedUser(pugi::xml_node node,
                                      TJebMBMicroBlogExtendedUserProfileRec& profile);
    virtual void ParseJsonExtendedUser(const TKibJsonValue& json,
                                       TJebMBMicroBlogExtendedUserProfileRec& profile);
    virtual void ParseXmlComment(pugi::xml_node node, TJebMBMicroBlogCommentInfoRec& comment);
    virtual void ParseJsonComment(const TKibJsonValue& json,
                                  TJebMBMicroBlogCommentInfoRec& comment);
    virtual void ParseXmlDirectMessage(pugi::xml_node node,
                                       TJebMBMicroBlogDirectMessageInfoRec& message);
    virtual void ParseJsonDirectMessage(const TKibJsonValue& json,
                                        TJebMBMicroBlogDirectMessageInfoRec& message);

    // ----------------------------------------------- display HTML

    // Display HTML holds only a, img, br and span: service text is escaped
    // where it is written, and links and pictures are http or https only.
    // Where a short fixed piece (a scheme, a host) first occurs in text from
    // a place on, or -1: found by its first character, which suits the short
    // texts of statuses better than a general search. Not for pieces taken
    // from an answer: its cost grows with both lengths.
    [[nodiscard]] static qsizetype FindText(QStringView text, QStringView piece,
                                            qsizetype from = 0);
    [[nodiscard]] static bool IsWebAddress(const QString& url);
    [[nodiscard]] static QString EscapeHtml(const QString& text);
    [[nodiscard]] static QString MakeLink(const QString& url);
    // A link with its text; the text alone when the address is not a web one.
    [[nodiscard]] static QString WebLink(const QString& url, const QString& text);
    // A service's markup with its anchors shrunk to their address and text.
    [[nodiscard]] static QString SafeAnchors(const QString& markup);
    [[nodiscard]] QString LinkifyText(const QString& text) const;
    [[nodiscard]] static QString AppendPictureBlock(const QString& html, const QString& big,
                                                    const QString& thumb);
    [[nodiscard]] QString NormalizeStatusText(const QString& text) const;
    [[nodiscard]] static QString KeepMatch(const QString& text) { return text; }
    [[nodiscard]] QString ExtractReplyName(const QString& text) const;
    [[nodiscard]] static QString PictureServiceImage(const QString& expandedUrl);
    [[nodiscard]] static QString ConvertSinaEmoticons(const QString& html);
    [[nodiscard]] static QString Convert163Emoticons(const QString& html);
    [[nodiscard]] static QString ConvertSohuEmoticons(const QString& html);
    [[nodiscard]] static QString ConvertMinicloudEmoticons(const QString& html);
    [[nodiscard]] static QString ConvertQQEmoticons(const QString& html);
    // Every occurrence of name in the text of html, outside links, linked to url.
    [[nodiscard]] static QString LinkNameInText(const QString& html, const QString& name,
                                                const QString& url);

    // ----------------------------------------------- next page

    // Placeholders are filled by text, in order: "%s" always, "%d" (and
    // "%D" where upper is set) unless a hex digit follows, which makes it a
    // percent-encoded byte. Every other "%" stays; placeholders beyond the
    // values given stay too.
    [[nodiscard]] static QString FillPlaceholders(const QString& templ, const QStringList& values,
                                                  bool upper = false, int limit = -1);
    bool FormatPageURL(const QString& templ, int page, QString& url) const;
    bool BuildPagedURL(const QString& templ, int page, QString& url, const QString& pageTime) const;
    bool BuildCursorURL(const QString& templ, const QString& cursor, QString& url) const;
    bool FormatIdUnlessZero(const QString& templ, const QString& id, QString& url) const;
    bool FormatIdIfPresent(const QString& templ, const QString& id, QString& url) const;
    void ReportPageProgress(int page);

protected:
    // The first three steps of every operation: code, then a clean status.
    void BeginOperation(uint8_t code);
    void SetUnsupported(uint8_t code);

private:
    void ParseXmlStatusAs(pugi::xml_node node, bool forwarded, TJebMBMicroBlogStatusRec& s);
    void ReadXmlStatusKeys(pugi::xml_node node, TJebMBMicroBlogStatusRec& s) const;
    void RewriteTwitterEntities(pugi::xml_node node, bool forwarded,
                                TJebMBMicroBlogStatusRec& status) const;
    void ParseSinaStatus(pugi::xml_node node, bool forwarded, TJebMBMicroBlogStatusRec& s);
    void ParseQQStatus(pugi::xml_node node, bool forwarded, TJebMBMicroBlogStatusRec& s);
    void ParseRenrenStatus(pugi::xml_node node, TJebMBMicroBlogStatusRec& s);
    void Parse163Status(const TKibJsonValue& json, TJebMBMicroBlogStatusRec& s);
    void ParseSohuStatus(const TKibJsonValue& json, bool forwarded, TJebMBMicroBlogStatusRec& s);
    void ParsePlurkStatus(const TKibJsonValue& json, TJebMBMicroBlogStatusRec& s);
    void ReadPlurkUser(const TKibJsonValue& json, TJebMBMicroBlogUserRec& user) const;
    void ReadXmlUserStatus(pugi::xml_node node, TJebMBMicroBlogStatusInfoRec& s,
                           bool sourceFromDevice) const;
    void ReadXmlProfileExtras(pugi::xml_node node, TJebMBMicroBlogExtendedUserProfileRec& p) const;
    bool ReadXmlUserCommon(pugi::xml_node node, bool extended, TJebMBMicroBlogUserRec& user,
                           TJebMBMicroBlogStatusInfoRec& status);
    void ReadXmlUserApart(pugi::xml_node node, bool extended, TJebMBMicroBlogUserRec& user) const;
    void ReadJsonUserCommon(const TKibJsonValue& json, TJebMBMicroBlogUserRec& user) const;
    // A user's item read in one walk; keys: which of its fields to read.
    void ReadJsonUser(const TKibJsonValue& json, TJebMBMicroBlogUserRec& user, unsigned keys) const;
    void Read163UserStatus(const TKibJsonValue& json, TJebMBMicroBlogStatusInfoRec& s) const;

    // Whether an answer's text is its bytes as UTF-8, by the encoding setting.
    [[nodiscard]] bool ReadsAsUtf8(const QByteArray& bytes) const;
    bool CheckXml(QByteArrayView utf8);
    bool CheckJson(QByteArrayView utf8);
    void RecordHashError(pugi::xml_node root, bool deep);
    [[nodiscard]] bool IsSina() const;

    std::unique_ptr<pugi::xml_document> xml_;
    TKibJsonDocument json_;
    QStringList lines_;
    TKibCustomHeaderRec headers_;
    uint8_t operationCode_ = 0;
    uint8_t answerFormat_ = 0;
    uint8_t headerFlag_ = 0;
    int32_t serviceType_ = 0;
    const TKibMBProtocolQuirks* quirks_ = &KibMBProtocolQuirks(0);
    TKibMicroBlogUserInfoRec userInfo_;
    QString ownName_;
    QString auxiliaryText_;
    QString pageTime_;
    QString nextCursor_;
    std::atomic<bool> continue_{true};
    // Asked again for every answer, so that a change of zone shows at once.
    mutable TKibLocalOffsetSpan localOffset_;
    mutable std::optional<std::pair<int32_t, TKibMicroBlogServiceSettings>> answerSettings_;
    mutable std::optional<TKibMicroBlogMediaHosts> answerMedia_;
};
