/*
 * Keeps the page settings of one article as a three-level tree in a table in memory, where a row's
 * Pid holds the Id of its parent row and 0 marks the top. Loading an article turns each stored
 * page record into a blog row with three property rows under it, and creates the account row above
 * when it is needed. Reading a blog back gathers the same three rows into one record. Searches and
 * edits go through a second cursor on the same rows, while the main table supplies the focused row
 * and its update notices are held back during edits.
 */
#include "KibDataArticleWPPage.h"

#include "CoreLog.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "LannixBlogPostIntf.h"

namespace {

// Row ids are unique over every instance.
int32_t g_nextRowId = 0;

const QString kId = QStringLiteral("Id");
const QString kPid = QStringLiteral("Pid");
const QString kType = QStringLiteral("PageType");
const QString kRef = QStringLiteral("ReferenceId");

// Gives an empty pointer while no store root exists, so callers test the result before they use
// it.
IPtr<ILannixBlogPost> BlogPostDomain() {
    IPtr<ILannixBlogPost> posts;
    if (LannixRoot())
        LannixRoot()->GetBlogPost(posts.put());
    return posts;
}

}  // namespace

// The fields must exist before CreateDataSet, and the clone is taken last so that it opens on the
// finished table. The blog list controller is optional: without it AddPageProperties cannot look
// up names for new blog and account rows.
TdmArticleWPPage::TdmArticleWPPage() {
    TClientDataSet& t = cdsArticleWPPage;
    t.AddField(kId, TFieldType::Integer);
    t.AddField(kPid, TFieldType::Integer);
    t.AddField(QStringLiteral("PageTitle"), TFieldType::String, 254);
    t.AddField(QStringLiteral("PageValue"), TFieldType::String, 254);
    t.AddField(kType, TFieldType::Integer);
    t.AddField(QStringLiteral("DisplayTitle"), TFieldType::String, 254, TFieldKind::InternalCalc);
    t.AddField(kRef, TFieldType::Integer);
    t.AddField(QStringLiteral("ServerId"), TFieldType::String, 200);
    t.AddField(QStringLiteral("ImageIndex"), TFieldType::Integer);
    t.CreateDataSet();
    t.SetTableOnCalcFields([this](TClientDataSet& ds) { CalcFields(ds); });
    cdsArticleWPPageProcess.CloneCursor(t, true);
    if (dmMyArticle())
        controller_ = dmMyArticle()->CreateBlogListController();
}

// The controller was obtained from dmMyArticle and is handed back there, provided that module
// still exists.
TdmArticleWPPage::~TdmArticleWPPage() {
    if (controller_ && dmMyArticle())
        dmMyArticle()->RemoveBlogListController(controller_);
}

// Builds the text shown in the tree. Account and blog rows show the bare title; a property row
// joins title and value, so "Page Order" with value "3" becomes "Page Order:  3".
void TdmArticleWPPage::CalcFields(TClientDataSet& ds) {
    const int kind = ds.FieldByName(kType).AsInteger();
    const QString title = ds.FieldByName(QStringLiteral("PageTitle")).AsString();
    QString value = ds.FieldByName(QStringLiteral("PageValue")).AsString();
    if (kind < WPPageRow::ParentPage) {
        ds.FieldByName(QStringLiteral("DisplayTitle")).SetAsString(title);
        return;
    }
    if (value.isEmpty()) {
        value = kind == WPPageRow::ParentPage ? QStringLiteral("Main Page (no parent)")
                : kind == WPPageRow::Template ? QStringLiteral("Default Template")
                                              : QStringLiteral("0");
    }
    ds.FieldByName(QStringLiteral("DisplayTitle"))
        .SetAsString(QStringLiteral("%1:  %2").arg(title, value));
}

bool TdmArticleWPPage::SetArticle(int32_t ArticleId, QString& ErrorText) {
    // The article id is kept even when the read fails, because IsPagePublished uses it later. The
    // loaded flag drops first and rises again after the last page is added, so both early returns
    // leave it false.
    articleId_ = ArticleId;
    loaded_ = false;
    ErrorText.clear();
    IPtr<ILannixBlogPost> posts = BlogPostDomain();
    if (!posts) {
        ErrorText = QStringLiteral("The store is not open.");
        return false;
    }
    TJovExecResultRec result;
    TJovPostPropertiesArray pages;
    posts->GetArticlePostProperties(ArticleId, 1, result, pages);
    if (result.Result != 0) {
        ErrorText = result.Error.ErrorMessage;
        qCWarning(lcCore) << "reading the page properties of article" << ArticleId
                          << "failed:" << ErrorText;
        return false;
    }
    for (const TJovPostPropertyInfoRec& page : pages) {
        TKibBlogListPagePropertiesRec properties;
        properties.BlogId = page.BlogId;
        properties.ParentPage = page.PageInfo;
        properties.Template = page.PageTemplate;
        properties.PageOrder = page.Order;
        AddPageProperties(properties);
    }
    loaded_ = true;
    return true;
}

