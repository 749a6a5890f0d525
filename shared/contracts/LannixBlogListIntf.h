#pragma once

// The blog-list domain of the database task layer and the records that the
// blog-list modules, the account pages and the layer exchange.

#include "DateTime.h"
#include "JovPostPropertyRecords.h"
#include "LannixIntf.h"
#include "VeyBlogApiRecords.h"
#include "VeyBlogManagerRecords.h"

#include <QByteArray>

struct TKibWebAuthTokenInfoRec {
    QString Token;
    QString TokenSecret;
    QString Text3;
    QString Text4;
};

// Capability bits of accounts and blogs.
inline constexpr uint8_t kBlogCapNewMedia = 0x01;
inline constexpr uint8_t kBlogCapAlert = 0x02;
inline constexpr uint8_t kBlogCapPage = 0x04;
inline constexpr uint8_t kBlogCapComment = 0x08;

// One node of the account and blog tree. Pictures travel as PNG bytes.
struct TVeyAccountBlogListTreeRec {
    int32_t Id = 0;
    int32_t Pid = 0;
    QString Name;
    QString Password;
    TKibWebAuthTokenInfoRec Token;
    QString ServerBlogListId;
    uint8_t CapabilityFlags = 0;
    bool SimpleHTML = false;
    QByteArray AccountIcon;
    int32_t AccountIconIndex = -1;
    QByteArray AlertImage;
    int32_t AlertImageIndex = -1;
    int32_t HostId = 0;
    uint8_t BlogListType = 0;
    QString Permalink;
    QString APILink;
    TVeyTargetStorageRec Storage;
    bool TemplateExist = false;
    int32_t Extra = 0;
};
using TVeyAccountBlogListTreeArray = QList<TVeyAccountBlogListTreeRec>;

// Web-diary kinds of a blog.
inline constexpr uint8_t kWebDiaryPublic = 1;
inline constexpr uint8_t kWebDiaryPrivate = 2;
inline constexpr uint8_t kWebDiaryShared = 3;

// TVeyBlogListInfoRec, the one record of a blog of a list, is declared with
// the blog manager's records: the store's fields and the server's.

using TJovIntArray = QList<int32_t>;

// Group types of the blog groups.
inline constexpr int16_t kBlogGroupAll = 0;
inline constexpr int16_t kBlogGroupUser = 2;
inline constexpr int16_t kBlogGroupVisibility = 3;
// The hidden set of blogs that the blog-list view shows.
inline constexpr int32_t kWebDiaryVisibilityId = -10001;

// One blog group: a named set of blogs.
struct TKibBlogListProfileRec {
    int32_t Id = 0;
    QString Name;
    int16_t Type = 0;
    TJovIntArray BlogIds;
};
using TKibBlogListProfileArray = QList<TKibBlogListProfileRec>;

// One row of the blog-category tree: an account (type 5), a blog (6, its
// account's id as Pid) or a category (8, its blog's id as Pid, or its parent
// category's).
struct TVeyBlogListCategoryTreeListRec {
    int32_t Id = 0;
    int32_t Pid = 0;
    QString CategoryName;
    QString ServerCategoryId;
    int16_t CategoryType = 0;
    int32_t DBBlogListId = 0;
    bool Selection = false;
};
using TVeyBlogListCategoryTreeListArray = QList<TVeyBlogListCategoryTreeListRec>;

struct TVeySaveBlogListCategoryRec {
    int32_t BlogId = 0;
    TJovBlogCategoryArray Categories;
};

// Storage kinds of SetBlogStorage.
inline constexpr uint8_t kStoragePhoto = 0;
inline constexpr uint8_t kStorageMusic = 1;
inline constexpr uint8_t kStorageVideo = 2;
inline constexpr uint8_t kStorageMisc = 3;

// One row of the template catalogue: a blog (type 1) or a template of a
// blog (type 2).
struct TVeyBlogListTemplateRec {
    int32_t Id = 0;
    int32_t Pid = 0;
    QString TemplateName;
    QString TemplatePath;
    int16_t TemplateType = 0;
    bool TemplateExist = false;
};
using TVeyBlogListTemplateArray = QList<TVeyBlogListTemplateRec>;

