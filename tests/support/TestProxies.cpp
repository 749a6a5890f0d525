/*
 * Gives network tests proxies on loopback, one built in and one run as a child process. The SOCKS
 * proxy has one acceptor thread that hands each connection to a detached thread, which does the
 * handshake, connects to the target and copies bytes both ways until one side ends or the stop
 * flag is set. These threads share one state object whose mutex guards the relay counts and the
 * number of live connections, and the destructor waits for that number to reach zero. For
 * tinyproxy, a configuration is written to a temporary folder, the program is spawned and its port
 * is probed until it accepts.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// The 2000 ms limit applies to each wait for more data, not to the whole read, so a client that
// falls silent makes the handshake fail instead of blocking its thread. A size of 0 succeeds at
// once, as when a SOCKS 5 client announces no methods.
bool RecvExact(int fd, void* data, size_t size) {
    auto* p = static_cast<unsigned char*>(data);
    while (size > 0) {
        pollfd pf{fd, POLLIN, 0};
        if (::poll(&pf, 1, 2000) <= 0)
            return false;
        const ssize_t n = ::recv(fd, p, size, 0);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reads byte by byte so that nothing behind the terminating zero is consumed: those bytes belong
// to the next field or already to the relayed stream. Up to 255 characters are accepted; the 256th
// makes it fail.
bool RecvUntilZero(int fd, std::string& out) {
    char c = 0;
    while (RecvExact(fd, &c, 1)) {
        if (c == 0)
            return true;
        out += c;
        if (out.size() > 255)
            return false;
    }
    return false;
}

// One send may take only part of the data, hence the loop. With MSG_NOSIGNAL a closed peer shows
// up as an error return, where SIGPIPE would by default end the whole test process.
bool SendAll(int fd, const void* data, size_t size) {
    auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Only loopback targets are relayed: the tests never reach other hosts.
int ConnectLoopback(const std::string& host, uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return -1;
    // Copied because freeaddrinfo releases the list that holds it.
    sockaddr_in address = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
    ::freeaddrinfo(found);
    if ((ntohl(address.sin_addr.s_addr) >> 24) != 127)
        return -1;
    address.sin_port = htons(port);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

std::string IPv4Text(const unsigned char* ip) {
    return std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." +
           std::to_string(ip[3]);
}

}  // namespace

// Owned jointly by the proxy object, the acceptor and each connection thread, so a detached thread
// can still release the lock after the proxy object is gone.
struct TTestSocksProxy::TState {
    int listener = -1;
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable idle;
    // Connections accepted and not yet finished, handshakes included; guarded by lock, as is
    // relayed.
    int active = 0;
    std::map<std::string, int> relayed;
    std::thread acceptor;

    // Answers the greeting; returns the target socket and the version used.
    int Handshake(int client, std::string& version) {
        unsigned char first = 0;
        if (!RecvExact(client, &first, 1))
            return -1;
        if (first == 4) {
            unsigned char head[7];
            if (!RecvExact(client, head, sizeof head) || head[0] != 1)
                return -1;
            // The port arrives high byte first: 0x1F and 0x90 make 31 * 256 + 144 = 8080.
            const uint16_t port = static_cast<uint16_t>(head[1] << 8 | head[2]);
            std::string user, host = IPv4Text(head + 3);
            if (!RecvUntilZero(client, user))
                return -1;
            version = "4";
            if (head[3] == 0 && head[4] == 0 && head[5] == 0 && head[6] != 0) {
                host.clear();
                if (!RecvUntilZero(client, host))
                    return -1;
                version = "4a";
            }
            const int target = ConnectLoopback(host, port);
            const unsigned char reply[8] = {
                0, static_cast<unsigned char>(target >= 0 ? 0x5A : 0x5B), 0, 0, 0, 0, 0, 0};
            SendAll(client, reply, sizeof reply);
            return target;
        }
        if (first != 5)
            return -1;
        unsigned char count = 0;
        unsigned char methods[255];
        // The offered methods must be read although they do not affect the choice; left in the
        // stream, they would be taken for the request.
        if (!RecvExact(client, &count, 1) || !RecvExact(client, methods, count))
            return -1;
        const unsigned char choice[2] = {5, 0};
        unsigned char request[4];
        if (!SendAll(client, choice, 2) || !RecvExact(client, request, 4) || request[1] != 1)
            return -1;
        std::string host;
        if (request[3] == 1) {
            unsigned char ip[4];
            if (!RecvExact(client, ip, 4))
                return -1;
            host = IPv4Text(ip);
        } else if (request[3] == 3) {
            unsigned char length = 0;
            if (!RecvExact(client, &length, 1))
                return -1;
            host.resize(length);
            // The name comes with a length byte and no terminating zero, so exactly that many
            // bytes are read.
            if (!RecvExact(client, host.data(), length))
                return -1;
        } else {
            return -1;
        }
        unsigned char portBytes[2];
        if (!RecvExact(client, portBytes, 2))
            return -1;
        const int target =
            ConnectLoopback(host, static_cast<uint16_t>(portBytes[0] << 8 | portBytes[1]));
        // A failed connection is still answered, with 5 in the second byte instead of 0, before
        // the caller gets -1 and closes the client.
        const unsigned char reply[10] = {
            5, static_cast<unsigned char>(target >= 0 ? 0 : 5), 0, 1, 0, 0, 0, 0, 0, 0};
        SendAll(client, reply, sizeof reply);
        version = "5";
        return target;
    }

    void Relay(int a, int b) {
        char buffer[16384];
        while (!stop) {
            pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
            // The 50 ms timeout lets an idle relay notice the stop flag.
            if (::poll(p, 2, 50) < 0)
                return;
            for (int i = 0; i < 2; ++i) {
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::recv(p[i].fd, buffer, sizeof buffer, 0);
                // Index 1 - i is the opposite socket. End of stream or an error on either side
                // ends both directions, and Serve then closes the two sockets.
                if (n <= 0 || !SendAll(p[1 - i].fd, buffer, static_cast<size_t>(n)))
                    return;
            }
        }
    }

    void Serve(int client) {
        std::string version;
        const int target = Handshake(client, version);
        if (target >= 0) {
            {
                // Counted before relaying starts, so a test can see the connection in Relayed
                // while it is still open.
                std::lock_guard guard(lock);
                ++relayed[version];
            }
            Relay(client, target);
            ::close(target);
        }
        ::close(client);
        // The count drops as the last step, after both sockets are closed, so the destructor
        // returns only when the connections are closed.
        std::lock_guard guard(lock);
        if (--active == 0)
            idle.notify_all();
    }
};

TTestSocksProxy::TTestSocksProxy() : state_(std::make_shared<TState>()) {
    state_->listener = ListenOnLoopback(port_, "SOCKS listener failed");
    state_->acceptor = std::thread([state = state_] {
        while (!state->stop) {
            pollfd p{state->listener, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int client = ::accept4(state->listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            {
                // Raised here rather than in the new thread: once the acceptor is joined, the
                // count covers every accepted connection, even one whose thread has not yet run.
                std::lock_guard guard(state->lock);
                ++state->active;
            }
            std::thread([state, client] { state->Serve(client); }).detach();
        }
    });
}

TTestSocksProxy::~TTestSocksProxy() {
    state_->stop = true;
    // The acceptor is joined before its listener is closed, so it never polls a closed descriptor,
    // and no new connection can raise the count during the wait below.
    state_->acceptor.join();
    ::close(state_->listener);
    std::unique_lock guard(state_->lock);
    state_->idle.wait(guard, [this] { return state_->active == 0; });
}

int TTestSocksProxy::Relayed(const std::string& version) const {
    std::lock_guard guard(state_->lock);
    const auto it = state_->relayed.find(version);
    return it == state_->relayed.end() ? 0 : it->second;
}

bool TTestTinyProxy::Available() {
    return ::access("/usr/bin/tinyproxy", X_OK) == 0 || ::access("/usr/sbin/tinyproxy", X_OK) == 0;
}

TTestTinyProxy::TTestTinyProxy() {
    if (!Available())
        return;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarnwick-tinyproxy-XXXXXX").string();
    // mkdtemp replaces the X characters in place. folder_ is set only on success, so the
    // destructor removes nothing otherwise.
    if (!::mkdtemp(pattern.data()))
        return;
    folder_ = pattern;
    const int port = FreeLoopbackPort();
    const std::string config = folder_ + "/tinyproxy.conf";
    {
        // The inner scope closes the stream, so the configuration is fully written before the
        // program reads it.
        std::ofstream out(config);
        out << "Port " << port << "\nListen 127.0.0.1\nBind 127.0.0.1\nTimeout 30\nMaxClients 64\n"
            << "Allow 127.0.0.1\nLogLevel Info\nLogFile \"" << folder_ << "/tinyproxy.log\"\n";
    }
    const std::string program =
        ::access("/usr/bin/tinyproxy", X_OK) == 0 ? "/usr/bin/tinyproxy" : "/usr/sbin/tinyproxy";
    // With -d tinyproxy stays in the foreground, so the spawned pid is the proxy itself and can be
    // ended and waited for.
    std::vector<std::string> args = {program, "-d", "-c", config};
    std::vector<char*> argv;
    // argv points into the strings of args, which must stay unchanged until the spawn.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return;
    pid_ = pid;
    // Ready once it accepts connections.
    for (int i = 0; i < 300; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (up) {
            // Set only now, so Port() stays 0 if all 300 tries, about 3 seconds of pauses, fail.
            // The destructor still ends the process through pid_.
            port_ = port;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Waiting for the process to exit leaves no zombie and makes sure it no longer writes its log when
// the folder is deleted.
TTestTinyProxy::~TTestTinyProxy() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::string TTestTinyProxy::Log() const {
    std::ifstream in(folder_ + "/tinyproxy.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
