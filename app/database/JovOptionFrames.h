#pragma once

#include "KibDataType.h"
#include "MessageWindow.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QToolButton;
class TdmOptions;
class TJebJvOfficeColorButton;
class TJovFileDataUtilsAppOptions;

constexpr UINT WM_KIB_MAIN_HIGHLIGHTDATE_CHANGED = 2257;
constexpr UINT WM_KIB_FORMS_ARTICLE_OPTIONS_CHANGED = 2260;
constexpr UINT WM_KIB_MAIN_ARTICLE_OPTIONS_CHANGED = 2330;

// Where the option pages read and write. Empty entries mean the program's
// own: the options store, "AppOption.ini", settings file 27 and the
// folder controller's plug-in folder.
struct TJovOptionPageContext {
    TdmOptions* Options = nullptr;
    QString AppOptionsFile;
    QString PluginListFile;
    QString PluginFolder;
};

// One row of the plug-in list.
struct TJovPluginInfoRec {
    QString DLL;
    QString Description;
    QString Developer;
    QString WebSite;
    QString Version;
    bool Enabled = false;
};

// What the pages reach in areas built on top of them; an empty hook does
// nothing (the main window's message window 0 gets no message).
struct TJovOptionHooks {
    std::function<HWND()> MainMessageWindow;
    std::function<void()> ApplyDefaultFont;
    std::function<void(bool)> SetOption26;  // emoticons replaced automatically
    std::function<void(bool)> SetOption27;  // "CTRLLINK"
    std::function<void(bool)> SetOption28;  // bookmarks as dotted lines
    // Describes the plug-ins of a folder; the default lists every "*.mtkx"
    // file with its name only.
    std::function<std::vector<TJovPluginInfoRec>(const QString& folder)> ScanPlugins;
    std::function<void()> FreePluginLibraries;
};
[[nodiscard]] TJovOptionHooks& JovOptionHooks();

// The program's web site, the base of its help and plug-in links.
[[nodiscard]] QString KibWebSiteAddress();
void SetKibWebSiteAddress(const QString& address);

// One page of the options dialog: loads when the dialog opens, checks and
// saves on OK.
class TJovOptionFrame : public QWidget {
public:
    explicit TJovOptionFrame(const TJovOptionPageContext& context, QWidget* parent = nullptr);
    ~TJovOptionFrame() override;

    virtual void LoadSettings() {}
    // Asked of every page before any page saves; false refuses the OK.
    [[nodiscard]] virtual bool ValidateSettings() { return true; }
    virtual bool SaveSettings() { return true; }

protected:
    [[nodiscard]] TdmOptions& Options() const;
    [[nodiscard]] TJovFileDataUtilsAppOptions& AppOptions() const;
    [[nodiscard]] const TJovOptionPageContext& Context() const { return context_; }

    // Reads with the default, which the store writes when missing.
    [[nodiscard]] int32_t ReadInt(const QString& code, int32_t defaultValue) const;
    [[nodiscard]] QString ReadText(const QString& code, const QString& defaultValue) const;
    void WriteInt(const QString& code, int32_t value) const;
    void WriteText(const QString& code, const QString& value) const;

private:
    TJovOptionPageContext context_;
    mutable std::unique_ptr<TJovFileDataUtilsAppOptions> appOptions_;
};

// The pages that the main-window area supplies ("General", the database
// page); until it does, the page is empty.
using TJovOptionFrameFactory =
    std::function<TJovOptionFrame*(const TJovOptionPageContext&, QWidget* parent)>;
void SetJovOptionFrameFactory(int pageId, TJovOptionFrameFactory factory);
[[nodiscard]] TJovOptionFrame* CreateJovOptionFrame(int pageId,
                                                    const TJovOptionPageContext& context,
                                                    QWidget* parent);

// "My Pennolo".
class TframArticle : public TJovOptionFrame {
public:
    explicit TframArticle(const TJovOptionPageContext& context, QWidget* parent = nullptr);

    void LoadSettings() override;
    bool SaveSettings() override;
    void UpdateTitleControls(QObject* sender);

    QGroupBox* gboxDefaultName = nullptr;
    QLineEdit* cxteFolderName = nullptr;
    QGroupBox* cxgbArticleTitle = nullptr;
    QRadioButton* cxrbNoTitle = nullptr;
    QRadioButton* cxrbUseSystemDateTime = nullptr;
    QRadioButton* cxrbUseCustom = nullptr;
    QLineEdit* cxteDiaryName = nullptr;
    QCheckBox* cxchkUseTime = nullptr;
    QCheckBox* cxchkSyncArticleDateWithTitle = nullptr;
    QGroupBox* gbPreviewSettings = nullptr;
    QSpinBox* cxsedPreviewLine = nullptr;
    QSpinBox* cxsedNumberCharacter = nullptr;
    QGroupBox* gbDefaultEditor = nullptr;
    QRadioButton* rbBasicEditor = nullptr;
    QRadioButton* rbHTMLEditor = nullptr;

private:
    QButtonGroup* titleGroup_ = nullptr;
    QButtonGroup* editorGroup_ = nullptr;
};

