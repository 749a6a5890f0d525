#pragma once

// Sites that cannot be reached, replayed on 127.0.0.1 for the program in
// this process: the bench sets the connect-to table and the test authority
// of the Brackel.so the program loaded, and keeps the WordPress peer
// reachable beside it, so that the program's other work goes on as usual.

#include "SiteReplay.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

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

// Answers every captcha window that opens while it lives with the code, as
// a user types it: the modal one and the queue's.
class TCaptchaWindows {
public:
    explicit TCaptchaWindows(QString code);
    ~TCaptchaWindows();
    TCaptchaWindows(const TCaptchaWindows&) = delete;
    TCaptchaWindows& operator=(const TCaptchaWindows&) = delete;
    [[nodiscard]] int Answered() const;
    // Answers given while the window showed a picture.
    [[nodiscard]] int PicturesShown() const;

private:
    struct TState;
    std::shared_ptr<TState> state_;
};

// A site account added in the account wizard as a new user adds it: the
// blog's homepage, name, user and password; the code typed into the captcha
// window whenever one opens; templates and the back-up skipped.
struct TSiteAccount {
    QString Homepage;
    QString Name;
    QString User;
    QString Password;
    QString Code;
    // Fetch the blog's template when the wizard offers it.
    bool Template = false;
};
struct TSiteAccountAdded {
    int32_t Blog = 0;  // the stored blog's id; 0 when the wizard did not add it
    int Captchas = 0;  // captcha windows answered
    QString Why;       // what went wrong
};
[[nodiscard]] TSiteAccountAdded AddSiteAccount(const TSiteAccount& account);

// The post of that title in the blog's Web Diary node deleted from the blog
// as a user deletes it (post and archive); empty when done, else why.
[[nodiscard]] QString DeleteFromBlog(int32_t blog, const QString& title);

// One site's journey for a new user: the account added in the wizard, an
// article (with a picture when asked) published from the editor, edited and
// shared again, then deleted from the blog; each job done in the outbox and
// each step's requests exactly the site's script.
struct TSiteJourney {
    std::vector<std::pair<std::string, std::string>> Roles;
    TSiteAccount Account;
    int Captchas = 0;  // captcha windows the wizard shows
    bool WithPicture = false;
    // Each step's script; the title is the article's.
    std::function<std::vector<TReplayExchange>()> AddAccount;
    std::function<std::vector<TReplayExchange>(const std::string& title)> Publish;
    std::function<std::vector<TReplayExchange>(const std::string& title)> Edit;
    std::function<std::vector<TReplayExchange>(const std::string& title)> Delete;
    std::function<void(const std::vector<TReplayRequest>& sent)> CheckAccount;
    // What the requests of the publish and of the edit carried; a failure
    // is reported by the check itself.
    std::function<void(const std::vector<TReplayRequest>& sent, const std::string& title)>
        CheckPublish;
    std::function<void(const std::vector<TReplayRequest>& sent, const std::string& title)>
        CheckEdit;
    int PostCaptchas = 0;  // captcha windows each publish and edit shows
};
// The body typed before the edit, and what the edit adds.
inline const char* const kJourneyBody = "Spring tea on the hill.";
inline const char* const kJourneyEdit = " Edited later.";
void WalkSiteJourney(const TSiteJourney& journey);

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

// A form post; the exchange matches its fields in order when form is given.
[[nodiscard]] TReplayExchange FormPost(const std::string& role, const std::string& target,
                                       std::string answer,
                                       std::vector<std::pair<std::string, std::string>> form = {});
[[nodiscard]] std::vector<TReplayExchange> Then(std::vector<TReplayExchange> first,
                                                const std::vector<TReplayExchange>& next);
// A request whose target carries the clock or a random number: matched by
// the pattern, shown as target.
[[nodiscard]] TReplayExchange Varying(TReplayExchange exchange, std::string pattern);
[[nodiscard]] TReplayExchange Picture(const std::string& role, const std::string& target,
                                      std::string bytes, const std::string& type);
// The url-encoded fields of a request's body, decoded, in order.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> FormOf(
    const TReplayRequest& request, const std::string& charset = "UTF-8");
[[nodiscard]] std::string FieldOf(const TReplayRequest& request, const std::string& name,
                                  const std::string& charset = "UTF-8");
// Enough of a JPEG file for a captcha window: its markers only.
[[nodiscard]] std::string TinyJpeg();

}  // namespace journey
