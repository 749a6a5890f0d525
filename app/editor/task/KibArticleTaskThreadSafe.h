#pragma once

// Moves the making of rich-text editors, and every editor step a worker
// thread asks for, onto the UI thread through one hidden message window, and
// keeps two rich-text exports from running at once.

#include "Interfaces.h"
#include "MessageWindow.h"

#include <QHash>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

struct IJovEditor;
struct TJovCreateInfoRec;

inline constexpr UINT WM_KIB_CREATE_EDITOR = 3425;
inline constexpr UINT WM_KIB_REMOVE_EDITOR = 3426;
inline constexpr UINT WM_KIB_RUN_TASK_STEP = 3427;
inline constexpr UINT WM_KIB_SHOW_EDIT_VIEW = 3464;

using TJovRichEditorFactory = std::function<IPtr<IJovEditor>()>;

class TKibArticleTaskThreadSafe {
public:
    // Must be made on the UI thread: its window lives there.
    TKibArticleTaskThreadSafe();
    ~TKibArticleTaskThreadSafe();
    TKibArticleTaskThreadSafe(const TKibArticleTaskThreadSafe&) = delete;
    TKibArticleTaskThreadSafe& operator=(const TKibArticleTaskThreadSafe&) = delete;

    // The process-wide instance, made on first use (on the UI thread).
    static TKibArticleTaskThreadSafe& Instance();

    // Makes a rich-text editor on the UI thread, initialised with info, and
    // stores it in editor; returns its key (1 for the first).
    int32_t CreateEditor(const TJovCreateInfoRec& info, IPtr<IJovEditor>& editor);
    // Forgets the editor of the key; the entries never own their editors.
    void RemoveEditor(int32_t key);
    // Lets the editor of the key make its editing view on the UI thread.
    void ShowEditView(int32_t key);
    // Runs step on the UI thread; the caller waits. Exceptions come back.
    void Run(const std::function<void()>& step);

    // Tests put their own editors in; an empty factory puts the default back.
    static TJovRichEditorFactory SetEditorFactory(TJovRichEditorFactory factory);

    [[nodiscard]] HWND Handle() const;

private:
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<TMessageWindow> window_;
    int32_t counter_ = 0;
    QHash<int32_t, IJovEditor*> editors_;  // UI thread only
};

// Only one rich-text export runs at a time, whichever task and thread asks.
// A UI-thread wait for it keeps delivering sent messages.
class TKibExportLock {
public:
    TKibExportLock();
    ~TKibExportLock();
    TKibExportLock(const TKibExportLock&) = delete;
    TKibExportLock& operator=(const TKibExportLock&) = delete;
};
