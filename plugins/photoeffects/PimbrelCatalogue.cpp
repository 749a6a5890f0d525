/*
 * Answers the host's two questions, who the plug-in is and which entry stands at a given index, by
 * filling in the host's records. The entries come from PIMBREL_EFFECTS, expanded once into
 * kFunctions, so list order is index order. The records hold bare pointers: they get either
 * literals or strings passed through KeepText, so the texts stay valid after the call returns.
 */
#include "PimbrelCatalogue.h"

#include "Exception.h"
#include "IniFile.h"
#include "JebPluginIntf.h"
#include "PimbrelEffectList.h"
#include "PimbrelFiles.h"
#include "PimbrelLog.h"

#include <QFile>
#include <iterator>

namespace {

// The editor and the photo window know a group by separate ids; Watermark has the same id for
// both.
struct TGroup {
    const char16_t* EditorId;
    const char16_t* PhotoId;
    const char16_t* Caption;
    const char16_t* Hint;
    const char* Icon;
};

const TGroup kBorder{u"04A0A9D5-2BD4-44C3-93BC-8CF228D03F02",
                     u"03E1DF91-7794-42DC-A2BC-5972D11B0937", u"Border Effect",
                     u"Apply various border effects to selected image", "InstantPhoto"};
const TGroup kFilter{u"B07BD5C3-579F-4D8A-9E5C-C631B128E7C9",
                     u"2D612550-1AB9-4652-90C4-7512A2E1BB83", u"Filter Effect",
                     u"Apply various filter effects to selected image", "Filter"};
const TGroup kWatermark{u"4FB2DB00-7676-4CD7-A74D-93773B75BC05",
                        u"4FB2DB00-7676-4CD7-A74D-93773B75BC05", u"Watermark",
                        u"Add watermark to selected image", "Watermark"};

struct TFunction {
    const char16_t* EditorName;
    const char16_t* PhotoName;  // nil: the article editor's only
    const char16_t* Caption;
    const char16_t* Hint;
    const TGroup* Group;
    bool OpensGroup;
    const char* Icon;  // for entries outside a group
};

// The call argument is dropped here, so the drawing functions need no declaration in this file;
// group turns into the address of one of the constants above.
#define PIMBREL_CATALOGUE_BOTH(suffix, caption, hint, group, opensGroup, call) \
    {u"Text_" #suffix, u"Photo_" #suffix, caption, hint, &group, opensGroup, nullptr},
#define PIMBREL_CATALOGUE_EDITOR(suffix, caption, hint, icon, call) \
    {u"Text_" #suffix, nullptr, caption, hint, nullptr, false, icon},

// Eleven entries serve both categories and the two editor-only rotations come last, at indexes 11
// and 12, so the photo names have no gap before their end.
const TFunction kFunctions[] = {PIMBREL_EFFECTS(PIMBREL_CATALOGUE_BOTH, PIMBREL_CATALOGUE_EDITOR)};

#undef PIMBREL_CATALOGUE_BOTH
#undef PIMBREL_CATALOGUE_EDITOR

// Writes the icon of the given size and hands out its path; nil when it
// cannot be written, so the host shows the entry without it.
const char16_t* WriteIcon(const char* icon, int size) {
    // "Filter" at size 16 becomes "Filter16.png", the name of both the resource and the written
    // file.
    const QString name = QString::fromLatin1(icon) + QString::number(size) + QStringLiteral(".png");
    QFile resource(QStringLiteral(":/pimbrel/") + name);
    try {
        if (!resource.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("The icon %1 is missing").arg(name));
        return KeepText(WritePimbrelFile(name, resource.readAll()));
    } catch (const std::exception& error) {
        qCWarning(lcPimbrel) << "Icon not written:" << error.what();
        return nullptr;
    }
}

void SetIcons(const char* icon, const char16_t*& small, const char16_t*& large) {
    small = WriteIcon(icon, 16);
    large = WriteIcon(icon, 32);
}

}  // namespace

void DescribePimbrel(TBukPluginInfoRec& info, const QString& settingsFile) {
    const TIniFile settings(settingsFile);
    const QString section = QStringLiteral("Description");
    info.ContractVersion = kJebPluginContractVersion;
    info.Description = u"Plugin Demo - Photo Effects";
    info.Developer = KeepText(settings.ReadString(section, QStringLiteral("Developer"), {}));
    info.WebSite = KeepText(settings.ReadString(section, QStringLiteral("WebSite"), {}));
    info.Version = u"1.0";
}

void DescribeFunction(TJebFunctionDescriptorRec& entry, int32_t category, int32_t index) {
    const bool photo = category == kJebPluginPhotoEffect;
    if ((category != kJebPluginEditorEffect && !photo) || index < 0 ||
        index >= int32_t(std::size(kFunctions))) {
        entry.Name = nullptr;
        return;
    }
    const TFunction& function = kFunctions[index];
    entry.Name = photo ? function.PhotoName : function.EditorName;
    // Index 11 in the photo category ends here: the rotation has no photo name, so the entry reads
    // as absent and its other fields are not touched.
    if (!entry.Name)
        return;
    entry.Caption = function.Caption;
    entry.Hint = function.Hint;
    entry.Flag1 = 1;
    entry.Flag2 = 1;
    entry.Reserved = 1;
    if (function.Icon)
        SetIcons(function.Icon, entry.Icon, entry.LargeIcon);
    if (!function.Group)
        return;
    entry.GroupId = photo ? function.Group->PhotoId : function.Group->EditorId;
    // Only the entry that opens a group carries the group's caption, hint and icons. AddPhotoFrame
    // gets just the id, which ties it to the group NoBorder opened.
    if (!function.OpensGroup)
        return;
    entry.GroupCaption = function.Group->Caption;
    entry.GroupHint = function.Group->Hint;
    SetIcons(function.Group->Icon, entry.GroupIcon, entry.GroupLargeIcon);
}
