#pragma once

#include "Interfaces.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QWidget;
class TJebRibbon;
class TJebRibbonGroup;
struct IJebPluginManager;
struct IJovArticleTaskUI;
struct TJebFunctionPointer;

// The plug-in functions of one editor window: the ribbon bars they fill and
// the calls into the plug-ins through the article library's manager.
class TKibEditorPluginBars {
public:
    TKibEditorPluginBars(TJebRibbon& ribbon, QWidget& owner,
                         std::function<IJovArticleTaskUI*()> task);
    ~TKibEditorPluginBars();
    TKibEditorPluginBars(const TKibEditorPluginBars&) = delete;
    TKibEditorPluginBars& operator=(const TKibEditorPluginBars&) = delete;

    // Takes the manager and hands it the enabled list of the list file.
    void Start(IPtr<IJebPluginManager> manager, const QString& listFile);
    void LoadTextFunctions();
    void LoadPictureFunctions();
    // Plug-in functions work only in the edit mode.
    void SetEditMode(bool editing);

    [[nodiscard]] TJebRibbonGroup* Bar(int kind) const;
    [[nodiscard]] QMenu* GroupMenu(const QString& group) const { return groups_.value(group); }

    // The names of the list file: the default plug-in when there is none.
    [[nodiscard]] static QStringList ReadEnabledList(const QString& listFile);

private:
    void AddFunction(const TJebFunctionPointer& function, int kind);
    void RunInsert(int32_t index);
    void RunFormat(int32_t index);
    void RunPicture(int32_t index);
    void ShowBarsWithItems();

    TJebRibbon& ribbon_;
    QWidget& owner_;
    std::function<IJovArticleTaskUI*()> task_;
    IPtr<IJebPluginManager> manager_;
    TJebRibbonGroup* bars_[3] = {nullptr, nullptr, nullptr};
    int items_[3] = {0, 0, 0};
    QHash<QString, QMenu*> groups_;
    bool textLoaded_ = false;
    bool pictureLoaded_ = false;
    bool editing_ = true;
};
