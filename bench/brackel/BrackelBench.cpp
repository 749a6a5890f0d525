// Requests per second with a kept and with a fresh caller, 50 HTTPS calls
// through fresh callers against the same calls over one kept libcurl handle,
// and the time to move 50 MB compared with libcurl in this process.

#include "Brackel.h"
#include "TestHttpServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <QBuffer>
#include <QIODevice>

#include <chrono>
#include <memory>

namespace {

// The one size serves the body, the announced Content-Length and the checks on both downloads, so
// a change here keeps them in agreement. It comes to 50 * 1,048,576 = 52,428,800 bytes.
constexpr size_t BigSize = 50u * 1024 * 1024;

// The server is made on the first call and kept through a static pointer that is not deleted, so
// KeptConnection and FreshConnection talk to the same instance and its start-up falls outside
// their timed loops.
TTestHttpServer& Server() {
    static TTestHttpServer* server = [] {
        auto* s = new TTestHttpServer;
        s->On("GET", "/small", TTestReply::Of(200, "pong"));
        return s;
    }();
    return *server;
}

// Sends the 50 MB straight from one buffer in large writes, so that the
// server does not set the pace.
TTestRawServer& BigServer() {
    static TTestRawServer* server = [] {
        static const std::string body(BigSize, 'b');
        static const std::string head =
            "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
            "Content-Length: " +
            std::to_string(BigSize) + "\r\n\r\n";
        // The lambda needs no capture because head and body are statics. Each pass sends a whole
        // reply and then waits for a further request on the same connection. A failed send leaves
        // at once, and a false ReadRequest ends the loop.
        return new TTestRawServer([](TTestRawServer::TConnection& c) {
            do {
                if (!c.Send(head) || !c.Send(body.data(), body.size()))
                    return;
            } while (c.ReadRequest());
        });
    }();
    return *server;
}

// Member order matters: tls is made from certificates, and server is given a pointer to tls. Both
// must therefore be built before the server and outlive it, and the object must stay where it was
// created.
struct TSecureServer {
    TTestCertificates certificates;
    TTestTls tls = certificates.ServerTls();
    TTestHttpServer server{&tls};
    TSecureServer() {
        server.On("POST", "/xmlrpc",
                  TTestReply::Of(200,
                                 "<?xml version=\"1.0\"?><methodResponse><params><param><value>"
                                 "<string>ok</string></value></param></params></methodResponse>",
                                 "text/xml"));
    }
};

TSecureServer& SecureServer() {
    static TSecureServer* server = new TSecureServer;
    return *server;
}

// The reference stays valid for the rest of the run. KeptHandleSeconds relies on that, because
// libcurl does not copy what CURLOPT_POSTFIELDS points to.
const QByteArray& CallBody() {
    static const QByteArray body =
        "<?xml version=\"1.0\"?><methodCall><methodName>blogger.getUsersBlogs</methodName>"
        "<params><param><value><string>key</string></value></param></params></methodCall>";
    return body;
}

// Length of one series. Both timing functions return the seconds for the whole series, not for one
// call.
constexpr int Calls = 50;

// Times one series in which creating and configuring the caller is part of every call. The pointer
// is declared outside the loop so that the last caller is still there for the Disconnect after the
// clock has been read. A failed call gives -1, which no real duration can be.
double FreshCallersSeconds(const QString& url, const QString& caFile) {
    IPtr<IJebHTTPCaller> caller;
    const auto start = std::chrono::steady_clock::now();
    for (int call = 0; call < Calls; ++call) {
        caller = NewHTTPCaller();
        caller->SetCAFile(caFile);
        caller->SetContentType(QStringLiteral("text/xml"));
        // QBuffer takes a pointer to a non-const array, hence the local copy, which is cheap
        // because QByteArray shares its data. A new buffer per call also starts reading at
        // position 0 again.
        QByteArray bodyBytes = CallBody();
        QBuffer body(&bodyBytes);
        body.open(QIODevice::ReadOnly);
        QByteArray reply;
        if (!caller->PostForText(url, &body, reply))
            return -1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The next series starts with a handshake too, as the kept handle's does.
    caller->Disconnect();
    return seconds;
}

// libcurl hands over the reply in pieces, which are joined in the string set as CURLOPT_WRITEDATA.
// Returning a number other than size * count would make it abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Times the same series over one handle. The options are set before the clock starts, but the
// handshake falls inside the first perform and is counted; the other 49 calls can reuse the
// connection that the handle keeps. Returns -1 as soon as one call fails.
double KeptHandleSeconds(const std::string& url, const std::string& caFile) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), &curl_easy_cleanup);
    // libcurl keeps only the pointer to this list, so it may be freed only after the last perform.
    // The entry replaces the form type that libcurl would otherwise send with a POST.
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/xml");
    std::string reply;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_CAINFO, caFile.c_str());
    // The asterisk matches every host, so proxy settings from the environment cannot slip into the
    // measurement.
    curl_easy_setopt(easy.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDS, CallBody().constData());
    // curl_easy_setopt is variadic and reads a long for this option, so the cast is needed to pass
    // the right width.
    curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDSIZE, long(CallBody().size()));
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &reply);
    const auto start = std::chrono::steady_clock::now();
    bool ok = true;
    for (int call = 0; call < Calls && ok; ++call) {
        reply.clear();
        ok = curl_easy_perform(easy.get()) == CURLE_OK;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    curl_slist_free_all(headers);
    return ok ? seconds : -1;
}

