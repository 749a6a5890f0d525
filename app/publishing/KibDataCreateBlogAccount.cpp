/*
 * Carries the data of a new or changed blog account to the store and answers the questions asked
 * while one is set up. SaveAccount gathers the account and its blogs into one record, saves it in
 * a single call and then assigns photo storage blog by blog. The other methods fetch the one store
 * interface they need for each call and give a neutral answer when there is none. Root() decides
 * which store they all talk to.
 */
#include "KibDataCreateBlogAccount.h"

#include "KibDataBlogTemplate.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "LannixCustomHostIntf.h"
#include "LannixOptionsIntf.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCreateAccount, "tarnwick.publishing.account")

namespace {

constexpr uint8_t kOwnStorageKind = 11;

TJovExecResultRec Refused(const QString& text) {
    TJovExecResultRec result;
    result.Result = 1;
    result.Error.ErrorMessage = text;
    return result;
}

}  // namespace

TdmCreateBlogAccount::TdmCreateBlogAccount(IPtr<ILannix> root) : root_(std::move(root)) {}

// A root given to the constructor wins. Otherwise LannixRoot() is asked at every call, so a store
// opened later is picked up.
IPtr<ILannix> TdmCreateBlogAccount::Root() const {
    if (root_)
        return root_;
    return LannixRoot();
}

// For the web diary account visibility 0, 1 and 2 give kind 1, 2 and 3, and anything higher falls
// back to 1. Every other account gets 1 whatever the visibility.
uint8_t TdmCreateBlogAccount::BlogKind(int32_t AccountId, uint8_t Visibility) {
    if (AccountId != kWebDiaryAccountId)
        return 1;
    return Visibility <= 2 ? static_cast<uint8_t>(Visibility + 1) : 1;
}

TJovExecResultRec TdmCreateBlogAccount::SaveAccount(bool IsNew,
                                                    const TJovBlogAccountInfoRec& Account,
                                                    TVeyBlogAccountCompleteInfoRec& Complete,
                                                    const TKibAddAccountBlogListInfoArray& Blogs,
                                                    bool& AllStored) {
    // Whatever the caller had in Complete is dropped. It is the input of the save and is also
    // handed back to the caller.
    Complete = {};
    Complete.Account = Account;
    for (const TKibAddAccountBlogListInfoRec& input : Blogs) {
        TVeyBlogListInfoRec blog;
        // The layer keeps the id of a blog whose key is stored already.
        blog.ServerBlogListId = input.Blog.BlogID;
        blog.BlogID = input.Blog.BlogID;
        blog.Name = input.Blog.Name;
        blog.URL = input.Blog.URL;
        blog.HomePage = input.Blog.URL;
        blog.EndPointURL = input.Blog.EndPointURL;
        blog.FurtherText = input.Blog.FurtherText;
        // Flag is taken as the visibility here.
        blog.WebDiaryKind = BlogKind(Account.Id, input.Blog.Flag);
        blog.AccountId = Account.Id;
        Complete.Blogs.append(blog);
        TVeySaveBlogListCategoryRec categories;
        for (const TVeyCategoryRec& category : input.Blog.Categories) {
            TJovBlogCategoryRec stored;
            stored.CategoryId = category.ID;
            stored.Name = category.Name;
            // Text3 carries the id of the parent category, which is what keeps the category tree.
            stored.Text3 = category.ParentID;
            categories.Categories.append(stored);
        }
        TVeySaveBlogListLabelRec labels;
        for (const TVeyLabelRec& label : input.Blog.Labels)
            labels.Labels.append({label.Name});
        TVeySaveBlogListTagRec tags;
        for (const TVeyTagRec& tag : input.Blog.Tags)
            tags.Tags.append({tag.Text1, 15});
        // These lists run parallel to Blogs: entry 2 in each belongs to blog 2. A blog without
        // categories, labels or tags still adds its empty entries, or all later ones would shift
        // to the wrong blog.
        Complete.Categories.append(categories);
        Complete.Labels.append(labels);
        Complete.Tags.append(tags);
        Complete.PageTemplates.append({0, input.Blog.PageTemplates});
    }

    const IPtr<ILannix> root = Root();
    IPtr<ILannixBlogAccount> accounts;
    if (root)
        root->GetBlogAccount(accounts.put());
    // AllStored is written only after a successful save. On this return and the next it keeps the
    // caller's value, so test Result first.
    if (!accounts)
        return Refused(QStringLiteral("The account store is not available."));
    TJovExecResultRec result;
    accounts->SaveAccountWithBlogs(IsNew, Complete, result);
    if (result.Result != 0) {
        qCWarning(lcCreateAccount) << "account not stored:" << result.Error.ErrorMessage;
        // A failure leaves here with a text in any case, so the caller has something to show.
        if (result.Error.ErrorMessage.isEmpty())
            result.Error.ErrorMessage = QStringLiteral("The blog account could not be stored.");
        return result;
    }

    int counted = 0;
    int stored = 0;
    IPtr<ILannixBlogList> blogList;
    // Root needs no test here, because accounts could only have come from it.
    root->GetBlogList(blogList.put());
    // Walks Complete.Blogs and not the input, because blog.Id is not set above and has to come
    // from the save.
    for (const TVeyBlogListInfoRec& blog : Complete.Blogs) {
        ++counted;
        // A skipped blog is counted but not stored. With flags 2 the lowest bit is clear, so three
        // blogs give 3 counted, 0 stored and AllStored false; flags 3 would let them be tried.
        if (!(Complete.Account.CapabilityFlags & 1) || !blogList)
            continue;
        TVeySelectedAlbumRec album;
        album.Id = blog.Id;
        album.Name = blog.Name;
        album.AlbumType = kOwnStorageKind;
        TJovExecResultRec written;
        blogList->SetBlogStorage(blog.Id, kStoragePhoto, album, written);
        if (written.Result == 0)
            ++stored;
    }
    // True for an account without blogs, as 0 equals 0. A storage failure shows up only here; the
    // returned result is still that of the account save.
    AllStored = stored == counted;
    return result;
}

