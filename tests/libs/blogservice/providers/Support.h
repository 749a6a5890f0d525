#pragma once

// Brackel.so as the providers bind it, its process-wide settings, and the
// bench's roles named after the providers' host settings.

#include "Exception.h"
#include "JebHTTPIntf.h"
#include "Library.h"
#include "SiteReplay.h"
#include "TestHttpServer.h"
#include "VeyCommonParser.h"
#include "VeyProviderHosts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace providers_test {

inline const std::string kSite = "http://pages.sites.test";

inline HMODULE Brackel() {
    static const HMODULE module = LoadLibraryW(QStringLiteral("Brackel.so"));
    if (!module)
        throw Exception(QStringLiteral("Brackel.so cannot be loaded: ") + LastLibraryError());
    return module;
}

// The providers bind Brackel by name once the program has loaded it.
class TBrackelLoaded : public ::testing::Environment {
public:
    void SetUp() override { (void)Brackel(); }
};
inline ::testing::Environment* const brackelLoaded =
    ::testing::AddGlobalTestEnvironment(new TBrackelLoaded);

template <class T>
IPtr<T> FromBrackel(const char* getter) {
    const auto get = reinterpret_cast<void (*)(IInterface**)>(GetProcAddress(Brackel(), getter));
    IInterface* raw = nullptr;
    get(&raw);
    return IntfCast<T>(IPtr<IInterface>::Attach(raw));
}

inline IPtr<IJebHTTPSettings> Settings() {
    return FromBrackel<IJebHTTPSettings>("GetHTTPSettings");
}
inline IPtr<IJebHTTPCaller> NewCaller() {
    return FromBrackel<IJebHTTPCaller>("GetHTTPCaller");
}

inline std::string Std(const QString& text) {
    return text.toStdString();
}
inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

inline std::string Host(const char* role) {
    return Std(DefaultProviderHost(role));
}

inline TVeyExecutionStatusRec StatusOf(IVeyGeneral& client) {
    TVeyExecutionStatusRec status;
    client.GetExecutionStatus(status);
    return status;
}

inline TReplayExchange Get(const std::string& role, const std::string& target,
                           std::string body = std::string(), int status = 200) {
    TReplayExchange e;
    e.Role = role;
    e.Target = target;
    e.Body = std::move(body);
    e.Status = status;
    return e;
}

// Fixes the providers' clock and random numbers for one test and puts the
// real ones back.
class TFixedEnvironment {
public:
    explicit TFixedEnvironment(const QDateTime& now = QDateTime(QDate(2026, 5, 4), QTime(9, 30))) {
        previous_ = DefaultProviderEnvironment();
        TVeyProviderEnvironment fixed = previous_;
        fixed.Now = [now] { return now; };
        fixed.Random = [](uint32_t range) { return range / 2; };
        SetDefaultProviderEnvironment(fixed);
    }
    ~TFixedEnvironment() { SetDefaultProviderEnvironment(previous_); }

private:
    TVeyProviderEnvironment previous_;
};

}  // namespace providers_test
