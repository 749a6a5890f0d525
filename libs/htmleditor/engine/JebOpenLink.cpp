/*
 * Decides by the scheme whether a link goes to the desktop, needs the user's consent first or is
 * refused. Open handles links from content, and OpenInBrowser handles requests for a new window
 * with a narrower list of schemes. Both end in the same replaceable opener, and an empty opener
 * makes them return false.
 */
#include "JebOpenLink.h"

#include "FenwyrLog.h"
#include "JebEditorTextUtils.h"
#include "UiThread.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>
#include <QUrl>

namespace {

bool DesktopOpen(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool AskUser(const QUrl& url) {
    const auto answer =
        QMessageBox::question(QApplication::activeWindow(), QStringLiteral("Open file"),
                              QStringLiteral("Open the local file \"%1\"?").arg(url.toLocalFile()));
    return answer == QMessageBox::Yes;
}

// The handler lives in a function's static, so it exists at first use, and the returned reference
// lets SetOpener replace it in place.
TJebOpenLink::TOpener& Opener() {
    static TJebOpenLink::TOpener opener = DesktopOpen;
    return opener;
}

TJebOpenLink::TConfirm& Confirm() {
    static TJebOpenLink::TConfirm confirm = AskUser;
    return confirm;
}

// A program or a launcher would run rather than open.
bool RunsWhenOpened(const QString& path) {
    const QFileInfo info(path);
    // The suffix is checked on its own because a launcher file need not carry the executable bit.
    if (info.suffix().compare(QLatin1StringView("desktop"), Qt::CaseInsensitive) == 0)
        return true;
    // Folders usually carry the executable bit too, so without isFile() a link to a folder would
    // be refused.
    return info.isFile() && info.isExecutable();
}

}  // namespace

bool TJebOpenLink::Open(const QString& link) {
    AssertUiThread();
    const QUrl url(CleanLinkAddress(link).trimmed());
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https") ||
        scheme == QLatin1StringView("mailto"))
        return Opener() && Opener()(url);
    if (scheme == QLatin1StringView("file")) {
        // Checked before the question, so the user is not asked about a file that would be refused
        // anyway.
        if (RunsWhenOpened(url.toLocalFile())) {
            qCDebug(lcFenwyr, "A link to a program is not opened");
            return false;
        }
        // With no confirm handler set the file is not opened.
        if (!Confirm() || !Confirm()(url))
            return false;
        return Opener() && Opener()(url);
    }
    // A link without a scheme, such as a relative one, also ends here.
    qCDebug(lcFenwyr, "A link of the scheme \"%s\" is not opened", qPrintable(scheme));
    return false;
}

bool TJebOpenLink::OpenInBrowser(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https")) {
        qCDebug(lcFenwyr, "A new window for the scheme \"%s\" is not opened", qPrintable(scheme));
        return false;
    }
    return Opener() && Opener()(url);
}

TJebOpenLink::TOpener TJebOpenLink::SetOpener(TOpener opener) {
    // The previous handler is handed back, so a caller can put it in place again later.
    return std::exchange(Opener(), std::move(opener));
}

TJebOpenLink::TConfirm TJebOpenLink::SetConfirm(TConfirm confirm) {
    return std::exchange(Confirm(), std::move(confirm));
}
