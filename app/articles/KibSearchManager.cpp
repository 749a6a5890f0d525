#include "KibSearchManager.h"

#include "JebFormBody.h"
#include "KibDataOptions.h"
#include "KibFormSearch.h"

#include <QUrl>

namespace {

std::unique_ptr<TKibSearchManager>& Slot() {
    static std::unique_ptr<TKibSearchManager> manager;
    return manager;
}

}  // namespace

TKibSearchManager* KibSearchManager() {
    if (!Slot())
        Slot() = std::make_unique<TKibSearchManager>();
    return Slot().get();
}

void SetKibSearchManager(std::unique_ptr<TKibSearchManager> manager) {
    Slot() = std::move(manager);
}

void TKibSearchManager::ShowSearch(int16_t kind) {
    auto* window = new TfrmKibSearch();
    window->ShowForModule(kind);
}

void TKibSearchManager::Search(const TKibSearchInfoRec& request) {
    auto* window = new TfrmKibSearch();
    window->SearchWith(request);
}

int16_t TKibSearchManager::GetDefaultSearchEngine() {
    if (TdmOptions* options = dmOptions()) {
        int32_t value = 0;
        (void)options->GetIntOption(QStringLiteral("DEF_SEARCH_ENGINE"), value, 0);
        engine_ = static_cast<int16_t>(value);
    }
    return engine_;
}

void TKibSearchManager::SetDefaultSearchEngine(int16_t engine) {
    engine_ = engine;
    if (TdmOptions* options = dmOptions())
        options->SetIntOption(QStringLiteral("DEF_SEARCH_ENGINE"), engine);
}

QString TKibSearchManager::GetWebSearchAddress() {
    if (TdmOptions* options = dmOptions())
        (void)options->GetTextOption(QStringLiteral("WEB_SEARCH_ADDRESS"), address_,
                                     QString::fromLatin1(kDefaultWebSearchAddress));
    return address_;
}

void TKibSearchManager::SetWebSearchAddress(const QString& address) {
    address_ = address;
    if (TdmOptions* options = dmOptions())
        options->SetTextOption(QStringLiteral("WEB_SEARCH_ADDRESS"), address);
}

QString WebSearchAddress(const QString& service, const QString& keyword, int16_t engine) {
    QString site;
    if (engine == kSearchEngineGoogle)
        site = QStringLiteral("g");
    else if (engine == kSearchEngineWikipedia)
        site = QStringLiteral("w");
    else
        return QString();
    // The engine's own escaping (upper-case hex), not the form's.
    TJebFormBody query;
    query.Add(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(keyword)),
              TJebFormEscape::Raw)
        .Add(QStringLiteral("s"), site)
        .Add(QStringLiteral("l"), QStringLiteral("en"));
    return service + QLatin1Char('?') + query.Encoded();
}
