/*
 * Searches articles, notes and photos for a keyword on a worker thread and reports a count per
 * module. Start stores the request and resumes the thread; Execute runs the wanted searches one
 * after another, each filling the data set lent for it, while Append gathers the counts. The first
 * failure skips the remaining searches, and its text travels in the summary handed to OnFinish.
 */
#include "KibDataSearchThread.h"

#include "CoreLog.h"
#include "DataSet.h"
#include "Exception.h"
#include "LannixArticleIntf.h"
#include "LannixIntf.h"
#include "LannixNoteIntf.h"
#include "LannixPhotoIntf.h"

namespace {

TARNWICK_DECLARE_EXCEPTION(ESearchFailed, Exception);

// A failed call ends the search; the text reaches the window.
void Check(const TJovExecResultRec& result) {
    if (result.Result != 0)
        throw ESearchFailed(result.Error.ErrorMessage);
}

// The getter is passed as a member pointer, so one template serves the three domains. A domain
// left null becomes a search error here instead of a null dereference in SearchIn.
template <class I>
IPtr<I> Domain(ILannix& root, void (ILannix::*get)(I**)) {
    IPtr<I> domain;
    (root.*get)(domain.put());
    if (!domain)
        throw ESearchFailed(QStringLiteral("The database is not open."));
    return domain;
}

// One domain's search: the rows go into `rows`, the count comes back.
template <class Info, class I, class Search>
int32_t SearchIn(const IPtr<I>& domain, Search search, const QString& keyword,
                 TClientDataSet& rows) {
    // The info types differ by domain; only the keyword is set, and other members keep their
    // defaults.
    Info info;
    info.Keyword = keyword;
    TJovExecResultRec result;
    const int32_t count = ((*domain).*search)(info, rows, result);
    Check(result);
    return count;
}

}  // namespace

// A result of 0 means either that nothing was found or that the module was not searched.
int32_t SearchModuleCount(const TKibSearchSummaryRec& summary, int16_t module) {
    for (const TKibSearchModuleResultRec& result : summary.ModuleResults)
        if (result.Module == module)
            return result.Count;
    return 0;
}

// A keyword of 20 characters stays whole; one of 21 becomes 20 characters plus the dots, 23 in
// all.
QString SearchCaptionKeyword(const QString& keyword) {
    return keyword.size() > 20 ? keyword.left(20) + QStringLiteral("...") : keyword;
}

// Here the dots count towards the limit: 21 characters become 17 plus 3, so a caption never
// exceeds 20.
QString SearchTabCaption(const QString& keyword) {
    return keyword.size() >= 21 ? keyword.left(17) + QStringLiteral("...") : keyword;
}

TKibDataSearchThread::TKibDataSearchThread(IPtr<ILannix> root, TClientDataSet& articles,
                                           TClientDataSet& notes, TClientDataSet& photos)
    : root_(std::move(root)), articles_(articles), notes_(notes), photos_(photos) {}

TKibDataSearchThread::~TKibDataSearchThread() {
    // Execute reads the members: end it before they go.
    WaitFor();
}

void TKibDataSearchThread::Start(const TKibSearchInfoRec& request) {
    // Must be stored before Resume, because the worker reads it without a lock.
    request_ = request;
    Resume();
}

void TKibDataSearchThread::Execute() {
    NameCurrentThread(QStringLiteral("Data Search"));
    if (OnStart)
        OnStart(request_.Keyword);
    summary_ = TKibSearchSummaryRec{};
    summary_.Keyword = request_.Keyword;
    try {
        if (!root_)
            throw ESearchFailed(QStringLiteral("The database is not open."));
        // Targets is a bit mask. With only the article and photo bits set, the summary gets two
        // entries and none for notes.
        if (request_.Targets & kSearchArticles)
            Append(kSearchModuleArticles, SearchArticles());
        if (request_.Targets & kSearchNotes)
            Append(kSearchModuleNotes, SearchNotes());
        if (request_.Targets & kSearchPhotos)
            Append(kSearchModulePhotos, SearchPhotos());
    } catch (const std::exception& e) {
        // Counts appended before the failure remain: if articles found 3 and notes then fails,
        // Total is 3 and Error is set.
        summary_.Error = ExceptionMessage(e);
        qCWarning(lcCore) << "Search failed:" << summary_.Error;
    }
    // Outside the try block, so it fires after a failed search too. The handler gets a reference
    // to the member, not a copy, and must copy what it wants to keep beyond this object.
    if (OnFinish)
        OnFinish(summary_);
}

void TKibDataSearchThread::Append(int16_t module, int32_t count) {
    summary_.ModuleResults.append({module, count});
    summary_.Total += count;
}

int32_t TKibDataSearchThread::SearchArticles() {
    return SearchIn<TKibArticleSearchInfoRec>(Domain(*root_, &ILannix::GetArticle),
                                              &ILannixArticle::SearchArticles, request_.Keyword,
                                              articles_);
}

int32_t TKibDataSearchThread::SearchNotes() {
    return SearchIn<TKibNoteSearchInfoRec>(Domain(*root_, &ILannix::GetNote),
                                           &ILannixNote::SearchNotes, request_.Keyword, notes_);
}

int32_t TKibDataSearchThread::SearchPhotos() {
    return SearchIn<TKibPhotoSearchInfoRec>(Domain(*root_, &ILannix::GetPhoto),
                                            &IVeyDBTaskPhoto::SearchPhotos, request_.Keyword,
                                            photos_);
}
