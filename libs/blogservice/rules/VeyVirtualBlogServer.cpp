#include "VeyVirtualBlogServer.h"

#include "JebDownloadIntf.h"
#include "JebLibUtils.h"
#include "KibLibraryGetters.h"
#include "OskelleLog.h"
#include "VeyHTMLParserIntf.h"

#include <QBuffer>
#include <QSet>
#include <QUrl>

#include <pugixml.hpp>

#include <optional>

namespace {

const QString kNoRSD = QStringLiteral("Cant not found RSD in User Page!");

TVeyExecutionStatusRec NoRSDStatus() {
    return {true, 131, QStringLiteral("Exception"), kNoRSD};
}

template <class I, class Bind>
IPtr<I> BindOrNil(Bind bind, const char* what) {
    IPtr<I> result;
    try {
        bind(result);
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "%s is not available: %s", what, e.what());
    }
    return result;
}

QString FirstText(const pugi::xml_document& document, const char* name) {
    const pugi::xml_node node = document.find_node(
        [name](const pugi::xml_node& n) { return std::strcmp(n.name(), name) == 0; });
    return QString::fromUtf8(node.text().get()).trimmed();
}

TVeyApiInfoRec ApiOf(const pugi::xml_node& api) {
    TVeyApiInfoRec info;
    info.ApiName = QString::fromUtf8(api.attribute("name").value());
    QString host;
    QString path;
    int port = 0;
    bool ssl = false;
    // Its answer is not looked at: whatever it parsed is taken.
    (void)TJebLibUtils::ParseHostURL(QString::fromUtf8(api.attribute("apiLink").value()), host,
                                     path, port, ssl);
    info.ApiHost = host;
    info.ApiPath = path;
    info.ApiPort = port;
    info.ApiSSL = ssl;
    return info;
}

// Host, port, SSL and path in one text that no other endpoint gives.
QString EndpointKey(const TVeyApiInfoRec& api) {
    return QString::number(api.ApiHost.size()) + QLatin1Char(':') + api.ApiHost + QLatin1Char(':') +
           QString::number(api.ApiPort) +
           (api.ApiSSL ? QLatin1String(":1:") : QLatin1String(":0:")) + api.ApiPath;
}

}  // namespace

TVeyVirtualBlogServer::TVeyVirtualBlogServer()
    : TVeyVirtualBlogServer(
          BindOrNil<IJebDownloadSourceCode>(
              [](IPtr<IJebDownloadSourceCode>& r) { GetSourceCode(r); }, "Brackel"),
          BindOrNil<IVeyHTMLParser>([](IPtr<IVeyHTMLParser>& r) { GetHTMLParser(r); }, "Dunmere")) {
}

TVeyVirtualBlogServer::TVeyVirtualBlogServer(IPtr<IJebDownloadSourceCode> downloader,
                                             IPtr<IVeyHTMLParser> parser)
    : downloader_(std::move(downloader)), parser_(std::move(parser)) {}

TVeyVirtualBlogServer::~TVeyVirtualBlogServer() = default;

bool TVeyVirtualBlogServer::LooksAbsolute(const QString& reference) {
    const QString text = reference.trimmed().toLower();
    if (text.contains(QLatin1String("http://")) || text.contains(QLatin1String("https://")))
        return true;
    const qsizetype dot = text.indexOf(u'.');
    const qsizetype slash = text.indexOf(u'/');
    return dot >= 0 && slash >= 0 && dot < slash;
}

QString TVeyVirtualBlogServer::ResolveRSDAddress(const QString& reference,
                                                 const QString& pageAddress) {
    QString ref = reference.trimmed();
    ref.replace(u'\\', u'/');
    if (LooksAbsolute(ref))
        return ref;
    QString page = pageAddress.trimmed();
    page.replace(u'\\', u'/');
    if (!page.contains(QLatin1String("://")))
        page.prepend(QLatin1String("http://"));
    // By RFC 3986, so that a root-relative reference leaves the blog's
    // folder and a page's file name is not part of the base.
    return QUrl(page).resolved(QUrl(ref)).toString();
}

