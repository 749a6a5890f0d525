/*
 * Keeps a two-level catalogue of blogs and their templates in one table: a template row carries
 * its blog's id in Pid, while blog rows and the fixed first row have Pid 0. Reload fills it from
 * the store by way of AddTemplate, which also creates a missing blog row. Changes after the first
 * row go through a second cursor, so the position in Catalogue() is not moved by a search. The
 * module also works out the folder of each blog's templates.
 */
#include "KibDataBlogTemplate.h"

#include "KibAppPathController.h"
#include "KibDataMyArticle.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "LannixBlogListIntf.h"

#include <QDir>

namespace {

std::unique_ptr<TdmBlogTemplate>& Module() {
    static std::unique_ptr<TdmBlogTemplate> module;
    return module;
}

QString ProgramTemplateFolder() {
    const TKibAppPathController* paths = KibAppPathController();
    return paths ? paths->GetBlogTemplateFolder() : QString();
}

}  // namespace

TdmBlogTemplate* dmBlogTemplate() {
    return Module().get();
}

void SetdmBlogTemplate(std::unique_ptr<TdmBlogTemplate> module) {
    Module() = std::move(module);
}

TdmBlogTemplate::TdmBlogTemplate(QString templateFolder)
    : folder_(templateFolder.isEmpty() ? ProgramTemplateFolder() : std::move(templateFolder)),
      cdsBlogTemplate_(std::make_unique<TClientDataSet>(QStringLiteral("cdsBlogTemplate"))),
      cdsBlogTemplateProcess_(
          std::make_unique<TClientDataSet>(QStringLiteral("cdsBlogTemplateProcess"))) {
    // The closing slash lets GetTemplateFolder append the id directly: "/data/tpl" becomes
    // "/data/tpl/", and blog 12 gets "/data/tpl/12". An empty folder stays empty, as a lone slash
    // would mean the root.
    if (!folder_.isEmpty() && !folder_.endsWith(QLatin1Char('/')))
        folder_ += QLatin1Char('/');
    TClientDataSet& c = *cdsBlogTemplate_;
    c.AddField(QStringLiteral("Id"), TFieldType::Integer);
    c.AddField(QStringLiteral("Pid"), TFieldType::Integer);
    c.AddField(QStringLiteral("TemplateName"), TFieldType::String, 254);
    c.AddField(QStringLiteral("TemplatePath"), TFieldType::String, 500);
    c.AddField(QStringLiteral("TemplateType"), TFieldType::Integer);
    c.AddField(QStringLiteral("TemplateExist"), TFieldType::Boolean);
    c.CreateDataSet();
    cdsBlogTemplateProcess_->CloneCursor(c, true);
}

TdmBlogTemplate::~TdmBlogTemplate() = default;

bool TdmBlogTemplate::LocateId(int32_t id) {
    return cdsBlogTemplateProcess_->Locate(QStringLiteral("Id"), id);
}

void TdmBlogTemplate::Reload() {
    TClientDataSet& c = *cdsBlogTemplate_;
    {
        // Bound to this block, so it ends before the store is read; AddTemplate takes its own for
        // each row.
        const TKibControlsOff off(c);
        c.EmptyDataSet();
        c.Append();
        c.SetFieldValue(QStringLiteral("Id"), -1);
        c.SetFieldValue(QStringLiteral("Pid"), 0);
        c.SetFieldValue(QStringLiteral("TemplateName"), QStringLiteral("Select Blog Template"));
        c.SetFieldValue(QStringLiteral("TemplateType"), 0);
        c.SetFieldValue(QStringLiteral("TemplateExist"), true);
        c.Post();
    }
    IPtr<ILannixBlogList> blogs;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetBlogList(blogs.put());
    TVeyBlogListTemplateArray templates;
    // Without a store the array stays empty and the catalogue holds just the first row.
    if (blogs)
        blogs->GetBlogTemplates(folder_, templates);
    for (const TVeyBlogListTemplateRec& t : templates)
        AddTemplate(t.Id, t.Pid, t.TemplateExist, t.TemplateType, t.TemplateName);
    (void)c.Locate(QStringLiteral("Id"), -1);
}

void TdmBlogTemplate::AddTemplate(int32_t id, int32_t blogId, bool exists, int16_t type,
                                  const QString& name) {
    TClientDataSet& c = *cdsBlogTemplateProcess_;
    // The rows are written through the other cursor, but both share the table, so the controls to
    // quiet are those on the public one.
    const TKibControlsOff off(*cdsBlogTemplate_);
    // A template needs its blog as parent. In an empty catalogue, template 7 of blog 3 first adds
    // row 3 with Pid 0 and type 1, then row 7 with Pid 3 and type 2. The next template of blog 3
    // finds the row and skips this.
    if (type == 2 && !LocateId(blogId)) {
        QString blogName;
        if (dmMyArticle())
            dmMyArticle()->GetBlogName(blogId, blogName);
        c.Append();
        c.SetFieldValue(QStringLiteral("Id"), blogId);
        c.SetFieldValue(QStringLiteral("Pid"), 0);
        c.SetFieldValue(QStringLiteral("TemplateName"), blogName);
        c.SetFieldValue(QStringLiteral("TemplateExist"), false);
        c.SetFieldValue(QStringLiteral("TemplateType"), 1);
        c.Post();
    }
    // A known id is only renamed; its parent, type and TemplateExist stay as they were.
    if (LocateId(id)) {
        c.Edit();
        c.SetFieldValue(QStringLiteral("TemplateName"), name);
        c.Post();
        return;
    }
    c.Append();
    c.SetFieldValue(QStringLiteral("Id"), id);
    c.SetFieldValue(QStringLiteral("Pid"), blogId);
    c.SetFieldValue(QStringLiteral("TemplateType"), type);
    c.SetFieldValue(QStringLiteral("TemplateExist"), exists);
    c.SetFieldValue(QStringLiteral("TemplateName"), name);
    c.Post();
}

void TdmBlogTemplate::RemoveBlog(int32_t blogId) {
    TClientDataSet& c = *cdsBlogTemplateProcess_;
    // Blogs and templates share the Id column, so the type is checked too: the id of a template or
    // of the first row removes nothing.
    if (!LocateId(blogId) || c.FieldValue(QStringLiteral("TemplateType")).toInt() != 1)
        return;
    const TKibControlsOff off(*cdsBlogTemplate_);
    c.Delete();
    // Each pass deletes one template and searches afresh, until no row names this blog as its
    // parent.
    while (c.Locate(QStringLiteral("Pid"), blogId))
        c.Delete();
}

void TdmBlogTemplate::SetTemplateExist(int32_t id, bool exists) {
    // The search also places the cursor on the row that Edit changes below. An unknown id is
    // ignored.
    if (!LocateId(id))
        return;
    const TKibControlsOff off(*cdsBlogTemplate_);
    TClientDataSet& c = *cdsBlogTemplateProcess_;
    c.Edit();
    c.SetFieldValue(QStringLiteral("TemplateExist"), exists);
    c.Post();
}

void TdmBlogTemplate::GetTemplateFolder(int32_t blogId, QString& folder) const {
    folder = folder_ + QString::number(blogId);
    // With no base folder the result is the bare number, such as "12", and nothing is created.
    // Otherwise mkpath makes missing parents as well and accepts a folder that exists.
    if (!folder_.isEmpty())
        (void)QDir().mkpath(folder);
}
