/*
 * Answers queries about blog hosts, engines, ping rules and micro blogs, mostly from JSON tables.
 * A table query gathers one named array from the documents through Section, turns the entries it
 * wants into records and reports an empty outcome through the error text. The built-in documents
 * are parsed once per process; an override file is read again on every query and comes last.
 * Entries keep document order, so lookups that stop at the first match prefer the built-in ones.
 * Missing or mistyped JSON values become defaults instead of errors.
 */
#include "GistrelTables.h"

#include "GistrelLog.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {

// Well-known public weblog ping services: data only, nothing here sends.
const TVeyPingServiceProviderRec kPingServices[] = {
    {1, QStringLiteral("Ping-o-Matic"), QStringLiteral("http://rpc.pingomatic.com/"), 0, 1},
    {2, QStringLiteral("Weblogs.com"), QStringLiteral("http://rpc.weblogs.com/RPC2"), 1, 1},
    {3, QStringLiteral("Feed Burner"), QStringLiteral("http://ping.feedburner.com/"), 0, 0},
    {4, QStringLiteral("Blo.gs"), QStringLiteral("http://ping.blo.gs/"), 1, 0},
    {5, QStringLiteral("Twingly"), QStringLiteral("http://rpc.twingly.com/"), 0, 0},
    {6, QStringLiteral("Moreover"), QStringLiteral("http://api.moreover.com/RPC2"), 1, 0},
    {7, QStringLiteral("Syndic8"), QStringLiteral("http://ping.syndic8.com/xmlrpc.php"), 0, 0},
    {8, QStringLiteral("Blogdigger"), QStringLiteral("http://www.blogdigger.com/RPC2"), 0, 0},
    {9, QStringLiteral("Newsgator"),
     QStringLiteral("http://services.newsgator.com/ngws/xmlrpcping.aspx"), 0, 0},
    {10, QStringLiteral("BlogShares"), QStringLiteral("http://www.blogshares.com/rpc.php"), 0, 0},
};

const QString kFormatName = QStringLiteral("tarnwick-gistrel-tables");
const QString kNoData = QStringLiteral("No such entry in the built-in tables");

// Every failure logs a warning and gives an empty object. Such an object has no sections, so one
// bad file adds nothing and the other tables stay usable.
QJsonObject ReadDocument(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcGistrel, "table file %s cannot be read", qPrintable(path));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    QString why;
    // A root that is an array parses without error but is refused too, since sections are looked
    // up by key.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcGistrel, "table file %s is not JSON: %s", qPrintable(path),
                  qPrintable(error.errorString()));
        return {};
    }
    if (!TGistrel::CheckFormat(document.object(), why)) {
        qCWarning(lcGistrel, "table file %s refused: %s", qPrintable(path), qPrintable(why));
        return {};
    }
    return document.object();
}

