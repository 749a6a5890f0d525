#pragma once

#include "GistrelIntf.h"

class TGistrel : public TInterfacedObjectOf<IGistrel> {
public:
    bool GetPingServiceProviders(TVeyPingServiceProviderArray& Providers,
                                 QString& ErrorText) override;
};
