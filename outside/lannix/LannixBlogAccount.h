#pragma once

#include "LannixBlogAccountIntf.h"
#include "LannixDomain.h"

class TLannixBlogAccount : public TInterfacedObjectOf<ILannixBlogAccount>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    // How the store keeps a user name: padded with the marker and enciphered
    // with the account id as the key.
    [[nodiscard]] static QString EncipherUserName(int32_t accountId, const QString& userName);

    bool GetWebDiaryAccount(uint8_t Kind, TJovBlogAccountInfoRec& Account) override;
    void GetWebDiaryAccountEx(uint8_t Kind, TJovBlogAccountInfoRec& Account,
                              TJovExecResultRec& Result) override;
    bool AccountExists(const QList<int32_t>& HostIds, const QString& UserName) override;
    void Reserved4() override {}
    void Reserved5() override {}
    void Reserved6() override {}
    void Reserved7() override {}
    void GetAccountPostCounts(TJovBlogAccountPostCountArray& Counts) override;
    void GetBlogPostCounts(int32_t AccountId, TJovBlogListPostCountArray& Counts) override;
    void SaveAccountWithBlogs(bool IsNew, TVeyBlogAccountCompleteInfoRec& Info,
                              TJovExecResultRec& Result) override;
    void Reserved11() override {}
    bool DeleteAccount(int32_t AccountId) override;
    void Reserved13() override {}
    void Reserved14() override {}
    bool UpdateAccountBasicInfo(int32_t AccountId, const QString& Name, const QString& UserName,
                                const QString& Password, const QString& Token,
                                const QString& TokenSecret) override;
    void OperationA(int32_t AccountId, int32_t HostId, TJovExecResultRec& Result) override;
    void OperationB(int32_t AccountId, int32_t NewMedia, TJovExecResultRec& Result) override;
    void OperationC(int32_t BlogId, int32_t AccountId, TJovExecResultRec& Result) override;
    void Reserved19() override {}
    void Reserved20() override {}
    void Reserved21() override {}
    void Reserved22() override {}
    void Reserved23() override {}
    void GetEncipheredUserName(int32_t AccountId, QString& UserName) override;
};
