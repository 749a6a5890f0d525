#include "FenwyrEngineStart.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

namespace {

bool HasNoSandboxFlag(const QStringList& words) {
    return words.contains(QStringLiteral("--no-sandbox"));
}

// Where the engine looks for its helper: the environment's path, else Qt's
// folder of helper programs.
QString HelperProgram() {
    const QString given = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!given.isEmpty())
        return given;
    return QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
           QStringLiteral("/QtWebEngineProcess");
}

}  // namespace

TFenwyrEngineStartFacts CurrentEngineStartFacts() {
    TFenwyrEngineStartFacts facts;
    facts.Root = geteuid() == 0;
    const QStringList flags =
        qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(u' ', Qt::SkipEmptyParts);
    facts.SandboxOff = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
                       HasNoSandboxFlag(flags) ||
                       (QCoreApplication::instance() && HasNoSandboxFlag(QCoreApplication::arguments()));
    facts.Helper = HelperProgram();
    facts.HelperFound = QFileInfo(facts.Helper).isExecutable();
    return facts;
}

QString EngineStartProblem(const TFenwyrEngineStartFacts& facts) {
    if (!facts.HelperFound)
        return QStringLiteral("the web engine's helper program %1 was not found").arg(facts.Helper);
    if (facts.Root && !facts.SandboxOff)
        return QStringLiteral("the web engine does not run as root with its sandbox on");
    return {};
}

QString EngineStartMessage(const QString& problem) {
    QString text = QStringLiteral("The HTML editor could not start: %1.").arg(problem);
    if (problem.contains(QStringLiteral("sandbox")))
        text += QStringLiteral(
            "\n\nStart Tarnwick as an ordinary user. If you accept web pages without the "
            "sandbox, start it with QTWEBENGINE_DISABLE_SANDBOX=1 set (or "
            "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox).");
    else
        text += QStringLiteral("\n\nInstall the package libqt6webenginecore6-bin, which holds it.");
    text += QStringLiteral("\n\nEvery other window keeps working.");
    return text;
}

QString EngineEndedMessage(int status, int exitCode) {
    const char* how = status == 2 ? "crashed" : status == 3 ? "was killed" : "ended abnormally";
    return QStringLiteral(
               "The HTML editor could not start: the web engine's page process %1 (exit code "
               "%2).\n\nClose this editor and open it again. If it ends again, start Tarnwick "
               "from a terminal to see the engine's own report.")
        .arg(QLatin1String(how))
        .arg(exitCode);
}
