// The hosted web-diary account among the blog accounts.

#include "FbDatabase.h"
#include "LannixBlogAccount.h"
#include "LannixCipher.h"
#include "LannixQuery.h"

namespace {

// The account is found by this fixed id together with the host id, so another account that happens
// to have id 1 is not taken for it.
constexpr int32_t kWebDiaryAccountId = 1;
constexpr int32_t kWebDiaryHostId = 89;

}  // namespace

void TLannixBlogAccount::GetWebDiaryAccountEx(uint8_t Kind, TJovBlogAccountInfoRec& Account,
                                              TJovExecResultRec& Result) {
    TJovBlogAccountInfoRec read;
    bool found = false;
    Run(Result, [&](TFbConnection& c) {
        // Any other kind leaves found false and ends in the "no account" result below.
        if (Kind != 1)
            return;
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral(
                     "select CVKDBA_NAME, CVKDBA_USER_NAME, CVKDBA_PASSWORD, CVKDBA_CVKDBH_ID from "
                     "JEB_VKD_BLOG_ACCOUNT where CVKDBA_ID = :ID and CVKDBA_CVKDBH_ID = :HOST"),
                 {{"ID", kWebDiaryAccountId}, {"HOST", kWebDiaryHostId}});
        if (q.Eof())
            return;
        read.Id = kWebDiaryAccountId;
        read.Name = q.Field(0).toString();
        // The user name is deciphered with the account id as text, here "1", while the password
        // needs the session's pass key.
        QString user =
            LannixCipher::Decrypt(q.Field(1).toString(), QString::number(kWebDiaryAccountId));
        user.remove(QString::fromLatin1(kBlogUserNameMarker));
        read.UserName = user;
        read.Password = q.Field(2).isNull()
                            ? QString()
                            : LannixCipher::Decrypt(q.Field(2).toString(), PassKey());
        read.HostId = q.Field(3).toInt();
        // An account without a user name counts as missing.
        found = !read.UserName.isEmpty();
    });
    // An error reported by Run goes out unchanged.
    if (Result.Result != 0)
        return;
    if (!found) {
        Result.Result = 1;
        Result.Error.ErrorMessage = QStringLiteral("There is no web diary account.");
        return;
    }
    // Reached only on success; otherwise the caller's record keeps its contents.
    Account = read;
}

bool TLannixBlogAccount::GetWebDiaryAccount(uint8_t Kind, TJovBlogAccountInfoRec& Account) {
    TJovExecResultRec result;
    GetWebDiaryAccountEx(Kind, Account, result);
    return result.Result == 0;
}
