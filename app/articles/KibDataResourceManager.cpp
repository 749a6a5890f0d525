/*
 * Supplies built-in pictures, provider lists and cache folder paths through the interfaces of
 * three DLLs. The constructor binds each interface once, so a DLL loaded afterwards stays unused
 * by that object, and the methods test the pointer they need before calling through it. The shared
 * instance lives in gManager and is replaced through SetdmResourceManager.
 */
#include "KibDataResourceManager.h"

#include "CoreLog.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"
#include "Library.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace {

std::unique_ptr<TdmResourceManager> gManager;

// Binds a library's interface when the library is loaded; nil otherwise.
template <class I, class F>
IPtr<I> Bind(const char* fileName, F getter) {
    // GetModuleHandleW finds only a DLL that is already in the process; it neither loads it nor
    // adds a reference. A getter that throws is logged, so one failing library does not stop the
    // manager from being built.
    IPtr<I> result;
    if (!GetModuleHandleW(QString::fromLatin1(fileName)))
        return result;
    try {
        getter(result);
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "binding" << fileName << "failed:" << e.what();
    }
    return result;
}

}  // namespace

TdmResourceManager* dmResourceManager() {
    return gManager.get();
}

void SetdmResourceManager(std::unique_ptr<TdmResourceManager> manager) {
    // The new manager is in place before the old one is destroyed, so anything that calls
    // dmResourceManager() during that destruction gets the new pointer, or null.
    auto old = std::exchange(gManager, std::move(manager));
    old.reset();
}

TdmResourceManager::TdmResourceManager()
    : system_(Bind<IHolvane>("Holvane.dll", [](IPtr<IHolvane>& r) { GetSystemService(r); })),
      resources_(Bind<IGistrel>("Gistrel.dll", [](IPtr<IGistrel>& r) { GetSystemRes(r); })),
      images_(Bind<IHarrowinIntf>("Harrowin.dll", [](IPtr<IHarrowinIntf>& r) { GetImageRes(r); })) {
    // Without the system service both values stay 0, and GetState answers false.
    if (system_) {
        osVersion_ = system_->GetOSVersionKind();
        themeActive_ = system_->IsThemeActive() ? 1 : 0;
    }
}

TdmResourceManager::~TdmResourceManager() = default;

// Needs both the system service, for the work folder, and the resource library, for the template.
// The result is written only on success.
bool TdmResourceManager::GetBlogCommentTemplate(TKibBlogCommentTemplateRec& result) {
    if (!system_ || !resources_)
        return false;
    QString work;
    system_->GetTempWorkFolder(work);
    TVeyBlogCommentTemplateRequestRec request;
    request.Folder = QDir(work).filePath(QStringLiteral("BlogCommentTemplate"));
    // A folder that cannot be made is only logged; the request still goes out, and the library's
    // answer decides the outcome.
    if (!QDir().mkpath(request.Folder))
        qCWarning(lcCore) << "cannot make the comment template folder" << request.Folder;
    TVeyBlogCommentTemplateRec answer;
    QString errorText;
    if (!resources_->GetBlogCommentTemplate(request, answer, errorText)) {
        qCWarning(lcCore) << "no comment template:" << errorText;
        return false;
    }
    result.TemplatePath = answer.TemplatePath;
    result.CommentBlock = answer.CommentBlock;
    return true;
}

bool TdmResourceManager::LoadPingProviders(TVeyPingServiceProviderArray& providers) {
    if (!resources_)
        return false;
    QString errorText;
    if (resources_->GetPingServiceProviders(providers, errorText))
        return true;
    ShowErrorMessage(errorText);
    return false;
}

bool TdmResourceManager::LoadTagProviders(TVeyTagProviderArray& providers, QString& errorText) {
    if (!resources_)
        return false;
    // On failure the text is shown here and also left in errorText for the caller.
    if (resources_->GetTagProviders(providers, errorText))
        return true;
    ShowErrorMessage(errorText);
    return false;
}

// The path is set whether or not the folder is wanted or can be made; a failed mkpath shows only
// in the log.
void TdmResourceManager::GetCacheDataFolder(bool create, QString& path) {
    QString user;
    if (system_)
        system_->GetUserDataFolder(user);
    path = QDir(user).filePath(QStringLiteral("Cache Data"));
    if (create && !QDir().mkpath(path))
        qCWarning(lcCore) << "cannot make the cache folder" << path;
}

void TdmResourceManager::GetCacheImagesFolder(bool create, QString& path) {
    // No need to create the parent here, because mkpath below makes missing parents too.
    GetCacheDataFolder(false, path);
    path = QDir(path).filePath(QStringLiteral("Images"));
    if (create && !QDir().mkpath(path))
        qCWarning(lcCore) << "cannot make the image cache folder" << path;
}

void TdmResourceManager::InitDefaultFont(TJovDefaultFontRec& font) {
    font.StoredFont.Name = QStringLiteral("(Default Font)");
    font.StoredFont.Size = -1;
    font.StoredFont.Color = 0;
}

// The checks short-circuit, so a missing library or a null stream gives false without a call.
bool TdmResourceManager::ResourceStream(int32_t number, QIODevice* stream) {
    return images_ && stream && images_->GetResourceStream(number, stream);
}

bool TdmResourceManager::GetDefaultThumbnail(QIODevice* stream) {
    if (!images_ || !stream)
        return false;
    // The picture is collected in a buffer first, so a failed lookup leaves the caller's stream
    // untouched. A short write counts as failure as well.
    QBuffer picture;
    picture.open(QIODevice::ReadWrite);
    TVeyGetImageInfoRec info;
    info.Stream = &picture;
    if (!images_->GetImageInfo(2, info))
        return false;
    return stream->write(picture.data()) == picture.data().size();
}

void TdmResourceManager::SaveBuiltinPicture(int kind, const QString& folder, QString& path) {
    // The -1 marks a kind without a picture: kind 2 returns before the library is asked.
    const int number = kind == 0 ? 6 : kind == 1 ? 7 : -1;
    if (number < 0 || !images_)
        return;
    QBuffer picture;
    picture.open(QIODevice::ReadWrite);
    TVeyGetImageInfoRec info;
    info.Stream = &picture;
    // The library also supplies the file name; without one there is no target to write.
    if (!images_->GetImageInfo(number, info) || info.FileName.isEmpty())
        return;
    const QString target = QDir(folder).filePath(info.FileName);
    QFile file(target);
    // An existing file of that name is replaced. The path is handed out only after all bytes were
    // accepted, so on failure the caller keeps its old value.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(picture.data()) != picture.data().size()) {
        qCWarning(lcCore) << "cannot save the built-in picture" << target << file.errorString();
        return;
    }
    path = target;
}
