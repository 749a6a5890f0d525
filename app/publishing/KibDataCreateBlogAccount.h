#pragma once

// Writes a new or changed blog account with its blogs to the store through
// the database task layer, gives new blogs their own upload storage where
// the host allows it, checks for duplicate accounts and keeps the default
// credentials offered for new accounts. UI thread; holds no state between
// calls. Secrets go to the layer as typed; the layer enciphers them.

#include "DateTime.h"
#include "LannixBlogAccountIntf.h"
#include "LannixIntf.h"

#include <QList>
#include <QString>

// A blog as the server listed it, with the program's extra text and date.
struct TKibAddAccountBlogListInfoRec {
    TVeyBlogListInfoRec Blog;
    QString ExtraText;
    TDateTime Date = -70000.0;  // none
};
using TKibAddAccountBlogListInfoArray = QList<TKibAddAccountBlogListInfoRec>;

class TdmCreateBlogAccount {
public:
    // Without a root the program's store is used.
    explicit TdmCreateBlogAccount(IPtr<ILannix> root = {});

    // Stores the account and its blogs. The result is the layer's: a
    // refused write leaves Complete as built and AllStored as given.
    TJovExecResultRec SaveAccount(bool IsNew, const TJovBlogAccountInfoRec& Account,
                                  TVeyBlogAccountCompleteInfoRec& Complete,
                                  const TKibAddAccountBlogListInfoArray& Blogs, bool& AllStored);
    // Whether the user already has an account on one of the hosts.
    [[nodiscard]] bool AccountExists(const QList<int32_t>& HostIds, const QString& UserName);
    // The custom host stored with the API link; 0 when none.
    [[nodiscard]] int32_t FindCustomHost(const QString& Host, const QString& Path, int32_t Port,
                                         bool Https);
    // Stores a downloaded template; the catalogue and the blog tree then
    // know the blog has one. Nothing more when the store refuses it.
    void SaveBlogTemplate(int32_t BlogId, const QString& Template);
    void GetDefaultCredentials(QString& UserName, QString& Password);
    void SetDefaultCredentials(const QString& UserName, const QString& Password);

    // The web-diary account's id; its blogs take their kind from the
    // service's visibility byte.
    static constexpr int32_t kWebDiaryAccountId = 1;
    [[nodiscard]] static uint8_t BlogKind(int32_t AccountId, uint8_t Visibility);

private:
    [[nodiscard]] IPtr<ILannix> Root() const;
    IPtr<ILannix> root_;
};
