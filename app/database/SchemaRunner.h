#pragma once

#include "SchemaStatements.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TFbConnection;
struct TFbConnectParams;

// What the database module supplies to the runner.
class TSchemaHost {
public:
    virtual ~TSchemaHost() = default;
    // After group 1 of a new store is committed: security rows, default
    // editor, sign-in of the task layer.
    virtual void FirstGroupCompleted() {}
    // The data step after the statements of one group are committed.
    virtual void RunUpgradeStep(int version) {}
    // Stores the schema version in the open transaction, without commit.
    // Called after every group: oldVersion is the version stored so far.
    virtual void WriteVersion(int oldVersion, int newVersion) = 0;
    // Re-reads the metadata after the run.
    virtual void LoadMetadata() {}
};

// Keeps the version as plain text under "VERSION" of JEB_VK_DB_INFO_EX (and
// updates a plain integer row of JEB_VK_DB_INFO while one exists). The
// program's database module enciphers it instead; this form serves the
// developer tool and the tests.
class TSchemaPlainVersionHost : public TSchemaHost {
public:
    explicit TSchemaPlainVersionHost(TFbConnection& connection) : connection_(connection) {}
    void WriteVersion(int oldVersion, int newVersion) override;
    // 0 when the store has no version row.
    [[nodiscard]] static int ReadVersion(TFbConnection& connection);

private:
    TFbConnection& connection_;
};

using TSchemaProgressEvent = std::function<void(int position, int maximum, const QString& text)>;

// Builds a new store or brings one up to kSchemaVersion from the versioned
// statements. Each stretch between commit markers is one transaction and
// commits together with a resume mark; a group's version is stored with its
// data step. A failed run leaves the store at the last complete group, and
// the next run resumes at the first stretch that did not commit. A new
// store that fails is removed.
class TSchemaRunner {
public:
    TSchemaRunner(TFbConnection& connection, TSchemaHost& host);

    void SetOnProgress(TSchemaProgressEvent event) { onProgress_ = std::move(event); }
    // Stops after the group of this version (tests build old stores so).
    void SetTargetVersion(int version) { targetVersion_ = version; }
    void SetApplicationTitle(const QString& title) { applicationTitle_ = title; }
    // Parameters of a new file (the engine's user and password, page size).
    void SetConnectParams(const TFbConnectParams& params);
    // Runs these rows in place of the program's statements (tests).
    void SetStatements(QList<TSchemaStatement> rows) { statements_ = std::move(rows); }

    // currentVersion 0 creates the file at path. True when every statement and
    // data step ran; otherwise ErrorText() is the message to show.
    [[nodiscard]] bool CreateOrUpgradeDatabase(const QString& password, const QString& path,
                                               int currentVersion);

    [[nodiscard]] const QString& ErrorText() const { return errorText_; }
    // The engine's own message of a failed statement.
    [[nodiscard]] const QString& ErrorDetails() const { return errorDetails_; }

    // Metadata code of the resume mark.
    static constexpr const char* kResumeCode = "SCHEMA_LINE";

private:
    void Run(const QString& path, int currentVersion);
    void Advance();
    [[nodiscard]] int ReadResumeLine();
    void WriteResumeLine(int line);
    void CompleteGroup(int version, bool last);

    TFbConnection& connection_;
    TSchemaHost& host_;
    TSchemaProgressEvent onProgress_;
    std::optional<QList<TSchemaStatement>> statements_;
    std::shared_ptr<TFbConnectParams> connectParams_;
    int targetVersion_ = 0;
    QString applicationTitle_ = QStringLiteral("Tesmar Pennolo");
    QString errorText_;
    QString errorDetails_;
    QString currentSql_;
    int storedVersion_ = 0;
    bool creating_ = false;
    int completedVersion_ = 0;
    int position_ = 0;
    int maximum_ = 0;
    QString stageText_;
};