// Puts the process cursor on a row and tells whether it was found. Property rows are sought by
// parent row and kind, accounts and blogs by their own id and kind. So LocateRow(0, 42, Blog)
// finds blog 42 under any account, and LocateRow(7, 0, Template) ignores the reference id.
bool TdmArticleWPPage::LocateRow(int32_t Pid, int32_t ReferenceId, int Kind) {
    TClientDataSet& c = cdsArticleWPPageProcess;
    if (Kind >= WPPageRow::ParentPage)
        return c.Locate(QStringLiteral("Pid;PageType"), QVariantList{Pid, Kind});
    return c.Locate(QStringLiteral("ReferenceId;PageType"), QVariantList{ReferenceId, Kind});
}

// Updates the matching row or appends one, and returns its Id for use as the Pid of child rows.
// Id, Pid and kind are set on append alone, so children keep pointing at the right parent after an
// update.
int32_t TdmArticleWPPage::UpsertRow(int32_t Pid, int Kind, const QString& Title,
                                    const QString& Value, int32_t ReferenceId,
                                    const QString& ServerId, int32_t ImageIndex) {
    TClientDataSet& c = cdsArticleWPPageProcess;
    cdsArticleWPPage.DisableControls();
    if (LocateRow(Pid, ReferenceId, Kind)) {
        c.Edit();
    } else {
        c.Append();
        c.FieldByName(kId).SetAsInteger(++g_nextRowId);
        c.FieldByName(kPid).SetAsInteger(Pid);
        c.FieldByName(kType).SetAsInteger(Kind);
    }
    c.FieldByName(QStringLiteral("PageTitle")).SetAsString(Title);
    c.FieldByName(QStringLiteral("PageValue")).SetAsString(Value);
    c.FieldByName(kRef).SetAsInteger(ReferenceId);
    c.FieldByName(QStringLiteral("ServerId")).SetAsString(ServerId);
    c.FieldByName(QStringLiteral("ImageIndex")).SetAsInteger(ImageIndex);
    c.Post();
    // Read while the cursor still stands on the posted row; a later LocateRow would move it.
    const int32_t id = c.FieldByName(kId).AsInteger();
    cdsArticleWPPage.EnableControls();
    return id;
}

// Works from the top down, since a child needs the row Id of its parent. With the counter at 0,
// the first blog gives account row 1, blog row 2 and property rows 3 to 5. A second blog of that
// account becomes row 6 under row 1, with properties 7 to 9. Adding a known blog again just
// updates its three properties.
void TdmArticleWPPage::AddPageProperties(const TKibBlogListPagePropertiesRec& Properties) {
    int32_t blogRow = 0;
    if (LocateRow(0, Properties.BlogId, WPPageRow::Blog)) {
        blogRow = cdsArticleWPPageProcess.FieldByName(kId).AsInteger();
    } else if (TVeyAccountBlogListTreeRec blog;
               controller_ && controller_->GetBlogTreeRec(Properties.BlogId, blog)) {
        int32_t accountRow = 0;
        if (LocateRow(0, blog.Pid, WPPageRow::Account)) {
            accountRow = cdsArticleWPPageProcess.FieldByName(kId).AsInteger();
        } else if (TJovBlogAccountInfoRec account; controller_->GetAccountInfo(blog.Pid, account)) {
            accountRow = UpsertRow(0, WPPageRow::Account, account.Name, QString(), blog.Pid,
                                   QString(), account.BlogListIconIndex);
        }
        const int32_t image = dmMyArticle() ? dmMyArticle()->GetBlogIconIndex(blog.Id) : -1;
        blogRow =
            UpsertRow(accountRow, WPPageRow::Blog, blog.Name, QString(), blog.Id, QString(), image);
    }
    const TKibPageTemplateRec& t = Properties.Template;
    const QString description =
        t.Description.toLower() == u"default" ? QStringLiteral("Default Template") : t.Description;
    // The parent's Text2 is the visible value and Text1 goes to ServerId. GetPageProperties reads
    // them back by the same mapping, so both methods must change together.
    UpsertRow(blogRow, WPPageRow::ParentPage, QStringLiteral("Parent Page"),
              Properties.ParentPage.Text2, Properties.ParentPage.ParentId,
              Properties.ParentPage.Text1, 95);
    UpsertRow(blogRow, WPPageRow::Template, QStringLiteral("Template"), description, t.Id,
              t.ServerTemplateId, 95);
    // The order has no reference id of its own; it is kept as text and parsed again on reading.
    UpsertRow(blogRow, WPPageRow::PageOrder, QStringLiteral("Page Order"),
              QString::number(Properties.PageOrder), 0, QString(), 95);
}

