/*
 * Runs loopback servers for tests of network code. TTestHttpServer answers from a table of routes
 * and records what it receives, TTestSilentServer takes connections and closes them without a
 * reply, and TTestRawServer hands each connection to a script that writes raw bytes. Each one
 * listens on a port the kernel picks, works on threads of its own and joins them in its
 * destructor, so waits are cut into short steps or can be woken. The two port functions at hand
 * give tests an address where nothing listens.
 */
#include "TestHttpServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <stdexcept>
#include <thread>

namespace {
std::string Lower(std::string text) {
    // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
    // parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

// Names are lowered here and when a request is stored, so case does not matter. A missing header
// and an empty one both give an empty string; HasHeader tells them apart.
std::string TTestRequest::Header(const std::string& name) const {
    const auto it = headers.find(Lower(name));
    return it == headers.end() ? std::string() : it->second;
}

bool TTestRequest::HasHeader(const std::string& name) const {
    return headers.count(Lower(name)) > 0;
}

TTestReply TTestReply::Of(int status, std::string body, std::string contentType) {
    TTestReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

TTestReply TTestReply::Redirect(const std::string& location, int status) {
    TTestReply reply;
    reply.status = status;
    reply.headers.push_back({"Location", location});
    return reply;
}

// State shared between the test's thread and the server's worker threads. The lock guards routes,
// requests and stopped; port and https are set before the listening thread starts and then only
// read.
struct TTestHttpServer::TImpl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    bool https = false;
    mutable std::mutex lock;
    std::map<std::pair<std::string, std::string>, THandler> routes;
    std::vector<TTestRequest> requests;
    // Delays wait on this, so that stopping never waits for them.
    std::condition_variable stopping;
    bool stopped = false;

    // True when the full time passed, false when the server is stopping. The predicate is checked
    // first, so a wait begun after the stop returns at once, and spurious wakeups don't end it
    // early.
    bool Wait(int ms) {
        std::unique_lock guard(lock);
        return !stopping.wait_for(guard, std::chrono::milliseconds(ms), [this] { return stopped; });
    }

    // Records the request, then looks for its route by exact method and path. The query is split
    // off and plays no part in the match: "/a?x=1" is found under "/a", with "x=1" in query.
    void Serve(const httplib::Request& req, httplib::Response& res) {
        TTestRequest r;
        r.method = req.method;
        r.path = req.path;
        const auto q = req.target.find('?');
        if (q != std::string::npos)
            r.query = req.target.substr(q + 1);
        r.body = req.body;
        r.remotePort = req.remote_port;
        for (const auto& [name, value] : req.headers)
            r.headers.emplace(Lower(name), value);
        THandler handler;
        {
            // Held just for the record and the lookup. The handler is copied out and runs
            // unlocked, so it can call On or Requests without deadlock and a slow one does not
            // hold up other connections. Handlers may therefore run at the same time.
            std::lock_guard guard(lock);
            requests.push_back(r);
            const auto it = routes.find({r.method, r.path});
            if (it != routes.end())
                handler = it->second;
        }
        // The request is already recorded by now, so a test can see calls that had no route.
        if (!handler) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        Answer(handler(r), res);
    }

    void Answer(const TTestReply& reply, httplib::Response& res) {
        if (reply.delayMs > 0 && !Wait(reply.delayMs))
            return;
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            res.set_header(name, value);
        // A negative cutAfterBytes means no cut. With no pause between chunks either, the body
        // goes out whole and chunkSize has no effect.
        if (reply.cutAfterBytes < 0 && reply.chunkDelayMs <= 0) {
            res.set_content(reply.body, reply.contentType);
            return;
        }
        // The provider is called after this function has returned, when the reply may be gone, so
        // it shares ownership of a copy.
        auto body = std::make_shared<std::string>(reply.body);
        const size_t limit =
            reply.cutAfterBytes < 0 ? body->size() : static_cast<size_t>(reply.cutAfterBytes);
        const size_t chunk = reply.chunkSize > 0 ? reply.chunkSize : body->size();
        const int pause = reply.chunkDelayMs;
        // The full body size is announced even when the reply will be cut, so the client can tell
        // that bytes are missing. With a body of 10 bytes and a cut after 4, the first call sends
        // 4 and the second, at offset 4, ends the connection.
        res.set_content_provider(
            body->size(), reply.contentType,
            [this, body, limit, chunk, pause](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset >= limit)
                    return false;  // closes the connection mid-body
                // No pause before the first chunk. A body of 10 bytes in chunks of 3 goes out as
                // 3, 3, 3 and 1, with three pauses between them.
                if (pause > 0 && offset > 0 && !Wait(pause))
                    return false;
                const size_t n = std::min({chunk, limit - offset, body->size() - offset});
                return sink.write(body->data() + offset, n);
            });
    }
};

TTestHttpServer::TTestHttpServer(const TTestTls* tls) : impl_(std::make_unique<TImpl>()) {
    if (tls) {
        impl_->server =
            std::make_unique<httplib::SSLServer>(tls->certFile.c_str(), tls->keyFile.c_str());
        impl_->https = true;
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    if (!impl_->server->is_valid())
        throw std::runtime_error("test server could not be set up");
    // High enough that a long run of calls can stay on one connection.
    impl_->server->set_keep_alive_max_count(100000);
    // Stopping waits for idle kept connections to time out, and clients now
    // keep theirs between calls.
    impl_->server->set_keep_alive_timeout(1);
    impl_->server->set_tcp_nodelay(true);
    auto serve = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
        impl->Serve(req, res);
    };
    // One catch-all per method leads to Serve, so routes can be added while the server runs.
    // Methods other than these four don't reach Serve and are not recorded.
    impl_->server->Get(".*", serve);
    impl_->server->Post(".*", serve);
    impl_->server->Put(".*", serve);
    impl_->server->Delete(".*", serve);
    // Binding here, before the thread starts, makes the port known to the caller and lets a
    // failure be thrown from the constructor.
    impl_->port = impl_->server->bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0)
        throw std::runtime_error("test server could not bind");
    impl_->thread = std::thread([impl = impl_.get()] { impl->server->listen_after_bind(); });
    // The destructor's stop has an effect only on a running server; without this wait, a server
    // destroyed at once could leave join waiting forever.
    while (!impl_->server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The order matters: stopped is set under the lock so that no waiter misses it, delayed replies
// are woken, and only then is the server stopped and its thread joined. The worker threads use
// impl_ until that join returns.
TTestHttpServer::~TTestHttpServer() {
    {
        std::lock_guard guard(impl_->lock);
        impl_->stopped = true;
    }
    impl_->stopping.notify_all();
    impl_->server->stop();
    impl_->thread.join();
}

// A second call with the same method and path replaces the first, and requests that arrive later
// get the new handler.
void TTestHttpServer::On(const std::string& method, const std::string& path, THandler handler) {
    std::lock_guard guard(impl_->lock);
    impl_->routes[{method, path}] = std::move(handler);
}

void TTestHttpServer::On(const std::string& method, const std::string& path, TTestReply reply) {
    On(method, path, [reply](const TTestRequest&) { return reply; });
}

int TTestHttpServer::Port() const {
    return impl_->port;
}

std::string TTestHttpServer::Url(const std::string& path) const {
    return std::string(impl_->https ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(impl_->port) + path;
}

std::vector<TTestRequest> TTestHttpServer::Requests() const {
    std::lock_guard guard(impl_->lock);
    return impl_->requests;
}

// With nothing recorded yet this is a default request, not an error.
TTestRequest TTestHttpServer::LastRequest() const {
    std::lock_guard guard(impl_->lock);
    return impl_->requests.empty() ? TTestRequest{} : impl_->requests.back();
}

void TTestHttpServer::ClearRequests() {
    std::lock_guard guard(impl_->lock);
    impl_->requests.clear();
}

// Binds to port 0, for which the kernel picks a free port, and reads the number back with
// getsockname. The caller owns the returned descriptor; failure is the text of the exception.
int ListenOnLoopback(int& port, const char* failure) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error(failure);
    port = ntohs(address.sin_port);
    return fd;
}

struct TTestSilentServer::TThread {
    std::atomic<bool> stop{false};
    std::thread thread;
};

// Serves one client at a time: waits up to 500 ms for data, reads once and closes. Further clients
// wait in the listen backlog meanwhile.
TTestSilentServer::TTestSilentServer() : thread_(std::make_unique<TThread>()) {
    listener_ = ListenOnLoopback(port_, "loopback listener failed");
    thread_->thread = std::thread([fd = listener_, t = thread_.get()] {
        while (!t->stop) {
            pollfd p{fd, POLLIN, 0};
            // The 20 ms limit brings the loop back to the stop flag when nobody connects.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            char buffer[4096];
            pollfd c{client, POLLIN, 0};
            // Reading before the close matters: closing a socket with unread data sends a reset,
            // where the client should see a plain end of stream.
            if (::poll(&c, 1, 500) > 0)
                (void)::recv(client, buffer, sizeof buffer, 0);
            ::close(client);
        }
    });
}

TTestSilentServer::~TTestSilentServer() {
    // The thread is joined before the listener is closed, as it polls that descriptor until it
    // ends.
    thread_->stop = true;
    thread_->thread.join();
    ::close(listener_);
}

int UnusedLoopbackPort() {
    // The port stays bound, never listening, for the process's life: connections are refused
    // and no test running beside this one can take it for a server of its own.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("loopback port failed");
    return ntohs(address.sin_port);
}

int FreeLoopbackPort() {
    // A port only closed could go to any server of a program running beside this one before
    // ours binds it. One connection made and closed from the server's side first leaves the port
    // in TIME_WAIT for a minute: bind(0) and plain binds pass it by, and a server that sets
    // SO_REUSEADDR (tinyproxy does) still takes it.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        throw std::runtime_error("loopback port failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("loopback port failed");
    // The kernel completes the connection through the backlog, so connect returns before accept is
    // called and one thread can play both sides.
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0 || ::connect(client, reinterpret_cast<sockaddr*>(&address), size) != 0)
        throw std::runtime_error("loopback port failed");
    const int accepted = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (accepted < 0)
        throw std::runtime_error("loopback port failed");
    ::close(accepted);
    char byte = 0;
    (void)::recv(client, &byte, 1, 0);  // the server's end is closed: the client's close is second
    ::close(client);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Sends all the bytes or returns false, on a stop, an error or a closed peer; part of the data may
// have gone out by then.
bool TTestRawServer::TConnection::Send(const char* data, size_t size) {
    while (size > 0) {
        if (*stop_)
            return false;
        pollfd p{fd_, POLLOUT, 0};
        const int ready = ::poll(&p, 1, 50);
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        // A writable socket may have room for just part of the data. MSG_DONTWAIT takes what fits
        // instead of blocking past a stop, and MSG_NOSIGNAL turns a closed peer into an error
        // rather than SIGPIPE, which would end the test process.
        const ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// True after the full time, false once the server stops, noticed within about 5 ms. A script
// should return on false, because the destructor waits for it.
bool TTestRawServer::TConnection::Pause(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!*stop_) {
        if (std::chrono::steady_clock::now() >= end)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Collects bytes until one request, head and body, is complete. Bytes beyond it stay in pending_
// for the next call. For a head of 60 bytes with "Content-Length: 5", wanted is 65; if 80 bytes
// have arrived, request_ takes 65 and 15 remain. The body is measured by Content-Length alone;
// without that header the request ends with its head.
bool TTestRawServer::TConnection::ReadRequest() {
    request_.clear();
    size_t headEnd = std::string::npos;
    size_t wanted = std::string::npos;
    while (!*stop_) {
        if (headEnd == std::string::npos &&
            (headEnd = pending_.find("\r\n\r\n")) != std::string::npos) {
            headEnd += 4;
            wanted = headEnd;
            // Lowered just for the search; request_ keeps the bytes as they were sent. The 17
            // below is the length of the searched text, line break and colon included, and stoul
            // skips the space after it.
            const std::string head = Lower(pending_.substr(0, headEnd));
            const size_t at = head.find("\r\ncontent-length:");
            if (at != std::string::npos)
                wanted += std::stoul(head.substr(at + 17));
        }
        if (wanted != std::string::npos && pending_.size() >= wanted) {
            request_ = pending_.substr(0, wanted);
            pending_.erase(0, wanted);
            return true;
        }
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, 50);
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        char buffer[16384];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        pending_.append(buffer, static_cast<size_t>(n));
    }
    return false;
}

// The thread starts last, when script_ and listener_ are ready for it.
TTestRawServer::TTestRawServer(TScript script) : script_(std::move(script)) {
    listener_ = ListenOnLoopback(port_, "loopback listener failed");
    acceptor_ = std::thread([this] { Accept(); });
}

// The acceptor is joined first, so no thread can be added after the swap. Each connection's thread
// is then waited for, and scripts end early through the false results of Send and Pause.
TTestRawServer::~TTestRawServer() {
    stop_ = true;
    acceptor_.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard guard(lock_);
        threads.swap(threads_);
    }
    for (std::thread& thread : threads)
        thread.join();
    ::close(listener_);
}

std::string TTestRawServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Gives each connection its own thread, so scripts can run side by side and must guard what they
// share. A script starts once a whole request has been read, and the connection closes when it
// returns. Finished threads stay in threads_ until the destructor joins them.
void TTestRawServer::Accept() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        ++connections_;
        std::lock_guard guard(lock_);
        threads_.emplace_back([this, client] {
            TConnection connection;
            connection.fd_ = client;
            // Points to the server's own flag, so one store in the destructor reaches all
            // connections.
            connection.stop_ = &stop_;
            if (connection.ReadRequest())
                script_(connection);
            ::close(client);
        });
    }
}
