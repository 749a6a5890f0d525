#pragma once

// Opens a link that the user clicked in an editor or pane in the user's own
// programs. Only web and mail addresses open at once; a local file opens
// after the user confirms, and never when it is a program or a launcher.

#include <QString>
#include <functional>

class QUrl;

class TJebOpenLink {
public:
    using TOpener = std::function<bool(const QUrl&)>;
    using TConfirm = std::function<bool(const QUrl&)>;

    TJebOpenLink() = delete;

    // UI thread. True when the link was handed to the opener.
    static bool Open(const QString& link);
    // A page that asked for a new window: web addresses only.
    static bool OpenInBrowser(const QUrl& url);

    // What opens an address (the desktop's handler unless replaced) and what
    // asks before a local file opens; each setter returns the one before.
    static TOpener SetOpener(TOpener opener);
    static TConfirm SetConfirm(TConfirm confirm);
};
