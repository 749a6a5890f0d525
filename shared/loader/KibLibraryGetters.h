#pragma once

// The getters through which every deliverable binds the factory exports of
// the already loaded libraries. The interfaces are only declared here: each
// getter is instantiated where its caller has the interface's definition,
// and checks there that the interface's IID is the one it casts to.

#include "KibLibraryLoader.h"

#include <QString>
#include <concepts>
#include <cstdint>

struct ILannix;
struct IGistrel;
struct IJovDownloadManager;
struct IJebEncryptUtil;
struct IHarrowinIntf;
struct IEskrow;
struct IVeyPhotoEditorPreview;
struct IHolvane;
struct IVeyBlogManager;
struct IJebFTPWork;
struct IJebDownloadSourceCode;
struct IJebDownloadFile;
struct IVeyRuleManager;
struct IJebSystemManager;
struct IVeyPhotoManagerIntf;
struct IVeyMicroBlogManager;
struct IVeyHTMLBrowser;
struct IKibMicroBlogViewer;
struct IKibWebBrowser;
struct IJebZipClass;
struct IJovEditor;
struct IDunmere;
struct IJebTidyProcess;
struct IVeyHTMLExtendedProperties;
struct IVeyHTMLParser;
struct IVeyHTTPProxy;
struct IVeyFTPProxy;
struct IJebSystemUtil;
struct IJebSystemPath;
struct IJebClipboardUtils;
struct IVeyGetProxy;
struct TJovCreateInfoRec;
struct IKibMemoryStream;

inline constexpr TGUID IID_ILannix = TGUID::Literal("{3AA63817-CBCF-4011-A360-B0CAA3505590}");
inline constexpr TGUID IID_IGistrel = TGUID::Literal("{3CBEF818-F9F9-401E-9BD8-0789FF465991}");
inline constexpr TGUID IID_IJovDownloadManager =
    TGUID::Literal("{116582D0-1C91-4658-A65F-78D742425141}");
inline constexpr TGUID IID_IJebEncryptUtil =
    TGUID::Literal("{9AC3089A-AA80-4BA8-AE55-9751AD5627AB}");
inline constexpr TGUID IID_IHarrowinIntf = TGUID::Literal("{9AD315F4-EAE4-4419-BB4C-F94991A75DFD}");
inline constexpr TGUID IID_IEskrow = TGUID::Literal("{FBA57BF1-5FA2-4476-94F2-811052E94CA6}");
inline constexpr TGUID IID_IVeyPhotoEditorPreview =
    TGUID::Literal("{EF0357EE-E146-4A0E-A05E-873F143A0E04}");
inline constexpr TGUID IID_IHolvane = TGUID::Literal("{C04932BD-25CE-4D93-9EDD-DA8FB27FB11C}");
inline constexpr TGUID IID_IVeyBlogManager =
    TGUID::Literal("{C54F04E2-A3FD-49B3-B223-2C11D4CAAEE7}");
inline constexpr TGUID IID_IJebFTPWork = TGUID::Literal("{4E0CB396-CC75-4829-86AE-CC84221CFF17}");
inline constexpr TGUID IID_IJebDownloadSourceCode =
    TGUID::Literal("{03098E74-458C-4B01-BAFC-0867E9A56A32}");
inline constexpr TGUID IID_IJebDownloadFile =
    TGUID::Literal("{B34E0D83-49FF-4A5B-935F-4BB27A644ED3}");
inline constexpr TGUID IID_IVeyRuleManager =
    TGUID::Literal("{86008225-2176-4FEA-8CED-90E226A1136A}");
inline constexpr TGUID IID_IJebSystemManager =
    TGUID::Literal("{3825A2F5-82B8-43F4-804D-6D5245DDAD23}");
inline constexpr TGUID IID_IVeyPhotoManagerIntf =
    TGUID::Literal("{4E5956E7-DB83-4A64-8A57-F8D0C30EB762}");
inline constexpr TGUID IID_IVeyMicroBlogManager =
    TGUID::Literal("{2A13667D-A102-45FA-8ACF-3FB12C7B3190}");
// A cast to one must never pass for the other.
static_assert(!(IID_IVeyMicroBlogManager == IID_IJovDownloadManager));
inline constexpr TGUID IID_IVeyHTMLBrowser =
    TGUID::Literal("{6471E5BE-0917-43BD-BEDF-398253B14CAF}");
inline constexpr TGUID IID_IKibMicroBlogViewer =
    TGUID::Literal("{B23006FA-BB60-4EB3-8286-B9FAE6EDF435}");
inline constexpr TGUID IID_IKibWebBrowser =
    TGUID::Literal("{DABBC7BB-AB79-4C08-B3A7-43EA14CF6C31}");
inline constexpr TGUID IID_IJebZipClass = TGUID::Literal("{5E76D833-151A-46B6-A079-AD028CE2B31D}");
inline constexpr TGUID IID_IJovEditor = TGUID::Literal("{AC4B17F5-B82D-4D4F-BB47-7448F24398DB}");
inline constexpr TGUID IID_IDunmere = TGUID::Literal("{1183C617-16F3-4249-A4F1-5A23578D686B}");
inline constexpr TGUID IID_IJebTidyProcess =
    TGUID::Literal("{375F56A6-E635-4BFD-ACA9-731CAD08C606}");
