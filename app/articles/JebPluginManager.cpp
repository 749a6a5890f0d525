/*
 * Lists the plug-in libraries of a folder, loads the enabled ones and calls their functions by
 * index. ScanPlugins loads each library just long enough to copy its description into the list,
 * and SaveEnabledList turns the ticked rows into enabled_. The first Register call loads the
 * libraries named in enabled_, so that list has to be filled before. Each function found is stored
 * in registry_ and announced to the host with its index, which the Call operations take until
 * FreePlugins clears the registry.
 */
#include "JebPluginManager.h"

#include "CoreLog.h"
#include "Exception.h"
#include "JebPluginIntf.h"
#include "JovOptionFrames.h"
#include "KibAppPathController.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

// Makes a copy up to the terminating zero, so the text outlives the library it came from. Null
// gives a null string.
QString FromUtf16(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

// The hour-glass while a plug-in runs.
class TBusyCursor {
public:
    TBusyCursor() {
        // An override cursor needs a QApplication. Without one, shown_ stays false and the
        // destructor restores nothing.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        shown_ = true;
    }
    ~TBusyCursor() {
        if (shown_)
            QApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor twice for one override.
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    bool shown_ = false;
};

// Runs before each call of the names function. If the library fills in nothing, Name stays null
// and the loop in RegisterFunctions ends instead of seeing the previous function again.
void ClearTexts(TJebFunctionDescriptorRec& d) {
    // The flag bytes keep their values.
    d.Name = d.Caption = d.Hint = d.Icon = d.LargeIcon = nullptr;
    d.GroupId = d.GroupCaption = d.GroupHint = d.GroupIcon = d.GroupLargeIcon = nullptr;
}

}  // namespace

// Accepts a bare file name with the plug-in suffix in any case: "blur.MTKX" passes, while
// "sub/blur.mtkx" and "blur.dll" do not.
bool IsPluginFileName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"." &&
           name != u".." && name.endsWith(QStringLiteral(".mtkx"), Qt::CaseInsensitive);
}

TdmMain::TdmMain() {
    // These field names are repeated as literals in ScanPlugins, SaveEnabledList, SetAllEnabled
    // and InstallPluginOptionHooks, so a rename has to reach them all.
    cdsPluginList.AddField(QStringLiteral("DLL"), TFieldType::String, 255);
    cdsPluginList.AddField(QStringLiteral("Description"), TFieldType::String);
    cdsPluginList.AddField(QStringLiteral("Developer"), TFieldType::String, 100);
    cdsPluginList.AddField(QStringLiteral("WebSite"), TFieldType::String, 100);
    cdsPluginList.AddField(QStringLiteral("Version"), TFieldType::String, 30);
    cdsPluginList.AddField(QStringLiteral("Enabled"), TFieldType::Boolean);
    cdsPluginList.CreateDataSet();
}

TJebPluginManager::TJebPluginManager(QString pluginFolder)
    : module_(std::make_unique<TdmMain>()), pluginFolder_(std::move(pluginFolder)) {}

// Only warns. A QLibrary that is destroyed without unload stays in memory, which is why hosts call
// FreePlugins themselves.
TJebPluginManager::~TJebPluginManager() {
    // Hosts free the libraries first; the registry's entries point into them.
    if (!libraries_.empty())
        qCWarning(lcCore) << "Plug-in manager destroyed with loaded plug-ins";
}

QString TJebPluginManager::PluginFolder() const {
    // A folder given to the constructor wins over the program's own.
    if (!pluginFolder_.isEmpty())
        return pluginFolder_;
    TKibAppPathController* paths = KibAppPathController();
    return paths ? paths->GetPluginFolder() : QString();
}

void TJebPluginManager::ScanPlugins(const QString& folder) {
    TClientDataSet& list = module_->cdsPluginList;
    // Emptied first, so a second scan does not list the files twice.
    list.EmptyDataSet();
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.mtkx")}, QDir::Files, QDir::Name)) {
        QLibrary library(dir.absoluteFilePath(file));
        if (!library.load()) {
            qCDebug(lcCore) << "Not a plug-in:" << file << library.errorString();
            continue;
        }
        auto describe = reinterpret_cast<TBukDescribePlugin>(library.resolve("DescribePlugin"));
        // Zeroed, so that a library which fills in nothing shows version 0 and no stray pointers.
        TBukPluginInfoRec info{};
        if (describe)
            describe(&info);
        // A library without the export or with another contract version gets no row, but is still
        // unloaded below.
        if (describe && info.ContractVersion == kJebPluginContractVersion) {
            list.Append();
            list.SetFieldValue(QStringLiteral("DLL"), file);
            list.SetFieldValue(QStringLiteral("Description"), FromUtf16(info.Description));
            list.SetFieldValue(QStringLiteral("Developer"), FromUtf16(info.Developer));
            list.SetFieldValue(QStringLiteral("WebSite"), FromUtf16(info.WebSite));
            list.SetFieldValue(QStringLiteral("Version"), FromUtf16(info.Version));
            // The tick comes from enabled_, compared without regard to case.
            list.SetFieldValue(QStringLiteral("Enabled"),
                               enabled_.contains(file, Qt::CaseInsensitive));
            list.Post();
        }
        // Comes after the texts were copied, since the pointers in info may point into the
        // library.
        library.unload();
    }
    list.First();
}

