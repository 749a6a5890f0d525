#include "VeyTaggingUtils.h"

#include "Exception.h"
#include "KibLibraryGetters.h"
#include "LannixArticleIntf.h"
#include "Library.h"

namespace {

IPtr<IGistrel> BindResources() {
    IPtr<IGistrel> resources;
    if (!GetModuleHandleW(QStringLiteral("Gistrel.dll")))
        return resources;
    GetSystemRes(resources);
    return resources;
}

}  // namespace

TVeyTaggingUtils::TVeyTaggingUtils(IPtr<ILannix> root, IPtr<IGistrel> resources)
    : root_(std::move(root)), resources_(resources ? std::move(resources) : BindResources()) {}

TVeyTaggingUtils::~TVeyTaggingUtils() = default;

namespace {

IPtr<ILannixArticle> Articles(const IPtr<ILannix>& root) {
    IPtr<ILannixArticle> article;
    if (root)
        root->GetArticle(article.put());
    return article;
}

}  // namespace

void TVeyTaggingUtils::GetTags(TVeyTagInfoArray& Tags) {
    TJovExecResultRec result;
    if (const IPtr<ILannixArticle> article = Articles(root_))
        article->GetTags(Tags, result);
}

void TVeyTaggingUtils::AddTag(const QString& Name) {
    TJovExecResultRec result;
    if (const IPtr<ILannixArticle> article = Articles(root_))
        article->AddTag(Name, result);
}

void TVeyTaggingUtils::DeleteTag(const QString& Name) {
    TJovExecResultRec result;
    if (const IPtr<ILannixArticle> article = Articles(root_))
        article->DeleteTag(Name, result);
}

void TVeyTaggingUtils::GetTagProviders(TVeyTagProviderArray& Providers) {
    Providers.clear();
    if (!resources_)
        throw Exception(QStringLiteral("The system resource library is not loaded."));
    QString errorText;
    if (!resources_->GetTagProviders(Providers, errorText))
        throw Exception(errorText);
}

void TVeyTaggingUtils::GetTagProvidersByIds(const TVeyIntegerArray& Ids,
                                            TVeyTagProviderArray& Providers) {
    Providers.clear();
    TVeyTagProviderArray all;
    GetTagProviders(all);
    for (const int32_t id : Ids) {
        for (const TVeyTagProviderRec& provider : all) {
            if (provider.Id == id)
                Providers.append(provider);
        }
    }
}
