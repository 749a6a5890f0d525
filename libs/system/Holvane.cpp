#include "Holvane.h"

#include "Exception.h"
#include "HolvaneVideo.h"
#include "JebEncryptUtil.h"
#include "JebSystemPath.h"
#include "JebSystemUtil.h"

#include <atomic>

namespace {

std::mutex uniqueIdLock;
std::atomic<int32_t> uniqueIdCounter{0};

}  // namespace

int32_t NextUniqueID() {
    int32_t before = 0;
    int32_t after = 0;
    {
        std::lock_guard guard(uniqueIdLock);
        before = uniqueIdCounter.load();
        ++uniqueIdCounter;
        after = uniqueIdCounter.load();
    }
    if (after == before)
        throw Exception(QStringLiteral("CreateUniqueID: Id \"%1\" not incremented").arg(before));
    return after;
}

IPtr<THolvane> HolvaneService() {
    // Held until the library is unloaded, so the service outlives every
    // caller's reference.
    static const IPtr<THolvane> service = MakeInterfaced<THolvane>();
    return service;
}

THolvane::THolvane() = default;
THolvane::~THolvane() = default;

TJebEncryptUtilClass& THolvane::Encrypt() {
    std::call_once(encryptOnce_, [this] { encrypt_ = MakeInterfaced<TJebEncryptUtilClass>(); });
    return *encrypt_;
}

TJebSystemPath& THolvane::Path() {
    // The path object keeps the master folder in force when it is created.
    std::call_once(pathOnce_, [this] { path_ = MakeInterfaced<TJebSystemPath>(masterFolder_); });
    return *path_;
}

TJebSystemUtil& THolvane::Util() {
    std::call_once(utilOnce_, [this] { util_ = MakeInterfaced<TJebSystemUtil>(); });
    return *util_;
}

void THolvane::SetHostKind(uint8_t Value) {
    hostKind_ = Value;
}
uint8_t THolvane::GetHostKind() {
    return hostKind_;
}

void THolvane::GetFileDigest(const QString& FileName, uint8_t Kind, QString& Result) {
    Encrypt().GetFileDigest(FileName, Kind, Result);
}
void THolvane::GetStreamDigest(QIODevice* Stream, uint8_t Kind, QString& Result) {
    Encrypt().GetStreamDigest(Stream, Kind, Result);
}
void THolvane::GetTextDigest(const QString& Text, uint8_t Kind, QString& Result) {
    Encrypt().GetTextDigest(Text, Kind, Result);
}
void THolvane::GetFileMD5(const QString& FileName, QString& Result) {
    Encrypt().GetFileMD5(FileName, Result);
}
void THolvane::GetStreamMD5(QIODevice* Stream, QString& Result) {
    Encrypt().GetStreamMD5(Stream, Result);
}
void THolvane::GetTextMD5(const QString& Text, bool UseUTF8, QString& Result) {
    Encrypt().GetTextMD5(Text, UseUTF8, Result);
}
void THolvane::GetFileSHA1(const QString& FileName, QString& Result) {
    Encrypt().GetFileSHA1(FileName, Result);
}
void THolvane::GetStreamSHA1(QIODevice* Stream, QString& Result) {
    Encrypt().GetStreamSHA1(Stream, Result);
}
void THolvane::GetTextSHA1(const QString& Text, bool UseUTF8, QString& Result) {
    Encrypt().GetTextSHA1(Text, UseUTF8, Result);
}
void THolvane::Base64Encode(const QString& Text, QString& Result) {
    Encrypt().Base64Encode(Text, Result);
}
void THolvane::Base64Decode(const QString& Text, QString& Result) {
    Encrypt().Base64Decode(Text, Result);
}
bool THolvane::DecryptText(const QString& CipherText, QString& PlainText) {
    return Encrypt().DecryptText(CipherText, PlainText);
}
bool THolvane::DecryptTextWithKey(const QString& CipherText, const QString& PassPhrase,
                                  QString& PlainText) {
    return Encrypt().DecryptTextWithKey(CipherText, PassPhrase, PlainText);
}
bool THolvane::EncryptText(const QString& PlainText, QString& CipherText) {
    return Encrypt().EncryptText(PlainText, CipherText);
}
bool THolvane::EncryptTextWithKey(const QString& PlainText, const QString& PassPhrase,
                                  QString& CipherText) {
    return Encrypt().EncryptTextWithKey(PlainText, PassPhrase, CipherText);
}
void THolvane::EncryptText3DES(const QString& PlainText, const QString& PassPhrase,
                               QString& CipherText) {
    Encrypt().EncryptText3DES(PlainText, PassPhrase, CipherText);
}

