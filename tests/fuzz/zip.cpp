// A zip archive as it arrives from a backup folder or a download: listed,
// then extracted into an empty folder, which is emptied again afterwards.
#include "FuzzInput.h"
#include "JebZipClass.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

struct TPlace {
    QTemporaryDir dir;
    QString archive = dir.filePath(QStringLiteral("fuzz.zip"));
    QString out = dir.filePath(QStringLiteral("out"));
};

TPlace& Place() {
    static TPlace place;
    return place;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every refused archive is logged; at fuzzing speed that is only noise.
    QLoggingCategory::setFilterRules(QStringLiteral("tarnwick.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TPlace& place = Place();
    {
        QFile file(place.archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(FuzzBytes(data, size));
    }
    auto zip = MakeInterfaced<TJebZipClass>();
    QStringList entries;
    (void)zip->ListEntries(place.archive, entries);
    QString folder = place.out;
    QDir().mkpath(folder);
    (void)zip->Unzip(place.archive, folder);
    // Nothing may land outside the destination.
    const QStringList beside =
        QDir(place.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (beside.size() != 2)
        std::abort();
    QDir(place.out).removeRecursively();
    return 0;
}
