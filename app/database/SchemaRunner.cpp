#include "SchemaRunner.h"

#include "CoreLog.h"
#include "Exception.h"
#include "FbDatabase.h"
#include "IniFile.h"
#include "SchemaStatements.h"

#include <QFile>
#include <QFileInfo>

void TSchemaPlainVersionHost::WriteVersion(int oldVersion, int newVersion) {
    TFbQuery q(connection_);
    q.SetSQL(
        QStringLiteral("update JEB_VK_DB_INFO set CNI_VALUE = :CNI_VALUE "
                       "where CNI_CODE = 'VERSION'"));
    q.SetParam(QStringLiteral("CNI_VALUE"), qMin(newVersion, 4299));
    q.Execute();
    q.SetSQL(
        QStringLiteral("update or insert into JEB_VK_DB_INFO_EX (CNIX_CODE, CNIX_VALUE) "
                       "values ('VERSION', :CNIX_VALUE) matching (CNIX_CODE)"));
    q.SetParam(QStringLiteral("CNIX_VALUE"), QString::number(newVersion));
    q.Execute();
}

int TSchemaPlainVersionHost::ReadVersion(TFbConnection& connection) {
    TFbQuery q(connection);
    q.SetSQL(QStringLiteral("select CNI_VALUE from JEB_VK_DB_INFO where CNI_CODE = 'VERSION'"));
    q.Open();
    const int plain = q.Eof() ? 0 : q.Field(0).toInt();
    q.SetSQL(
        QStringLiteral("select CNIX_VALUE from JEB_VK_DB_INFO_EX where CNIX_CODE = 'VERSION'"));
    q.Open();
    const int ex = q.Eof() ? 0 : q.Field(0).toString().toInt();
    return qMax(plain, ex);
}

TSchemaRunner::TSchemaRunner(TFbConnection& connection, TSchemaHost& host)
    : connection_(connection), host_(host), connectParams_(std::make_shared<TFbConnectParams>()) {}

void TSchemaRunner::SetConnectParams(const TFbConnectParams& params) {
    *connectParams_ = params;
}

bool TSchemaRunner::CreateOrUpgradeDatabase(const QString& password, const QString& path,
                                            int currentVersion) {
    Q_UNUSED(password);  // a new store always starts with the built-in password
    errorText_.clear();
    errorDetails_.clear();
    if (currentVersion == kSchemaVersion)
        return true;
    const bool creating = currentVersion == 0;
    try {
        Run(path, currentVersion);
        return true;
    } catch (const EFbError& e) {
        errorDetails_ = e.Message();
        if (e.HasStatusCode(kFbIoError))
            errorText_ = QStringLiteral("%1 is unable to create journal at this location \"%2\"")
                             .arg(applicationTitle_, path);
        else if (!currentSql_.isEmpty())
            errorText_ = QStringLiteral("Error executing SQL: %1").arg(currentSql_);
        else
            errorText_ = e.Message();
    } catch (const std::exception& e) {
        errorText_ = ExceptionMessage(e);
        errorDetails_ = errorText_;
    }
    // Nothing of an unfinished stretch may reach the file.
    try {
        if (connection_.Connected())
            connection_.Transaction().RollbackRetaining();
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "rollback after a failed schema run:" << ExceptionMessage(e);
    }
    if (creating && connection_.Connected() && connection_.DatabasePath() == path) {
        // A half-built new store cannot be opened; the file goes.
        try {
            connection_.Transaction().Rollback();
            connection_.Close();
        } catch (const std::exception& e) {
            qCWarning(lcCore) << "closing a half-built journal:" << ExceptionMessage(e);
        }
        QFile::remove(path);
    }
    return false;
}

void TSchemaRunner::Advance() {
    ++position_;
    if (onProgress_)
        onProgress_(position_, maximum_, stageText_);
}

int TSchemaRunner::ReadResumeLine() {
    TFbQuery q(connection_);
    q.SetSQL(QStringLiteral("select CNI_VALUE from JEB_VK_DB_INFO where CNI_CODE = :CNI_CODE"));
    q.SetParam(QStringLiteral("CNI_CODE"), QString::fromLatin1(kResumeCode));
    q.Open();
    return q.Eof() ? -1 : q.Field(0).toInt();
}

