// XML-RPC benchmarks.
//  - write and read of one call (a 1 MB post with 200 categories and nested
//    structs, about 1.5 MB of XML) against libxmlrpc-c++ and Python's
//    xmlrpc.client on the same call;
//  - publishing throughput of 1 and 4 threads through the blog client to a
//    loopback sink;
//  - peak memory of a 10 MB media upload (run as a child: --media).

#include "BenchMemory.h"
#include "Exception.h"
#include "JebXmlRpcType.h"
#include "Library.h"
#include "TestPaths.h"
#include "VeyBlogApi.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <xmlrpc-c/base.h>
#include <xmlrpc-c/base.hpp>
#include <xmlrpc-c/xml.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// ------------------------------------------------------------ the call

struct TCallData {
    QString body;
    QStringList categories;
};

// The size is meant in UTF-8 bytes, while QString counts characters. The paragraph has 70
// characters but 75 bytes, so a megabyte takes 13982 copies, the number the reserve works out as
// well. The body ends up at the first full paragraph on or above the wanted size.
TCallData MakeCallData(int bodyBytes) {
    const QString paragraph = QStringLiteral(
        "<p>Fish &amp; chips \"quoted\" & 'single' <b>bold</b> caf\u00e9 \u4e2d\u6587 text.</p>\n");
    const qsizetype paragraphBytes = paragraph.toUtf8().size();
    TCallData data;
    data.body.reserve(qsizetype(bodyBytes / paragraphBytes + 1) * paragraph.size());
    for (qsizetype bytes = 0; bytes < bodyBytes; bytes += paragraphBytes)
        data.body += paragraph;
    for (int i = 0; i < 200; ++i)
        data.categories << QStringLiteral("Category %1 & friends").arg(i);
    return data;
}

// Five parameters: three strings, the content struct and a boolean. The read checks in main count
// on exactly this shape, and BuildNativeCall has to repeat it value for value, or the two
// libraries would be timed on different calls.
IPtr<IJebRpcFunction> BuildCall(const TCallData& data) {
    auto call = NewRpcFunction(QStringLiteral("metaWeblog.newPost"));
    call->AddString(QStringLiteral("1"));
    call->AddString(QStringLiteral("user"));
    call->AddString(QStringLiteral("p&ss<word>"));
    auto content = NewRpcStruct();
    content->AddEscapedString(QStringLiteral("title"), QStringLiteral("A <title> & more"));
    content->AddEscapedString(QStringLiteral("description"), data.body);
    auto categories = NewRpcArray();
    for (const QString& c : data.categories)
        categories->AddString(c);
    content->AddArray(QStringLiteral("categories"), categories.get());
    auto fields = NewRpcArray();
    for (int i = 0; i < 20; ++i) {
        // Each of the 20 entries nests a second struct, which makes the reader go down through
        // struct, array, struct and struct again and covers the integer, double and boolean types.
        auto field = NewRpcStruct();
        field->AddEscapedString(QStringLiteral("key"), QStringLiteral("key%1").arg(i));
        field->AddEscapedString(QStringLiteral("value"), QStringLiteral("value <%1>").arg(i));
        auto nested = NewRpcStruct();
        nested->AddInteger(QStringLiteral("length"), i * 1000);
        // Mostly fractions without an end, such as 1 / 7, so writing the doubles takes many
        // digits.
        nested->AddDouble(QStringLiteral("ratio"), i / 7.0);
        nested->AddBoolean(QStringLiteral("on"), i % 2 == 0);
        field->AddStruct(QStringLiteral("meta"), nested.get());
        fields->AddStruct(field.get());
    }
    content->AddArray(QStringLiteral("custom_fields"), fields.get());
    content->AddDate(QStringLiteral("dateCreated"), EncodeDateTime(2024, 1, 31, 8, 5, 9));
    call->AddStruct(content.get());
    call->AddBoolean(true);
    return call;
}