// "Editor".
class TframArticleEditorOptions : public TJovOptionFrame {
public:
    explicit TframArticleEditorOptions(const TJovOptionPageContext& context,
                                       QWidget* parent = nullptr);

    void LoadSettings() override;
    [[nodiscard]] bool ValidateSettings() override { return ValidateFontSizes(); }
    bool SaveSettings() override;
    [[nodiscard]] bool ValidateFontSizes();

    std::function<void(int pageId)> OnSelectPage;

    QCheckBox* cxchkShowBookmark = nullptr;
    QCheckBox* cxchkSingleClickLink = nullptr;
    QCheckBox* cxchkEmoticonAutoComplete = nullptr;
    QGroupBox* gbArticleEditor = nullptr;
    QComboBox* cxcbArticleEditorFont = nullptr;
    QComboBox* cxcbArticleEditorFontSize = nullptr;
    TJebJvOfficeColorButton* ArticleEditorColor = nullptr;
    QGroupBox* gbSourceEditor = nullptr;
    QComboBox* cxcbFontName = nullptr;
    QComboBox* cxcbDefaultSize = nullptr;
    TJebJvOfficeColorButton* SourceEditorColor = nullptr;

private:
    struct TFontControls {
        QComboBox* Name = nullptr;
        QComboBox* Size = nullptr;
        TJebJvOfficeColorButton* Color = nullptr;
        TJovDefaultFontInfoRec Loaded;
    };
    void BuildFontGroup(QGroupBox* group, TFontControls& font, const char* nameBox,
                        const char* sizeBox);
    static void ShowFont(TFontControls& font, const TJovDefaultFontInfoRec& value);
    [[nodiscard]] static TJovDefaultFontInfoRec ShownFont(const TFontControls& font);
    [[nodiscard]] bool CheckSize(const TFontControls& font);

    TFontControls article_;
    TFontControls source_;
};

// "Calendar".
class TframCalendarSettings : public TJovOptionFrame {
public:
    explicit TframCalendarSettings(const TJovOptionPageContext& context, QWidget* parent = nullptr);

    void LoadSettings() override;
    bool SaveSettings() override;
    void UpdateBackgroundControls(bool showImage);
    void cxchkHighlightDatePropertiesChange();

    QCheckBox* cxchkNoBackgroundImage = nullptr;
    QGroupBox* gbCalendarBackground = nullptr;
    QLabel* lblBackgroundColor = nullptr;
    QLabel* lblHeaderColor = nullptr;
    TJebJvOfficeColorButton* BackgroundColor = nullptr;
    TJebJvOfficeColorButton* HeaderColor = nullptr;
    QCheckBox* cxchkHighlightDate = nullptr;
    QGroupBox* gbCalendar = nullptr;
    QLabel* lblFontColor = nullptr;
    QLabel* lblFontStyle = nullptr;
    QLabel* lblFontBackgroundColor = nullptr;
    QLabel* lblSelectedDate = nullptr;
    TJebJvOfficeColorButton* DateColor = nullptr;
    TJebJvOfficeColorButton* DateBackColor = nullptr;
    TJebJvOfficeColorButton* SelectedColor = nullptr;
    TJebJvOfficeColorButton* SelectedBackColor = nullptr;
    QCheckBox* cxchkUnderline = nullptr;
    QCheckBox* cxchkItalic = nullptr;
    QCheckBox* cxchkSelectedUnderline = nullptr;
    QCheckBox* cxchkSelectedItalic = nullptr;
};

// "Plugin": the plug-ins of the plug-in folder and which are enabled.
class TframPluginOptions : public TJovOptionFrame {
public:
    explicit TframPluginOptions(const TJovOptionPageContext& context, QWidget* parent = nullptr);
    ~TframPluginOptions() override;

    void LoadSettings() override;
    bool SaveSettings() override;
    void ReadEnabledList(QStringList& list) const;
    void WriteEnabledList(const QStringList& list) const;
    void miSelectAllClick();
    void miUnselectAllClick();
    void lblGetMorePluginClick();

    [[nodiscard]] QString PluginListFile() const { return listFile_; }
    [[nodiscard]] std::vector<TJovPluginInfoRec> Plugins() const;

    QGroupBox* gbAvailPlugin = nullptr;
    QTableWidget* cxgAvailPlugin = nullptr;
    QToolButton* btnAction = nullptr;
    QLabel* lblNote = nullptr;
    QLabel* lblGetMorePlugin = nullptr;

private:
    void ShowPlugins(const std::vector<TJovPluginInfoRec>& plugins);
    void SetAllEnabled(bool enabled);

    QString listFile_;
};

// The plug-in list file's text, enciphered under the list key.
[[nodiscard]] QString EncipherPluginList(const QString& plainText);
[[nodiscard]] QString DecipherPluginList(const QString& cipherText);
// A name of the list that may stand for a file of the plug-in folder.
[[nodiscard]] bool IsPlainPluginFileName(const QString& name);
