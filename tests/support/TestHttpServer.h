#pragma once

// Loopback peers for network tests. Everything listens on 127.0.0.1 on a
// free port and stops when the object is destroyed.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TTestRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;  // after "?", empty when none
    std::string body;
    std::multimap<std::string, std::string> headers;  // names in lower case
    int remotePort = 0;                               // tells connections apart

    [[nodiscard]] std::string Header(const std::string& name) const;  // "" when missing
    [[nodiscard]] bool HasHeader(const std::string& name) const;
};

struct TTestReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0;          // wait before answering
    long cutAfterBytes = -1;  // announce the whole body, close after this many bytes
    size_t chunkSize = 0;     // with chunkDelayMs: send the body slowly
    int chunkDelayMs = 0;

    static TTestReply Of(int status, std::string body, std::string contentType = "text/plain");
    static TTestReply Redirect(const std::string& location, int status = 302);
};

struct TTestTls {
    std::string certFile;
    std::string keyFile;
};

class TTestHttpServer {
public:
    using THandler = std::function<TTestReply(const TTestRequest&)>;

    // Plain HTTP, or HTTPS with the given certificate.
    explicit TTestHttpServer(const TTestTls* tls = nullptr);
    ~TTestHttpServer();
    TTestHttpServer(const TTestHttpServer&) = delete;
    TTestHttpServer& operator=(const TTestHttpServer&) = delete;

    // Routes by method and exact path; anything else answers 404.
    void On(const std::string& method, const std::string& path, THandler handler);
    void On(const std::string& method, const std::string& path, TTestReply reply);

    [[nodiscard]] int Port() const;
    [[nodiscard]] std::string Url(const std::string& path) const;  // http(s)://127.0.0.1:port/path
    [[nodiscard]] std::vector<TTestRequest> Requests() const;
    [[nodiscard]] TTestRequest LastRequest() const;  // empty when none
    void ClearRequests();

    struct TImpl;

private:
    std::unique_ptr<TImpl> impl_;
};

// Certificates made with OpenSSL in a temporary folder: a test authority, a
// server certificate it signed for 127.0.0.1 and localhost, one it signed
// for another name, and a second, unrelated authority.
class TTestCertificates {
public:
    // extraNames: further "DNS:name" entries of the server certificate.
    explicit TTestCertificates(const std::string& extraNames = std::string());
    ~TTestCertificates();

    [[nodiscard]] const std::string& CAFile() const { return caFile_; }
    [[nodiscard]] const std::string& OtherCAFile() const { return otherCaFile_; }
    [[nodiscard]] TTestTls ServerTls() const { return {certFile_, keyFile_}; }
    // Signed by the test authority, but for another host name only.
    [[nodiscard]] TTestTls WrongNameTls() const { return {wrongCertFile_, keyFile_}; }

private:
    std::string folder_, caFile_, otherCaFile_, certFile_, keyFile_, wrongCertFile_;
};

// Accepts connections, reads the request and closes without any answer.
class TTestSilentServer {
public:
    TTestSilentServer();
    ~TTestSilentServer();
    [[nodiscard]] int Port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    struct TThread;
    std::unique_ptr<TThread> thread_;
};

// A server whose every connection runs a script of the test, for replies
// that no HTTP library would send. The request head (and a body announced
// by Content-Length) is read before the script runs.
class TTestRawServer {
public:
    class TConnection {
    public:
        [[nodiscard]] const std::string& Request() const { return request_; }
        // Both answer false once the peer is gone or the server stops.
        bool Send(const char* data, size_t size);
        bool Send(const std::string& bytes) { return Send(bytes.data(), bytes.size()); }
        bool Pause(int ms);
        // Waits for the next request on the same connection.
        bool ReadRequest();

    private:
        friend class TTestRawServer;
        int fd_ = -1;
        const std::atomic<bool>* stop_ = nullptr;
        std::string request_;
        std::string pending_;
    };
    using TScript = std::function<void(TConnection&)>;

    explicit TTestRawServer(TScript script);
    ~TTestRawServer();
    TTestRawServer(const TTestRawServer&) = delete;
    TTestRawServer& operator=(const TTestRawServer&) = delete;

    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] std::string Url(const std::string& path) const;
    [[nodiscard]] int Connections() const { return connections_; }

private:
    void Accept();
    int listener_ = -1;
    int port_ = 0;
    TScript script_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex lock_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

// A socket listening on 127.0.0.1 at a port of the system's choosing (in `port`);
// raises std::runtime_error with `failure` when there is none.
[[nodiscard]] int ListenOnLoopback(int& port, const char* failure);

// A port on 127.0.0.1 that nothing listens on (connections are refused); it stays taken
// until the process ends.
[[nodiscard]] int UnusedLoopbackPort();

// A free port on 127.0.0.1 for a server started as another process: for a minute bind(0)
// hands it to no one else, and a server that binds it by number with SO_REUSEADDR takes it.
[[nodiscard]] int FreeLoopbackPort();

// A SOCKS 4, 4a and 5 proxy (CONNECT only, no authentication); it counts the
// connections it relayed per protocol version ("4", "4a", "5").
class TTestSocksProxy {
public:
    TTestSocksProxy();
    ~TTestSocksProxy();
    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] int Relayed(const std::string& version) const;

    struct TState;

private:
    int port_ = 0;
    std::shared_ptr<TState> state_;
};

// tinyproxy started with its own configuration on a free loopback port.
class TTestTinyProxy {
public:
    [[nodiscard]] static bool Available();  // the program is installed
    TTestTinyProxy();                       // starts it; Port() is 0 when that failed
    ~TTestTinyProxy();
    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] std::string Log() const;

private:
    std::string folder_;
    int pid_ = 0;
    int port_ = 0;
};
