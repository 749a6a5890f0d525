#pragma once

// The tag list and the tag providers for one article manager or one blog
// library. This unit uses only the shared contracts and the loader, so the
// blog-service library compiles it too. UI thread or the caller's worker;
// the list operations do not check the store's answer; the provider
// operations raise Exception with the resource library's error text.

#include "GistrelIntf.h"
#include "JebLibTypes.h"
#include "LannixPhotoIntf.h"

struct ILannix;

struct IVeyTaggingUtils : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{7100D175-BF87-418C-BF1B-B9D5583571DB}");

    virtual void GetTags(TVeyTagInfoArray& Tags) = 0;
    virtual void AddTag(const QString& Name) = 0;
    virtual void DeleteTag(const QString& Name) = 0;
    virtual void GetTagProviders(TVeyTagProviderArray& Providers) = 0;
    // A copy of every provider of each id, in the order of the ids.
    virtual void GetTagProvidersByIds(const TVeyIntegerArray& Ids,
                                      TVeyTagProviderArray& Providers) = 0;

protected:
    ~IVeyTaggingUtils() = default;
};

class TVeyTaggingUtils final : public TInterfacedObjectOf<IVeyTaggingUtils> {
public:
    // Binds the resource library itself; resources given (tests) are used
    // instead.
    explicit TVeyTaggingUtils(IPtr<ILannix> root, IPtr<IGistrel> resources = nullptr);
    ~TVeyTaggingUtils() override;

    void GetTags(TVeyTagInfoArray& Tags) override;
    void AddTag(const QString& Name) override;
    void DeleteTag(const QString& Name) override;
    void GetTagProviders(TVeyTagProviderArray& Providers) override;
    void GetTagProvidersByIds(const TVeyIntegerArray& Ids,
                              TVeyTagProviderArray& Providers) override;

private:
    IPtr<ILannix> root_;
    IPtr<IGistrel> resources_;
};
