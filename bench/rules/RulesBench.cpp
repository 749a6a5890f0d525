// The cost of the road from a generic publish to the XML-RPC client: the
// mapper's code choice, the converter's fresh client and the record copies.
#include "Exception.h"
#include "Library.h"
#include "TestHttpServer.h"
#include "TestPaths.h"
#include "VeyBlogApi.h"
#include "VeyBlogApiMapper.h"
#include "VeyTypeApiMapper.h"

#include <benchmark/benchmark.h>

namespace {

// Loads the library on the first call, through the function-local static, and asks its export for
// a caller on each call. Both benchmarks pass this function's address as their HTTP caller
// factory, so the two roads end in the same transport.
IPtr<IJebHTTPCaller> BrackelCaller() {
    static const HMODULE brackel = LoadLibraryW(TestOutputDir() + QStringLiteral("/Brackel.so"));
    using TGetter = void (*)(IInterface**);
    // The cast is unchecked: TGetter has to match the signature of the export, or the call through
    // getter is undefined.
    const auto getter = reinterpret_cast<TGetter>(GetProcAddress(brackel, "GetHTTPCaller"));
    if (!getter)
        throw Exception(QStringLiteral("Brackel.so cannot be loaded: ") + LastLibraryError());
    IInterface* raw = nullptr;
    getter(&raw);
    return IntfCast<IJebHTTPCaller>(IPtr<IInterface>::Attach(raw));
}

// One server serves the whole process and is started by the first caller. The initialiser of the
// second static adds the route, so that happens once, however often the library re-enters the
// benchmarks.
TTestHttpServer& Server() {
    static TTestHttpServer server;
    static const bool routed = [] {
        server.On("POST", "/xmlrpc.php",
                  TTestReply::Of(200,
                                 "<?xml version=\"1.0\"?><methodResponse><params><param><value>"
                                 "<string>42</string></value></param></params></methodResponse>",
                                 "text/xml"));
        return true;
    }();
    (void)routed;
    return server;
}

// 40 copies of 45 characters, 1,800 in all. The ampersand and the tags have to be escaped inside
// XML, so that work is part of both figures.
const QString kBody = QStringLiteral("<p>A body of a few words & <b>markup</b>.</p>").repeated(40);

void DirectClient(benchmark::State& state) {
    // Read before the loop, so that starting the server is not timed.
    const int port = Server().Port();
    for (auto _ : state) {
        // Client, caller factory, proxy and blog are set up anew in each iteration: the set-up
        // belongs to the measured cost here.
        TVeyBlogApi client;
        client.Caller().SetHTTPCallerFactory(&BrackelCaller);
        client.SetProxy(false, TKibProxyRec{});
        client.SetBlog(
            {0, 0, QStringLiteral("127.0.0.1"), port, QStringLiteral("/xmlrpc.php"), false});
        TVeyMetaWeblogNewPostRec request;
        request.BlogId = QStringLiteral("1");
        request.UserName = QStringLiteral("u");
        request.Password = QStringLiteral("p");
        request.Content.Title = QStringLiteral("Title");
        request.Content.Description = kBody;
        request.Content.Categories = {QStringLiteral("News")};
        TVeyMetaWeblogNewPostResultRec result;
        client.MetaWeblogNewPost(request, result);
        // 42 is the post id in the server's fixed reply. Without this check a call that fails
        // early would look like a fast one.
        if (result.PostId != QStringLiteral("42"))
            state.SkipWithError("the direct call failed");
    }
}

void ThroughTheMapper(benchmark::State& state) {
    TVeyHostRec host;
    host.UserName = QStringLiteral("u");
    host.Password = QStringLiteral("p");
    // Picks for NewPost the call that DirectClient makes by hand; with another rule the two
    // figures would not compare.
    host.SetRule(VeyOp::NewPost, VeyApi::MetaWeblogNewPost);
    // Fills the host name and end points from one address, the one DirectClient gives in pieces.
    // It has to run before SetHost hands the record over.
    SetHostEndPoints(QStringLiteral("http://127.0.0.1:%1/xmlrpc.php").arg(Server().Port()),
                     host.HostName, host.EndPoints);
    // Mapper and host are made once, outside the timing; the loop pays for filling the generic
    // record and for NewPost.
    auto mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->Converter().SetHTTPCallerFactory(&BrackelCaller);
    mapper->SetHost(host);
    for (auto _ : state) {
        TVeyUINewPostInfoRec post;
        post.BlogId = QStringLiteral("1");
        post.Title = QStringLiteral("Title");
        post.Description = kBody;
        post.Categories = {QStringLiteral("News")};
        TVeyUINewPostResultRec result;
        mapper->NewPost(post, 0, result, 0);
        if (result.PostId != QStringLiteral("42"))
            state.SkipWithError("the mapper call failed");
    }
}

// Interleaved repetitions so that both see the same machine state.
BENCHMARK(DirectClient)->Unit(benchmark::kMicrosecond)->Repetitions(5)->MinTime(1.0);
BENCHMARK(ThroughTheMapper)->Unit(benchmark::kMicrosecond)->Repetitions(5)->MinTime(1.0);

}  // namespace

// Supplies main. The two registrations and kBody are initialised before it runs.
BENCHMARK_MAIN();
