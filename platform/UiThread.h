#pragma once

#include <source_location>

// True on the application's main thread, and before an application object
// exists (start-up and tests without one run everything on one thread).
[[nodiscard]] bool IsUiThread() noexcept;

// For functions that touch widgets or state only the UI thread owns. A call
// from another thread is logged with its caller; the test builds also abort,
// so the fault surfaces where it happens instead of as a later race.
void AssertUiThread(std::source_location where = std::source_location::current()) noexcept;