void THolvane::SetMasterFolder(const QString& Name) {
    masterFolder_ = Name;
    if (Name.isEmpty())
        throw Exception(QStringLiteral("Master folder name is not specified"));
}

void THolvane::GetWindowsFolder(QString& Result) {
    Path().GetWindowsFolder(Result);
}
void THolvane::GetSystemFolder(QString& Result) {
    Path().GetSystemFolder(Result);
}
void THolvane::GetAppDataFolder(QString& Result) {
    Path().GetAppDataFolder(Result);
}
void THolvane::GetDocumentsFolder(QString& Result) {
    Path().GetDocumentsFolder(Result);
}
void THolvane::GetPicturesFolder(QString& Result) {
    Path().GetPicturesFolder(Result);
}
void THolvane::GetDesktopFolder(QString& Result) {
    Path().GetDesktopFolder(Result);
}
void THolvane::GetProgramsFolder(QString& Result) {
    Path().GetProgramsFolder(Result);
}
void THolvane::GetStartupFolder(QString& Result) {
    Path().GetStartupFolder(Result);
}
void THolvane::GetTempFolder(QString& Result) {
    Path().GetTempFolder(Result);
}
void THolvane::GetProgramFolder(QString& Result) {
    Path().GetProgramFolder(Result);
}
bool THolvane::ForceFolder(const QString& Path_) {
    return Path().ForceFolder(Path_);
}
void THolvane::GetDatabaseFolder(QString& Result) {
    Path().GetDatabaseFolder(Result);
}
void THolvane::GetUserDataFolder(QString& Result) {
    Path().GetUserDataFolder(Result);
}
void THolvane::GetTempWorkFolder(QString& Result) {
    Path().GetTempWorkFolder(Result);
}
void THolvane::GetCacheFolder(QString& Result) {
    Path().GetCacheFolder(Result);
}
void THolvane::GetPictureCacheFolder(QString& Result) {
    Path().GetPictureCacheFolder(Result);
}
void THolvane::CreateUniqueTempFolder(const QString& BaseFolder, QString& Folder) {
    Path().CreateUniqueTempFolder(BaseFolder, Folder);
}
bool THolvane::RemoveFolder(const QString& Path_) {
    return Path().RemoveFolder(Path_);
}

void THolvane::NewGuidText(bool WithoutHyphens, QString& Result) {
    Util().NewGuidText(WithoutHyphens, Result);
}
int32_t THolvane::CreateUniqueID() {
    return NextUniqueID();
}
void THolvane::ResolveHostAddress(const QString& HostName, QString& Result) {
    Util().ResolveHostAddress(HostName, Result);
}
void THolvane::ListFolderFiles(const QString& Folder, TVeyFileArray& Files) {
    Util().ListFolderFiles(Folder, Files);
}
uint8_t THolvane::GetOSVersionKind() {
    return Util().GetOSVersionKind();
}
bool THolvane::GetTimeZone(TJebTimeZoneRec& Zone) {
    return Util().GetTimeZone(Zone);
}
bool THolvane::GetTimeZoneTable(uint8_t Kind, TJebTimeZoneTable& Table) {
    return Util().GetTimeZoneTable(Kind, Table);
}
bool THolvane::IsThemeActive() {
    return Util().IsThemeActive();
}
void THolvane::GetFileTimes(const QString& FileName, TDateTime& Created, TDateTime& LastAccessed,
                            TDateTime& LastWritten) {
    Util().GetFileTimes(FileName, Created, LastAccessed, LastWritten);
}
void THolvane::GetFileSizeText(const QString& FileName, QString& ShortText, QString& ExactText) {
    Util().GetFileSizeText(FileName, ShortText, ExactText);
}

void THolvane::VideoToEmbedHtml(const QString& Text, int32_t DefaultHeight, int32_t DefaultWidth,
                                TKibValidateVideoResultRec& Result) {
    ::VideoToEmbedHtml(Text, DefaultHeight, DefaultWidth, Result);
}