bool TdmArticleWPPage::GetPageProperties(int32_t BlogId,
                                         TKibBlogListPagePropertiesRec& Properties) {
    if (!LocateRow(0, BlogId, WPPageRow::Blog))
        return false;
    TClientDataSet& c = cdsArticleWPPageProcess;
    // Saved before the property lookups, which move the same cursor off the blog row.
    const int32_t blogRow = c.FieldByName(kId).AsInteger();
    Properties = {};
    Properties.BlogId = BlogId;
    if (LocateRow(blogRow, 0, WPPageRow::ParentPage)) {
        Properties.ParentPage.ParentId = c.FieldByName(kRef).AsInteger();
        Properties.ParentPage.Text1 = c.FieldByName(QStringLiteral("ServerId")).AsString();
        Properties.ParentPage.Text2 = c.FieldByName(QStringLiteral("PageValue")).AsString();
    }
    if (LocateRow(blogRow, 0, WPPageRow::Template)) {
        Properties.Template.Id = c.FieldByName(kRef).AsInteger();
        Properties.Template.ServerTemplateId = c.FieldByName(QStringLiteral("ServerId")).AsString();
        Properties.Template.Description = c.FieldByName(QStringLiteral("PageValue")).AsString();
    }
    // Text that is not a number reads as order 0, the result of toInt on failure.
    if (LocateRow(blogRow, 0, WPPageRow::PageOrder))
        Properties.PageOrder = c.FieldByName(QStringLiteral("PageValue")).AsString().toInt();
    return true;
}

// Collects the blog ids in one pass over the main table, then reads each blog through the process
// cursor. The result follows the row order of the main table.
void TdmArticleWPPage::GetAllPageProperties(TKibBlogListPagePropertiesArray& All) {
    All.clear();
    QList<int32_t> blogs;
    const int type = cdsArticleWPPage.FieldIndex(kType);
    const int ref = cdsArticleWPPage.FieldIndex(kRef);
    for (int row = 0; row < cdsArticleWPPage.RecordCount(); ++row) {
        if (cdsArticleWPPage.ValueAt(row, type).toInt() == WPPageRow::Blog)
            blogs.append(cdsArticleWPPage.ValueAt(row, ref).toInt());
    }
    for (int32_t blog : blogs) {
        TKibBlogListPagePropertiesRec properties;
        if (GetPageProperties(blog, properties))
            All.append(properties);
    }
}

void TdmArticleWPPage::RemovePageProperties(int32_t BlogId) {
    TClientDataSet& c = cdsArticleWPPageProcess;
    cdsArticleWPPage.DisableControls();
    if (LocateRow(0, BlogId, WPPageRow::Blog)) {
        // Both ids are taken before the delete, after which the cursor no longer stands on this
        // blog.
        const int32_t blogRow = c.FieldByName(kId).AsInteger();
        const int32_t accountRow = c.FieldByName(kPid).AsInteger();
        c.Delete();
        while (c.Locate(kPid, blogRow))
            c.Delete();
        // The account goes once its last blog has gone. With blogs in rows 2 and 6 under account
        // row 1, removing row 2 leaves row 6 with Pid 1, so the account stays. The second Locate
        // puts the cursor on the account row that Delete then removes.
        if (accountRow != 0 && !c.Locate(kPid, accountRow) && c.Locate(kId, accountRow))
            c.Delete();
    }
    cdsArticleWPPage.EnableControls();
}

// An account row or an empty table gives 0. A property row carries the id of a parent page or
// template in its reference field, so the blog id has to come from the row above it.
int32_t TdmArticleWPPage::GetFocusedBlogId() {
    TClientDataSet& t = cdsArticleWPPage;
    if (t.IsEmpty())
        return 0;
    const int kind = t.FieldByName(kType).AsInteger();
    if (kind == WPPageRow::Account)
        return 0;
    if (kind == WPPageRow::Blog)
        return t.FieldByName(kRef).AsInteger();
    const int32_t parent = t.FieldByName(kPid).AsInteger();
    return cdsArticleWPPageProcess.Locate(kId, parent)
               ? cdsArticleWPPageProcess.FieldByName(kRef).AsInteger()
               : 0;
}

// Empty is -1 because 0 is already the kind of an account row.
int TdmArticleWPPage::GetFocusedKind() {
    return cdsArticleWPPage.IsEmpty() ? -1 : cdsArticleWPPage.FieldByName(kType).AsInteger();
}

bool TdmArticleWPPage::IsEmpty() const {
    return cdsArticleWPPage.IsEmpty();
}

// Asks the store about the focused blog and the article of the last SetArticle call; false when
// the store is not open.
bool TdmArticleWPPage::IsPagePublished() {
    IPtr<ILannixBlogPost> posts = BlogPostDomain();
    return posts && posts->IsPagePublished(articleId_, GetFocusedBlogId());
}
