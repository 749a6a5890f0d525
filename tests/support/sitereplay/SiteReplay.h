#pragma once

// The bench of the site-provider tests: a strict, ordered replay of a site's
// pages on 127.0.0.1. Each exchange names the request it expects (the role
// of the host, method, exact path and query, the headers that matter, form
// fields or multipart parts in order) and the reply it gives. Roles are the
// provider's host settings ("http://blog.example.com"); they share one plain
// and one TLS listener, reached through Brackel's connect-to table, which
// the bench sets for its life and puts back. Every other target is refused.
// An unexpected request gets 599 and a failure in Verdict(); so does an
// exchange never asked for.

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct IJebHTTPSettings;
struct TVeyVerifyCodeInfoRec;
struct TKibVerifyCodeReturnInfoRec;

struct TReplayPart {
    std::string Name;
    std::string FileName;  // a file part when not empty or when IsFile
    std::string ContentType;
    std::string Content;
    bool IsFile = false;
};

struct TReplayExchange {
    // The request.
    std::string Role;
    std::string Method = "GET";
    std::string Target;                                        // path and query as sent
    // When set, the target need only match this (ECMAScript, whole): for
    // queries that carry a clock or random number the client does not let
    // the test fix.
    std::string TargetPattern;
    std::vector<std::pair<std::string, std::string>> Headers;  // exact values
    std::vector<std::string> AbsentHeaders;
    bool CheckForm = false;  // url-encoded fields, decoded, in order
    std::vector<std::pair<std::string, std::string>> Form;
    bool CheckParts = false;  // multipart parts in order
    std::vector<TReplayPart> Parts;
    // The reply.
    int Status = 200;
    std::vector<std::string> SetCookies;
    std::string Location;
    std::vector<std::pair<std::string, std::string>> ReplyHeaders;  // further reply headers
    std::string Body;                                               // UTF-8, sent in Charset
    std::string Charset = "UTF-8";
    std::string ContentType = "text/html";
    bool Gzip = false;
    int HoldMs = 0;  // waits this long before answering (a stop ends it)
    // Exchanges next to each other that all carry this may come in any
    // order among themselves (requests a client sends side by side).
    bool AnyOrder = false;
};

// The request a bench saw.
struct TReplayRequest {
    std::string Role;
    std::string Method;
    std::string Target;
    std::multimap<std::string, std::string> Headers;  // lower-case names
    std::string Body;
    std::vector<TReplayPart> Parts;  // of a multipart body, in order
};

class TSiteReplay {
public:
    // roles: name and host setting. The connect-to table goes to settings
    // (Brackel.so's, as the providers use it), with its test authority.
    TSiteReplay(IJebHTTPSettings& settings, std::vector<std::pair<std::string, std::string>> roles);
    ~TSiteReplay();
    TSiteReplay(const TSiteReplay&) = delete;
    TSiteReplay& operator=(const TSiteReplay&) = delete;

    void Expect(TReplayExchange exchange);
    void Expect(std::vector<TReplayExchange> exchanges);

    // Empty when every request was expected and every exchange was used;
    // else what went wrong, expected against actual.
    [[nodiscard]] std::string Verdict() const;
    [[nodiscard]] std::vector<TReplayRequest> Requests() const;
    [[nodiscard]] size_t Used() const;

    // Addresses of the listeners themselves, for clients that take an address.
    [[nodiscard]] std::string PlainUrl(const std::string& path) const;
    [[nodiscard]] std::string TlsUrl(const std::string& path) const;
    [[nodiscard]] int RefusedPort() const;
    [[nodiscard]] const std::string& CAFile() const;

    struct TImpl;

private:
    std::unique_ptr<TImpl> impl_;
};

// Answers captchas from a script: each call takes the next answer (0 abort,
// 1 a code, 2 a new picture, 3 failed); an empty script answers 0.
class TScriptedCaptcha {
public:
    explicit TScriptedCaptcha(std::vector<std::pair<int, std::string>> answers);
    void Answer(TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& answer);

    [[nodiscard]] int Calls() const { return calls_; }
    // The picture files it was shown, each as it was when shown.
    [[nodiscard]] const std::vector<std::string>& ImageFiles() const { return images_; }
    [[nodiscard]] int ImagesThatExisted() const { return existing_; }

private:
    std::vector<std::pair<int, std::string>> answers_;
    size_t next_ = 0;
    int calls_ = 0;
    int existing_ = 0;
    std::vector<std::string> images_;
};

// A 1x1 PNG picture.
[[nodiscard]] std::string TinyPng();