// The built-in tables and the site tables beside them (one file per group of
// sites, in name order), then the test override when one is named.
QList<QJsonObject> BuiltInTables() {
    // The main table must stay first: where two tables hold the same id, the earlier one wins in
    // lookups such as GetHostById.
    QList<QJsonObject> tables{ReadDocument(QStringLiteral(":/gistrel/GistrelTables.json"))};
    QDir sites(QStringLiteral(":/gistrel/sites"));
    // Sorting by name fixes which site file wins: a host in a.json is found before one with the
    // same id in b.json.
    for (const QString& name : sites.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        tables.append(ReadDocument(sites.filePath(name)));
    return tables;
}

// The static list is filled on the first call. The working copy shares its data until something is
// appended, so override entries never enter the static list.
QList<QJsonObject> Tables() {
    static const QList<QJsonObject> builtIn = BuiltInTables();
    QList<QJsonObject> tables = builtIn;
    // An unset variable and an empty one both mean no override.
    const QString overridePath = qEnvironmentVariable("TARNWICK_GISTREL_OVERRIDE");
    if (!overridePath.isEmpty())
        tables.append(ReadDocument(overridePath));
    return tables;
}

// Joins the arrays called name from all tables, in table order and without removing duplicates: 3
// hosts in one table and 2 in the next give 5. A table without the section counts as an empty
// array, so a document may hold just some sections.
QJsonArray Section(const char* name) {
    QJsonArray all;
    for (const QJsonObject& table : Tables())
        for (const QJsonValue& v : table.value(QLatin1String(name)).toArray())
            all.append(v);
    return all;
}

// A missing key, a string or a fraction such as 3.5 gives 0, so an entry without an id is matched
// by a query for id 0.
int32_t Int(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toInt();
}
// Numbers are not converted: a value that is not a JSON string gives an empty text.
QString Text(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toString();
}

// Serves both the "hosts" and the "providers" section, so their entries share one layout.
TVeySupportedHostInfoRec HostFrom(const QJsonObject& o) {
    TVeySupportedHostInfoRec host;
    host.HostId = Int(o, "hostId");
    host.Number2 = Int(o, "number2");
    host.Name = Text(o, "name");
    host.Flag = uint8_t(Int(o, "flag"));
    // An absent category becomes 255, which keeps it apart from a category given as 0.
    host.Category = uint8_t(o.value(QLatin1String("category")).toInt(255));
    host.Text1 = Text(o, "text1");
    host.SignUpURL = Text(o, "signUpURL");
    host.HostKind = Int(o, "hostKind");
    host.Number3 = Int(o, "number3");
    host.HostText = Text(o, "hostText");
    host.EngineNumber = Int(o, "engineNumber");
    host.HostClass = uint8_t(Int(o, "hostClass"));
    host.LastText = Text(o, "lastText");
    // An absent port becomes 80 whether or not ssl is set, so a link on another port has to name
    // it.
    for (const QJsonValue& v : o.value(QLatin1String("links")).toArray()) {
        const QJsonObject l = v.toObject();
        host.Links.append({Int(l, "linkValue"), Text(l, "host"), Text(l, "path"),
                           l.value(QLatin1String("port")).toInt(80), Int(l, "number"),
                           uint8_t(Int(l, "ssl"))});
    }
    return host;
}

// The values are matched to the record's fields by position. Keep this order in step with the
// record: two swapped integers would still compile.
TVeySupportedBlogEngineInfoRec EngineFrom(const QJsonObject& o) {
    return {Int(o, "id"),        Text(o, "name"),           Int(o, "number"),   Text(o, "text2"),
            Text(o, "homePage"), Text(o, "text4"),          Int(o, "number2"),  Int(o, "blogType"),
            Int(o, "engineId"),  uint8_t(Int(o, "usable")), Text(o, "lastText")};
}

// Turns a filled list into the query's result. Success leaves errorText alone, so callers clear it
// beforehand.
template <class T>
bool Answer(const QList<T>& list, QString& errorText) {
    if (list.isEmpty()) {
        errorText = kNoData;
        return false;
    }
    return true;
}

// The host part of an address, lower-cased, without scheme, port or path.
QString HostOf(const QString& address) {
    QString text = address.trimmed();
    // Without a scheme QUrl would take the whole text as a path and find no host. With it,
    // "Blog.Example:8080/post" gives "blog.example".
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    return QUrl(text).host().toLower();
}

// The first host entry with a matching domain decides, even when it leads to a refusal; later
// entries are not tried. On success hosts holds exactly one record, on failure none.
bool FindByAddress(const QString& address, TVeySupportedHostInfoArray& hosts, QString& errorText) {
    hosts.clear();
    errorText.clear();
    const QString host = HostOf(address);
    if (host.isEmpty()) {
        errorText = kNoData;
        return false;
    }
    for (const QJsonValue& v : Section("hosts")) {
        const QJsonObject o = v.toObject();
        bool match = false;
        for (const QJsonValue& d : o.value(QLatin1String("domains")).toArray()) {
            const QString domain = d.toString().toLower();
            // The dot put before the domain stops matches inside a name: "my.blog.example" belongs
            // to "blog.example", "myblog.example" does not.
            match = match || host == domain || host.endsWith(QLatin1Char('.') + domain);
        }
        if (!match)
            continue;
        // Tested before the post mark, so a micro blog gives this error whatever its path looks
        // like.
        if (o.value(QLatin1String("microBlog")).toBool()) {
            errorText = QStringLiteral("csetIsMicroBlogPermalinkFormat");
            return false;
        }
        // The mark is searched in the whole address as given, ignoring case. An empty mark must
        // skip the test, because every string contains the empty one.
        const QString postMark = Text(o, "postPathMark");
        if (!postMark.isEmpty() && address.contains(postMark, Qt::CaseInsensitive)) {
            errorText = QStringLiteral("csetBlogPermalinkFormatError");
            return false;
        }
        hosts.append(HostFrom(o));
        return true;
    }
    errorText = kNoData;
    return false;
}

}  // namespace

