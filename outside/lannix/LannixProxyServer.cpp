#include "LannixProxyServer.h"

#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixOptions.h"
#include "LannixQuery.h"
#include "LannixRoot.h"

namespace {

struct TProtocolStore {
    const char* UseOption;
    int32_t RowId;
};

TProtocolStore StoreOf(TLannixProxyServer::Protocol protocol) {
    switch (protocol) {
        case TLannixProxyServer::Protocol::HTTP:
            return {"USEHTTP", -1};
        case TLannixProxyServer::Protocol::HTTPS:
            return {"USEHTTPS", -2};
        case TLannixProxyServer::Protocol::FTP:
            break;
    }
    return {"USEFTP", -3};
}

// The port column is a signed 16-bit number: ports above 32767 keep their
// bit pattern.
int32_t PortToColumn(int32_t port) {
    return static_cast<int16_t>(static_cast<uint16_t>(port));
}

int32_t PortFromColumn(int32_t value) {
    return static_cast<uint16_t>(static_cast<int16_t>(value));
}

}  // namespace

void TLannix::GetProxyServer(IVeyDBTaskProxyServer** result) {
    const auto session = Session();
    HandOutDomain<IVeyDBTaskProxyServer>(
        session ? MakeInterfaced<TLannixProxyServer>(session) : nullptr, result);
}

void TLannixProxyServer::Get(Protocol protocol, uint8_t& UseKind, TVeyProxyInfoRec& Proxy,
                             TJovExecResultRec& Result) {
    UseKind = kVeyProxyUseNone;
    Proxy = TVeyProxyInfoRec{};
    const TProtocolStore store = StoreOf(protocol);
    Run(Result, [&](TFbConnection& c) {
        UseKind = static_cast<uint8_t>(
            LannixOptionRows::ReadInt(c, QString::fromLatin1(store.UseOption)).value_or(0));
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral("select CVKDPS_HOST, CVKDPS_PORT, CVKDPS_BASICAUTH, CVKDPS_USERNAME, "
                           "CVKDPS_PASSWORD, CVKDPS_USE_SOCKS from JEB_VKD_PROXY_SERVER where "
                           "CVKDPS_ID = :ID"),
            {{"ID", store.RowId}});
        if (q.Eof())
            return;
        Proxy.Host = q.FieldByName(QStringLiteral("CVKDPS_HOST")).toString();
        Proxy.Port = PortFromColumn(q.FieldByName(QStringLiteral("CVKDPS_PORT")).toInt());
        Proxy.NeedAuthentication =
            q.FieldByName(QStringLiteral("CVKDPS_BASICAUTH")).toString() == QLatin1String("Y");
        Proxy.UserName = q.FieldByName(QStringLiteral("CVKDPS_USERNAME")).toString();
        const QString cipher = q.FieldByName(QStringLiteral("CVKDPS_PASSWORD")).toString();
        if (!cipher.isEmpty() && !PassKey().isEmpty())
            Proxy.Password = LannixCipher::Decrypt(cipher, PassKey());
        Proxy.ProxyType =
            static_cast<uint8_t>(q.FieldByName(QStringLiteral("CVKDPS_USE_SOCKS")).toInt());
    });
}

void TLannixProxyServer::Set(Protocol protocol, uint8_t UseKind, const TVeyProxyInfoRec& Proxy) {
    const TProtocolStore store = StoreOf(protocol);
    (void)Run([&](TFbConnection& c) {
        if (!Proxy.Password.isEmpty() && PassKey().isEmpty())
            throw ELannixError(QStringLiteral("The journal has no pass key."));
        LannixOptionRows::WriteInt(c, QString::fromLatin1(store.UseOption), UseKind);
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "update or insert into JEB_VKD_PROXY_SERVER (CVKDPS_ID, CVKDPS_HOST, CVKDPS_PORT, "
                "CVKDPS_BASICAUTH, CVKDPS_USERNAME, CVKDPS_PASSWORD, CVKDPS_USE_SOCKS) values "
                "(:ID, "
                ":HOST, :PORT, :BASICAUTH, :USERNAME, :PASSWORD, :USE_SOCKS) matching (CVKDPS_ID)"),
            {{"ID", store.RowId},
             {"HOST", Proxy.Host},
             {"PORT", PortToColumn(Proxy.Port)},
             {"BASICAUTH", Proxy.NeedAuthentication ? QStringLiteral("Y") : QStringLiteral("N")},
             {"USERNAME", Proxy.UserName},
             {"PASSWORD", Proxy.Password.isEmpty()
                              ? QString()
                              : LannixCipher::Encrypt(Proxy.Password, PassKey())},
             {"USE_SOCKS", static_cast<int32_t>(Proxy.ProxyType)}});
    });
}

void TLannixProxyServer::GetHTTPProxy(uint8_t& UseKind, TVeyProxyInfoRec& Proxy,
                                      TJovExecResultRec& Result) {
    Get(Protocol::HTTP, UseKind, Proxy, Result);
}

void TLannixProxyServer::GetHTTPSProxy(uint8_t& UseKind, TVeyProxyInfoRec& Proxy,
                                       TJovExecResultRec& Result) {
    Get(Protocol::HTTPS, UseKind, Proxy, Result);
}

void TLannixProxyServer::GetFTPProxy(uint8_t& UseKind, TVeyProxyInfoRec& Proxy,
                                     TJovExecResultRec& Result) {
    Get(Protocol::FTP, UseKind, Proxy, Result);
}

void TLannixProxyServer::SetHTTPProxy(uint8_t UseKind, const TVeyProxyInfoRec& Proxy) {
    Set(Protocol::HTTP, UseKind, Proxy);
}

void TLannixProxyServer::SetHTTPSProxy(uint8_t UseKind, const TVeyProxyInfoRec& Proxy) {
    Set(Protocol::HTTPS, UseKind, Proxy);
}

void TLannixProxyServer::SetFTPProxy(uint8_t UseKind, const TVeyProxyInfoRec& Proxy) {
    Set(Protocol::FTP, UseKind, Proxy);
}
