#include "KibLibraryLoader.h"

#include "Exception.h"
#include "LibraryOnDemand.h"
#include "LoaderLog.h"

namespace {

// Filled at start-up and emptied at process end on the UI thread, when no
// worker runs; hence no lock.
TKibDLLInfoArray& Table() {
    static TKibDLLInfoArray table;
    return table;
}

}  // namespace

HMODULE LoadServiceLibrary(const QString& FileName) {
    for (const TKibDLLInfoRec& entry : Table()) {
        if (entry.FileName == FileName)
            return entry.Handle;
    }
    const HMODULE handle = LoadLibraryW(FileName);
    if (handle < 32) {
        // The message is the system's own; the loader's reason goes to the log.
        qCWarning(lcLoader, "%s cannot be loaded: %s", qPrintable(FileName),
                  qPrintable(LastLibraryError()));
        throw Exception(QStringLiteral("%1 cannot be loaded.").arg(FileName));
    }
    Table().append({handle, FileName});
    return handle;
}

void FreeServiceLibraries() {
    // Those opened on demand came after the ones loaded at start.
    FreeLibrariesOnDemand();
    TKibDLLInfoArray& table = Table();
    for (qsizetype i = table.size() - 1; i >= 0; --i) {
        if (!FreeLibrary(table[i].Handle))
            qCWarning(lcLoader, "%s cannot be freed: %s", qPrintable(table[i].FileName),
                      qPrintable(LastLibraryError()));
    }
    table.clear();
}

const TKibDLLInfoArray& LoadedServiceLibraries() {
    return Table();
}

void CallLibraryGetter(const QString& LibraryName, const QString& ExportName,
                       IPtr<IInterface>& Result) {
    Result = nullptr;
    const HMODULE module = GetModuleHandleW(LibraryName);
    if (module == 0)
        throw Exception(QStringLiteral("%1 cannot be loaded.").arg(LibraryName));
    const QByteArray name = ExportName.toLatin1();
    auto proc = reinterpret_cast<TKibLibraryGetterProc>(GetProcAddress(module, name.constData()));
    if (!proc)
        throw Exception(QStringLiteral("A function in %1 cannot be loaded.").arg(ExportName));
    IInterface* delivered = nullptr;
    proc(&delivered);
    Result = IPtr<IInterface>::Attach(delivered);
}

void* CastLibraryResult(IInterface* result, const TGUID& iid) {
    if (!result)
        return nullptr;
    void* cast = nullptr;
    if (result->QueryInterface(iid, &cast) != S_OK || !cast)
        RaiseInterfaceCastError();
    return cast;
}
