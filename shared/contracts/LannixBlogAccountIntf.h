#pragma once

// The blog-account domain of the database task layer.

#include "LannixBlogListIntf.h"
#include "LannixPhotoIntf.h"

// The account record of the blog-list controllers, the account pages and
// the layer.
struct TJovBlogAccountInfoRec {
    int32_t Id = 0;
    QString AccountKey;
    QString Name;
    QString UserName;
    QString UserNameHash;
    QString Token;
    QString TokenSecret;
    QString Password;
    int32_t HostId = 0;
    uint8_t CapabilityFlags = 0;
    uint8_t RuleFlags1 = 0;
    uint8_t RuleFlags2 = 0;
    uint8_t SimpleHTML = 0;
    QString Permalink;
    int32_t BlogListIconIndex = -1;
    int32_t AlertIconIndex = -1;
    QString Text1;
    QString Text2;
    QByteArray AccountIcon;
    QByteArray AlertImage;
};

// What a blog brings with it, one entry per blog in the order of Blogs. The
// layer writes the stored blog's id into each entry's BlogId.
struct TVeySaveBlogListLabelRec {
    int32_t BlogId = 0;
    TVeyBlogLabelArray Labels;
};
struct TVeySaveBlogListTagRec {
    int32_t BlogId = 0;
    TVeyTagInfoArray Tags;
};
struct TVeySaveBlogListPageTemplateRec {
    int32_t BlogId = 0;
    TKibPageTemplateArray Templates;
};

struct TVeyBlogAccountCompleteInfoRec {
    TJovBlogAccountInfoRec Account;
    TVeyBlogListInfoArray Blogs;
    QList<TVeySaveBlogListCategoryRec> Categories;
    QList<TVeySaveBlogListLabelRec> Labels;
    QList<TVeySaveBlogListTagRec> Tags;
    QList<TVeySaveBlogListPageTemplateRec> PageTemplates;
};

struct TJovBlogAccountPostCountRec {
    int32_t Id = 0;
    int32_t PostCount = 0;
    int32_t PageCount = 0;
};
using TJovBlogAccountPostCountArray = QList<TJovBlogAccountPostCountRec>;

struct TJovBlogListPostCountRec {
    int32_t Id = 0;
    int32_t PostCount = 0;
    int32_t PageCount = 0;
    int32_t Reserved = 0;
};
using TJovBlogListPostCountArray = QList<TJovBlogListPostCountRec>;

// The marker that pads a stored user name before it is enciphered.
inline constexpr const char* kBlogUserNameMarker = "[==TESMAR==]";

// Any thread: calls are serialised on the signing-in root's store session. No events. A failing
// operation fills its result record (byte 1 and the text to show) or answers false or empty; it
// raises only where the operation says so.
struct ILannixBlogAccount : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{729829BA-9693-47BE-8769-7F0E1E4E2AFD}");

    // The hosted web-diary account (Kind 1: blog account 1 of host 89) with
    // its user name and password in the clear; false when there is none.
    virtual bool GetWebDiaryAccount(uint8_t Kind, TJovBlogAccountInfoRec& Account) { return false; }
    // The same with the result; its byte 0 means found.
    virtual void GetWebDiaryAccountEx(uint8_t Kind, TJovBlogAccountInfoRec& Account,
                                      TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // Whether an account of one of the hosts has the user name.
    virtual bool AccountExists(const QList<int32_t>& HostIds, const QString& UserName) = 0;
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    virtual void Reserved7() {}
    virtual void GetAccountPostCounts(TJovBlogAccountPostCountArray& Counts) = 0;
    virtual void GetBlogPostCounts(int32_t AccountId, TJovBlogListPostCountArray& Counts) = 0;
    // Stores the account and its blogs; new ids are written into the record.
    virtual void SaveAccountWithBlogs(bool IsNew, TVeyBlogAccountCompleteInfoRec& Info,
                                      TJovExecResultRec& Result) = 0;
    virtual void Reserved11() {}
    // True when the account and its data were deleted.
    virtual bool DeleteAccount(int32_t AccountId) = 0;
    virtual void Reserved13() {}
    virtual void Reserved14() {}
    // False when nothing was stored.
    virtual bool UpdateAccountBasicInfo(int32_t AccountId, const QString& Name,
                                        const QString& UserName, const QString& Password,
                                        const QString& Token, const QString& TokenSecret) = 0;
    // Moves the account to another host (its custom host replaced).
    // Failure: Result, also for an unknown account.
    virtual void OperationA(int32_t AccountId, int32_t HostId, TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // Whether the account's blogs take media uploads (0 no, else yes).
    virtual void OperationB(int32_t AccountId, int32_t NewMedia, TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // Hands a blog over to another account (two accounts of one sign-in
    // merged).
    virtual void OperationC(int32_t BlogId, int32_t AccountId, TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    virtual void Reserved19() {}
    virtual void Reserved20() {}
    virtual void Reserved21() {}
    virtual void Reserved22() {}
    virtual void Reserved23() {}
    // The user name as stored: enciphered with the account id as the key.
    virtual void GetEncipheredUserName(int32_t AccountId, QString& UserName) = 0;

    // Data steps of the schema upgrade, run right after the statements of
    // their version. They bring the rows that older versions wrote into the
    // current form; a layer with nothing of that version to bring forward
    // leaves them as they are. Failure: Result.
    virtual void Upgrade105(int32_t PasswordForm, int32_t UserNameForm, TJovExecResultRec& Result) {
        Result = {};
    }
    virtual void Upgrade4300(TJovExecResultRec& Result) { Result = {}; }
    virtual void Upgrade4302(TJovExecResultRec& Result) { Result = {}; }
    virtual void Upgrade4400(TJovExecResultRec& Result) { Result = {}; }

protected:
    ~ILannixBlogAccount() = default;

private:
    static void NotAvailable(TJovExecResultRec& Result) {
        Result = {};
        Result.Result = 1;
        Result.Error.ErrorMessage = QStringLiteral("The blog accounts are not available.");
    }
};
