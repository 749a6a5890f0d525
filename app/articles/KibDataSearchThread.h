#pragma once

#include "Interfaces.h"
#include "KibSearchTypes.h"
#include "Thread.h"

#include <functional>

class TClientDataSet;
struct ILannix;

// Runs one search of the store off the UI thread. The result data sets are
// lent for the search; nothing else touches them until OnFinish has fired.
class TKibDataSearchThread final : public TThread {
public:
    using TStartEvent = std::function<void(const QString& keyword)>;
    using TFinishEvent = std::function<void(TKibSearchSummaryRec& summary)>;

    TKibDataSearchThread(IPtr<ILannix> root, TClientDataSet& articles, TClientDataSet& notes,
                         TClientDataSet& photos);
    ~TKibDataSearchThread() override;

    // Both fire on the worker thread; set before Start.
    TStartEvent OnStart;
    TFinishEvent OnFinish;

    void Start(const TKibSearchInfoRec& request);

protected:
    void Execute() override;

private:
    [[nodiscard]] int32_t SearchArticles();
    [[nodiscard]] int32_t SearchNotes();
    [[nodiscard]] int32_t SearchPhotos();
    void Append(int16_t module, int32_t count);

    IPtr<ILannix> root_;
    TClientDataSet& articles_;
    TClientDataSet& notes_;
    TClientDataSet& photos_;
    TKibSearchInfoRec request_;
    TKibSearchSummaryRec summary_;
};
