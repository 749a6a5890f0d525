#pragma once

#include "VeyBlogApi.h"
#include "WordPressPeer.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh client of the peer's XML-RPC address, calling through the peer's
// HTTP caller.
inline std::unique_ptr<TVeyBlogApi> PeerClient(const TWordPressPeer& peer) {
    auto client = std::make_unique<TVeyBlogApi>();
    client->Caller().SetHTTPCallerFactory(&NewPeerHTTPCaller);
    client->SetBlog({0, 0, QStringLiteral("http://") + peer.Value("WP_HOST"),
                     peer.Value("WP_PORT").toInt(), peer.Value("WP_XMLRPC_PATH"), false});
    return client;
}

// Calls to the running peer as its administrator.
class TWordPressAdminTest : public ::testing::Test {
protected:
    void SetUp() override {
        peer_ = LoadWordPressPeer();
        ASSERT_TRUE(peer_.IsValid()) << "TARNWICK_WORDPRESS_PEER names no running peer";
        user_ = peer_.Value("WP_USER");
        password_ = peer_.Value("WP_PASSWORD");
    }

    std::unique_ptr<TVeyBlogApi> Client() const { return PeerClient(peer_); }

    TWordPressPeer peer_;
    QString user_;
    QString password_;
};
