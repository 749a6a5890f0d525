#include "KibDataOnlineStorageWizard.h"

namespace {

const QString kSchemeMark = QStringLiteral("://");

QString Enter(const char* what) {
    return QStringLiteral("Please enter your %1.").arg(QString::fromLatin1(what));
}

QString EnterValid(const char* what) {
    return QStringLiteral("Please enter a valid %1.").arg(QString::fromLatin1(what));
}

bool StartsWithAny(const QString& text, std::initializer_list<const char*> prefixes) {
    for (const char* prefix : prefixes)
        if (text.startsWith(QString::fromLatin1(prefix), Qt::CaseInsensitive))
            return true;
    return false;
}

// With a scheme, something must follow it.
bool HasTextAfterScheme(const QString& text) {
    return text.indexOf(kSchemeMark) + kSchemeMark.size() < text.size();
}

}  // namespace

QString TdmOnlineStorageWizard::ParentPath(const QString& folder) {
    QString path = folder.trimmed();
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

bool TdmOnlineStorageWizard::ValidateHost(QString& host, bool& secure, QString& message) {
    secure = false;
    host = host.trimmed();
    if (host.isEmpty()) {
        message = Enter("FTP Server Host Name");
        return false;
    }
    if (host.contains(kSchemeMark)) {
        if (!HasTextAfterScheme(host) || !StartsWithAny(host, {"ftp://", "ftps://"})) {
            message = EnterValid("FTP Server Host Name");
            return false;
        }
    } else {
        host.prepend(QStringLiteral("ftp://"));
    }
    secure = StartsWithAny(host, {"ftps://", "https://"});
    message.clear();
    return true;
}

bool TdmOnlineStorageWizard::ValidateWebURL(QString& url, QString& message) {
    url = url.trimmed();
    if (url.isEmpty()) {
        message = Enter("Web URL");
        return false;
    }
    if (!url.contains(kSchemeMark)) {
        url.prepend(QStringLiteral("http://"));
    } else if (!HasTextAfterScheme(url) || !StartsWithAny(url, {"http://", "https://"})) {
        message = EnterValid("Web URL");
        return false;
    }
    message.clear();
    return true;
}

bool TdmOnlineStorageWizard::ValidateAccountName(const QString& name, const QStringList& otherNames,
                                                 QString& message) {
    if (name.trimmed().isEmpty()) {
        message = EnterValid("FTP Account Name");
        return false;
    }
    if (otherNames.contains(name.trimmed(), Qt::CaseInsensitive)) {
        message = QStringLiteral(
            "This FTP Account Name has already existed. Please enter a different name.");
        return false;
    }
    message.clear();
    return true;
}

bool TdmOnlineStorageWizard::ValidateUsername(const QString& text, QString& message) {
    message = text.isEmpty() ? EnterValid("Username") : QString();
    return !text.isEmpty();
}

bool TdmOnlineStorageWizard::ValidatePassword(const QString& text, QString& message) {
    message = text.isEmpty() ? EnterValid("Password") : QString();
    return !text.isEmpty();
}

QString TdmOnlineStorageWizard::FolderTarget(const QString& remotePath, const QString& dirName,
                                             bool currentFolderRow) {
    if (currentFolderRow)
        return ParentPath(remotePath);
    return remotePath.endsWith(u'/') ? remotePath + dirName : remotePath + u'/' + dirName;
}

QString TdmOnlineStorageWizard::FullFTPPath(const QString& hostName, const QString& remotePath) {
    QString host = hostName;
    if (host.endsWith(u'/'))
        host.chop(1);
    QString path = remotePath;
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    return host + u'/' + path;
}
