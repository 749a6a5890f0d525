#pragma once

// Loopback peers for network tests. Everything listens on 127.0.0.1 on a
// free port and stops when the object is destroyed.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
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
    TTestCertificates();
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

// A port on 127.0.0.1 that nothing listens on (connections are refused).
[[nodiscard]] int UnusedLoopbackPort();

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
