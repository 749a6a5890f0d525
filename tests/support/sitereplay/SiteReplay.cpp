#include "SiteReplay.h"

#include "JebHTTPIntf.h"
#include "TestHttpServer.h"

#include <httplib.h>
#include <zlib.h>

#include <QByteArray>
#include <QFileInfo>
#include <QStringEncoder>
#include <QUrl>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Gzip(const std::string& data) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip failed");
    std::string out(deflateBound(&z, data.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string InCharset(const std::string& utf8, const std::string& charset) {
    if (Lower(charset) == "utf-8")
        return utf8;
    QStringEncoder encoder(charset.c_str());
    if (!encoder.isValid())
        throw std::runtime_error("unknown charset " + charset);
    const QByteArray bytes = encoder.encode(QString::fromStdString(utf8));
    return bytes.toStdString();
}

std::string FormDecode(const std::string& text) {
    QByteArray bytes = QByteArray::fromStdString(text);
    bytes.replace('+', ' ');
    return QByteArray::fromPercentEncoding(bytes).toStdString();
}

std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::stringstream in(body);
    std::string pair;
    while (std::getline(in, pair, '&')) {
        const size_t eq = pair.find('=');
        fields.emplace_back(FormDecode(pair.substr(0, eq)), eq == std::string::npos
                                                                ? std::string()
                                                                : FormDecode(pair.substr(eq + 1)));
    }
    return fields;
}

std::string Describe(const TReplayPart& p) {
    return p.Name + (p.IsFile ? " file \"" + p.FileName + "\" " + p.ContentType : std::string()) +
           " = \"" + p.Content.substr(0, 60) + "\"";
}

struct TRole {
    std::string Name;
    std::string Host;  // lower case
    int Port = 80;
    bool Tls = false;
};

}  // namespace

struct TSiteReplay::TImpl {
    IPtr<IJebHTTPSettings> settings;  // held: callers often pass a temporary's
    QStringList previousConnectTo;
    QString previousCA;
    std::unique_ptr<TTestCertificates> certificates;
    std::unique_ptr<httplib::Server> plain;
    std::unique_ptr<httplib::SSLServer> tls;
    std::thread plainThread, tlsThread;
    int plainPort = 0, tlsPort = 0, refusedPort = 0;
    std::vector<TRole> roles;

    mutable std::mutex lock;
    std::condition_variable stopping;
    bool stopped = false;
    std::vector<TReplayExchange> exchanges;
    std::vector<bool> used;
    size_t next = 0;  // the first exchange not used
    std::vector<std::string> failures;
    std::vector<TReplayRequest> requests;

    std::string RoleOf(const std::string& hostHeader, bool secure) const {
        std::string host = Lower(hostHeader);
        int port = secure ? 443 : 80;
        const size_t colon = host.rfind(':');
        if (colon != std::string::npos) {
            port = std::atoi(host.c_str() + colon + 1);
            host = host.substr(0, colon);
        }
        for (const TRole& role : roles)
            if (role.Host == host && role.Port == port && role.Tls == secure)
                return role.Name;
        if (host == "127.0.0.1")
            return secure ? "tls-listener" : "plain-listener";
        return "unlisted host " + hostHeader;
    }