xmlrpc_c::paramList BuildNativeCall(const TCallData& data) {
    using namespace xmlrpc_c;
    paramList params;
    params.add(value_string("1"));
    params.add(value_string("user"));
    params.add(value_string("p&ss<word>"));
    cstruct content;
    content["title"] = value_string("A <title> & more");
    content["description"] = value_string(data.body.toStdString());
    carray categories;
    for (const QString& c : data.categories)
        categories.push_back(value_string(c.toStdString()));
    content["categories"] = value_array(categories);
    carray fields;
    for (int i = 0; i < 20; ++i) {
        cstruct field;
        field["key"] = value_string("key" + std::to_string(i));
        field["value"] = value_string("value <" + std::to_string(i) + ">");
        cstruct nested;
        nested["length"] = value_int(i * 1000);
        nested["ratio"] = value_double(i / 7.0);
        nested["on"] = value_boolean(i % 2 == 0);
        field["meta"] = value_struct(nested);
        fields.push_back(value_struct(field));
    }
    content["custom_fields"] = value_array(fields);
    // The same moment as the EncodeDateTime call in BuildCall, written in the XML-RPC date form.
    content["dateCreated"] = value_datetime(std::string("20240131T08:05:09"));
    params.add(value_struct(content));
    params.add(value_boolean(true));
    return params;
}

// Returns the shortest of the rounds, since other load can only lengthen one. With zero rounds it
// would return the 1e9 it starts from.
double BestSeconds(int rounds, const auto& work) {
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// ------------------------------------------------------------ loopback sink

// Reads each request and forgets its body, so that neither its memory nor its
// pace counts against the client.
class TSinkServer {
public:
    explicit TSinkServer(std::string reply) : reply_(std::move(reply)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The port stays zero, so the system picks a free one; getsockname below reads back which
        // it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Without a listening socket no figure would mean anything, so the program ends here.
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 64) != 0)
            std::abort();
        socklen_t size = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        // Started last, when the socket is listening and the port is known, because Accept uses
        // the listener at once.
        acceptor_ = std::thread([this] { Accept(); });
    }
    // The order matters. The shutdown makes the blocked accept return with an error, which ends
    // the acceptor. Only after it is joined can no further worker be added, and the list can be
    // walked. A worker ends when its connection does, so clients must be gone by now or the joins
    // wait for them.
    ~TSinkServer() {
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        acceptor_.join();
        for (auto& t : workers_)
            t.join();
    }
    [[nodiscard]] int Port() const { return port_; }

private:
    void Accept() {
        while (!stop_) {
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0)
                return;
            // One thread per connection, kept in the list until the destructor joins it, even if
            // the connection closed long before.
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }
    // Answers one request after another on the same connection until the peer closes it or a read
    // or write fails. Each round reads up to the blank line, then counts off the body and sends
    // the fixed reply.
    void Serve(int fd) {
        std::vector<char> buffer(1 << 16);
        std::string head;
        while (true) {
            head.clear();
            size_t end = std::string::npos;
            std::string rest;
            while (end == std::string::npos) {
                const ssize_t n = read(fd, buffer.data(), buffer.size());
                if (n <= 0) {
                    close(fd);
                    return;
                }
                // A read may end in the middle of the headers or reach into the body, so the
                // pieces are gathered until the blank line turns up.
                head.append(buffer.data(), size_t(n));
                end = head.find("\r\n\r\n");
            }
            long long length = 0;
            // Header names don't depend on case, so the search runs on a lower-case copy of the
            // head without the body bytes.
            std::string lower = head.substr(0, end);
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            const size_t at = lower.find("content-length:");
            // 15 is the length of the name with its colon, and atoll skips the space after it.
            // Without the header the length stays 0 and the answer goes out at once.
            if (at != std::string::npos)
                length = std::atoll(lower.c_str() + at + 15);
            // Body bytes that came along with the headers count already: with the blank line found
            // at 200 and 1204 bytes read, 1000 of the body are here.
            long long got = (long long)(head.size() - end - 4);
            // Such a client holds its body back until it is told to go on, and the loop below
            // would wait for it. If part of the body has arrived, there is nothing to wait for.
            if (lower.find("expect: 100-continue") != std::string::npos && got == 0) {
                const char* go = "HTTP/1.1 100 Continue\r\n\r\n";
                (void)!write(fd, go, std::strlen(go));
            }
            // Each read overwrites the same 64 KB buffer, so the sink's memory does not grow with
            // the upload.
            while (got < length) {
                const ssize_t n = read(fd, buffer.data(), buffer.size());
                if (n <= 0) {
                    close(fd);
                    return;
                }
                got += n;
            }
            const std::string answer =
                "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n"
                "Content-Length: " +
                std::to_string(reply_.size()) + "\r\n\r\n" + reply_;
            // A short write counts as a failure too; the connection is closed rather than left
            // with half an answer.
            if (write(fd, answer.data(), answer.size()) != ssize_t(answer.size())) {
                close(fd);
                return;
            }
        }
    }

    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    // Only the acceptor thread adds to it, and the destructor reads it after joining that thread,
    // so it needs no lock.
    std::vector<std::thread> workers_;
};

