/*
 * Compares the current thread with the one the application object lives in; AssertUiThread logs
 * the caller's source location on a mismatch and returns, unless TARNWICK_UI_THREAD_ABORTS is
 * defined.
 */
#include "UiThread.h"

#include "PlatformLog.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdlib>

bool IsUiThread() noexcept {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void AssertUiThread(std::source_location where) noexcept {
    if (IsUiThread())
        return;
    qCCritical(lcPlatform, "%s (%s:%u) called outside the UI thread", where.function_name(),
               where.file_name(), static_cast<unsigned>(where.line()));
#ifdef TARNWICK_UI_THREAD_ABORTS
    std::abort();
#endif
}
