// The exports of Pimbrel.mtkx. Nothing thrown inside crosses them: a
// failure is logged and answered with an empty result name, which the host
// takes as nothing to apply.

#include "Exception.h"
#include "Export.h"
#include "JebPluginIntf.h"
#include "PimbrelCatalogue.h"
#include "PimbrelEffectList.h"
#include "PimbrelEffects.h"
#include "PimbrelFiles.h"
#include "PimbrelLog.h"
#include "Watermark.h"

#include <dlfcn.h>
#include <QFileInfo>
#include <optional>

namespace {

// "Pimbrel.ini" beside the library.
QString SettingsFile() {
    // The address of a function in this library makes dladdr report the library's path rather than
    // the host's. Pimbrel.mtkx leads to Pimbrel.ini in the same folder; a failed lookup gives an
    // empty path.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&SettingsFile), &info) == 0 || !info.dli_fname)
        return {};
    const QFileInfo library(QString::fromLocal8Bit(info.dli_fname));
    return library.absolutePath() + u'/' + library.completeBaseName() + QStringLiteral(".ini");
}

template <class Effect>
void RunEffect(const char* name, TJebPluginPictureRec* result, const char16_t* fileName,
               int32_t width, int32_t height, Effect&& effect) noexcept {
    if (!result) {
        qCWarning(lcPimbrel, "%s called without a result", name);
        return;
    }
    try {
        // A missing name is thrown so that it ends in the same logged, empty-name answer as a
        // failing effect.
        if (!fileName || !*fileName)
            throw Exception(QStringLiteral("No picture given"));
        const TPimbrelPicture input{QString::fromUtf16(fileName), width, height};
        const std::optional<TPimbrelPicture> output = effect(input);
        // An effect that returns nothing leaves the record just as the host passed it, unlike a
        // failure, which empties the name.
        if (!output)
            return;
        // output is destroyed on return, so the record needs a kept copy of the name.
        result->FileName = KeepText(output->FileName);
        result->Width = output->Width;
        result->Height = output->Height;
        return;
    } catch (const std::exception& error) {
        qCWarning(lcPimbrel, "%s failed: %s", name, error.what());
    } catch (...) {
        qCWarning(lcPimbrel, "%s failed with an unknown exception", name);
    }
    // Reached only after an exception; Width and Height keep what they held.
    result->FileName = KeepText(QString());
}

}  // namespace

TARNWICK_EXPORT void DescribePlugin(TBukPluginInfoRec* info) {
    if (!info)
        return;
    try {
        DescribePimbrel(*info, SettingsFile());
    } catch (const std::exception& error) {
        qCWarning(lcPimbrel, "DescribePlugin failed: %s", error.what());
    } catch (...) {
        qCWarning(lcPimbrel, "DescribePlugin failed with an unknown exception");
    }
}

TARNWICK_EXPORT void RegisterFunctionNames(TJebFunctionDescriptorRec* entry, int32_t category,
                                           int32_t index) {
    if (!entry)
        return;
    try {
        DescribeFunction(*entry, category, index);
    } catch (const std::exception& error) {
        qCWarning(lcPimbrel, "RegisterFunctionNames failed: %s", error.what());
        // DescribeFunction sets Name before it prepares the icons, so a later exception could
        // leave a half-filled entry with a name. Clearing it marks the entry as absent.
        entry->Name = nullptr;
    } catch (...) {
        qCWarning(lcPimbrel, "RegisterFunctionNames failed with an unknown exception");
        entry->Name = nullptr;
    }
}

// The parameter is called editor_ because one called editor would also replace the name of the
// constant declared below, which call refers to. Effects that ignore the constant need
// maybe_unused.
#define PIMBREL_EXPORT(name, editor_, call)                                            \
    TARNWICK_EXPORT void name(TJebPluginPictureRec* result, const char16_t* fileName,  \
                              int32_t width, int32_t height) {                         \
        RunEffect(#name, result, fileName, width, height,                              \
                  [](const TPimbrelPicture& input) -> std::optional<TPimbrelPicture> { \
                      [[maybe_unused]] constexpr bool editor = editor_;                \
                      return call;                                                     \
                  });                                                                  \
    }
// NoBorder yields Text_NoBorder with editor true and Photo_NoBorder with editor false. The group
// argument is dropped, so kBorder and its like need not exist here.
#define PIMBREL_EXPORT_BOTH(suffix, caption, hint, group, opensGroup, call) \
    PIMBREL_EXPORT(Text_##suffix, true, call)                               \
    PIMBREL_EXPORT(Photo_##suffix, false, call)
#define PIMBREL_EXPORT_EDITOR(suffix, caption, hint, icon, call) \
    PIMBREL_EXPORT(Text_##suffix, true, call)

// Expands to 24 exports: 11 effects twice and the two rotations once. Their names match the
// catalogue's strings because both are built from the same suffixes.
PIMBREL_EFFECTS(PIMBREL_EXPORT_BOTH, PIMBREL_EXPORT_EDITOR)
