/*
 * Gives the photo and storage journeys their test data and their way into the running program. A
 * picture becomes PNG bytes, the bytes get a hash, and both go into a photo record that is saved
 * through the program's own photo interface. The blog's storage is instead written straight to the
 * database. Helpers that use ASSERT return void and hand results back through reference
 * parameters, so a caller has to look at those before using them.
 */
#include "PhotoJourneySupport.h"

#include "FbDatabase.h"
#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "JovMyPhotos.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataTavrickDB.h"
#include "KibFormMain.h"
#include "LannixIntf.h"
#include "LannixOnlineStorageIntf.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace journey {

void ShowWebAlbums(TfrmKibMain*& main, TJebNavBar*& bar, TJovPhotoWebAlbumViewController*& web) {
    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Album")));
    main = dynamic_cast<TfrmKibMain*>(MainWindow());
    ASSERT_NE(main, nullptr);
    bar = main->NavBar(kModulePhoto);
    bar->SetActiveGroup(bar->GroupIndexByTag(1));
    web = static_cast<TJovPhotoWebAlbumViewController*>(JovMyPhotos()->ViewOfKind(1));
    ASSERT_NE(web, nullptr);
}

// Takes the first img tag with a double-quoted src. The address is copied as it stands in the
// HTML, so an &amp; in it stays escaped.
void FirstPictureSource(const QString& content, QString& src) {
    const QRegularExpressionMatch img =
        QRegularExpression(QStringLiteral("<img[^>]*src=\"([^\"]+)\"")).match(content);
    ASSERT_TRUE(img.hasMatch()) << content.toStdString();
    src = img.captured(1);
}

QByteArray PngBytes(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// SHA-1 as 40 upper-case hex digits; a lower-case hash would not compare equal as text.
QString PhotoHash(const QByteArray& bytes) {
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toUpper());
}

TJovPhotoInfoRec PngPhoto(const QString& name, const QByteArray& bytes, const QString& tag) {
    TJovPhotoInfoRec info;
    info.Name = name;
    info.Photo = bytes;
    info.Thumbnail = bytes;
    info.Format = QStringLiteral("png");
    info.Hash = PhotoHash(bytes);
    info.Tags = {{tag, 15}};
    return info;
}

TJovExecResultRec SaveLibraryPhoto(TJovPhotoInfoRec& info) {
    IPtr<IVeyDBTaskPhoto> photos;
    LannixRoot()->GetPhoto(photos.put());
    TJovExecResultRec result;
    uint8_t flag = 0;
    photos->SavePhoto(1, info, result, 0, flag);
    return result;
}

void AssignBlogStorage(int32_t blog, const QString& id, int kind) {
    TFbQuery q(dmTavrickDB()->Connection());
    // The id goes in unquoted, so the text "null" becomes SQL NULL.
    q.SetSQL(QStringLiteral("update JEB_VKD_BLOG_LIST set CVKDBL_PHOTO_STORAGE_ID = %1, "
                            "CVKDBL_PHOTO_STORAGE_TYPE = %2 where CVKDBL_ID = %3")
                 .arg(id)
                 .arg(kind)
                 .arg(blog));
    q.Execute();
    dmTavrickDB()->Connection().Transaction().CommitRetaining();
}

TForgetStorage::~TForgetStorage() {
    IPtr<ILannixOnlineStorage> storage;
    // The program may already be gone when this destructor runs.
    if (LannixRoot())
        LannixRoot()->GetOnlineStorage(storage.put());
    if (!storage)
        return;
    TVeyFTPInfoArray accounts;
    TJovExecResultRec result;
    storage->GetFTPAccounts(accounts, result);
    for (const TVeyFTPInfoRec& account : accounts)
        if (account.Name == Name)
            storage->DeleteFTPAccount(account.Id, result);
    if (dmImageUploadMethod())
        dmImageUploadMethod()->Reload();
}

}  // namespace journey
