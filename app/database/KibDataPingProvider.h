#pragma once

#include "DataSet.h"
#include "GistrelIntf.h"
#include "JebLibTypes.h"

#include <functional>
#include <memory>

struct TKibPingProviderInfoRec {
    int32_t Id = 0;
    QString Name;
    QString Link;
};
using TKibPingProviderInfoArray = QList<TKibPingProviderInfoRec>;

// Where the built-in ping services come from: false with an error text when
// they cannot be had. The default asks the system-resource library.
using TKibPingProviderSource =
    std::function<bool(TVeyPingServiceProviderArray& providers, QString& errorText)>;

// The known weblog ping services, marked with the user's choice.
class TdmPingProvider {
public:
    explicit TdmPingProvider(TKibPingProviderSource source = {});
    ~TdmPingProvider();
    TdmPingProvider(const TdmPingProvider&) = delete;
    TdmPingProvider& operator=(const TdmPingProvider&) = delete;

    void LoadBuiltInProviders();
    void ApplyChosenProviders();
    void SetAllShown(bool Value);
    void GetShownProviders(TKibPingProviderInfoArray& Providers);
    void GetShownProviderIds(TVeyIntegerArray& Ids);

    TClientDataSet cdsPingProviders{QStringLiteral("cdsPingProviders")};
    TClientDataSet cdsPingProvidersClone{QStringLiteral("cdsPingProvidersClone")};

private:
    TKibPingProviderSource source_;
};

[[nodiscard]] TdmPingProvider* dmPingProvider();
void SetdmPingProvider(std::unique_ptr<TdmPingProvider> module);
