#pragma once

#include <QString>

#include <chrono>
#include <functional>

// Loads the libraries the article components bind, once per test program,
// with the download cache in a temporary folder.
void LoadArticleLibraries();

// Waits for the condition with a generous limit, delivering queued events.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::seconds limit = std::chrono::seconds(30));

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
