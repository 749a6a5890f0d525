#pragma once

// Hosts and mappers that reach the WordPress peer, for the mapper tests.

#include "GistrelTables.h"
#include "VeyBlogApiMapper.h"
#include "VeyTypeApiMapper.h"
#include "VeyTypeUIRule.h"
#include "WordPressPeer.h"

#include <gtest/gtest.h>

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