void TJebPluginManager::LoadEnabledPlugins() {
    failed_.clear();
    const QDir folder(PluginFolder());
    for (const QString& name : std::as_const(enabled_)) {
        // Only a plain name of a file inside the plug-in folder is loaded.
        auto library = std::make_unique<QLibrary>(folder.absoluteFilePath(name));
        // The name is tested before load is tried, so a refused name is never loaded and is
        // reported along with the failures. Creating the QLibrary above only stores the path.
        if (!IsPluginFileName(name) || !library->load()) {
            failed_.append(name);
            continue;
        }
        libraries_.push_back(std::move(library));
    }
    // Set even when some names failed. A later Register call then works with the libraries that
    // did load instead of loading them a second time.
    librariesLoaded_ = true;
    if (failed_.isEmpty())
        return;
    // With a handler, registration goes on with the remaining libraries. Without one the exception
    // ends the Register call, and names such as a.mtkx and b.mtkx appear in it as "a.mtkx,b.mtkx".
    if (onFailed_) {
        onFailed_(failed_);
        return;
    }
    throw Exception(QStringLiteral("%1 cannot be loaded.").arg(failed_.join(u',')));
}

void TJebPluginManager::Register(std::initializer_list<uint8_t> categories) {
    if (!librariesLoaded_)
        LoadEnabledPlugins();
    for (const auto& library : libraries_)
        RegisterFunctions(*library, categories);
}

void TJebPluginManager::RegisterFunctions(QLibrary& library,
                                          std::initializer_list<uint8_t> categories) {
    auto names =
        reinterpret_cast<TJebRegisterFunctionNames>(library.resolve("RegisterFunctionNames"));
    // The exception ends the whole registration: libraries later in the list are not asked.
    if (!names)
        throw Exception(
            QStringLiteral("A function in %1 cannot be loaded.").arg(u"RegisterFunctionNames"));
    // Each category counts from 0 until the library returns no name. With two functions the
    // library is asked for 0, 1 and 2, and the last call ends the loop.
    for (const uint8_t category : categories) {
        TJebFunctionDescriptorRec d{};
        int32_t index = 0;
        ClearTexts(d);
        names(&d, category, index);
        while (d.Name && d.Name[0] != 0) {
            const QByteArray exportName = FromUtf16(d.Name).toLatin1();
            // A name that the library does not export is skipped, and the count still moves on.
            if (QFunctionPointer entry = library.resolve(exportName.constData())) {
                TJebFunctionPointer pointer;
                pointer.Category = category;
                pointer.Name = FromUtf16(d.Name);
                pointer.Caption = FromUtf16(d.Caption);
                pointer.Hint = FromUtf16(d.Hint);
                pointer.Icon = FromUtf16(d.Icon);
                pointer.LargeIcon = FromUtf16(d.LargeIcon);
                pointer.Flag1 = d.Flag1;
                pointer.Flag2 = d.Flag2;
                pointer.GroupId = FromUtf16(d.GroupId);
                pointer.GroupCaption = FromUtf16(d.GroupCaption);
                pointer.GroupHint = FromUtf16(d.GroupHint);
                pointer.GroupIcon = FromUtf16(d.GroupIcon);
                pointer.GroupLargeIcon = FromUtf16(d.GroupLargeIcon);
                registry_.push_back({category, reinterpret_cast<void*>(entry)});
                // Index is the position in registry_ across all libraries and categories: with
                // three entries present, the new one makes the size 4 and gets index 3. It is
                // stored before the event, so a handler can call the function at once.
                pointer.Index = static_cast<int32_t>(registry_.size()) - 1;
                // The first test relies on both text categories being no greater than
                // kJebPluginTextTransformer. Whatever is neither text nor editor effect goes to
                // the photo handler.
                const TJebFunctionEvent& event =
                    category <= kJebPluginTextTransformer
                        ? onText_
                        : (category == kJebPluginEditorEffect ? onEditor_ : onPhoto_);
                if (event)
                    event(pointer);
            }
            ClearTexts(d);
            names(&d, category, ++index);
        }
    }
}

void TJebPluginManager::RegisterTextFunctions() {
    Register({kJebPluginTextProducer, kJebPluginTextTransformer});
}