// Handed to the clients as their factory, and Throughput builds clients on several threads; the
// static handle is still initialised just once.
IPtr<IJebHTTPCaller> BrackelCaller() {
    static const HMODULE brackel = LoadLibraryW(TestOutputDir() + QStringLiteral("/Brackel.so"));
    using TGetter = void (*)(IInterface**);
    const auto getter = reinterpret_cast<TGetter>(GetProcAddress(brackel, "GetHTTPCaller"));
    if (!getter)
        throw Exception(QStringLiteral("Brackel.so cannot be loaded: ") + LastLibraryError());
    IInterface* raw = nullptr;
    getter(&raw);
    return IntfCast<IJebHTTPCaller>(IPtr<IInterface>::Attach(raw));
}

// Each caller gets a client of its own, aimed at the loopback address with the proxy switched off
// so that requests go straight to the sink.
std::unique_ptr<TVeyBlogApi> Client(int port) {
    auto client = std::make_unique<TVeyBlogApi>();
    client->Caller().SetHTTPCallerFactory(&BrackelCaller);
    client->SetProxy(false, TKibProxyRec{});
    client->SetBlog(
        {0, 0, QStringLiteral("127.0.0.1"), port, QStringLiteral("/xmlrpc.php"), false});
    return client;
}

// Throughput compares the id it gets back with this 42, so the two must change together.
const std::string PostIdAnswer =
    "<?xml version=\"1.0\"?><methodResponse><params><param><value><string>42</string></value>"
    "</param></params></methodResponse>";

// Calls per second of `threads` threads, each publishing `calls` posts.
double Throughput(int port, int threads, int calls, const TCallData& data) {
    std::atomic<int> failures{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // Made inside the thread, so no two threads use the same client.
            auto client = Client(port);
            TVeyMetaWeblogContentRec content;
            content.Title = QStringLiteral("A <title> & more");
            content.Description = data.body;
            content.Categories = data.categories;
            for (int i = 0; i < calls; ++i) {
                TVeyMetaWeblogNewPostResultRec result;
                client->MetaWeblogNewPost(
                    {QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("p"), content, 0},
                    result);
                // A post counts as published only if the sink's id was read out of the answer, so
                // a broken connection or an unread reply shows up here.
                if (result.PostId != QStringLiteral("42"))
                    ++failures;
            }
        });
    }
    for (auto& w : workers)
        w.join();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (failures)
        std::printf("  %d calls failed\n", failures.load());
    // All calls are counted, failed ones too: four threads with 60 calls in 2 s give 120 per
    // second.
    return threads * calls / took.count();
}

