/*
 * Builds the scripts that carry the editing kit into a page and turns the page's asynchronous
 * answers into return values. A call is written as script text by JebKitCall and passed through
 * RunJebKit to RunPageScript, which spins a nested event loop until the answer, the timeout or the
 * end of the page. Other events are handled during that loop, so callers must expect state to
 * change across a call; the per-thread depth counter lets other code see that such a wait is
 * running.
 */
#include "JebHTMLKitRunner.h"

#include "FenwyrLog.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <memory>

namespace {

thread_local int waitDepth = 0;

}  // namespace

int JebKitWaitDepth() {
    return waitDepth;
}

QString JebReadResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcFenwyr, "The resource %s is missing", qPrintable(path));
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QWebEngineScript JebKitWorldScript(const QString& name, const QString& source) {
    QWebEngineScript script;
    script.setName(name);
    script.setWorldId(kJebKitWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(source);
    return script;
}

QWebEngineScript JebKitScript(bool withBridge) {
    QString source;
    if (withBridge)
        source = JebReadResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + u'\n';
    source += JebReadResource(QStringLiteral(":/fenwyr/kit/JebHTMLKit.js"));
    return JebKitWorldScript(QStringLiteral("fenwyr-kit"), source);
}

QString JebKitCall(const char* name, const QVariantList& args) {
    const QByteArray json =
        QJsonDocument(QJsonArray::fromVariantList(args)).toJson(QJsonDocument::Compact);
    // A page without the kit yields undefined instead of a script error. Both values go into one
    // arg() call, so a "%1" inside the JSON is not taken for a placeholder.
    return QStringLiteral("window.__jeb ? window.__jeb.%1.apply(null, %2) : undefined")
        .arg(QLatin1StringView(name), QString::fromUtf8(json));
}

QVariant RunJebKit(QWebEnginePage* page, const QString& script, int waitMs) {
    return RunPageScript(page, script, kJebKitWorld, waitMs);
}

QVariant RunPageScript(QWebEnginePage* page, const QString& script, unsigned world, int waitMs) {
    if (!page)
        return {};
    struct TWait {
        QVariant value;
        bool done = false;
        QEventLoop loop;
    };
    auto wait = std::make_shared<TWait>();
    // The callback holds only a weak pointer, so an answer that arrives after the timeout finds
    // nothing to write to.
    std::weak_ptr<TWait> weak = wait;
    page->runJavaScript(script, world, [weak](const QVariant& value) {
        if (auto w = weak.lock()) {
            w->value = value;
            w->done = true;
            w->loop.quit();
        }
    });
    // If the answer came during the call, the loop must not start: its quit() would already be
    // spent and the wait would last until the timeout.
    if (!wait->done) {
        ++waitDepth;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &wait->loop, &QEventLoop::quit);
        QObject::connect(page, &QObject::destroyed, &wait->loop, &QEventLoop::quit);
        timer.start(waitMs);
        // User input is held back during the wait, so no click or key starts another command in
        // the middle of this one.
        wait->loop.exec(QEventLoop::ExcludeUserInputEvents);
        --waitDepth;
        if (!wait->done)
            qCWarning(lcFenwyr, "The page gave no answer to the editing kit in time");
    }
    return wait->value;
}
