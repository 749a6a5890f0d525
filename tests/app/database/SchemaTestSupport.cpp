/*
 * Builds database stores for the schema tests and inspects them with Firebird's command-line
 * tools. BuildStore asks TemplateStore for a finished store, which RunSchema makes through
 * TSchemaRunner on first request, and copies it to the test's own path. ExtractSchema and
 * ValidateStore both go through RunTool and hand back its text for the test to compare.
 */
#include "SchemaTestSupport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>

namespace {

QString RunTool(const QString& program, const QStringList& args) {
    PrepareFirebirdEnvironment();  // the tools must share the program's lock folder
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // False means the tool never started or still ran after 60 seconds; the message then stands in
    // for the output.
    if (!p.waitForFinished(60000))
        return QStringLiteral("%1 did not finish").arg(program);
    QString out = QString::fromUtf8(p.readAll());
    // The prefix keeps a failure visible when the tool printed nothing: exit code 1 gives
    // ValidateStore "exit 1", not an empty result.
    if (p.exitCode() != 0)
        out.prepend(QStringLiteral("exit %1\n").arg(p.exitCode()));
    return out;
}

}  // namespace

QString ExtractSchema(const QString& path) {
    QString text = RunTool(QStringLiteral("isql-fb"),
                           {QStringLiteral("-x"), path, QStringLiteral("-user"), "SYSDBA"});
    // Without this, stores at different paths would never compare equal.
    text.replace(path, QStringLiteral("STORE"));
    return text;
}

QString ValidateStore(const QString& path) {
    return RunTool(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), path,
                                            QStringLiteral("-user"), QStringLiteral("SYSDBA")})
        .trimmed();
}

TFbConnectParams TestParams() {
    TFbConnectParams params;
    params.ForcedWrites = false;
    return params;
}

namespace {

// The schema run that BuildStore stands for; false with its reason on failure.
bool RunSchema(const QString& path, int targetVersion) {
    TFbConnection db;
    TSchemaPlainVersionHost host(db);
    TSchemaRunner runner(db, host);
    runner.SetTargetVersion(targetVersion);
    runner.SetConnectParams(TestParams());
    if (runner.CreateOrUpgradeDatabase(QString(), path, 0))
        return true;
    ADD_FAILURE() << runner.ErrorText().toStdString() << "\n"
                  << runner.ErrorDetails().toStdString();
    return false;
}

// Building a store takes seconds and many cases want one: each version is
// built once per process and copied. Empty when its build failed.
QString TemplateStore(int targetVersion) {
    static QTemporaryDir folder;
    static std::map<int, QString> built;
    const auto found = built.find(targetVersion);
    if (found != built.end())
        return found->second;
    QString path = folder.filePath(QStringLiteral("template%1.jov").arg(targetVersion));
    if (!RunSchema(path, targetVersion))
        path.clear();
    // A failed build is remembered as an empty path, so later requests fail at once without
    // building again.
    built.emplace(targetVersion, path);
    return path;
}

}  // namespace

void BuildStore(const QString& path, int targetVersion) {
    const QString source = TemplateStore(targetVersion);
    ASSERT_FALSE(source.isEmpty()) << "the store of version " << targetVersion << " was not built";
    // QFile::copy does not overwrite, so the path must not exist yet.
    ASSERT_TRUE(QFile::copy(source, path)) << path.toStdString();
}
