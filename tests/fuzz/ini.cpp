// An INI file as it lies on disk (settings, account lists, templates):
// read every section and value, then change one and read it back.
#include "FuzzInput.h"
#include "IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

const QString& FilePath() {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile file(FilePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(FuzzBytes(data, size));
    }
    TIniFile ini(FilePath());
    const QStringList sections = ini.ReadSections();
    for (const QString& section : sections) {
        for (const QString& key : ini.ReadSection(section)) {
            (void)ini.ReadString(section, key, {});
            (void)ini.ReadInteger(section, key, -1);
            (void)ini.ReadBool(section, key, false);
            (void)ini.ReadFloat(section, key, 0.5);
        }
        (void)ini.ReadSectionValues(section);
    }
    // A write keeps every other line, and what is written reads back.
    const QString section = sections.isEmpty() ? QStringLiteral("Fuzz") : sections.first();
    if (!ini.WriteString(section, QStringLiteral("FuzzKey"), QStringLiteral("value")))
        return 0;
    if (ini.ReadString(section, QStringLiteral("FuzzKey"), {}) != QStringLiteral("value"))
        std::abort();
    (void)ini.DeleteKey(section, QStringLiteral("FuzzKey"));
    (void)ini.EraseSection(section);
    return 0;
}
