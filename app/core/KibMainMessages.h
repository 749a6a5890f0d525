#pragma once

#include "MessageWindow.h"

// The numbers that the program-wide message window of the main window takes
// and that no other unit declares.
constexpr UINT WM_KIB_MAIN_EDITOR_CLOSED_ARTICLE = 2240;
constexpr UINT WM_KIB_MAIN_EDITOR_CLOSED_TEMPLATE = 2243;
constexpr UINT WM_KIB_MAIN_EDITOR_CLOSED_NOTE = 2244;
constexpr UINT WM_KIB_MAIN_BLOGLIST_REFRESH = 2246;
constexpr UINT WM_KIB_MAIN_REFRESH_MY_ARTICLES = 2275;
constexpr UINT WM_KIB_MAIN_WEBALBUM_REFRESH = 2321;
constexpr UINT WM_KIB_MAIN_PHOTO_VIEW = 2322;
constexpr UINT WM_KIB_MAIN_CAPTCHA_REQUEST_SHOW = 2324;
constexpr UINT WM_KIB_MAIN_BLOGGINGDB_CHANGED = 2327;
constexpr UINT WM_KIB_MAIN_LOCALALBUM_SHOW = 2332;
constexpr UINT WM_KIB_MAIN_VERSION_RESULT_SHOW = 2333;
constexpr UINT WM_KIB_MAIN_CATEGORY_SELECT = 2334;
constexpr UINT WM_KIB_MAIN_TAG_SELECT = 2335;
constexpr UINT WM_KIB_MAIN_ALBUM_ROW = 3350;
constexpr UINT WM_KIB_MAIN_ALBUM_ROWS = 3351;
constexpr UINT WM_KIB_MAIN_MICROBLOG_SHOW = 3365;
constexpr UINT WM_KIB_MAIN_NOTES = 3381;
constexpr UINT WM_KIB_MAIN_MICROBLOG_LIST_UPDATE = 3388;
constexpr UINT WM_KIB_MAIN_MICROBLOG_LIST_RELOAD = 3389;
constexpr UINT WM_KIB_MAIN_ACTIVE_VIEW_REFRESH = 3390;
constexpr UINT WM_KIB_CLOSE_APP_MENU = 3414;
constexpr UINT WM_KIB_MAIN_PHOTO_SHOW_ITEM = 3424;
// To the main window itself (not the message window): the spelling options.
constexpr UINT WM_KIB_MAIN_SPELL_CHECK_OPTIONS = 3385;

// 3351: a web photo of a web album to delete.
struct TKibWebPhotoRowRec {
    int32_t PhotoId = 0;
    int32_t AlbumId = 0;
    uint8_t Flag = 0;
};
