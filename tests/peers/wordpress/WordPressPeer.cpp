/*
 * Reads the peer's state file of KEY=VALUE lines into a map and runs SQL on its database through
 * the mariadb command line client. LoadWordPressPeer has to come first, since every statement
 * takes its socket, user, password and database name from that map. Query and Execute share
 * RunSql: the first uses only its output, the second only its success flag.
 */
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
        // Splits at the first "=", so "A=b=c" gives "A" and "b=c". Lines without a key are passed
        // over.
        if (eq > 0)
            peer.Values.insert(QString::fromUtf8(line.left(eq)),
                               QString::fromUtf8(line.mid(eq + 1)));
    }
    return peer;
}

namespace {

QByteArray RunSql(const TWordPressPeer& peer, const QString& sql, bool* ok = nullptr) {
    QProcess mariadb;
    mariadb.start(
        QStringLiteral("mariadb"),
        {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + peer.Value("WP_DB_SOCKET"),
         QStringLiteral("-u") + peer.Value("WP_DB_USER"),
         QStringLiteral("-p") + peer.Value("WP_DB_PASSWORD"), QStringLiteral("-N"),
         QStringLiteral("-B"), peer.Value("WP_DB_NAME"), QStringLiteral("-e"), sql});
    const bool finished = mariadb.waitForFinished(30000);
    if (ok)
        *ok = finished && mariadb.exitStatus() == QProcess::NormalExit && mariadb.exitCode() == 0;
    // Empty when the client cannot start or the server rejects the statement.
    return mariadb.readAllStandardOutput();
}

}  // namespace

QByteArray TWordPressPeer::Query(const QString& sql) const {
    // HEX() keeps the stored bytes exact through the client's text output.
    return QByteArray::fromHex(
        RunSql(*this, QStringLiteral("SELECT HEX((%1))").arg(sql)).trimmed());
}

bool TWordPressPeer::Execute(const QString& sql) const {
    bool ok = false;
    (void)RunSql(*this, sql, &ok);
    return ok;
}

bool TWordPressPeer::SetBlogTimeZone(const QString& zone) const {
    // WordPress reads its options afresh on every request.
    return Execute(QStringLiteral("UPDATE wp_options SET option_value = '%1' WHERE option_name = "
                                  "'timezone_string'")
                       .arg(QString(zone).remove(QLatin1Char('\''))));
}
