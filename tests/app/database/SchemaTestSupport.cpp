#include "SchemaTestSupport.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QRegularExpression>

namespace {

QString RunTool(const QString& program, const QStringList& args) {
    PrepareFirebirdEnvironment();  // the tools must share the program's lock folder
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("%1 did not finish").arg(program);
    QString out = QString::fromUtf8(p.readAll());
    if (p.exitCode() != 0)
        out.prepend(QStringLiteral("exit %1\n").arg(p.exitCode()));
    return out;
}

}  // namespace

QString ExtractSchema(const QString& path) {
    QString text = RunTool(QStringLiteral("isql-fb"),
                           {QStringLiteral("-x"), path, QStringLiteral("-user"), "SYSDBA"});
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

void BuildStore(const QString& path, int targetVersion) {
    TFbConnection db;
    TSchemaPlainVersionHost host(db);
    TSchemaRunner runner(db, host);
    runner.SetTargetVersion(targetVersion);
    runner.SetConnectParams(TestParams());
    ASSERT_TRUE(runner.CreateOrUpgradeDatabase(QString(), path, 0))
        << runner.ErrorText().toStdString() << "\n"
        << runner.ErrorDetails().toStdString();
}