// 50 calls through fresh callers (the XML-RPC caller makes one per call)
// against the same calls over one kept handle; the budget is 1.3 times.
void FiftyHttpsCalls(benchmark::State& state) {
    TSecureServer& secure = SecureServer();
    const std::string url = secure.server.Url("/xmlrpc");
    const std::string caFile = secure.certificates.CAFile();
    double fresh = 0, kept = 0;
    // Only the fresh series runs under the benchmark's timer; the kept series runs while it is
    // paused. The two are summed separately from their own clocks.
    for (auto _ : state) {
        const double f =
            FreshCallersSeconds(QString::fromStdString(url), QString::fromStdString(caFile));
        state.PauseTiming();
        const double k = KeptHandleSeconds(url, caFile);
        state.ResumeTiming();
        // The -1 of a failed series must not reach the sums, where it would shorten the mean and
        // distort the ratio.
        if (f < 0 || k < 0) {
            state.SkipWithError("a call failed");
            return;
        }
        fresh += f;
        kept += k;
    }
    // Means per series in milliseconds: 2.6 s of fresh calls over 20 iterations give 130. Against
    // a kept mean of 100 the ratio is 1.3, just on the budget.
    state.counters["fresh_ms"] = fresh * 1000 / double(state.iterations());
    state.counters["kept_ms"] = kept * 1000 / double(state.iterations());
    state.counters["ratio"] = fresh / kept;
}
BENCHMARK(FiftyHttpsCalls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Counts and drops what it is given.
class TNullDevice final : public QIODevice {
public:
    // QIODevice refuses writes while it is closed, so the device opens itself and can be passed on
    // at once.
    TNullDevice() { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Reporting the full length tells QIODevice that everything was taken, so the writer sees
    // neither a short write nor an error.
    qint64 writeData(const char*, qint64 length) override {
        written += length;
        return length;
    }
};

void KeptConnection(benchmark::State& state) {
    const QString url = QString::fromStdString(Server().Url("/small"));
    auto caller = NewHTTPCaller();
    QByteArray reply;
    for (auto _ : state)
        if (!caller->GetText(url, reply))
            state.SkipWithError("request failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(KeptConnection)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Differs from KeptConnection only in making a caller inside the loop, so the gap between the two
// results is the price of a new caller per request.
void FreshConnection(benchmark::State& state) {
    const QString url = QString::fromStdString(Server().Url("/small"));
    QByteArray reply;
    for (auto _ : state)
        if (!NewHTTPCaller()->GetText(url, reply))
            state.SkipWithError("request failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FreshConnection)->Unit(benchmark::kMicrosecond)->UseRealTime();

size_t Drop(char*, size_t size, size_t count, void* user) {
    *static_cast<size_t*>(user) += size * count;
    return size * count;
}

// The same download by libcurl in this process, a fresh handle as the
// caller's, the bytes dropped as they come.
double LibcurlSeconds(const std::string& url) {
    // The clock starts before the handle exists, because the caller's side of the comparison also
    // includes its creation.
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), &curl_easy_cleanup);
    size_t received = 0;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &Drop);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &received);
    // The byte count is compared too, so a reply of another length is not timed as a full
    // download.
    if (curl_easy_perform(easy.get()) != CURLE_OK || received != BigSize)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Move50MB(benchmark::State& state) {
    const std::string url = BigServer().Url("/big");
    double callerSeconds = 0;
    double libcurlSeconds = 0;
    for (auto _ : state) {
        TNullDevice sink;
        const auto start = std::chrono::steady_clock::now();
        if (!NewHTTPCaller()->Get(QString::fromStdString(url), &sink) ||
            sink.written != qint64(BigSize))
            state.SkipWithError("download failed");
        callerSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The comparison download is kept out of the benchmark's time, so the byte rate set below
        // covers the caller's transfers alone.
        state.PauseTiming();
        const double libcurl = LibcurlSeconds(url);
        state.ResumeTiming();
        if (libcurl < 0) {
            state.SkipWithError("the libcurl download failed");
            return;
        }
        libcurlSeconds += libcurl;
    }
    state.SetBytesProcessed(state.iterations() * int64_t(BigSize));
    state.counters["caller_s"] = callerSeconds / double(state.iterations());
    state.counters["libcurl_s"] = libcurlSeconds / double(state.iterations());
    // A value below 1 means that the caller was faster than plain libcurl.
    state.counters["ratio"] = callerSeconds / libcurlSeconds;
}
BENCHMARK(Move50MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