    // What the request lacks against the exchange; empty when it matches.
    static std::string Mismatch(const TReplayExchange& e, const TReplayRequest& r) {
        std::string why;
        if (e.Role != r.Role || e.Method != r.Method)
            return "request line";
        if (e.TargetPattern.empty() ? e.Target != r.Target
                                    : !std::regex_match(r.Target, std::regex(e.TargetPattern)))
            return "request line";
        for (const auto& [name, value] : e.Headers) {
            const auto it = r.Headers.find(Lower(name));
            if (it == r.Headers.end())
                why += " missing " + name + ";";
            else if (it->second != value)
                why += " " + name + " is \"" + it->second + "\", expected \"" + value + "\";";
        }
        for (const std::string& name : e.AbsentHeaders)
            if (r.Headers.count(Lower(name)))
                why += " unexpected " + name + ";";
        if (e.CheckForm) {
            const auto form = ParseForm(r.Body);
            if (form != e.Form) {
                why += " form fields differ: got";
                for (const auto& [n, v] : form)
                    why += " [" + n + "=" + v + "]";
                why += ", expected";
                for (const auto& [n, v] : e.Form)
                    why += " [" + n + "=" + v + "]";
                why += ";";
            }
        }
        if (e.CheckParts) {
            const auto& parts = r.Parts;
            for (size_t i = 0; i < std::max(parts.size(), e.Parts.size()); ++i) {
                const std::string got = i < parts.size() ? Describe(parts[i]) : "(none)";
                const std::string want = i < e.Parts.size() ? Describe(e.Parts[i]) : "(none)";
                const bool same = i < parts.size() && i < e.Parts.size() &&
                                  parts[i].Name == e.Parts[i].Name &&
                                  parts[i].IsFile == e.Parts[i].IsFile &&
                                  parts[i].FileName == e.Parts[i].FileName &&
                                  parts[i].Content == e.Parts[i].Content &&
                                  (e.Parts[i].ContentType.empty() ||
                                   parts[i].ContentType == e.Parts[i].ContentType);
                if (!same)
                    why += " part " + std::to_string(i + 1) + " is " + got + ", expected " + want +
                           ";";
            }
        }
        return why;
    }

    static std::string Line(const std::string& role, const std::string& method,
                            const std::string& target) {
        return method + " " + role + " " + target;
    }

    void Serve(const httplib::Request& req, httplib::Response& res, bool secure,
               const std::string& body, const std::vector<TReplayPart>* parts) {
        TReplayRequest r;
        if (parts)
            r.Parts = *parts;
        r.Method = req.method;
        r.Target = req.target;
        r.Body = body;
        for (const auto& [name, value] : req.headers)
            r.Headers.emplace(Lower(name), value);
        r.Role = RoleOf(req.get_header_value("Host"), secure);
        TReplayExchange e;
        {
            std::lock_guard guard(lock);
            requests.push_back(r);
            if (next >= exchanges.size()) {
                failures.push_back("extra request " + Line(r.Role, r.Method, r.Target));
                res.status = 599;
                res.set_content("no exchange left", "text/plain");
                return;
            }
            size_t pick = next;
            for (size_t i = next;
                 exchanges[next].AnyOrder && i < exchanges.size() && exchanges[i].AnyOrder; ++i)
                if (!used[i] && Mismatch(exchanges[i], r).empty()) {
                    pick = i;
                    break;
                }
            const TReplayExchange& want = exchanges[pick];
            const std::string why = Mismatch(want, r);
            if (!why.empty()) {
                failures.push_back("exchange " + std::to_string(next + 1) + ": expected " +
                                   Line(want.Role, want.Method, want.Target) + ", got " +
                                   Line(r.Role, r.Method, r.Target) + ":" + why);
                res.status = 599;
                res.set_content(why, "text/plain");
                return;
            }
            e = want;
            used[pick] = true;
            while (next < exchanges.size() && used[next])
                ++next;
        }
        if (e.HoldMs > 0) {
            std::unique_lock guard(lock);
            if (stopping.wait_for(guard, std::chrono::milliseconds(e.HoldMs),
                                  [this] { return stopped; }))
                return;
        }
        res.status = e.Status;
        for (const std::string& cookie : e.SetCookies)
            res.headers.emplace("Set-Cookie", cookie);
        if (!e.Location.empty())
            res.set_header("Location", e.Location);
        for (const auto& [name, value] : e.ReplyHeaders)
            res.set_header(name, value);
        std::string payload = InCharset(e.Body, e.Charset);
        if (e.Gzip) {
            payload = Gzip(payload);
            res.set_header("Content-Encoding", "gzip");
        }
        const std::string type = e.ContentType.rfind("text/", 0) == 0
                                     ? e.ContentType + "; charset=" + e.Charset
                                     : e.ContentType;
        res.set_content(payload, type);
    }