inline constexpr TGUID IID_IVeyHTMLExtendedProperties =
    TGUID::Literal("{A7644877-A4CD-4F5D-A6BF-614647E8F5DE}");
inline constexpr TGUID IID_IVeyHTMLParser =
    TGUID::Literal("{78A12B79-08EA-4614-B22C-8E502F1A92B5}");
inline constexpr TGUID IID_IVeyHTTPProxy = TGUID::Literal("{1BB93477-6513-41DF-9E9B-FA1319CD64AF}");
inline constexpr TGUID IID_IVeyFTPProxy = TGUID::Literal("{E5360C61-C177-4695-8D87-E1791D0FB27B}");
inline constexpr TGUID IID_IJebSystemUtil =
    TGUID::Literal("{98100B9F-1776-46DA-BD03-C9F5BF01E79A}");
inline constexpr TGUID IID_IJebSystemPath =
    TGUID::Literal("{784091E8-BA62-4934-A279-955DADCE4661}");
inline constexpr TGUID IID_IJebClipboardUtils =
    TGUID::Literal("{73948CBF-08B3-4A50-A39E-D171B0B55B2E}");
inline constexpr TGUID IID_IVeyGetProxy = TGUID::Literal("{46E531C5-5835-434A-9B1C-5BCFC603D137}");