// The name is tested before the version, so a foreign JSON file is not reported as a wrong
// version. errorText is written only on refusal.
bool TGistrel::CheckFormat(const QJsonObject& document, QString& errorText) {
    if (document.value(QLatin1String("format")).toString() != kFormatName) {
        errorText = QStringLiteral("not a table document of this program");
        return false;
    }
    // A document without a version reads as 0 and is refused with "table version 0, expected 1".
    if (document.value(QLatin1String("version")).toInt() != FormatVersion) {
        errorText = QStringLiteral("table version %1, expected %2")
                        .arg(document.value(QLatin1String("version")).toInt())
                        .arg(FormatVersion);
        return false;
    }
    return true;
}

// Does not stop at the first matching entry: if a built-in table has 4 rules for a kind and the
// override 1 more, the result has 5.
bool TGistrel::GetHostRules(int32_t HostKind, TVeyResRuleArray& Rules, QString& ErrorText) {
    Rules.clear();
    ErrorText.clear();
    for (const QJsonValue& v : Section("kinds")) {
        const QJsonObject o = v.toObject();
        if (Int(o, "kind") != HostKind)
            continue;
        for (const QJsonValue& r : o.value(QLatin1String("rules")).toArray()) {
            // A rule is a pair of numbers: [12, 3] becomes {0, 0, 12, 3}. A position past the end
            // reads as 0, so [12] becomes {0, 0, 12, 0}.
            const QJsonArray pair = r.toArray();
            Rules.append({0, 0, pair.at(0).toInt(), pair.at(1).toInt()});
        }
    }
    return Answer(Rules, ErrorText);
}

// Each entry is an array of three numbers: [5, 2, 9] becomes {0, 5, 2, 9}.
bool TGistrel::GetRulePriorities(TVeyResRulePriorityArray& Priorities, QString& ErrorText) {
    Priorities.clear();
    ErrorText.clear();
    for (const QJsonValue& v : Section("priorities")) {
        const QJsonArray e = v.toArray();
        Priorities.append({0, e.at(0).toInt(), e.at(1).toInt(), e.at(2).toInt()});
    }
    return Answer(Priorities, ErrorText);
}

bool TGistrel::GetSupportedHosts(TVeySupportedHostInfoArray& Hosts, QString& ErrorText) {
    Hosts.clear();
    ErrorText.clear();
    for (const QJsonValue& v : Section("hosts"))
        Hosts.append(HostFrom(v.toObject()));
    return Answer(Hosts, ErrorText);
}

// Gives one record at most, although the output is a list. An override can add a host with a new
// id but cannot replace a built-in one.
bool TGistrel::GetHostById(int32_t HostId, TVeySupportedHostInfoArray& Hosts, QString& ErrorText) {
    Hosts.clear();
    ErrorText.clear();
    for (const QJsonValue& v : Section("hosts"))
        if (Int(v.toObject(), "hostId") == HostId) {
            Hosts.append(HostFrom(v.toObject()));
            break;
        }
    return Answer(Hosts, ErrorText);
}

bool TGistrel::GetHostByAddress(const QString& Address, TVeySupportedHostInfoArray& Hosts,
                                QString& ErrorText) {
    return FindByAddress(Address, Hosts, ErrorText);
}

// Text2 plays no part, so the result equals that of GetHostByAddress for the same address.
bool TGistrel::GetHostByAddressEx(const QString& Address, const QString& /*Text2*/,
                                  QString& ErrorText, TVeySupportedHostInfoArray& Hosts) {
    return FindByAddress(Address, Hosts, ErrorText);
}

bool TGistrel::GetSupportedBlogEngines(TVeySupportedBlogEngineInfoArray& Engines,
                                       QString& ErrorText) {
    Engines.clear();
    ErrorText.clear();
    for (const QJsonValue& v : Section("engines"))
        Engines.append(EngineFrom(v.toObject()));
    return Answer(Engines, ErrorText);
}

// Compares whole names without regard to case: "wordpress" finds "WordPress", "word" does not.
// Engine keeps its old content when nothing matches, so check the result before using it.
bool TGistrel::GetBlogEngineByName(const QString& Name, TVeySupportedBlogEngineInfoRec& Engine,
                                   QString& ErrorText) {
    ErrorText.clear();
    for (const QJsonValue& v : Section("engines"))
        if (Text(v.toObject(), "name").compare(Name, Qt::CaseInsensitive) == 0) {
            Engine = EngineFrom(v.toObject());
            return true;
        }
    ErrorText = kNoData;
    return false;
}

