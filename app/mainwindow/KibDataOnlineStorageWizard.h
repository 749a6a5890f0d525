#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The FTP account that the online-storage wizard edits.
struct TKibFTPAccountRec {
    int32_t Id = 0;
    QString Name;
    QString HostName;
    int32_t Port = 21;
    QString Username;
    QString Password;
    QString RemotePath;
    QString URL;
    bool UsePassive = true;
};

// The online-storage wizard's data: the account and its input checks.
class TdmOnlineStorageWizard {
public:
    // Trims host; without a scheme it becomes "ftp://" + host.
    [[nodiscard]] static bool ValidateHost(QString& host, bool& secure, QString& message);
    [[nodiscard]] static bool ValidateWebURL(QString& url, QString& message);
    // otherNames: the names of the other stored accounts.
    [[nodiscard]] static bool ValidateAccountName(const QString& name,
                                                  const QStringList& otherNames, QString& message);
    [[nodiscard]] static bool ValidateUsername(const QString& text, QString& message);
    [[nodiscard]] static bool ValidatePassword(const QString& text, QString& message);

    // The folder above folder; "/" stays "/".
    [[nodiscard]] static QString ParentPath(const QString& folder);
    // The folder a double click on a row opens: a sub-folder's name below
    // the current folder, or the current folder's parent.
    [[nodiscard]] static QString FolderTarget(const QString& remotePath, const QString& dirName,
                                              bool currentFolderRow);
    [[nodiscard]] static QString FullFTPPath(const QString& hostName, const QString& remotePath);

    TKibFTPAccountRec Account;
};
