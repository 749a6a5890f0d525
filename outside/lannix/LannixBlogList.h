#pragma once

#include "LannixBlogListIntf.h"
#include "LannixDomain.h"

class TFbConnection;

// Storage columns of a blog by kind, and the names of their storages.
namespace LannixBlogRows {

void ReadStorages(TFbConnection& connection, int32_t blogId, TVeyTargetStorageRec& storage);
[[nodiscard]] QString StorageName(TFbConnection& connection, int32_t type, int32_t id);
// Writes the blog's categories, a known server id updating its row; the
// store's ids are written back.
void StoreCategories(TFbConnection& connection, int32_t blogId, TJovBlogCategoryArray& categories);

}  // namespace LannixBlogRows

class TLannixBlogList : public TInterfacedObjectOf<ILannixBlogList>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    void GetPageTemplates(int32_t BlogId, TKibPageTemplateArray& Templates) override;
    void Reserved2() override {}
    void SetBlogStorage(int32_t BlogId, uint8_t StorageKind, const TVeySelectedAlbumRec& Album,
                        TJovExecResultRec& Result) override;
    void SetAsWebAlbum(int32_t BlogId, bool Value, TJovExecResultRec& Result) override;
    void Reserved5() override {}
    bool GetBlogRecord(int32_t AccountId, const QString& ServerBlogListId,
                       TVeyBlogListInfoRec& Blog) override;
    void Reserved7() override {}
    void GetBlogLists(TVeyBlogListInfoArray& Blogs, TJovExecResultRec& Result) override;
    void GetAccountBlogListTree(const QString& AccountKey, int32_t Version,
                                TVeyAccountBlogListTreeArray& Nodes,
                                TJovExecResultRec& Result) override;
    void GetProfiles(TKibBlogListProfileArray& Profiles) override;
    void SaveProfile(TKibBlogListProfileRec& Profile, TJovExecResultRec& Result) override;
    void GetProfileBlogIds(int32_t ProfileId, TJovIntArray& BlogIds,
                           TJovExecResultRec& Result) override;
    void DeleteProfile(int32_t ProfileId, TJovExecResultRec& Result) override;
    void SaveCategories(TVeySaveBlogListCategoryRec& Categories, uint8_t Mode,
                        TJovExecResultRec& Result) override;
    void NotifyBlogListIdsChanged(TJovExecResultRec& Result) override;
    void Reserved16() override {}
    void GetCategoryTree(TVeyBlogListCategoryTreeListArray& Rows,
                         TJovExecResultRec& Result) override;
    void Reserved18() override {}
    bool SaveBlogTemplate(int32_t BlogId, const QString& Template) override;
    bool GetBlogTemplateFolder(int32_t BlogId, const QString& TemplateRoot,
                               QString& Folder) override;
    void GetBlogTemplates(const QString& TemplateRoot,
                          TVeyBlogListTemplateArray& Templates) override;
};
