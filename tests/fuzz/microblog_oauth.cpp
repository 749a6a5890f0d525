// A service's OAuth answer to the access-token step: the token host of every
// OAuth service points at a loopback server that answers with the input
// after its first byte, which picks the service.
#include "FuzzInput.h"
#include "JebMicroBlogApi.h"
#include "KibMicroBlogCommonApiIntf.h"
#include "KibMicroBlogOAuthApi.h"
#include "KibMicroBlogSettings.h"
#include "Library.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <httplib.h>

#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Feeds each input to one Login call as the server's answer. Startup loads the library, starts the
// server and points the listed services at it; each input then replaces the body, picks a service
// and logs in. This list drives both the redirection and the choice, so a service added here gets
// both.
constexpr int32_t kOAuthServices[] = {kKibMBTwitter, kKibMBFanfou, kKibMBSina, kKibMBSina2,
                                      kKibMBQQ,      kKibMB163,    kKibMBSohu, kKibMBPlurk};

struct TServer {
    std::mutex lock;
    std::string body;
    httplib::Server http;
    int port = 0;
};

TServer& Server() {
    static TServer* server = [] {
        auto* s = new TServer;
        const auto answer = [s](const httplib::Request&, httplib::Response& response) {
            std::lock_guard guard(s->lock);
            response.set_content(s->body, "text/plain");
        };
        s->http.Get(".*", answer);
        s->http.Post(".*", answer);
        // The port must be known before the host settings are built from it, and the wait below
        // makes sure that the server is running by then.
        s->port = s->http.bind_to_any_port("127.0.0.1");
        std::thread([s] { s->http.listen_after_bind(); }).detach();
        while (!s->http.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return s;
    }();
    return *server;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    static QCoreApplication app(*argc, *argv);
    if (!LoadLibraryW(QStringLiteral("Brackel.so")))
        std::abort();
    const TKibMicroBlogHostRec loopback{QStringLiteral("http"),
                                        QStringLiteral("127.0.0.1:%1").arg(Server().port)};
    // Each record is copied, changed and stored back, so its other settings stay as they were. All
    // three hosts are replaced, so a request built from any of them goes to the loopback server.
    for (const int32_t service : kOAuthServices) {
        TKibMicroBlogServiceSettings settings = MicroBlogServiceSettings(service);
        settings.ApiHost = loopback;
        settings.TokenHost = loopback;
        settings.WebHost = loopback;
        SetMicroBlogServiceSettings(service, settings);
    }
    TKibMicroBlogOAuthApi::SetRequestPauseMs(0);
    TKibMicroBlogOAuthApi::SetRereadPauseMs(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    {
        TServer& server = Server();
        // Released before Login, whose request needs the same lock in the answer handler.
        std::lock_guard guard(server.lock);
        server.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    }
    const IPtr<TJebMicroBlogApi> api = MakeInterfaced<TJebMicroBlogApi>();
    // With eight services the low three bits choose, and the top bit is free to choose the
    // verifier. For example, 0x8A is 138, and 138 % 8 = 2 gives kKibMBSina with an empty verifier;
    // 0x0A gives the same service with "1234".
    api->SetServiceType(kOAuthServices[data[0] % std::size(kOAuthServices)]);
    TKibMicroBlogLoginInfoRec info;
    info.RequestToken = QStringLiteral("request");
    info.RequestTokenSecret = QStringLiteral("request secret");
    info.Verifier = (data[0] & 0x80) ? QString() : QStringLiteral("1234");
    TKibMicroBlogLoginResultRec result;
    api->Login(info, result);
    return 0;
}