    template <class Server>
    void Route(Server& server, bool secure) {
        auto serve = [this, secure](const httplib::Request& req, httplib::Response& res) {
            Serve(req, res, secure, req.body, nullptr);
        };
        // Bodies read raw: the library would take a multipart body apart by
        // name and lose the order of its parts.
        auto withBody = [this, secure](const httplib::Request& req, httplib::Response& res,
                                       const httplib::ContentReader& reader) {
            std::string raw;
            std::vector<TReplayPart> parts;
            if (req.is_multipart_form_data()) {
                reader(
                    [&parts](const httplib::MultipartFormData& head) {
                        // A text field carries no type; a file part does, even empty.
                        parts.push_back({head.name, head.filename, head.content_type, "",
                                         !head.filename.empty() || !head.content_type.empty()});
                        return true;
                    },
                    [&parts](const char* data, size_t length) {
                        parts.back().Content.append(data, length);
                        return true;
                    });
            } else {
                reader([&raw](const char* data, size_t length) {
                    raw.append(data, length);
                    return true;
                });
            }
            Serve(req, res, secure, raw, &parts);
        };
        server.Get(".*", serve);
        server.Post(".*", withBody);
        server.Put(".*", withBody);
        server.Delete(".*", serve);
        // One request per connection: an idle kept-alive connection held the
        // listener's stop (every case's end) for the whole keep-alive time.
        server.set_keep_alive_max_count(1);
        server.set_payload_max_length(64 * 1024 * 1024);
    }
};