void TSchemaRunner::WriteResumeLine(int line) {
    TFbQuery q(connection_);
    if (line < 0) {
        q.SetSQL(QStringLiteral("delete from JEB_VK_DB_INFO where CNI_CODE = :CNI_CODE"));
    } else {
        q.SetSQL(
            QStringLiteral("update or insert into JEB_VK_DB_INFO (CNI_CODE, CNI_VALUE) "
                           "values (:CNI_CODE, :CNI_VALUE) matching (CNI_CODE)"));
        q.SetParam(QStringLiteral("CNI_VALUE"), line);
    }
    q.SetParam(QStringLiteral("CNI_CODE"), QString::fromLatin1(kResumeCode));
    q.Execute();
}

void TSchemaRunner::CompleteGroup(int version, bool last) {
    currentSql_.clear();
    if (version == 1 && creating_)
        host_.FirstGroupCompleted();
    host_.RunUpgradeStep(version);
    completedVersion_ = version;
    // A new store that fails is removed, so only an upgrade records each group.
    if (creating_ && !last)
        return;
    const int newVersion = last ? kSchemaVersion : version;
    host_.WriteVersion(storedVersion_, newVersion);
    if (!creating_)
        WriteResumeLine(-1);
    connection_.Transaction().CommitRetaining();
    storedVersion_ = newVersion;
}

void TSchemaRunner::Run(const QString& path, int currentVersion) {
    const QList<TSchemaStatement>& all = statements_ ? *statements_ : SchemaStatements();
    const int target = targetVersion_ > 0 ? targetVersion_ : kSchemaVersion;
    QList<const TSchemaStatement*> rows;
    for (const TSchemaStatement& s : all)
        if (s.Version > currentVersion && s.Version <= target)
            rows.append(&s);

    const bool creating = currentVersion == 0;
    creating_ = creating;
    position_ = 0;
    maximum_ = static_cast<int>(rows.size()) + (creating ? 1 : 0);
    stageText_ =
        creating ? QStringLiteral("Creating journal...") : QStringLiteral("Upgrading journal...");
    if (onProgress_)
        onProgress_(0, maximum_, stageText_);
    storedVersion_ = currentVersion;
    completedVersion_ = currentVersion;
    currentSql_.clear();

    if (creating) {
        connection_.Close();
        connection_.CreateDatabase(path, *connectParams_);
        // The engine creates the file group-readable; the journal is private
        // before anything is written to it.
        QString reason;
        if (QFileInfo(path).isFile() && !MakeOwnerOnlyFile(path, &reason))
            throw Exception(QStringLiteral("Cannot limit %1 to its owner: %2").arg(path, reason));
        Advance();
    }
    TFbTransaction& tr = connection_.Transaction();
    tr.Start();

    // Stretches of an unfinished group that committed before a failure.
    const int resumeLine = creating ? -1 : ReadResumeLine();

    TFbQuery statement(connection_);
    statement.SetParamCheck(false);  // the statements hold colons of PSQL
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TSchemaStatement& row = *rows[i];
        const bool groupEnds = i + 1 == rows.size() || rows[i + 1]->Version != row.Version;
        if (row.SQLLine <= resumeLine) {
            // A group whose statements all committed still owes its data step.
            if (groupEnds && row.SQLLine == resumeLine && IsCommitMarker(row.SQL)) {
                const bool last = row.Version == all.last().Version && target >= kSchemaVersion;
                CompleteGroup(row.Version, last);
            }
            Advance();
            continue;
        }
        if (IsCommitMarker(row.SQL)) {
            if (!creating)
                WriteResumeLine(row.SQLLine);
            if (groupEnds) {
                tr.CommitRetaining();  // the task layer's data step must see the group
                const bool last = row.Version == all.last().Version && target >= kSchemaVersion;
                CompleteGroup(row.Version, last);
            } else {
                tr.CommitRetaining();
            }
        } else {
            currentSql_ = row.SQL;
            statement.SetSQL(row.SQL);
            statement.Execute();
            statement.Unprepare();
            currentSql_.clear();
        }
        Advance();
    }
    if (target >= kSchemaVersion && storedVersion_ != kSchemaVersion) {
        // No group above the stored version: only the version moves on.
        host_.WriteVersion(storedVersion_, kSchemaVersion);
        tr.CommitRetaining();
        storedVersion_ = kSchemaVersion;
    } else if (creating && completedVersion_ > storedVersion_) {
        host_.WriteVersion(storedVersion_, completedVersion_);
        tr.CommitRetaining();
        storedVersion_ = completedVersion_;
    }
    stageText_ = creating ? QStringLiteral("Journal creation complete.")
                          : QStringLiteral("Journal upgrade complete.");
    position_ = maximum_ - 1;
    Advance();
    host_.LoadMetadata();
    tr.CommitRetaining();
}
