#pragma once

// Where each micro-blog service lives, by host role, and the application
// keys it issued. Program-wide; any thread may read or replace a service's
// table whole. Every service's roles have the public hosts it documents as
// defaults; a role whose host is empty is not configured, and a request to
// it fails before anything is sent.

#include <QString>
#include <QStringList>
#include <cstdint>

struct TKibMicroBlogHostRec {
    QString Scheme = QStringLiteral("https");  // TLS unless a setting says otherwise
    QString Host;                              // "name[:port]"
};

struct TKibMicroBlogServiceSettings {
    TKibMicroBlogHostRec ApiHost;     // the API; QQ's open platform, Plurk's web host
    TKibMicroBlogHostRec UploadHost;  // a separate picture upload host (Twitter)
    TKibMicroBlogHostRec WebHost;     // profile and status links
    // Emoticon pictures; a table row names its host by number, 1 the first.
    QList<TKibMicroBlogHostRec> PictureHosts;
    // 163's short links, Plurk's avatars, Twitter's search (https).
    TKibMicroBlogHostRec LinkHost;
    // Sohu's emoticon sprite picture.
    QString SpriteUrl;
    // Sina's "source" and Follow5's "api_key" query value.
    QString AppKey;
    // OAuth: the token steps' host (Fanfou's web host; an empty host or scheme
    // is the API host's) and the program's consumer credentials, which an
    // account may replace.
    TKibMicroBlogHostRec TokenHost;
    QString ConsumerKey;
    QString ConsumerSecret;
};

// The picture and video services whose links a Twitter status may carry.
struct TKibMicroBlogMediaHosts {
    QString YfrogHost = QStringLiteral("yfrog.com");
    QString InstagramHost = QStringLiteral("instagr.am");
    QString TwitPicHost = QStringLiteral("twitpic.com");
    QString YouTubeShortHost = QStringLiteral("youtu.be");
    QString YouTubeEmbedBase = QStringLiteral("https://www.youtube.com");
};

[[nodiscard]] TKibMicroBlogMediaHosts MicroBlogMediaHosts();
void SetMicroBlogMediaHosts(const TKibMicroBlogMediaHosts& hosts);

// The table of the process, with the user's host values over it.
[[nodiscard]] TKibMicroBlogServiceSettings MicroBlogServiceSettings(int32_t serviceType);
void SetMicroBlogServiceSettings(int32_t serviceType, const TKibMicroBlogServiceSettings& settings);
// Reads the user's host values again when their files changed since the
// last read: "Software\Tesmar\Pennolo\MicroBlogHosts"
// in the registry store, one value "<Service>.<Role>" = "scheme://host[:port]"
// per role (Api, Upload, Web, Token, Link; services Twitter, Fanfou, Sina,
// Sina2, QQ, NetEase, Sohu, Plurk and the others by name). Every copy of this
// layer in the process reads the same store.
void ReloadMicroBlogHostSettings();
// The optional host file in the system service's user-data folder; section
// [MicroBlogHosts], the registry's value names. It wins over the registry.
inline constexpr char MicroBlogHostFileName[] = "MicroBlogHosts.ini";
// Scheme, "://", host, then the path; empty when the host is.
[[nodiscard]] QString MicroBlogHostURL(const TKibMicroBlogHostRec& host, const QString& path);
