/*
 * Declares the interface through which a host uses plug-ins, the records it exchanges and the
 * class behind it. A host sets its handlers first, because they are called from inside the
 * Register, Load and Save operations. It then loads the enabled names, registers the categories it
 * wants and keeps the Index of each function it is told about. Before it drops the manager it
 * calls FreePlugins.
 */
#pragma once

#include "DataSet.h"
#include "Interfaces.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QLibrary;

// What a host gets per bound function. The texts are copies.
struct TJebFunctionPointer {
    // Decides which Call operation accepts the function: the two text categories go to
    // CallTextFunction, the two effect categories to CallImageFunction.
    uint8_t Category = 0;
    QString Name;
    QString Caption;
    QString Hint;
    QString Icon;
    QString LargeIcon;
    // Both flags are passed on as the plug-in set them.
    uint8_t Flag1 = 0;
    uint8_t Flag2 = 0;
    QString GroupId;
    QString GroupCaption;
    QString GroupHint;
    QString GroupIcon;
    QString GroupLargeIcon;
    // The initial -1 fails the range check, so calling with a record that was never registered
    // does nothing.
    int32_t Index = -1;  // for the Call operations
};

// Used in both directions: the picture given to an effect and the one it returns.
struct TJebPictureInfo {
    QString FileName;
    int32_t Width = 0;
    int32_t Height = 0;
};

using TJebFunctionEvent = std::function<void(const TJebFunctionPointer&)>;
using TJebPluginListEvent = std::function<void(QStringList& names)>;

// The data module of the plug-in list.
class TdmMain {
public:
    TdmMain();
    // Lives as long as the manager, which hands out a reference to it through GetPluginListSource.
    TClientDataSet cdsPluginList{QStringLiteral("cdsPluginList")};
};

struct IJebPluginManager : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{E6771E92-99EC-4B3E-AB15-B5CF8A3C39AE}");

    // Replaces the rows of the list; it does not touch the plug-ins loaded for use.
    virtual void ScanPlugins(const QString& folder) = 0;
    virtual void RegisterTextFunctions() = 0;
    virtual void RegisterEditorEffects() = 0;
    virtual void RegisterPhotoEffects() = 0;
    virtual void FreePlugins() = 0;
    virtual void LoadEnabledList() = 0;
    virtual void SaveEnabledList() = 0;
    virtual void EnableAll() = 0;
    virtual void DisableAll() = 0;
    // An index that is out of range or belongs to an image function leaves result unchanged.
    virtual void CallTextFunction(int32_t index, const QString& text, QString& result) = 0;
    virtual void CallImageFunction(int32_t index, const TJebPictureInfo& input,
                                   TJebPictureInfo& result) = 0;
    [[nodiscard]] virtual TClientDataSet& GetPluginListSource() = 0;
    virtual TJebFunctionEvent GetOnTextFunction() = 0;
    virtual void SetOnTextFunction(TJebFunctionEvent value) = 0;
    virtual TJebFunctionEvent GetOnEditorEffect() = 0;
    virtual void SetOnEditorEffect(TJebFunctionEvent value) = 0;
    virtual TJebFunctionEvent GetOnPhotoEffect() = 0;
    virtual void SetOnPhotoEffect(TJebFunctionEvent value) = 0;
    // The three list events receive the manager's own list by reference, not a copy, so a change
    // made by a handler stays in the manager.
    virtual TJebPluginListEvent GetOnSaveEnabledList() = 0;
    virtual void SetOnSaveEnabledList(TJebPluginListEvent value) = 0;
    virtual TJebPluginListEvent GetOnLoadEnabledList() = 0;
    virtual void SetOnLoadEnabledList(TJebPluginListEvent value) = 0;
    virtual TJebPluginListEvent GetOnLoadFailed() = 0;
    virtual void SetOnLoadFailed(TJebPluginListEvent value) = 0;

protected:
    // Protected, so the object cannot be deleted through a pointer to the interface.
    ~IJebPluginManager() = default;
};