// Getter(IPtr<Intf>& result): binds Export of Library and casts the result.
#define TARNWICK_LIBRARY_GETTER(Getter, Intf, Library, Export)                                     \
    template <class I = Intf>                                                                      \
    requires std::same_as<I, Intf>                                                                 \
    void Getter(IPtr<I>& result) {                                                                 \
        static_assert(I::IID == IID_##Intf, #Intf " has another id than its getter");              \
        BindLibraryInterface(result, QStringLiteral(Library), QStringLiteral(Export), IID_##Intf); \
    }

TARNWICK_LIBRARY_GETTER(GetDBTask, ILannix, "Lannix.dll", "GetDBTask")
TARNWICK_LIBRARY_GETTER(GetSystemRes, IGistrel, "Gistrel.dll", "GetSystemRes")
TARNWICK_LIBRARY_GETTER(GetDownloadManager, IJovDownloadManager, "Brackel.dll",
                        "GetDownloadManager")
TARNWICK_LIBRARY_GETTER(GetEncryptUtil, IJebEncryptUtil, "Holvane.dll", "GetEncryptUtil")
TARNWICK_LIBRARY_GETTER(GetImageRes, IHarrowinIntf, "Harrowin.dll", "GetImageRes")
TARNWICK_LIBRARY_GETTER(GetPhotoEditorTask, IEskrow, "Eskrow.dll", "GetPhotoEditorTask")
TARNWICK_LIBRARY_GETTER(GetPhotoEditorTaskPreview, IVeyPhotoEditorPreview, "Eskrow.dll",
                        "GetPhotoEditorTaskPreview")
TARNWICK_LIBRARY_GETTER(GetSystemService, IHolvane, "Holvane.dll", "GetSystemService")
TARNWICK_LIBRARY_GETTER(GetBlogManager, IVeyBlogManager, "Oskelle.dll", "GetBlogManager")
TARNWICK_LIBRARY_GETTER(GetFTPWork, IJebFTPWork, "Brackel.dll", "GetFTPWork")
TARNWICK_LIBRARY_GETTER(GetSourceCode, IJebDownloadSourceCode, "Brackel.dll", "GetSourceCode")
TARNWICK_LIBRARY_GETTER(GetDownloadFile, IJebDownloadFile, "Brackel.dll", "GetDownloadFile")
TARNWICK_LIBRARY_GETTER(GetRuleManager, IVeyRuleManager, "Oskelle.dll", "GetRuleManager")
TARNWICK_LIBRARY_GETTER(GetSystemManager, IJebSystemManager, "Holvane.dll", "GetSystemManager")
TARNWICK_LIBRARY_GETTER(GetPhotoManager, IVeyPhotoManagerIntf, "Kordel.dll", "GetPhotoManager")
TARNWICK_LIBRARY_GETTER(GetMicroBlogManager, IVeyMicroBlogManager, "Quisset.dll",
                        "GetMicroBlogManager")
TARNWICK_LIBRARY_GETTER(GetHTMLBrowser, IVeyHTMLBrowser, "Fenwyr.dll", "GetHTMLBrowser")
TARNWICK_LIBRARY_GETTER(GetMicroBlogViewer, IKibMicroBlogViewer, "Fenwyr.dll", "GetMicroBlogViewer")
TARNWICK_LIBRARY_GETTER(GetWebBrowser, IKibWebBrowser, "Fenwyr.dll", "GetWebBrowser")
TARNWICK_LIBRARY_GETTER(GetZipClass, IJebZipClass, "Holvane.dll", "GetZipClass")
TARNWICK_LIBRARY_GETTER(GetHTMLTask, IDunmere, "Dunmere.dll", "GetHTMLTask")
TARNWICK_LIBRARY_GETTER(GetTidyProcess, IJebTidyProcess, "Dunmere.dll", "GetTidyProcess")
TARNWICK_LIBRARY_GETTER(GetHTMLExtendedProperties, IVeyHTMLExtendedProperties, "Dunmere.dll",
                        "GetHTMLExtendedProperties")
TARNWICK_LIBRARY_GETTER(GetHTMLParser, IVeyHTMLParser, "Dunmere.dll", "GetHTMLParser")
TARNWICK_LIBRARY_GETTER(GetHTTPProxy, IVeyHTTPProxy, "Brackel.dll", "GetHTTPProxy")
TARNWICK_LIBRARY_GETTER(GetFTPProxy, IVeyFTPProxy, "Brackel.dll", "GetFTPProxy")
TARNWICK_LIBRARY_GETTER(GetSystemUtil, IJebSystemUtil, "Holvane.dll", "GetSystemUtil")
TARNWICK_LIBRARY_GETTER(GetSystemPath, IJebSystemPath, "Holvane.dll", "GetSystemPath")
TARNWICK_LIBRARY_GETTER(GetClipboardUtils, IJebClipboardUtils, "Holvane.dll", "GetClipboardUtils")
TARNWICK_LIBRARY_GETTER(GetProxy, IVeyGetProxy, "Holvane.dll", "GetProxy")

#undef TARNWICK_LIBRARY_GETTER

// The folder controller's binding: the master folder is set on the
// process-wide service before any folder is asked for.
template <class I = IHolvane>
requires std::same_as<I, IHolvane>
void GetProductSystemService(IPtr<I>& result, const QString& masterFolder) {
    GetSystemService(result);
    if (result)
        result->SetMasterFolder(masterFolder);
}

namespace KibLibraryGetters_p {

// Packs the six font fields and the content into the editor's creation
// record and hands it to the editor's Initialize.
template <class I, class CreateInfo, class Stream>
void InitializeEditor(IPtr<I>& result, const QString& shownName, int32_t shownSize,
                      int32_t shownColor, const QString& storedName, int32_t storedSize,
                      int32_t storedColor, Stream* content) {
    if (!result)
        return;
    CreateInfo info;
    info.DefaultFont.ShownFont.Name = shownName;
    info.DefaultFont.ShownFont.Size = shownSize;
    info.DefaultFont.ShownFont.Color = shownColor;
    info.DefaultFont.StoredFont.Name = storedName;
    info.DefaultFont.StoredFont.Size = storedSize;
    info.DefaultFont.StoredFont.Color = storedColor;
    info.IntroImageStream = content ? content->GetStream() : nullptr;
    result->Initialize(info);
}

}  // namespace KibLibraryGetters_p

// A new HTML editor of Fenwyr, initialised with the fonts and the content.
template <class I = IJovEditor, class CreateInfo = TJovCreateInfoRec,
          class Stream = IKibMemoryStream>
requires std::same_as<I, IJovEditor>
void CreateHTMLEditor(IPtr<I>& result, const QString& shownName, int32_t shownSize,
                      int32_t shownColor, const QString& storedName, int32_t storedSize,
                      int32_t storedColor, Stream* content) {
    static_assert(I::IID == IID_IJovEditor);
    BindLibraryInterface(result, QStringLiteral("Fenwyr.dll"), QStringLiteral("GetHTMLEditor"),
                         IID_IJovEditor);
    KibLibraryGetters_p::InitializeEditor<I, CreateInfo>(
        result, shownName, shownSize, shownColor, storedName, storedSize, storedColor, content);
}

// The word-processor library is never loaded; the getter fails as any
// getter of a library that is not loaded.
template <class I = IJovEditor, class CreateInfo = TJovCreateInfoRec,
          class Stream = IKibMemoryStream>
requires std::same_as<I, IJovEditor>
void GetRichEditor(IPtr<I>& result, const QString& shownName, int32_t shownSize, int32_t shownColor,
                   const QString& storedName, int32_t storedSize, int32_t storedColor,
                   Stream* content) {
    static_assert(I::IID == IID_IJovEditor);
    BindLibraryInterface(result, QStringLiteral("Quorlin.dll"), QStringLiteral("GetRichEditor"),
                         IID_IJovEditor);
    KibLibraryGetters_p::InitializeEditor<I, CreateInfo>(
        result, shownName, shownSize, shownColor, storedName, storedSize, storedColor, content);
}

// Lets the HTML editor library build its converters once; the editor is
// released afterwards.
template <class I = IJovEditor>
requires std::same_as<I, IJovEditor>
void PrepareHTMLEditor() {
    static_assert(I::IID == IID_IJovEditor);
    IPtr<I> editor;
    BindLibraryInterface(editor, QStringLiteral("Fenwyr.dll"), QStringLiteral("GetHTMLEditor"),
                         IID_IJovEditor);
    if (editor)
        editor->Prepare();
}
