#pragma once

// Steps of the site journeys a user walks over the replay bench: an account
// added in the blog-account wizard from its homepage, the captcha window
// answered, a picture put into an entry, a published post deleted from its
// blog's node.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>

class TfrmKibRichTextEditor;

namespace journey {

// Answers every captcha window that opens while it lives with the next code
// (the last one again once they run out), as a user types it.
class TPortalCaptchas {
public:
    explicit TPortalCaptchas(QStringList codes);
    ~TPortalCaptchas();
    TPortalCaptchas(const TPortalCaptchas&) = delete;
    TPortalCaptchas& operator=(const TPortalCaptchas&) = delete;
    [[nodiscard]] int Shown() const;

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

struct TPortalAccount {
    QString Homepage;  // typed on the wizard's address page
    QString Name;
    QString User;
    QString Password;
    QString Shots;  // the screenshots' prefix
    // A site without discovery: the blog server chosen by hand, its
    // address as the wizard prefills it (kept in endPoint).
    QString Engine;
    QString* EndPoint = nullptr;
};

// The account added through the wizard, the blog kept without a backup;
// the blog's id, 0 when it failed (failure says where).
[[nodiscard]] int32_t AddPortalAccount(const TPortalAccount& account, QString& failure);

// The picture inserted at the caret through the editor's Picture command.
[[nodiscard]] bool InsertPortalPicture(TfrmKibRichTextEditor& window, const QString& file);

// The post of that title deleted from its blog's node in the Web Diary tree,
// the web post and the entry's archive both; empty when the command ran,
// else what went wrong.
[[nodiscard]] QString DeletePortalPost(int32_t blog, const QString& title);

// A category of that name added to the blog (its node in the Category
// page's blog tree, by the blog's name) through the page's Add Category
// button, as a user adds it; empty when done, else what went wrong.
[[nodiscard]] QString AddBlogCategory(TfrmKibRichTextEditor& window, const QString& blogName,
                                      const QString& name);

// The entry's publish status in the store (2 published), empty when none.
[[nodiscard]] QString EntryPublishStatus(const QString& title);

// A file of the test data with a picture.
[[nodiscard]] QString PortalPicture();

}  // namespace journey
