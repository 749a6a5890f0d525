#pragma once

// The search request and its result, shared by the Search window, its frame
// and the search thread.

#include <QList>
#include <QString>
#include <cstdint>

inline constexpr uint8_t kSearchArticles = 1;
inline constexpr uint8_t kSearchNotes = 2;
inline constexpr uint8_t kSearchPhotos = 4;
inline constexpr uint8_t kSearchWeb = 8;

inline constexpr int16_t kSearchModuleArticles = 0;
inline constexpr int16_t kSearchModuleNotes = 1;
inline constexpr int16_t kSearchModulePhotos = 2;

inline constexpr int16_t kSearchEngineGoogle = 0;
inline constexpr int16_t kSearchEngineWikipedia = 1;

inline constexpr uint32_t WM_KIB_DEFAULT_SEARCH_ENGINE_CHANGED = 3393;
inline constexpr uint32_t WM_KIB_CLOSE_APP_MENU = 3414;
inline constexpr uint32_t WM_KIB_SEARCH_FINISHED = 3417;

struct TKibSearchInfoRec {
    uint8_t Targets = 0;  // kSearch* bits
    int16_t Engine = 0;   // read only with kSearchWeb
    QString Keyword;
};

struct TKibSearchModuleResultRec {
    int16_t Module = 0;
    int32_t Count = 0;
};
using TKibSearchModuleResultArray = QList<TKibSearchModuleResultRec>;

struct TKibSearchSummaryRec {
    TKibSearchModuleResultArray ModuleResults;  // searched modules, in module order
    QString Keyword;
    int32_t Total = 0;
    QString Error;  // the failure that ended the search; empty when none
};

// The count of a module; 0 when it was not searched.
[[nodiscard]] int32_t SearchModuleCount(const TKibSearchSummaryRec& summary, int16_t module);
// The window caption's keyword: at most 20 characters, then "...".
[[nodiscard]] QString SearchCaptionKeyword(const QString& keyword);
// A web tab's caption: from 21 characters on, the first 17 and "...".
[[nodiscard]] QString SearchTabCaption(const QString& keyword);