// The same without the network: build and write the call, read a post's
// answer of the same size. Shows what the layer itself allows.
double LayerThroughput(int threads, int calls, const TCallData& data) {
    // Built once, before the clock starts; the threads only read it.
    const QByteArray answer = [&] {
        auto reply = NewRpcFunction();
        auto post = NewRpcStruct();
        post->AddString(QStringLiteral("title"), QStringLiteral("A <title> & more"));
        post->AddString(QStringLiteral("description"), data.body);
        auto categories = NewRpcArray();
        for (const QString& c : data.categories)
            categories->AddString(c);
        post->AddArray(QStringLiteral("categories"), categories.get());
        reply->AddStruct(post.get());
        return reply->GetResponseXML();
    }();
    std::atomic<int> failures{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < calls; ++i) {
                const QByteArray request = BuildCall(data)->GetRequestXML();
                QByteArray reply = answer;
                // Assigning a QByteArray only shares its data. The detach makes a real copy, so
                // each parse gets bytes of its own; that copy is part of the time measured here.
                reply.detach();  // as bytes fresh from the network
                const auto result = TJebXmlRpcParser::ParseUtf8(std::move(reply), true);
                // Looks at both results, so an empty request or an answer that is no longer a
                // struct is counted as a failure.
                if (request.isEmpty() || !result->IsStruct())
                    ++failures;
            }
        });
    }
    for (auto& w : workers)
        w.join();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (failures)
        std::printf("  %d calls failed\n", failures.load());
    return threads * calls / took.count();
}

