// Puts the photo fixture into a store: photo_seed <store> [password] (an
// unprotected store by default). For
// walking the photo module in the program over a user's own store.
#include "KibDataTavrickDB.h"
#include "KibLibraryLoader.h"
#include "LannixTestStore.h"
#include "PhotoStore.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "photo_seed <store> [password]\n");
        return 2;
    }
    TLannixTestStore::LoadSystemService();
    (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
    auto database = std::make_unique<TdmTavrickDB>();
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (const int code = database->Login(
            path, argc > 2 ? QString::fromLocal8Bit(argv[2]) : TdmTavrickDB::DefaultPassword(),
            false);
        code != 0) {
        std::fprintf(stderr, "sign-in refused (%d)\n", code);
        return 1;
    }
    SetdmTavrickDB(std::move(database));
    TPhotoStore store;
    const bool seeded = store.Seed(QFileInfo(path).absolutePath());
    SetdmTavrickDB(nullptr);
    std::fprintf(stderr, seeded ? "seeded\n" : "not seeded\n");
    return seeded ? 0 : 1;
}
