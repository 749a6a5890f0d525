#pragma once

// Hosts and mappers that reach the WordPress peer, for the mapper tests.

#include "GistrelTables.h"
#include "VeyBlogApiMapper.h"
#include "VeyTypeApiMapper.h"
#include "VeyTypeUIRule.h"
#include "WordPressPeer.h"

#include <gtest/gtest.h>

#include <QDateTime>

// A host of the kind given, with its rule vector, on the peer's XML-RPC address.
inline TVeyHostRec PeerHost(const TWordPressPeer& peer, int32_t kind, const QString& user,
                            const QString& password) {
    auto rule = MakeInterfaced<TVeyBlogRule>(IPtr<IGistrel>(MakeInterfaced<TGistrel>()));
    TVeyHostRec host;
    host.HostKind = kind;
    rule->GetRuleVector(kind, host.Rules);
    SetHostEndPoints(
        QStringLiteral("http://%1:%2%3")
            .arg(peer.Value("WP_HOST"), peer.Value("WP_PORT"), peer.Value("WP_XMLRPC_PATH")),
        host.HostName, host.EndPoints);
    host.UserName = user;
    host.Password = password;
    return host;
}

// The same for the peer's administrator.
inline TVeyHostRec PeerAdminHost(const TWordPressPeer& peer, int32_t kind) {
    return PeerHost(peer, kind, peer.Value("WP_USER"), peer.Value("WP_PASSWORD"));
}

inline IPtr<TVeyBlogApiMapper> PeerMapper(const TVeyHostRec& host) {
    auto mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->Converter().SetHTTPCallerFactory(&NewPeerHTTPCaller);
    mapper->SetHost(host);
    return mapper;
}

inline void ExpectSuccess(const TVeyExecutionStatusRec& status) {
    EXPECT_TRUE(status.Success) << int(status.ErrorCode) << " " << status.ErrorClass.toStdString()
                                << ": " << status.ErrorMessage.toStdString();
}

// A test on the running peer through a WordPress mapper as its
// administrator; it fails at once when no peer runs.
class TPeerAdminMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        peer_ = LoadWordPressPeer();
        ASSERT_TRUE(peer_.IsValid()) << "TARNWICK_WORDPRESS_PEER names no running peer";
        host_ = PeerAdminHost(peer_, 2001);
        mapper_ = PeerMapper(host_);
    }

    QString Sql(const QString& query) const { return QString::fromUtf8(peer_.Query(query)); }
    // A column of the table's row whose key column holds id, as text.
    QString Cast(const char* table, const char* key, const char* column, const QString& id) const {
        return Sql(QStringLiteral("SELECT CAST(%1 AS CHAR) FROM %2 WHERE %3 = %4")
                       .arg(QLatin1String(column), QLatin1String(table), QLatin1String(key), id));
    }
    // Names differ from run to run: the peer keeps its rows.
    static QString Run() { return QString::number(QDateTime::currentMSecsSinceEpoch()); }

    TWordPressPeer peer_;
    TVeyHostRec host_;
    IPtr<TVeyBlogApiMapper> mapper_;
};
