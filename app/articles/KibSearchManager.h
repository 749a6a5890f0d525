#pragma once

#include "KibSearchTypes.h"

#include <QString>
#include <memory>

// The search front: opens Search windows and keeps the web-search settings.
class TKibSearchManager {
public:
    // A new Search window with the module ticked, not searching yet.
    void ShowSearch(int16_t kind);
    // A new Search window that runs the request at once.
    void Search(const TKibSearchInfoRec& request);

    // Option "DEF_SEARCH_ENGINE": 0 Google, 1 Wikipedia.
    [[nodiscard]] int16_t GetDefaultSearchEngine();
    void SetDefaultSearchEngine(int16_t engine);

    // The web-search service that takes the keys q, s and l (text option
    // "WEB_SEARCH_ADDRESS").
    [[nodiscard]] QString GetWebSearchAddress();
    void SetWebSearchAddress(const QString& address);

    static constexpr const char* kDefaultWebSearchAddress = "https://search.tesmar.example/";

private:
    // Kept here while no store is open.
    int16_t engine_ = 0;
    QString address_ = QString::fromLatin1(kDefaultWebSearchAddress);
};

// The program's search front (set by the application controller); made on
// first use when nothing set it.
[[nodiscard]] TKibSearchManager* KibSearchManager();
void SetKibSearchManager(std::unique_ptr<TKibSearchManager> manager);

// The web-search address for a keyword: the keyword is one encoded query
// value, so "&", "#" or "+" in it stay part of it. Empty for an unknown
// engine.
[[nodiscard]] QString WebSearchAddress(const QString& service, const QString& keyword,
                                       int16_t engine);