// The child's part of the media measure: prints base64 bytes and the peak
// growth of resident memory during the upload.
int MeasureMedia(const QString& path) {
    // Declared before the client, which is therefore destroyed first, before the sink's destructor
    // waits for its connections.
    TSinkServer sink(
        "<?xml version=\"1.0\"?><methodResponse><params><param><value><struct>"
        "<member><name>url</name><value><string>http://x/p.bin</string></value>"
        "</member></struct></value></param></params></methodResponse>");
    auto client = Client(sink.Port());
    (void)BrackelCaller();
    const qint64 fileSize = QFile(path).size();
    // Four characters for every three bytes begun, plus two for a line break after every 76
    // characters. For 10485760 bytes that is 13981016 + 367920 = 14348936.
    const qint64 base64 = (fileSize + 2) / 3 * 4 + ((fileSize + 2) / 3 * 4 / 76) * 2;
    // Comes after the client and the caller library have been set up, so their memory belongs to
    // the starting level and not to the upload.
    ResetPeak();
    const long long before = StatusKilobytes("VmRSS:");
    TVeyMetaWeblogNewMediaObjectRec request;
    request.BlogId = QStringLiteral("1");
    request.UserName = QStringLiteral("u");
    request.Password = QStringLiteral("p");
    request.Media.Name = QStringLiteral("p.bin");
    request.Media.MimeType = QStringLiteral("application/octet-stream");
    // Only the path is passed on; this function never holds the file's contents itself, so growth
    // comes from the upload.
    request.Media.FilePath = path;
    TVeyMetaWeblogNewMediaObjectResultRec result;
    client->MetaWeblogNewMediaObject(request, result);
    // The high-water mark, not the present size: memory used during the upload and freed since
    // still counts. Both figures are in kilobytes, hence the factor 1024 in the output.
    const long long peak = StatusKilobytes("VmHWM:");
    if (result.URL != QStringLiteral("http://x/p.bin")) {
        std::printf("upload failed\n");
        return 2;
    }
    std::printf("%lld %lld\n", static_cast<long long>(base64), (peak - before) * 1024);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The modes with an argument come first and return, so the child started further down runs the
    // upload alone and doesn't start the whole benchmark again.
    if (argc == 3 && std::strcmp(argv[1], "--media") == 0)
        return MeasureMedia(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--layer") == 0) {
        // For profiling: the layer alone with the given number of threads.
        const int threads = std::atoi(argv[2]);
        std::printf("%.0f calls/s\n", LayerThroughput(threads, 400, MakeCallData(200 << 10)));
        return 0;
    }

    if (argc == 3 &&
        (std::strcmp(argv[1], "--write") == 0 || std::strcmp(argv[1], "--read") == 0)) {
        // For profiling: the 1.5 MB call written or read the given number of times.
        const TCallData data = MakeCallData(1 << 20);
        auto call = BuildCall(data);
        const QByteArray xml = call->GetRequestXML();
        for (int i = 0, n = std::atoi(argv[2]); i < n; ++i) {
            // The third character tells the two modes apart: w in --write, r in --read.
            if (argv[1][2] == 'w')
                (void)call->GetRequestXML();
            else
                (void)TJebXmlRpcParser::ParseUtf8(xml, true);
        }
        return 0;
    }

    // Counts the targets that were missed. The exit code is 1 if there are any, while 2 means that
    // a measurement could not be made.
    int failed = 0;
    const int rounds = 30;
    const auto dataStart = std::chrono::steady_clock::now();
    const TCallData data = MakeCallData(1 << 20);
    auto call = BuildCall(data);
    const std::chrono::duration<double> setUp = std::chrono::steady_clock::now() - dataStart;
    std::printf("set-up of the call: %.1f ms\n", setUp.count() * 1e3);

    // The two sides take turns, round by round, so that both meet the same
    // load on a shared machine; the best round of each counts.
    QByteArray xml = call->GetRequestXML();
    // The library's default limit on a document is smaller than this call, and parseCall would
    // refuse it; 64 MB leaves ample room.
    xmlrpc_limit_set(XMLRPC_XML_SIZE_LIMIT_ID, size_t(64) << 20);
    const xmlrpc_c::paramList native = BuildNativeCall(data);
    std::string nativeXml;
    // Both readers get the bytes our writer produced, so differences in how the two libraries
    // write don't affect the read figures.
    const std::string ourXml(xml.constData(), size_t(xml.size()));
    double write = 1e9, read = 1e9, cWrite = 1e9, cRead = 1e9;
    for (int round = 0; round < rounds; ++round) {
        // One round per call, with the minimum kept out here, because the turns have to alternate.
        write = std::min(write, BestSeconds(1, [&] { xml = call->GetRequestXML(); }));
        cWrite = std::min(cWrite, BestSeconds(1, [&] {
                              nativeXml.clear();
                              xmlrpc_c::xml::generateCall("metaWeblog.newPost", native, &nativeXml);
                          }));
        // The caller moves the bytes it received into the reader, which
        // reads them where they lie: fresh bytes each round, made untimed.
        QByteArray received = xml;
        received.detach();
        read = std::min(read, BestSeconds(1, [&] {
                            // The result goes out of scope inside the timed function, so freeing
                            // the values is part of the read; the same holds for the parameters on
                            // the other side.
                            auto result = TJebXmlRpcParser::ParseUtf8(std::move(received), true);
                            // The boolean is the type of the call's last parameter. The check also
                            // makes sure that the parse has really been done and its result used.
                            if (result->GetType() != JebRpcBoolean)
                                std::abort();
                        }));
        cRead = std::min(cRead, BestSeconds(1, [&] {
                             std::string method;
                             xmlrpc_c::paramList params;
                             xmlrpc_c::xml::parseCall(ourXml, &method, &params);
                             // The five parameters BuildNativeCall adds; any other number would
                             // mean the document was not read in full.
                             if (params.size() != 5)
                                 std::abort();
                         }));
    }
    std::printf("document: %lld bytes\n", static_cast<long long>(xml.size()));
    std::printf("ours:          write %7.2f ms, read %7.2f ms, total %7.2f ms\n", write * 1e3,
                read * 1e3, (write + read) * 1e3);
    std::printf("libxmlrpc-c++: write %7.2f ms, read %7.2f ms, total %7.2f ms\n", cWrite * 1e3,
                cRead * 1e3, (cWrite + cRead) * 1e3);
    // Compares the sums of the best write and the best read: 40 ms against 8 ms gives 5.0, which
    // passes, while anything under 4 adds one to failed.
    const double cRatio = (cWrite + cRead) / (write + read);
    std::printf("  speed-up %.1fx (write %.1fx, read %.1fx), wanted 4x\n", cRatio, cWrite / write,
                cRead / read);
    failed += cRatio < 4;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("call.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        return 2;
    // Closed before Python starts, so that the whole document is on disk and not partly in the
    // buffer.
    file.close();
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {TestSourceDir() + QStringLiteral("/bench/xmlrpc/python_xmlrpc.py"), path,
                  QString::number(rounds)});
    // Waits up to five minutes. A missing or failing Python is only reported and doesn't change
    // the exit code, because its speed-up has no target.
    if (python.waitForFinished(300000) && python.exitCode() == 0) {
        // The script prints seconds for writing and reading; value(1) gives an empty text, and so
        // 0, if the second number is missing.
        const QList<QByteArray> figures = python.readAllStandardOutput().trimmed().split(' ');
        const double pyWrite = figures.value(0).toDouble();
        const double pyRead = figures.value(1).toDouble();
        std::printf("python:        write %7.2f ms, read %7.2f ms, total %7.2f ms\n", pyWrite * 1e3,
                    pyRead * 1e3, (pyWrite + pyRead) * 1e3);
        std::printf("  speed-up %.1fx\n", (pyWrite + pyRead) / (write + read));
    } else {
        std::printf("python3 failed: %s\n", python.readAllStandardError().constData());
    }

    // Publishing at once: the layer holds no lock that threads share.
    {
        const TCallData post = MakeCallData(200 << 10);
        // One sink serves all publishing runs; each client thread gets its own serving thread
        // there.
        TSinkServer sink(PostIdAnswer);
        (void)Throughput(sink.Port(), 1, 5, post);  // warm-up
        // The best of a few runs: other work on the machine only slows a run down.
        const auto best = [](const auto& run) {
            // Calls per second, so the best run is the highest figure, unlike the times above
            // where the lowest counts.
            double top = 0;
            for (int i = 0; i < 5; ++i)
                top = std::max(top, run());
            return top;
        };
        // Every thread publishes 60 posts: the single thread sends 60 in all and the four send
        // 240, so perfect scaling would take the same time and give 4x.
        const double one = best([&] { return Throughput(sink.Port(), 1, 60, post); });
        const double four = best([&] { return Throughput(sink.Port(), 4, 60, post); });
        std::printf(
            "publishing a 200 KB post: 1 thread %.0f calls/s, 4 threads %.0f calls/s, "
            "%.2fx (wanted 3x, %u cores)\n",
            one, four, four / one, std::thread::hardware_concurrency());
        // Fewer than three times the calls of one thread counts as a miss. The number of cores is
        // printed because the ratio can't be judged without it.
        failed += four < 3 * one;
        // Only printed, with no target: it shows whether a poor ratio above comes from building
        // and reading the XML or from the network side.
        const double layerOne = best([&] { return LayerThroughput(1, 100, post); });
        const double layerFour = best([&] { return LayerThroughput(4, 100, post); });
        std::printf(
            "the layer alone (write the call, read the answer): 1 thread %.0f calls/s, "
            "4 threads %.0f calls/s, %.2fx\n",
            layerOne, layerFour, layerFour / layerOne);
    }

    // Peak memory of a 10 MB media upload, measured in a fresh process.
    {
        const QString media = dir.filePath(QStringLiteral("media.bin"));
        QFile out(media);
        if (!out.open(QIODevice::WriteOnly))
            return 2;
        // A fixed seed, so every run uploads the same bytes.
        std::mt19937 random(7);
        // Left uninitialised because the loop below writes every byte.
        QByteArray bytes(10 << 20, Qt::Uninitialized);
        for (char& c : bytes)
            c = char(random());
        out.write(bytes);
        out.close();
        QProcess child;
        // This process has already grown and freed a lot of memory; an upload here could reuse it,
        // and its growth would look too small.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--media"), media});
        // The child gets two minutes. Its message is read from standard output, since that is
        // where MeasureMedia prints a failed upload.
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            std::printf("media measure failed: %s\n", child.readAllStandardOutput().constData());
            return 2;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        const double base64 = figures.value(0).toDouble();
        const double peak = figures.value(1).toDouble();
        std::printf(
            "10 MB media upload: base64 %.1f MB, peak growth %.1f MB, %.2fx (wanted < 2.5x)\n",
            base64 / 1e6, peak / 1e6, peak / base64);
        // For 14.3 MB of base64 the limit is about 35.9 MB of growth; reaching it exactly is
        // already a miss.
        failed += peak >= 2.5 * base64;
    }
    return failed == 0 ? 0 : 1;
}
