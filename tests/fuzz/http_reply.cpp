// An HTTP reply as a server sends it, headers, chunking and encodings
// included: a loopback server answers every request with the input after
// its first byte, which picks how the caller asks (redirects followed or
// not, compressed bodies accepted, a size limit). The reply's headers,
// cookies and date are read back.
#include "Brackel.h"
#include "FuzzInput.h"

#include <QLoggingCategory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Answers over a plain socket rather than an HTTP library, so the client receives the reply bytes
// exactly as given, broken status lines and chunk sizes included. The fuzzing thread stores a
// reply with SetReply, then makes its request; the serving thread copies that reply for each
// connection it accepts. The two share only the reply text, under the mutex, and the reply has to
// be set before the request goes out.
class TRawServer {
public:
    TRawServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The zeroed address asks for port 0, so the system picks a free port, and getsockname can
        // report it only after bind has succeeded.
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 16) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        port_ = ntohs(address.sin_port);
        // Started last, because Serve reads listener_ with no lock. The detached thread holds
        // this, so the object must stay in place while it runs.
        std::thread([this] { Serve(); }).detach();
    }

    void SetReply(std::string reply) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }

    [[nodiscard]] int Port() const { return port_; }

private:
    void Serve() {
        for (;;) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0)
                continue;
            ReadRequest(client);
            std::string reply;
            {
                // The copy keeps the lock short: a slow client does not hold up SetReply.
                std::lock_guard lock(mutex_);
                reply = reply_;
            }
            // send may take only part of the data, so the loop resumes at sent. MSG_NOSIGNAL makes
            // a client that hung up early a failed send instead of a SIGPIPE that ends the
            // process.
            for (size_t sent = 0; sent < reply.size();) {
                const ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += size_t(n);
            }
            // Closing ends a body that declares no length; each connection carries one reply.
            shutdown(client, SHUT_RDWR);
            close(client);
        }
    }

    // Up to the blank line: the caller only sends GETs here.
    static void ReadRequest(int client) {
        std::string request;
        char buffer[4096];
        // The whole text is searched each time, since the blank line can be split between two
        // reads.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, size_t(n));
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string reply_;
};

TRawServer& Server() {
    static TRawServer server;
    return server;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    (void)Server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // For example, 5 follows redirects and limits the size but sets no accepted encoding. A
    // redirect back to this server gets the same reply again.
    const uint8_t how = data[0];
    Server().SetReply(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    IPtr<IJebHTTPCaller> caller = NewHTTPCaller();
    caller->ResetRequest();
    caller->SetConnectTimeout(2000);
    caller->SetReadTimeout(2000);
    caller->SetHandleRedirects((how & 1) != 0);
    if (how & 2)
        caller->SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    if (how & 4)
        caller->SetMaxReplySize(4096);
    caller->KeepCookies();
    const QString url = QStringLiteral("http://127.0.0.1:%1/page?a=1").arg(Server().Port());
    QByteArray body;
    (void)caller->GetText(url, body);
    TVeyExecutionStatusRec status;
    caller->GetLastError(status);
    (void)caller->GetResponseCode();
    (void)caller->GetRedirectLocation();
    (void)caller->GetResponseContentType();
    (void)caller->GetResponseDate();
    (void)caller->GetResponseHeader(QStringLiteral("Set-Cookie"));
    (void)caller->GetCookies();
    (void)caller->GetCookieString();
    return 0;
}