bool TVeyVirtualBlogServer::ParseRSD(const QByteArray& bytes, TVeyGetRSDResultRec& result) {
    pugi::xml_document document;
    if (!document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())))
        return false;
    result.EngineName = FirstText(document, "engineName");
    result.EngineLink = FirstText(document, "engineLink");
    result.HomePageLink = FirstText(document, "homePageLink");

    std::vector<pugi::xml_node> apis;
    for (const pugi::xpath_node& n : document.select_nodes("//*[local-name()='api']"))
        apis.push_back(n.node());
    // Position 0 is the preferred API's; every other keeps its own place.
    std::vector<std::optional<TVeyApiInfoRec>> positions(apis.size() + 1);
    bool preferredTaken = false;
    for (size_t i = 0; i < apis.size(); ++i) {
        const QString preferred =
            QString::fromUtf8(apis[i].attribute("preferred").as_string("false")).toLower();
        if (!preferredTaken && preferred == QLatin1String("true")) {
            positions[0] = ApiOf(apis[i]);
            preferredTaken = true;
        } else {
            positions[i + 1] = ApiOf(apis[i]);
        }
    }
    if (!positions[0] && positions.size() > 1)
        positions[0] = positions[1];
    result.Apis.clear();
    // The first of several APIs at one endpoint is kept.
    QSet<QString> endpoints;
    for (const std::optional<TVeyApiInfoRec>& api : positions) {
        if (!api)
            continue;
        const QString endpoint = EndpointKey(*api);
        if (endpoints.contains(endpoint))
            continue;
        endpoints.insert(endpoint);
        if (!api->ApiHost.isEmpty())
            result.Apis.append(*api);
    }
    return true;
}

void TVeyVirtualBlogServer::ReadRSD(const QString& address, TVeyGetRSDResultRec& result,
                                    TVeyExecutionStatusRec& status) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    downloader_->DownloadToStream(address, &buffer, status, 1);
    if (!status.Success)
        return;
    if (!ParseRSD(bytes, result))
        status = {false, 0, QStringLiteral("Exception"),
                  QStringLiteral("The RSD document is not XML: %1").arg(address)};
}

void TVeyVirtualBlogServer::DetectEngine(const QString& URL, TVeyGetRSDResultRec& Result,
                                         TVeyExecutionStatusRec& Status) {
    try {
        if (!parser_ || !downloader_)
            throw Exception(QStringLiteral("The page tools are not available."));
        QString reference;
        parser_->FindElementAttribute({URL, QStringLiteral("link"), QStringLiteral("title"),
                                       QStringLiteral("rsd"), QStringLiteral("href")},
                                      Status, reference);
        Result.Status = Status;
        if (!Status.Success)
            return;
        if (reference.isEmpty()) {
            if (Status.ErrorCode == 4) {
                Status.Success = false;
                return;
            }
            QString generator;
            parser_->FindMetaContent({URL, QStringLiteral("meta"), QStringLiteral("name"),
                                      QStringLiteral("generator"), QStringLiteral("content")},
                                     Status, generator);
            if (generator != QLatin1String("Discuz! X2")) {
                if (Status.ErrorCode == 4) {
                    Status.Success = false;
                    return;
                }
                Status = NoRSDStatus();
                Result.Status = Status;
                return;
            }
            reference = generator;
        }
        ReadRSD(ResolveRSDAddress(reference, URL), Result, Status);
        Result.Status = Status;
    } catch (const std::exception& e) {
        qCDebug(lcOskelle, "discovery of %s failed: %s", qUtf8Printable(URL), e.what());
        Status = NoRSDStatus();
        Result.Status = Status;
    }
    if (!Result.Status.Success) {
        Status = NoRSDStatus();
        Result.Status = Status;
    }
}

bool TVeyVirtualBlogServer::Cancel() {
    try {
        if (downloader_ && downloader_->IsDownloading())
            downloader_->CancelDownload();
        return parser_ ? parser_->Cancel() : false;
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "cancel of a discovery failed: %s", e.what());
        return false;
    }
}
