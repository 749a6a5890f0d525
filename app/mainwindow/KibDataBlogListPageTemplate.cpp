/*
 * Keeps the page templates of one blog in an in-memory dataset and answers lookups on it. A load
 * empties the dataset, writes a built-in default row and then adds the templates that the blog
 * list returns, so without a blog list the default row stands alone. The index sorts by type and
 * then description. The selection is read from the main cursor, while searches run on a cloned
 * cursor over the same rows, so that a search doesn't move the selection.
 */
#include "KibDataBlogListPageTemplate.h"

#include "KibDataTavrickDB.h"
#include "LannixBlogListIntf.h"

TdmBlogListPageTemplate::TdmBlogListPageTemplate() {
    TClientDataSet& t = cdsPageTemplate;
    t.AddField(QStringLiteral("Id"), TFieldType::Integer);
    t.AddField(QStringLiteral("ServerTemplateId"), TFieldType::String, 100);
    t.AddField(QStringLiteral("Description"), TFieldType::String, 200);
    t.AddField(QStringLiteral("TemplateType"), TFieldType::Integer);
    t.CreateDataSet();
    t.AddIndex(QStringLiteral("ByTypeAndDescription"), QStringLiteral("TemplateType;Description"));
    t.SetIndexName(QStringLiteral("ByTypeAndDescription"));
    cdsPageTemplateProcess.CloneCursor(t, true);
}

void TdmBlogListPageTemplate::Load(int32_t BlogId) {
    TKibPageTemplateArray templates;
    IPtr<ILannixBlogList> blogs;
    if (LannixRoot())
        LannixRoot()->GetBlogList(blogs.put());
    if (blogs)
        blogs->GetPageTemplates(BlogId, templates);
    TClientDataSet& t = cdsPageTemplate;
    t.DisableControls();
    t.EmptyDataSet();
    auto append = [&t](int32_t id, const QString& server, const QString& description, int type) {
        t.Append();
        t.FieldByName(QStringLiteral("Id")).SetAsInteger(id);
        t.FieldByName(QStringLiteral("ServerTemplateId")).SetAsString(server);
        t.FieldByName(QStringLiteral("Description")).SetAsString(description);
        t.FieldByName(QStringLiteral("TemplateType")).SetAsInteger(type);
        t.Post();
    };
    // Type 0 is what GetDefaultId searches for, so a blog without templates still has a default,
    // with Id -1.
    append(-1, QStringLiteral("default"), QStringLiteral("Default Template"), 0);
    for (const TKibPageTemplateRec& rec : templates) {
        // The blog's own "default" is the built-in row, offered once.
        if (rec.ServerTemplateId.toLower() == u"default")
            continue;
        append(rec.Id, rec.ServerTemplateId, rec.Description, rec.TemplateType);
    }
    t.First();
    t.EnableControls();
}

int32_t TdmBlogListPageTemplate::GetDefaultId() {
    return cdsPageTemplateProcess.Locate(QStringLiteral("TemplateType"), 0)
               ? cdsPageTemplateProcess.FieldByName(QStringLiteral("Id")).AsInteger()
               : 0;
}

void TdmBlogListPageTemplate::GetCurrent(TKibPageTemplateRec& Template) {
    // The reset comes first so that an empty dataset gives a blank record and not the caller's old
    // values.
    Template = {};
    TClientDataSet& t = cdsPageTemplate;
    if (t.IsEmpty())
        return;
    Template.Id = t.FieldByName(QStringLiteral("Id")).AsInteger();
    Template.ServerTemplateId = t.FieldByName(QStringLiteral("ServerTemplateId")).AsString();
    Template.Description = t.FieldByName(QStringLiteral("Description")).AsString();
    Template.TemplateType =
        static_cast<int16_t>(t.FieldByName(QStringLiteral("TemplateType")).AsInteger());
}

// Ignores case, so "DEFAULT" finds the built-in row and gives -1. When nothing matches, Id keeps
// the value that the caller passed in.
bool TdmBlogListPageTemplate::FindByServerId(const QString& ServerTemplateId, int32_t& Id) {
    TLocateOptions options;
    options.CaseInsensitive = true;
    if (!cdsPageTemplateProcess.Locate(QStringLiteral("ServerTemplateId"), ServerTemplateId,
                                       options))
        return false;
    Id = cdsPageTemplateProcess.FieldByName(QStringLiteral("Id")).AsInteger();
    return true;
}