// Finds, lists, loads and calls the plug-ins of the program's plug-in
// folder. UI thread only.
class TJebPluginManager final : public TInterfacedObjectOf<IJebPluginManager> {
public:
    // The folder the enabled plug-ins load from; the program's plug-in
    // folder when empty.
    explicit TJebPluginManager(QString pluginFolder = QString());
    // Defined in the source file, where QLibrary is a complete type, as the vector of unique_ptr
    // needs.
    ~TJebPluginManager() override;

    void ScanPlugins(const QString& folder) override;
    void RegisterTextFunctions() override;
    void RegisterEditorEffects() override;
    void RegisterPhotoEffects() override;
    void FreePlugins() override;
    void LoadEnabledList() override;
    void SaveEnabledList() override;
    void EnableAll() override;
    void DisableAll() override;
    void CallTextFunction(int32_t index, const QString& text, QString& result) override;
    void CallImageFunction(int32_t index, const TJebPictureInfo& input,
                           TJebPictureInfo& result) override;
    TClientDataSet& GetPluginListSource() override { return module_->cdsPluginList; }
    TJebFunctionEvent GetOnTextFunction() override { return onText_; }
    void SetOnTextFunction(TJebFunctionEvent value) override { onText_ = std::move(value); }
    TJebFunctionEvent GetOnEditorEffect() override { return onEditor_; }
    void SetOnEditorEffect(TJebFunctionEvent value) override { onEditor_ = std::move(value); }
    TJebFunctionEvent GetOnPhotoEffect() override { return onPhoto_; }
    void SetOnPhotoEffect(TJebFunctionEvent value) override { onPhoto_ = std::move(value); }
    TJebPluginListEvent GetOnSaveEnabledList() override { return onSave_; }
    void SetOnSaveEnabledList(TJebPluginListEvent value) override { onSave_ = std::move(value); }
    TJebPluginListEvent GetOnLoadEnabledList() override { return onLoad_; }
    void SetOnLoadEnabledList(TJebPluginListEvent value) override { onLoad_ = std::move(value); }
    TJebPluginListEvent GetOnLoadFailed() override { return onFailed_; }
    void SetOnLoadFailed(TJebPluginListEvent value) override { onFailed_ = std::move(value); }

    // The names last loaded or saved. Ticks changed in the list since then do not show here.
    [[nodiscard]] const QStringList& EnabledNames() const { return enabled_; }
    // The upper bound, not included, for the index of the Call operations.
    [[nodiscard]] int RegistryCount() const { return static_cast<int>(registry_.size()); }

private:
    // A void pointer does not carry its signature, so the category is kept with it to choose the
    // cast.
    struct TRegistryEntry {
        uint8_t Category;
        void* Entry;
    };
    void LoadEnabledPlugins();
    void RegisterFunctions(QLibrary& library, std::initializer_list<uint8_t> categories);
    void Register(std::initializer_list<uint8_t> categories);
    void SetAllEnabled(bool enabled);
    [[nodiscard]] QString PluginFolder() const;

    std::unique_ptr<TdmMain> module_;
    QString pluginFolder_;
    QStringList enabled_;
    // Collected anew by LoadEnabledPlugins and passed to the load-failed handler.
    QStringList failed_;
    // Held by pointer because a QLibrary can be neither copied nor moved.
    std::vector<std::unique_ptr<QLibrary>> libraries_;
    // The position is the index that hosts hold, so entries are only appended, or all cleared at
    // once.
    std::vector<TRegistryEntry> registry_;
    // Makes the first Register call load the libraries and later ones reuse them.
    bool librariesLoaded_ = false;
    TJebFunctionEvent onText_;
    TJebFunctionEvent onEditor_;
    TJebFunctionEvent onPhoto_;
    TJebPluginListEvent onSave_;
    TJebPluginListEvent onLoad_;
    TJebPluginListEvent onFailed_;
};

// Whether an enabled name may be loaded: a plain file name of a plug-in.
[[nodiscard]] bool IsPluginFileName(const QString& name);
// The options page's plug-in list through a manager.
void InstallPluginOptionHooks();
