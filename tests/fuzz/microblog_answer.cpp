// A micro-blog service's answer as each service's form reads it: a loopback
// server answers every request with the input after its first two bytes,
// which pick the service (and with it JSON or XML and its readers) and the
// operation: timelines, a user's statuses, friends and followers, comments,
// direct messages, one user, the credentials check.
#include "FuzzInput.h"
#include "JebMicroBlogApi.h"
#include "KibMicroBlogCommonApiIntf.h"
#include "KibMicroBlogOAuthApi.h"
#include "Library.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <httplib.h>

#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// What the fuzzing thread and the HTTP threads share. The lock covers body and contentType, which
// are replaced for each input and read by the answer handler; port is written once, before the
// listening thread starts.
struct TServer {
    std::mutex lock;
    std::string body;
    std::string contentType;
    httplib::Server http;
    int port = 0;
};

// Built on first use and never deleted, because the detached thread goes on using it until the
// process ends.
TServer& Server() {
    static TServer* server = [] {
        auto* s = new TServer;
        const auto answer = [s](const httplib::Request&, httplib::Response& response) {
            std::lock_guard guard(s->lock);
            response.set_content(s->body, s->contentType);
        };
        s->http.Get(".*", answer);
        s->http.Post(".*", answer);
        // Binding comes first so that the port is known before anything listens. The wait below
        // then holds the caller until the server is running, so the first request cannot arrive
        // too early.
        s->port = s->http.bind_to_any_port("127.0.0.1");
        std::thread([s] { s->http.listen_after_bind(); }).detach();
        while (!s->http.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return s;
    }();
    return *server;
}

// The path is put in last, so a %d or %s in it comes through unchanged as part of the URL.
QString Url(const char* path) {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(Server().port).arg(QLatin1String(path));
}

// Fits any request record with these four members. Each gets the same path, since the server
// answers every path alike and the operation is settled by the call, not the URL.
template <class R>
R Timeline(int32_t maxCount) {
    R request;
    request.UserName = QStringLiteral("Aladdin");
    request.Password = QStringLiteral("open sesame");
    request.MaxCount = maxCount;
    request.Url = Url("/statuses/friends_timeline?page=%d");
    return request;
}

// The low three bits pick the operation. For example, 10 gives 10 % 8 = 2, the friends list, and
// 10 & 8 is set, so the count is 0; 2 asks for the same list with a count of 40. Results are
// dropped: the reading itself is what is exercised.
void Run(IJebMicroBlogApi& api, uint8_t operation) {
    // Bit 3: no count, as the automatic backups ask.
    const int32_t count = (operation & 8) ? 0 : 40;
    switch (operation % 8) {
        case 0: {
            TJebMBMicroBlogGetFriendsStatusResultRec result;
            api.GetFriendsStatus(Timeline<TJebMBMicroBlogGetFriendsStatusRec>(count), result);
            break;
        }
        case 1: {
            TJebMBMicroBlogGetUserStatusResultRec result;
            api.GetUserStatus(Timeline<TJebMBMicroBlogGetUserStatusRec>(count), result);
            break;
        }
        case 2: {
            TJebMBMicroBlogGetFriendsRec request;
            request.UserName = QStringLiteral("Aladdin");
            request.MaxCount = count;
            request.Url = Url("/statuses/friends?cursor=%s");
            TJebMBMicroBlogGetFriendsResultRec result;
            api.GetFriends(request, result);
            break;
        }
        case 3: {
            TJebMBMicroBlogGetFollowersRec request;
            request.UserName = QStringLiteral("Aladdin");
            request.MaxCount = count;
            request.Url = Url("/statuses/followers?page=%d");
            TJebMBMicroBlogGetFollowersResultRec result;
            api.GetFollowers(request, result);
            break;
        }
        case 4: {
            TJebMBMicroBlogGetCommentsResultRec result;
            api.GetComments(Timeline<TJebMBMicroBlogGetCommentsRec>(count), result);
            break;
        }
        case 5: {
            TJebMBMicroBlogGetDirectMessagesResultRec result;
            api.GetDirectMessages(Timeline<TJebMBMicroBlogGetDirectMessagesRec>(count), result);
            break;
        }
        case 6: {
            TJebMBMicroBlogShowUserRec request;
            request.Url = Url("/users/show?id=7");
            TJebMBMicroBlogShowUserResultRec result;
            api.ShowUser(request, result);
            break;
        }
        // Only 7 arrives here, so every byte value leads to an operation.
        default: {
            TJebMBMicroBlogVerifyCredentialsRec request;
            request.UserName = QStringLiteral("Aladdin");
            request.Password = QStringLiteral("open sesame");
            request.Url = Url("/account/verify_credentials");
            TJebMBMicroBlogVerifyCredentialsResultRec result;
            api.VerifyCredentials(request, result);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    // Static, because the application object must outlive this function and serve every later
    // input.
    static QCoreApplication app(*argc, *argv);
    if (!LoadLibraryW(QStringLiteral("Brackel.so")))
        std::abort();
    (void)Server();
    // The services' pauses between requests are for their rate limits.
    TKibMicroBlogOAuthApi::SetRequestPauseMs(0);
    TKibMicroBlogOAuthApi::SetRereadPauseMs(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    // The remainder runs from 0 to kKibMBRenren - 1, so kKibMBTwitter is the lowest service
    // reached. The top bit of the same byte also picks the content type below, and as the
    // remainder is taken from the whole byte, flipping that bit can change the service too.
    const int32_t service = kKibMBTwitter + data[0] % kKibMBRenren;
    {
        TServer& server = Server();
        // The block releases the lock before Run. Held any longer, it would block the answer
        // handler while the request waits for its answer.
        std::lock_guard guard(server.lock);
        server.body.assign(reinterpret_cast<const char*>(data + 2), size - 2);
        server.contentType = (data[0] & 0x80) ? "application/json; charset=utf-8"
                                              : "text/xml; charset=utf-8";
    }
    // A new object for each input, so that nothing stored in it by one answer reaches the next.
    const IPtr<TJebMicroBlogApi> api = MakeInterfaced<TJebMicroBlogApi>();
    api->SetServiceType(service);
    api->SetUserInfo(TKibMicroBlogUserInfoRec{QStringLiteral("7"), QStringLiteral("Aladdin"),
                                              QStringLiteral("Aladdin")});
    api->SetOAuthInfo(TKibMicroBlogOAuthInfoRec{QStringLiteral("token"), QStringLiteral("secret")});
    Run(*api, data[1]);
    return 0;
}
