#pragma once

// The folder of the blogs' downloaded templates and the catalogue of blogs
// and their templates, filled after each store is opened. UI thread.

#include "DataSet.h"

#include <QString>
#include <memory>

class TdmBlogTemplate {
public:
    // Without a folder the program's template folder is used.
    explicit TdmBlogTemplate(QString templateFolder = QString());
    ~TdmBlogTemplate();
    TdmBlogTemplate(const TdmBlogTemplate&) = delete;
    TdmBlogTemplate& operator=(const TdmBlogTemplate&) = delete;

    // The fixed first row, then every template the store lists.
    void Reload();
    // Types: 0 the first row, 1 a blog, 2 a template of the blog.
    void AddTemplate(int32_t id, int32_t blogId, bool exists, int16_t type, const QString& name);
    void RemoveBlog(int32_t blogId);
    void SetTemplateExist(int32_t id, bool exists);
    // The blog's folder, made when missing; the path even when it cannot be.
    void GetTemplateFolder(int32_t blogId, QString& folder) const;

    [[nodiscard]] const QString& TemplateFolder() const { return folder_; }
    [[nodiscard]] TClientDataSet& Catalogue() { return *cdsBlogTemplate_; }

private:
    [[nodiscard]] bool LocateId(int32_t id);

    QString folder_;
    std::unique_ptr<TClientDataSet> cdsBlogTemplate_;
    std::unique_ptr<TClientDataSet> cdsBlogTemplateProcess_;
};

// The program-wide module, nil outside the life of the creation list.
[[nodiscard]] TdmBlogTemplate* dmBlogTemplate();
void SetdmBlogTemplate(std::unique_ptr<TdmBlogTemplate> module);