// Any thread: calls are serialised on the signing-in root's store session. No events. A failing
// operation fills its result record (byte 1 and the text to show) or answers false or empty; it
// raises only where the operation says so.
struct ILannixBlogList : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{9F912C79-BCE3-476A-8454-EEFD905BD79F}");

    // The page templates stored for the blog; empty when none or on failure.
    virtual void GetPageTemplates(int32_t BlogId, TKibPageTemplateArray& Templates) {
        Templates.clear();
    }
    virtual void Reserved2() {}
    virtual void SetBlogStorage(int32_t BlogId, uint8_t StorageKind,
                                const TVeySelectedAlbumRec& Album, TJovExecResultRec& Result) = 0;
    virtual void SetAsWebAlbum(int32_t BlogId, bool Value, TJovExecResultRec& Result) = 0;
    virtual void Reserved5() {}
    // The stored blog of the account with the service's key; false when none.
    virtual bool GetBlogRecord(int32_t AccountId, const QString& ServerBlogListId,
                               TVeyBlogListInfoRec& Blog) = 0;
    virtual void Reserved7() {}
    // Every blog of every account.
    virtual void GetBlogLists(TVeyBlogListInfoArray& Blogs, TJovExecResultRec& Result) = 0;
    // Every account with its blogs; the web-diary key and the program's
    // schema version are checked against the store.
    virtual void GetAccountBlogListTree(const QString& AccountKey, int32_t Version,
                                        TVeyAccountBlogListTreeArray& Nodes,
                                        TJovExecResultRec& Result) = 0;
    // Every stored group with its name and type; the blog ids stay empty.
    virtual void GetProfiles(TKibBlogListProfileArray& Profiles) { Profiles.clear(); }
    // Stores the group with its blog ids; id 0 makes a new group, whose id
    // comes back in the record. Failure: Result, the record unchanged.
    virtual void SaveProfile(TKibBlogListProfileRec& Profile, TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    virtual void GetProfileBlogIds(int32_t ProfileId, TJovIntArray& BlogIds,
                                   TJovExecResultRec& Result) {
        BlogIds.clear();
        NotAvailable(Result);
    }
    virtual void DeleteProfile(int32_t ProfileId, TJovExecResultRec& Result) {
        NotAvailable(Result);
    }
    // Stores the categories of the blog: an entry with an id, or with a
    // server id the blog already holds, is renamed; any other is added. The
    // store's id is written back into each entry. Mode 0 keeps the blog's
    // other categories. Failure: Result, nothing stored.
    virtual void SaveCategories(TVeySaveBlogListCategoryRec& Categories, uint8_t Mode,
                                TJovExecResultRec& Result) {
        (void)Categories;
        (void)Mode;
        NotAvailable(Result);
    }
    // The list ids of blogs were rewritten in the store.
    virtual void NotifyBlogListIdsChanged(TJovExecResultRec& Result) = 0;
    virtual void Reserved16() {}
    // Every account, then every blog, then every category, as tree rows.
    virtual void GetCategoryTree(TVeyBlogListCategoryTreeListArray& Rows,
                                 TJovExecResultRec& Result) {
        Rows.clear();
        NotAvailable(Result);
    }
    virtual void Reserved18() {}
    // Stores the blog's downloaded template; false when the blog is unknown
    // or the store refused it.
    virtual bool SaveBlogTemplate(int32_t BlogId, const QString& Template) { return false; }
    // The folder of the blog's downloaded template under the root folder;
    // false when the blog has none.
    virtual bool GetBlogTemplateFolder(int32_t BlogId, const QString& TemplateRoot,
                                       QString& Folder) = 0;
    // The stored templates, one row per blog that has one (type 2, its blog
    // in Pid, its folder under the root); empty when none or on failure.
    virtual void GetBlogTemplates(const QString& TemplateRoot,
                                  TVeyBlogListTemplateArray& Templates) {
        Templates.clear();
    }

    // Data steps of the schema upgrade, run right after the statements of
    // their version. They bring the rows that older versions wrote into the
    // current form; a layer with nothing of that version to bring forward
    // leaves them as they are. Failure: Result.
    virtual void Upgrade4901(TJovExecResultRec& Result) { Result = {}; }

protected:
    ~ILannixBlogList() = default;

private:
    // The answer of a layer that does not keep the groups.
    static void NotAvailable(TJovExecResultRec& Result) {
        Result = {};
        Result.Result = 1;
        Result.Error.ErrorMessage = QStringLiteral("The blog groups are not available.");
    }
};