// Service is left as it was when the id is unknown.
bool TGistrel::GetMicroBlogInfo(int32_t ServiceId, TVeyMicroBlogServiceRec& Service,
                                QString& ErrorText) {
    ErrorText.clear();
    for (const QJsonValue& v : Section("microBlogs")) {
        const QJsonObject o = v.toObject();
        if (Int(o, "serviceId") != ServiceId)
            continue;
        // Starting from a fresh record drops parameters of an earlier call, which the appends
        // below would otherwise extend.
        Service = {ServiceId, {}};
        for (const QJsonValue& p : o.value(QLatin1String("params")).toArray()) {
            const QJsonObject r = p.toObject();
            Service.Params.append(
                {Text(r, "text1"), Text(r, "text2"), Int(r, "number"), Int(r, "flag")});
        }
        return true;
    }
    ErrorText = kNoData;
    return false;
}

bool TGistrel::GetSupportedMicroBlogs(TVeySupportedMicroBlogInfoArray& MicroBlogs,
                                      QString& ErrorText) {
    MicroBlogs.clear();
    ErrorText.clear();
    for (const QJsonValue& v : Section("microBlogs")) {
        const QJsonObject o = v.toObject();
        // The icon is stored as Base64 text; an entry without one gets an empty byte array.
        MicroBlogs.append(
            {Int(o, "serviceId"), Text(o, "name"), Text(o, "url"), Text(o, "registerUrl"),
             QByteArray::fromBase64(Text(o, "icon").toLatin1()), Text(o, "urlPattern")});
    }
    if (!MicroBlogs.isEmpty())
        return true;
    ErrorText = kNoData;
    return false;
}

// Collects all rules of the host in table order. A host without rules and an unknown id give the
// same error.
bool TGistrel::GetPingRules(int32_t HostId, TVeyResPingRuleArray& Rules, QString& ErrorText) {
    Rules.clear();
    ErrorText.clear();
    for (const QJsonValue& v : Section("pingRules")) {
        const QJsonObject o = v.toObject();
        if (Int(o, "hostId") != HostId)
            continue;
        Rules.append({Text(o, "name"), Text(o, "text2"), Text(o, "pingHostName"),
                      Text(o, "pingPath"), uint8_t(Int(o, "ssl")),
                      o.value(QLatin1String("port")).toInt(80), uint8_t(Int(o, "extended")),
                      uint8_t(Int(o, "flag2")), uint8_t(Int(o, "flag3")),
                      uint8_t(Int(o, "flag4"))});
    }
    return Answer(Rules, ErrorText);
}

// EngineNumber is compared with the entry's "id", not with the "number" or "engineId" that
// EngineFrom also reads.
bool TGistrel::GetEngineName(int32_t EngineNumber, QString& Name, QString& ErrorText) {
    ErrorText.clear();
    for (const QJsonValue& v : Section("engines"))
        if (Int(v.toObject(), "id") == EngineNumber) {
            Name = Text(v.toObject(), "name");
            return true;
        }
    // Unlike GetBlogEngineByName, a failed lookup empties the output.
    Name.clear();
    ErrorText = kNoData;
    return false;
}

// Providers live in a section of their own, so GetHostById and the address lookups do not find
// them.
bool TGistrel::GetCustomBlogProviders(TVeySupportedHostInfoArray& Hosts, QString& ErrorText) {
    Hosts.clear();
    ErrorText.clear();
    for (const QJsonValue& v : Section("providers"))
        Hosts.append(HostFrom(v.toObject()));
    return Answer(Hosts, ErrorText);
}

// The attributes of all hosts come in one list; each record carries its hostId for the caller to
// sort by.
bool TGistrel::GetHostAttributes(TKibHostSpecAttrInfoArray& Attributes, QString& ErrorText) {
    Attributes.clear();
    ErrorText.clear();
    for (const QJsonValue& v : Section("attributes")) {
        const QJsonObject o = v.toObject();
        Attributes.append({Int(o, "value"), Int(o, "hostId"), uint8_t(Int(o, "flag"))});
    }
    return Answer(Attributes, ErrorText);
}

// Copies the compiled-in array, not a JSON section, so the override cannot change it and the call
// always succeeds.
bool TGistrel::GetPingServiceProviders(TVeyPingServiceProviderArray& Providers,
                                       QString& ErrorText) {
    Providers.clear();
    ErrorText.clear();
    for (const TVeyPingServiceProviderRec& r : kPingServices)
        Providers.append(r);
    return true;
}
