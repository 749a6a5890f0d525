#pragma once

#include "DateTime.h"
#include "Interfaces.h"
#include "KibDataType.h"

#include <QString>
#include <memory>

class QIODevice;
struct IHolvane;
struct TKibValidateVideoResultRec;

// The program's vocabulary on top of the system service. Used on the UI thread.
class TKibSystemUtils {
public:
    // Binds the system service; raises the getter's error when Holvane is not loaded.
    TKibSystemUtils();
    ~TKibSystemUtils();
    TKibSystemUtils(const TKibSystemUtils&) = delete;
    TKibSystemUtils& operator=(const TKibSystemUtils&) = delete;

    void GetStreamSHA1(QIODevice* Stream, QString& Hash);
    // The service's success flag is not passed on.
    void DecryptText(const QString& Text, const QString& Key, QString& Result);
    void EncryptText(const QString& Text, const QString& Key, QString& Result);
    void TextSHA1(const QString& Text, bool UseUTF8, QString& Hash);
    void LowerCaseTextSHA1(const QString& Text, QString& Hash);
    // Kind 0 the file version, 1 the product version; "N/A" when the file has none.
    static void GetFileVersionText(const QString& FileName, int Kind, QString& Text);
    static void GetFileVersion(const QString& FileName, QString& Text);
    // Raises "File not found!" for a file without a last-write time.
    [[nodiscard]] static TDateTime GetFileDateTime(const QString& FileName);
    static void GetFileNameWithoutExtension(const QString& Path, QString& Name);
    static void GetInvalidFileNameCharsText(QString& Text);
    static void GetInvalidPathCharsText(QString& Text);
    [[nodiscard]] static bool IsValidFileName(const QString& Name);
    [[nodiscard]] static bool IsValidPath(const QString& Path);
    void NewUniqueFileName(const QString& Folder, QString& Name);
    void NewUniqueFileNameInFolder(const QString& Folder, QString& Name);
    void GetMicroblogPostFolder(QString& Folder);
    void NewMicroblogPostFileName(QString& Name);
    void GetCacheFolder(QString& Folder);
    void VideoToEmbedHtml(const QString& Text, TKibValidateVideoResultRec& Result);

    // The address of a version file of the update service (0 "pennololatestfree.txt",
    // 1 "versionlatestfree.txt"): a registry setting, with the built-in address as default.
    [[nodiscard]] static QString GetVersionFileURL(int Which);

private:
    IPtr<IHolvane> systemService_;
};

// A job-list record with its own copy of the specialised task data.
class TKibRoTaskTaskInfo {
public:
    explicit TKibRoTaskTaskInfo(const TKibRoTaskTaskInfoRec& Rec);
    ~TKibRoTaskTaskInfo();
    TKibRoTaskTaskInfo(const TKibRoTaskTaskInfo&) = delete;
    TKibRoTaskTaskInfo& operator=(const TKibRoTaskTaskInfo&) = delete;

    // Raises "Invalid DataInfo type." for data other than publish or delete-post data.
    void Assign(const TKibRoTaskTaskInfoRec& Rec);

    // Every field of the record; SpecializeData points at the owned copy.
    [[nodiscard]] const TKibRoTaskTaskInfoRec& Info() const { return info_; }
    [[nodiscard]] TKibRoTaskSpecializeDataInfo* SpecializeData() const { return data_.get(); }

private:
    TKibRoTaskTaskInfoRec info_;
    std::unique_ptr<TKibRoTaskSpecializeDataInfo> data_;
};
