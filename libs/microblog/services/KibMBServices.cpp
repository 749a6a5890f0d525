#include "KibMBServices.h"

#include "KibMBBasicAuthServices.h"
#include "KibMBPlurkService.h"
#include "KibMBQQService.h"
#include "KibMBRenrenService.h"
#include "KibMBSinaServices.h"
#include "KibMBSohuService.h"
#include "KibMBTwitterLikeServices.h"
#include "KibMicroBlogCommonApiIntf.h"

#include <iterator>

namespace {

class TKibMBUnknownService final : public TKibMBService {
public:
    TKibMBUnknownService() : TKibMBService(0) {}

    std::span<const TKibMBURLCellRec> Cells() const override { return {}; }
};

const TKibMBTwitterService twitter;
const TKibMBJiwaiService jiwai;
const TKibMBFanfouService fanfou;
const TKibMBZuosaService zuosa;
const TKibMBMinicloudService minicloud(kKibMBMinicloud);
const TKibMBMinicloudService minicloud2(kKibMBMinicloud2);
const TKibMBFollow5Service follow5;
const TKibMBSinaService sina(kKibMBSina);
const TKibMBSinaService sina2(kKibMBSina2);
const TKibMBQQService qq;
const TKibMBNetEaseService netEase;
const TKibMBSohuService sohu;
const TKibMBPlurkService plurk;
const TKibMBEmoticonsOnlyService emoticonsOnly;
const TKibMBRenrenService renren;
const TKibMBUnknownService unknown;

const TKibMBService* const kServices[] = {
    &twitter, &jiwai, &fanfou,  &zuosa, &minicloud, &minicloud2,    &follow5, &sina,
    &sina2,   &qq,    &netEase, &sohu,  &plurk,     &emoticonsOnly, &renren,
};

const TKibMBService* const kOffered[] = {
    &twitter, &sina2, &qq, &netEase, &sohu, &fanfou, &minicloud, &minicloud2, &sina, &renren,
};

// The protocols rank below the table and cannot name it: each service's
// quirks are handed down to them here.
[[maybe_unused]] const bool quirksRegistered = [] {
    for (const TKibMBService* service : kServices)
        RegisterKibMBQuirks(service->Type(), service->ProtocolQuirks());
    return true;
}();

static_assert(std::size(kServices) == kKibMBServiceCount,
              "kKibMBServiceCount counts the rows of the service table");

}  // namespace

std::span<const TKibMBService* const> KibMBServices() {
    return kServices;
}

std::span<const TKibMBService* const> KibMBOfferedServices() {
    return kOffered;
}

const TKibMBService* FindKibMBService(int32_t type) {
    for (const TKibMBService* service : kServices)
        if (service->Type() == type)
            return service;
    return nullptr;
}

const TKibMBService& KibMBService(int32_t type) {
    const TKibMBService* service = FindKibMBService(type);
    return service ? *service : unknown;
}
