#pragma once

#include "FbDatabase.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

// A fresh copy of the test store, signed in; statements run on the file
// through a connection of their own.
class LannixSignedInStore : public ::testing::Test {
protected:
    void SetUp() override {
        TLannixTestStore::LoadSystemService();
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        root_ = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        ASSERT_EQ(root_->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                               kLannixLoginKindOrdinary, token),
                  kLannixLoginOk);
        SignedIn();
    }
    // A fixture's own set-up, once the store is signed in.
    virtual void SignedIn() {}

    void Execute(const QString& sql) {
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        connection.ExecuteImmediate(sql);
        connection.Transaction().Commit();
        connection.Close();
    }

    [[nodiscard]] int Count(const QString& sql) {
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        int n = 0;
        {
            TFbQuery q(connection);
            q.SetSQL(sql);
            q.Open();
            n = q.Field(0).toInt();
        }
        connection.Close();
        return n;
    }

    QTemporaryDir dir_;
    QString path_;
    IPtr<ILannix> root_;
};