void TJebPluginManager::RegisterEditorEffects() {
    Register({kJebPluginEditorEffect});
}

void TJebPluginManager::RegisterPhotoEffects() {
    Register({kJebPluginPhotoEffect});
}

void TJebPluginManager::FreePlugins() {
    // Cleared first, because the entries point into the libraries. An index handed out earlier
    // then fails the range check in the Call operations.
    registry_.clear();
    while (!libraries_.empty()) {
        libraries_.back()->unload();
        libraries_.pop_back();
    }
}

void TJebPluginManager::LoadEnabledList() {
    // The handler fills enabled_ in place.
    if (onLoad_)
        onLoad_(enabled_);
}

void TJebPluginManager::SaveEnabledList() {
    if (!onSave_)
        return;
    TClientDataSet& list = module_->cdsPluginList;
    // Rebuilt from the ticked rows alone, so a name whose file is not in the list is dropped. The
    // list must have been scanned before.
    enabled_.clear();
    for (int row = 0; row < list.RecordCount(); ++row)
        if (list.ValueAt(row, list.FieldIndex(QStringLiteral("Enabled"))).toBool())
            enabled_.append(list.ValueAt(row, list.FieldIndex(QStringLiteral("DLL"))).toString());
    onSave_(enabled_);
}

void TJebPluginManager::SetAllEnabled(bool enabled) {
    TClientDataSet& list = module_->cdsPluginList;
    // The loop moves the cursor, so the row is remembered and restored if its bookmark is still
    // valid. The ticks reach enabled_ only with SaveEnabledList.
    const TBookmark current = list.GetBookmark();
    for (list.First(); !list.Eof(); list.Next()) {
        list.Edit();
        list.SetFieldValue(QStringLiteral("Enabled"), enabled);
        list.Post();
    }
    if (current != 0 && list.BookmarkValid(current))
        list.GotoBookmark(current);
}

void TJebPluginManager::EnableAll() {
    SetAllEnabled(true);
}

void TJebPluginManager::DisableAll() {
    SetAllEnabled(false);
}

void TJebPluginManager::CallTextFunction(int32_t index, const QString& text, QString& result) {
    // For an index out of range, result keeps its value.
    if (index < 0 || index >= RegistryCount())
        return;
    const TRegistryEntry& entry = registry_[size_t(index)];
    TBusyCursor busy;
    // The category tells which signature the stored pointer has. A producer takes no input, so
    // text is ignored; an image function is not called here.
    if (entry.Category == kJebPluginTextProducer) {
        result = FromUtf16(reinterpret_cast<TJebTextProducer>(entry.Entry)());
    } else if (entry.Category == kJebPluginTextTransformer) {
        const std::u16string input = text.toStdU16String();
        result = FromUtf16(reinterpret_cast<TJebTextTransformer>(entry.Entry)(input.c_str()));
    }
}

void TJebPluginManager::CallImageFunction(int32_t index, const TJebPictureInfo& input,
                                          TJebPictureInfo& result) {
    if (index < 0 || index >= RegistryCount())
        return;
    const TRegistryEntry& entry = registry_[size_t(index)];
    // Calling an entry through the wrong function type is undefined, so text functions are turned
    // away before the cast.
    if (entry.Category != kJebPluginEditorEffect && entry.Category != kJebPluginPhotoEffect)
        return;
    TBusyCursor busy;
    const std::u16string fileName = input.FileName.toStdU16String();
    // If the effect fills in nothing, result becomes an empty file name with size 0 by 0.
    TJebPluginPictureRec out{nullptr, 0, 0};
    reinterpret_cast<TJebPictureEffect>(entry.Entry)(&out, fileName.c_str(), input.Width,
                                                     input.Height);
    result.FileName = FromUtf16(out.FileName);
    result.Width = out.Width;
    result.Height = out.Height;
}

void InstallPluginOptionHooks() {
    JovOptionHooks().ScanPlugins = [](const QString& folder) {
        // A manager made for this one scan. It has no enabled names and keeps no library loaded,
        // so it can go when the function returns; the records hold copies of the texts.
        const IPtr<TJebPluginManager> manager = MakeInterfaced<TJebPluginManager>();
        manager->ScanPlugins(folder);
        std::vector<TJovPluginInfoRec> plugins;
        TClientDataSet& list = manager->GetPluginListSource();
        for (int row = 0; row < list.RecordCount(); ++row) {
            TJovPluginInfoRec rec;
            const auto text = [&](const char* field) {
                return list.ValueAt(row, list.FieldIndex(QString::fromLatin1(field))).toString();
            };
            rec.DLL = text("DLL");
            rec.Description = text("Description");
            rec.Developer = text("Developer");
            rec.WebSite = text("WebSite");
            rec.Version = text("Version");
            plugins.push_back(rec);
        }
        return plugins;
    };
}