TSiteReplay::TSiteReplay(IJebHTTPSettings& settings,
                         std::vector<std::pair<std::string, std::string>> roles)
    : impl_(std::make_unique<TImpl>()) {
    impl_->settings = IPtr<IJebHTTPSettings>(&settings);
    std::string names;
    for (const auto& [name, url] : roles) {
        const QUrl u(QString::fromStdString(url));
        TRole role;
        role.Name = name;
        role.Tls = u.scheme() == QLatin1String("https");
        role.Host = u.host().toLower().toStdString();
        role.Port = u.port(role.Tls ? 443 : 80);
        if (role.Host.empty())
            throw std::runtime_error("role without host: " + url);
        impl_->roles.push_back(role);
        if (role.Host != "127.0.0.1")
            names += (names.empty() ? "" : ",") + std::string("DNS:") + role.Host;
    }
    impl_->certificates = std::make_unique<TTestCertificates>(names);
    const TTestTls tls = impl_->certificates->ServerTls();
    impl_->plain = std::make_unique<httplib::Server>();
    impl_->tls = std::make_unique<httplib::SSLServer>(tls.certFile.c_str(), tls.keyFile.c_str());
    if (!impl_->tls->is_valid())
        throw std::runtime_error("the TLS listener could not be set up");
    impl_->Route(*impl_->plain, false);
    impl_->Route(*impl_->tls, true);
    impl_->plainPort = impl_->plain->bind_to_any_port("127.0.0.1");
    impl_->tlsPort = impl_->tls->bind_to_any_port("127.0.0.1");
    if (impl_->plainPort <= 0 || impl_->tlsPort <= 0)
        throw std::runtime_error("the bench could not bind");
    impl_->plainThread = std::thread([impl = impl_.get()] { impl->plain->listen_after_bind(); });
    impl_->tlsThread = std::thread([impl = impl_.get()] { impl->tls->listen_after_bind(); });
    while (!impl_->plain->is_running() || !impl_->tls->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl_->refusedPort = UnusedLoopbackPort();

    QStringList table;
    for (const TRole& role : impl_->roles)
        table << QStringLiteral("%1:%2:127.0.0.1:%3")
                     .arg(QString::fromStdString(role.Host))
                     .arg(role.Port)
                     .arg(role.Tls ? impl_->tlsPort : impl_->plainPort);
    table << QStringLiteral("127.0.0.1:%1:127.0.0.1:%1").arg(impl_->plainPort)
          << QStringLiteral("127.0.0.1:%1:127.0.0.1:%1").arg(impl_->tlsPort);
    impl_->previousConnectTo = settings.GetConnectTo();
    impl_->previousCA = settings.GetCAFile();
    if (!settings.SetConnectTo(table, impl_->refusedPort))
        throw std::runtime_error("the connect-to table was refused");
    settings.SetCAFile(QString::fromStdString(impl_->certificates->CAFile()));
}

TSiteReplay::~TSiteReplay() {
    {
        std::lock_guard guard(impl_->lock);
        impl_->stopped = true;
    }
    impl_->stopping.notify_all();
    impl_->plain->stop();
    impl_->tls->stop();
    impl_->plainThread.join();
    impl_->tlsThread.join();
    // The catch-all that was there is part of the old table.
    QStringList previous = impl_->previousConnectTo;
    int refused = 0;
    if (!previous.isEmpty()) {
        refused = previous.last().section(QLatin1Char(':'), -1).toInt();
        previous.removeLast();
    }
    (void)impl_->settings->SetConnectTo(previous, refused);
    impl_->settings->SetCAFile(impl_->previousCA);
}

void TSiteReplay::Expect(TReplayExchange exchange) {
    std::lock_guard guard(impl_->lock);
    impl_->exchanges.push_back(std::move(exchange));
    impl_->used.push_back(false);
}

void TSiteReplay::Expect(std::vector<TReplayExchange> exchanges) {
    for (TReplayExchange& e : exchanges)
        Expect(std::move(e));
}

std::string TSiteReplay::Verdict() const {
    std::lock_guard guard(impl_->lock);
    std::string verdict;
    for (const std::string& failure : impl_->failures)
        verdict += failure + "\n";
    for (size_t i = impl_->next; i < impl_->exchanges.size(); ++i)
        if (!impl_->used[i])
            verdict += "unused exchange " + std::to_string(i + 1) + ": " +
                       TImpl::Line(impl_->exchanges[i].Role, impl_->exchanges[i].Method,
                                   impl_->exchanges[i].Target) +
                       "\n";
    return verdict;
}

std::vector<TReplayRequest> TSiteReplay::Requests() const {
    std::lock_guard guard(impl_->lock);
    return impl_->requests;
}

size_t TSiteReplay::Used() const {
    std::lock_guard guard(impl_->lock);
    return static_cast<size_t>(std::count(impl_->used.begin(), impl_->used.end(), true));
}

std::string TSiteReplay::PlainUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->plainPort) + path;
}

std::string TSiteReplay::TlsUrl(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(impl_->tlsPort) + path;
}

int TSiteReplay::RefusedPort() const {
    return impl_->refusedPort;
}

const std::string& TSiteReplay::CAFile() const {
    return impl_->certificates->CAFile();
}

// ------------------------------------------------------------- captcha

TScriptedCaptcha::TScriptedCaptcha(std::vector<std::pair<int, std::string>> answers)
    : answers_(std::move(answers)) {}

void TScriptedCaptcha::Answer(TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& answer) {
    ++calls_;
    images_.push_back(request.ImageFile.toStdString());
    if (QFileInfo(request.ImageFile).size() > 0)
        ++existing_;
    if (next_ >= answers_.size()) {
        answer.Answer = 0;
        return;
    }
    const auto& [code, text] = answers_[next_++];
    answer.Answer = static_cast<uint8_t>(code);
    request.VerifyCode = QString::fromStdString(text);
}

std::string TinyPng() {
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
        0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(png), sizeof png);
}
