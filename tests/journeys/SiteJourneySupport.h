#pragma once

// Sites that cannot be reached, replayed on 127.0.0.1 for the program in
// this process: the bench sets the connect-to table and the test authority
// of the Brackel.so the program loaded, and keeps the WordPress peer
// reachable beside it, so that the program's other work goes on as usual.

#include "SiteReplay.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TfrmKibRichTextEditor;

namespace journey {

class TProgramSiteBench {
public:
    explicit TProgramSiteBench(std::vector<std::pair<std::string, std::string>> roles);
    ~TProgramSiteBench();
    TProgramSiteBench(const TProgramSiteBench&) = delete;
    TProgramSiteBench& operator=(const TProgramSiteBench&) = delete;

    [[nodiscard]] TSiteReplay& Replay() { return *replay_; }
    // Every request as seen, one line each ("POST role /path"), for failures.
    [[nodiscard]] std::string Transcript() const;

private:
    struct TSettings;
    std::unique_ptr<TSettings> settings_;
    std::unique_ptr<TSiteReplay> replay_;
};

// Closes every error-details window that opens while it lives, keeping what
// each said: such a window is no message box, so no answer reaches it.
class TErrorWindows {
public:
    TErrorWindows();
    ~TErrorWindows();
    TErrorWindows(const TErrorWindows&) = delete;
    TErrorWindows& operator=(const TErrorWindows&) = delete;
    [[nodiscard]] QString Shown() const;

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

// The category of that name ticked on the editor's Category page, as a user
// ticks it; empty when done, else what went wrong.
[[nodiscard]] QString TickCategory(TfrmKibRichTextEditor& window, const QString& name);

[[nodiscard]] TReplayExchange Page(const std::string& role, const std::string& target,
                                   std::string body, std::string charset = "UTF-8");
// An XML-RPC answer holding one value.
[[nodiscard]] TReplayExchange XmlRpcAnswer(const std::string& role, const std::string& target,
                                           const std::string& value);
// The request's XML-RPC method name; empty when the body holds none.
[[nodiscard]] std::string XmlRpcMethod(const TReplayRequest& request);

}  // namespace journey
