#pragma once

#include "LannixIntf.h"

#include <memory>
#include <mutex>

class TFbConnection;
class TLannixSession;
struct TLannixProbe;

// The root of the layer. A root works on one store at a time: the one its
// Login signed in to, or the one of the token given to AttachToken. The
// domain getters live beside their domains, one file each.
class TLannix : public TInterfacedObjectOf<ILannix> {
public:
    TLannix() = default;
    ~TLannix() override;

    void GetMicroBlog(ILannixMicroBlog** result) override;
    void GetReserved2(IInterface** result) override;
    void GetNetworkTask(ILannixDBInfo** result) override;
    void GetOptions(ILannixOptions** result) override;
    void GetProxyServer(IVeyDBTaskProxyServer** result) override;
    void GetArticle(ILannixArticle** result) override;
    void GetCustomRules(ILannixCustomRules** result) override;
    void GetReserved8(IInterface** result) override;
    void GetMicroBlogAccount(ILannixMicroBlogAccount** result) override;
    void GetCustomHost(ILannixCustomHost** result) override;
    void GetBlogAccount(ILannixBlogAccount** result) override;
    void GetBlogList(ILannixBlogList** result) override;
    void GetReserved13(IInterface** result) override;
    void GetBlogPost(ILannixBlogPost** result) override;
    void GetReserved15(IInterface** result) override;
    void GetPhoto(IVeyDBTaskPhoto** result) override;
    void GetOnlineStorage(ILannixOnlineStorage** result) override;
    void GetRichContent(ILannixRichContent** result) override;
    void GetNote(ILannixNote** result) override;
    void GetScheduler(ILannixScheduler** result) override;
    bool IsPasswordProtected(const QString& FileName) override;
    uint8_t Login(const QString& FileName, const QString& Password, uint8_t Kind,
                  TJovDBAuthenticateToken& Token) override;
    uint8_t AttachToken(TJovDBAuthenticateToken& Token) override;

    // The store this root works on; null before a sign-in.
    [[nodiscard]] std::shared_ptr<TLannixSession> Session() const;

private:
    void Replace(std::shared_ptr<TLannixSession> session, QString ownKey);
    void Park(const QString& FileName, std::unique_ptr<TFbConnection> connection);
    [[nodiscard]] std::unique_ptr<TFbConnection> TakeParked(const QString& FileName);

    mutable std::mutex lock_;
    std::shared_ptr<TLannixSession> session_;
    QString ownKey_;  // the sign-in this root issued
    std::shared_ptr<TLannixProbe> probe_;
};

// Hands a domain object out through a getter's out parameter.
template <class Intf, class T>
void HandOutDomain(IPtr<T> domain, Intf** result) {
    *result = domain ? static_cast<Intf*>(domain.Detach()) : nullptr;
}
