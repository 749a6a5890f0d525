#pragma once

#include "JovForms.h"

class QListWidget;
class QTabWidget;
class TframBlogArchiveBrowser;

// The link library: picks a post the user has shared, for a hyperlink.
// OK (or a double click on a post) answers 1, Close 2.
class TfrmKibWizardLinkArchive : public TfrmJovWizard {
public:
    explicit TfrmKibWizardLinkArchive(QWidget* parent = nullptr);
    ~TfrmKibWizardLinkArchive() override;

    // The chosen post's address and title while the archive page shows;
    // otherwise empty.
    void GetPermalink(QString& text) const;
    void GetTitle(QString& text) const;
    void ThemeChanged(const TJovThemeInfoRec& theme) override;

    [[nodiscard]] TframBlogArchiveBrowser* Browser() const { return browser_; }
    [[nodiscard]] QListWidget* nbLink() const { return sideBar_; }
    [[nodiscard]] QTabWidget* cxpcContent() const { return content_; }

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;

private:
    void ShowPage(int index);

    QListWidget* sideBar_ = nullptr;
    QTabWidget* content_ = nullptr;
    TframBlogArchiveBrowser* browser_ = nullptr;
};