bool TdmCreateBlogAccount::AccountExists(const QList<int32_t>& HostIds, const QString& UserName) {
    IPtr<ILannixBlogAccount> accounts;
    if (const IPtr<ILannix> root = Root())
        root->GetBlogAccount(accounts.put());
    // Without a store the answer is false, the same as for an unknown account.
    return accounts && accounts->AccountExists(HostIds, UserName);
}

int32_t TdmCreateBlogAccount::FindCustomHost(const QString& Host, const QString& Path, int32_t Port,
                                             bool Https) {
    IPtr<ILannixCustomHost> hosts;
    if (const IPtr<ILannix> root = Root())
        root->GetCustomHost(hosts.put());
    if (!hosts)
        return 0;
    int32_t id = 0;
    int32_t blogType = 0;
    TJovExecResultRec result;
    hosts->FindCustomHost({0, Host, Path, Port, static_cast<uint8_t>(Https ? 1 : 0)}, id, blogType,
                          result);
    // Zero covers no store and a failed search alike, so it cannot tell the caller which of them
    // happened.
    return result.Result == 0 ? id : 0;
}

void TdmCreateBlogAccount::GetDefaultCredentials(QString& UserName, QString& Password) {
    // Emptied first, so without a store the caller gets empty strings and not its own old values.
    UserName.clear();
    Password.clear();
    IPtr<ILannixOptions> options;
    if (const IPtr<ILannix> root = Root())
        root->GetOptions(options.put());
    if (options)
        options->GetDefaultCredentials(UserName, Password);
}

void TdmCreateBlogAccount::SetDefaultCredentials(const QString& UserName, const QString& Password) {
    IPtr<ILannixOptions> options;
    if (const IPtr<ILannix> root = Root())
        root->GetOptions(options.put());
    if (options)
        options->SetDefaultCredentials(UserName, Password);
}

void TdmCreateBlogAccount::SaveBlogTemplate(int32_t BlogId, const QString& Template) {
    IPtr<ILannixBlogList> blogs;
    if (const IPtr<ILannix> root = Root())
        root->GetBlogList(blogs.put());
    // The marks below are set only once the store has accepted the template, so neither list shows
    // one that was not saved.
    if (!blogs || !blogs->SaveBlogTemplate(BlogId, Template))
        return;
    // The blog's id is passed, so it is the blog's own row that gets the mark; if the catalogue
    // has no such row, nothing changes there.
    if (dmBlogTemplate())
        dmBlogTemplate()->SetTemplateExist(BlogId, true);
    if (dmMyArticle())
        dmMyArticle()->SetTemplateExists(BlogId, true);
}
