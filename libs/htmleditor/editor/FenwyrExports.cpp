// The seven factory exports of the HTML editor library. Spelling is made
// here; every object that needs the web engine comes from FenwyrEngine.so,
// loaded beside this library on the first such request and freed with it.
#include "Exception.h"
#include "Export.h"
#include "FenwyrEngineStart.h"
#include "FenwyrFactories.h"
#include "FenwyrLog.h"
#include "JovEditorIntf.h"
#include "KibMicroBlogViewerIntf.h"
#include "KibSpellCheckIntf.h"
#include "KibWebBrowserIntf.h"
#include "Library.h"
#include "VeyBlogTemplateIntf.h"
#include "VeyHTMLBrowserIntf.h"

#include <dlfcn.h>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <mutex>

namespace {

const QLoggingCategory& FenwyrCategory() {
    return lcFenwyr();
}

QString EngineLibraryPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&EngineLibraryPath), &info) != 0 && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() +
               QStringLiteral("/FenwyrEngine.so");
    return QStringLiteral("FenwyrEngine.so");
}

class TEngineLibrary {
public:
    TEngineLibrary() = default;
    TEngineLibrary(const TEngineLibrary&) = delete;
    TEngineLibrary& operator=(const TEngineLibrary&) = delete;
    ~TEngineLibrary() {
        if (module_)
            (void)FreeLibrary(module_);
    }

    // Raises when the engine half cannot be loaded or lacks the maker.
    TFenwyrEngineMaker Maker(const char* name) {
        std::lock_guard lock(lock_);
        if (!module_) {
            const QString path = EngineLibraryPath();
            module_ = LoadLibraryW(path);
            if (!module_)
                throw Exception(QStringLiteral("The HTML engine %1 could not be loaded: %2")
                                    .arg(path, LastLibraryError()));
            qCDebug(lcFenwyr) << "engine loaded:" << path;
        }
        auto* maker = reinterpret_cast<TFenwyrEngineMaker>(GetProcAddress(module_, name));
        if (!maker)
            throw Exception(QStringLiteral("The HTML engine has no %1").arg(QLatin1String(name)));
        return maker;
    }

private:
    std::mutex lock_;
    HMODULE module_ = 0;
};

TEngineLibrary& Engine() {
    static TEngineLibrary engine;
    return engine;
}

// The message of an engine that cannot start, in a window that does not
// wait for its answer: one window however many views ask, shown again once
// closed.
void TellEngineCannotStart(const QString& message) {
    static QPointer<QMessageBox> shown;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (shown) {
        shown->raise();
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tarnwick"), message,
                                QMessageBox::Ok, QApplication::activeWindow());
    box->setObjectName(QStringLiteral("msgEngineCannotStart"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    shown = box;
}

template <class I>
IPtr<I> FromEngine(const char* maker) {
    if (const QString problem = EngineStartProblem(CurrentEngineStartFacts()); !problem.isEmpty()) {
        const QString message = EngineStartMessage(problem);
        TellEngineCannotStart(message);
        throw Exception(message);
    }
    IInterface* made = nullptr;
    Engine().Maker(maker)(HTMLSpellCheckSlot().get(), &made);
    const IPtr<IInterface> object = IPtr<IInterface>::Attach(made);
    IPtr<I> typed;
    if (!Supports<I>(object, typed))
        throw Exception(QStringLiteral("%1 made nothing").arg(QLatin1String(maker)));
    return typed;
}

}  // namespace

TARNWICK_EXPORT void GetHTMLEditor(IInterface** result) {
    HandOut<IJovEditor>(
        result, "GetHTMLEditor", [] { return FromEngine<IJovEditor>("FenwyrEngineHTMLEditor"); },
        &FenwyrCategory);
}

TARNWICK_EXPORT void GetHTMLBrowser(IInterface** result) {
    HandOut<IVeyHTMLBrowser>(
        result, "GetHTMLBrowser",
        [] { return FromEngine<IVeyHTMLBrowser>("FenwyrEngineHTMLBrowser"); }, &FenwyrCategory);
}

TARNWICK_EXPORT void GetMicroBlogViewer(IInterface** result) {
    HandOut<IKibMicroBlogViewer>(
        result, "GetMicroBlogViewer",
        [] { return FromEngine<IKibMicroBlogViewer>("FenwyrEngineMicroBlogViewer"); },
        &FenwyrCategory);
}

TARNWICK_EXPORT void GetBlogTemplate(IInterface** result) {
    HandOut<IVeyBlogTemplate>(
        result, "GetBlogTemplate",
        [] { return FromEngine<IVeyBlogTemplate>("FenwyrEngineBlogTemplate"); }, &FenwyrCategory);
}

TARNWICK_EXPORT void GetDownloadPage(IInterface** result) {
    HandOut<IJebDownloadPage>(
        result, "GetDownloadPage",
        [] { return FromEngine<IJebDownloadPage>("FenwyrEngineDownloadPage"); }, &FenwyrCategory);
}

TARNWICK_EXPORT void GetWebBrowser(IInterface** result) {
    HandOut<IKibWebBrowser>(
        result, "GetWebBrowser",
        [] { return FromEngine<IKibWebBrowser>("FenwyrEngineWebBrowser"); }, &FenwyrCategory);
}

// One service per process: made on the first call that succeeds, then the
// same reference for every caller. A failed making is tried again next time.
TARNWICK_EXPORT void EnableHTMLSpellCheck(IInterface** result) {
    HandOut<IKibSpellCheck>(
        result, "EnableHTMLSpellCheck",
        [] {
            auto& instance = HTMLSpellCheckSlot();
            if (!instance)
                instance = NewHTMLSpellCheck();
            return instance;
        },
        &FenwyrCategory);
}
