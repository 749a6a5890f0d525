#pragma once

// A signed-in store with one account on the peer and its blog, kept apart
// from the blog library's headers (the two name a blog-list record alike).

#include "LannixIntf.h"

#include <QString>

struct TPublishStore {
    QString Path;
    TJovDBAuthenticateToken Token;
    int32_t BlogID = 0;
    IPtr<ILannix> Root;
};

// Copies the template store into folder, signs in and stores the account
// (its sign-in enciphered as the program stores it), the blog whose address
// is the peer's XML-RPC address, and articles 1 to articles.
[[nodiscard]] TPublishStore MakePublishStore(const QString& folder, const QString& xmlrpcURL,
                                             const QString& user, const QString& password,
                                             int articles);
