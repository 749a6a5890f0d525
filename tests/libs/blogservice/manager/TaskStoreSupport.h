#pragma once

// A copy of the test store for the task info tests: its one blog and its
// owner's sign-in.

#include "FbDatabase.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"
#include "VeyDBTaskInfo.h"

#include <gtest/gtest.h>

#include <QString>

// Account 3 ('acc', host 4) and its blog "Notes" under that id (server id
// srv-9), inside the connection's open transaction.
inline void InsertNotesBlog(TFbConnection& connection, int32_t blog) {
    connection.ExecuteImmediate(
        QStringLiteral("insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, "
                       "CVKDBA_CVKDBH_ID) values (3, 'acc', 4)"));
    connection.ExecuteImmediate(
        QStringLiteral("insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_URL, "
                       "CVKDBL_LIST_ID, CVKDBL_CVKDBA_ID) values (%1, 'Notes', "
                       "'http://127.0.0.1/notes', 'srv-9', 3)")
            .arg(blog));
}

// The store signed in to by its owner, and the task info over it.
inline void SignInTaskInfo(const QString& path, IPtr<TLannix>& root, IPtr<TVeyDBTaskInfo>& db) {
    root = MakeInterfaced<TLannix>();
    TJovDBAuthenticateToken token;
    ASSERT_EQ(root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                          kLannixLoginKindOrdinary, token),
              kLannixLoginOk);
    db = MakeInterfaced<TVeyDBTaskInfo>(IPtr<ILannix>(root.get()));
}
