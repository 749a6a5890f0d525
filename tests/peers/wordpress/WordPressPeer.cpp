#include "WordPressPeer.h"

#include <QFile>
#include <QProcess>

TWordPressPeer LoadWordPressPeer() {
    TWordPressPeer peer;
    QFile file(qEnvironmentVariable("TARNWICK_WORDPRESS_PEER"));
    if (!file.open(QIODevice::ReadOnly))
        return peer;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            peer.Values.insert(QString::fromUtf8(line.left(eq)),
                               QString::fromUtf8(line.mid(eq + 1)));
    }
    return peer;
}

QByteArray TWordPressPeer::Query(const QString& sql) const {
    QProcess mariadb;
    // HEX() keeps the stored bytes exact through the client's text output.
    mariadb.start(
        QStringLiteral("mariadb"),
        {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + Value("WP_DB_SOCKET"),
         QStringLiteral("-u") + Value("WP_DB_USER"), QStringLiteral("-p") + Value("WP_DB_PASSWORD"),
         QStringLiteral("-N"), QStringLiteral("-B"), Value("WP_DB_NAME"), QStringLiteral("-e"),
         QStringLiteral("SELECT HEX((%1))").arg(sql)});
    mariadb.waitForFinished(30000);
    return QByteArray::fromHex(mariadb.readAllStandardOutput().trimmed());
}
