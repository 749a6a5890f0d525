// A site's pages as a provider reads them: every host of every site family
// is sent to one loopback server (plain and TLS), which answers every
// request with the input after its first three bytes. Those pick the
// provider (among the hosts that have one), the operation (sign-in and blog
// list, categories, recent posts, one post) and the page's charset.
#include "FuzzInput.h"
#include "JebHTTPIntf.h"
#include "Library.h"
#include "TestHttpServer.h"
#include "VeyCustomBlogAPI.h"
#include "VeySiteRegistration.h"
#include "VeySiteProviders.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStringEncoder>
#include <QUrl>

#include <httplib.h>

#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The ids are the host table's; the provider classes say which they serve.
constexpr int32_t kLastHostId = 400;

struct TPage {
    std::mutex lock;
    std::string body;
    std::string contentType;
};

struct TBench {
    TPage page;
    std::unique_ptr<TTestCertificates> certificates;
    httplib::Server plain;
    std::unique_ptr<httplib::SSLServer> tls;
    std::vector<int32_t> hostIds;
};

void Answer(TPage& page, const httplib::Request&, httplib::Response& response) {
    std::lock_guard guard(page.lock);
    response.set_content(page.body, page.contentType);
}

void Route(httplib::Server& server, TPage& page) {
    const auto handler = [&page](const httplib::Request& q, httplib::Response& r) {
        Answer(page, q, r);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
}

template <class T>
IPtr<T> FromBrackel(HMODULE brackel, const char* getter) {
    const auto get = reinterpret_cast<void (*)(IInterface**)>(GetProcAddress(brackel, getter));
    if (!get)
        std::abort();
    IInterface* raw = nullptr;
    get(&raw);
    return IntfCast<T>(IPtr<IInterface>::Attach(raw));
}

QStringList ConnectTable(int plainPort, int tlsPort, std::string& names) {
    QStringList table;
    const auto add = [&](const char* host) {
        const QUrl url(QString::fromLatin1(host));
        if (url.host().isEmpty())
            return;
        const bool secure = url.scheme() == QLatin1String("https");
        table << QStringLiteral("%1:%2:127.0.0.1:%3")
                     .arg(url.host())
                     .arg(url.port(secure ? 443 : 80))
                     .arg(secure ? tlsPort : plainPort);
        names += (names.empty() ? "" : ",") + ("DNS:" + url.host().toStdString());
    };
    for (const TVeySiteProviderRow* row : SiteProviderRows())
        for (const TProviderHostDefault& host : row->Hosts)
            add(host.Host);
    table.removeDuplicates();
    return table;
}

TBench& Bench() {
    static TBench* bench = [] {
        auto* b = new TBench;
        const HMODULE brackel = LoadLibraryW(QStringLiteral("Brackel.so"));
        if (!brackel)
            std::abort();
        RegisterSiteProviders();
        for (int32_t id = 0; id <= kLastHostId; ++id)
            if (TVeyCustomBlogAPI::NewProvider(id, 0))
                b->hostIds.push_back(id);
        const int plainPort = b->plain.bind_to_any_port("127.0.0.1");
        // The certificate must name every host, so the table is made first
        // with a placeholder for the TLS port.
        std::string names;
        (void)ConnectTable(plainPort, 0, names);
        b->certificates = std::make_unique<TTestCertificates>(names);
        const TTestTls tls = b->certificates->ServerTls();
        b->tls = std::make_unique<httplib::SSLServer>(tls.certFile.c_str(), tls.keyFile.c_str());
        const int tlsPort = b->tls->bind_to_any_port("127.0.0.1");
        Route(b->plain, b->page);
        Route(*b->tls, b->page);
        std::thread([b] { b->plain.listen_after_bind(); }).detach();
        std::thread([b] { b->tls->listen_after_bind(); }).detach();
        names.clear();
        const IPtr<IJebHTTPSettings> settings = FromBrackel<IJebHTTPSettings>(brackel, "GetHTTPSettings");
        if (!settings->SetConnectTo(ConnectTable(plainPort, tlsPort, names), UnusedLoopbackPort()))
            std::abort();
        settings->SetCAFile(QString::fromStdString(b->certificates->CAFile()));
        // A page that never ends is the server's to stop, not the fuzzer's.
        settings->SetRequestDeadline(3000);
        return b;
    }();
    return *bench;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    static QCoreApplication app(*argc, *argv);
    if (Bench().hostIds.empty())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    TBench& bench = Bench();
    const int32_t hostId = bench.hostIds[data[0] % bench.hostIds.size()];
    const bool gbk = (data[2] & 1) != 0;
    {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 3),
                                               qsizetype(size - 3));
        std::lock_guard guard(bench.page.lock);
        if (gbk) {
            QStringEncoder encoder("GBK");
            const QByteArray bytes = encoder(text);
            bench.page.body.assign(bytes.constData(), size_t(bytes.size()));
            bench.page.contentType = "text/html; charset=GBK";
        } else {
            bench.page.body.assign(reinterpret_cast<const char*>(data + 3), size - 3);
            bench.page.contentType = (data[2] & 2) ? "application/json" : "text/html; charset=utf-8";
        }
    }
    const IPtr<IVeyCBACommon> provider = TVeyCustomBlogAPI::NewProvider(hostId, 0);
    if (!provider)
        return 0;
    TVeyCBACustomHostInfoRec host;
    host.HostId = hostId;
    // A new name each time: a kept sign-in would skip the sign-in pages.
    static int serial = 0;
    host.UserName = QStringLiteral("user%1").arg(++serial % 8);
    host.Password = QStringLiteral(" pass word ");
    host.BlogURL = QStringLiteral("http://127.0.0.1/blog");
    try {
        switch (data[1] % 4) {
            case 0: {
                TVeyCBAGetUsersBlogsResultRec result;
                provider->GetUsersBlogs(host, result);
                break;
            }
            case 1: {
                TVeyCBAGetCategoriesResultRec result;
                provider->GetCategories(host, TVeyCBAGetCategoriesInfoRec{}, result);
                break;
            }
            case 2: {
                TVeyCBAGetRecentPostsInfoRec request;
                request.Count = 20;
                TVeyCBAGetRecentPostsResultRec result;
                provider->GetRecentPosts(host, request, result);
                break;
            }
            default: {
                TVeyCBAGetPostInfoRec request;
                request.PostId = QStringLiteral("7");
                TVeyCBAGetPostResultRec result;
                provider->GetPost(host, request, result);
                break;
            }
        }
    } catch (...) {
        // Providers report through their status; an exception past them is
        // a fault the fuzzer must see.
        std::abort();
    }
    return 0;
}
