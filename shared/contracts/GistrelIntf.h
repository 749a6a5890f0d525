#pragma once

// The system-resource library: built-in tables of the program.

#include "Interfaces.h"

#include <QList>
#include <QString>
#include <cstdint>

struct TVeyPingServiceProviderRec {
    int32_t Id = 0;
    QString Name;
    QString Link;  // the service's ping address
    uint8_t ServiceType = 0;
    uint8_t ShowDefault = 0;
};
using TVeyPingServiceProviderArray = QList<TVeyPingServiceProviderRec>;

struct IGistrel : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{3CBEF818-F9F9-401E-9BD8-0789FF465991}");

    // False when the table cannot be given; ErrorText says why.
    virtual bool GetPingServiceProviders(TVeyPingServiceProviderArray& Providers,
                                         QString& ErrorText) = 0;

protected:
    ~IGistrel() = default;
};
