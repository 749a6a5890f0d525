#pragma once

// The WordPress peer that start.sh started: its address, account and database.

#include "JebHTTPIntf.h"

#include <QMap>
#include <QString>

struct TWordPressPeer {
    QMap<QString, QString> Values;

    [[nodiscard]] QString Value(const char* key) const { return Values.value(QLatin1String(key)); }
    [[nodiscard]] bool IsValid() const { return !Value("WP_PORT").isEmpty(); }
    // One column of one row, read with the mariadb client.
    [[nodiscard]] QByteArray Query(const QString& sql) const;
    // Runs a statement that answers nothing; false when the client failed.
    bool Execute(const QString& sql) const;
    // The blog's time zone (an IANA name such as "Europe/Berlin", or "UTC").
    bool SetBlogTimeZone(const QString& zone) const;
};

// Reads the state file named by TARNWICK_WORDPRESS_PEER.
[[nodiscard]] TWordPressPeer LoadWordPressPeer();

// A fresh HTTP caller for the client and for plain downloads.
[[nodiscard]] IPtr<IJebHTTPCaller> NewPeerHTTPCaller();
