// The publish options of the blog library, one stored option each.
#include "FbDatabase.h"
#include "LannixOptions.h"

namespace {

const QString kPublishOptionCodes[5] = {
    QStringLiteral("PUBLISH_PASS_A"),  QStringLiteral("PUBLISH_UTC"),
    QStringLiteral("PUBLISH_NO_DATE"), QStringLiteral("PUBLISH_NOW"),
    QStringLiteral("PUBLISH_PASS_B"),
};

}  // namespace

void TLannixOptions::GetPublishOptions(std::array<uint8_t, 5>& Options) {
    Options.fill(0);
    (void)Run([&](TFbConnection& c) {
        for (size_t i = 0; i < Options.size(); ++i)
            Options[i] = static_cast<uint8_t>(
                LannixOptionRows::ReadInt(c, kPublishOptionCodes[i]).value_or(0));
    });
}
