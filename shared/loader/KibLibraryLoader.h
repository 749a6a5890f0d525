#pragma once

#include "Interfaces.h"
#include "Library.h"

#include <QList>
#include <QString>

// One library loaded by the program; FileName is kept exactly as asked for.
struct TKibDLLInfoRec {
    HMODULE Handle = 0;
    QString FileName;
};
using TKibDLLInfoArray = QList<TKibDLLInfoRec>;

// The factory contract of every export: one out parameter receiving a
// counted reference (nil allowed).
using TKibLibraryGetterProc = void (*)(IInterface** result);

// Loads FileName once per exact spelling; raises "%s cannot be loaded.".
HMODULE LoadServiceLibrary(const QString& FileName);
// Frees every library, last loaded first, and empties the table.
void FreeServiceLibraries();
// The program's table, in load order.
[[nodiscard]] const TKibDLLInfoArray& LoadedServiceLibraries();

// Calls ExportName of the already loaded LibraryName (never loads it).
void CallLibraryGetter(const QString& LibraryName, const QString& ExportName,
                       IPtr<IInterface>& Result);

// The getters' cast to iid: nil stays nil; a result without iid raises the
// interface-cast error. Returns the interface for iid with one reference.
[[nodiscard]] void* CastLibraryResult(IInterface* result, const TGUID& iid);

template <class I>
void BindLibraryInterface(IPtr<I>& Result, const QString& LibraryName, const QString& ExportName,
                          const TGUID& iid) {
    Result = nullptr;
    IPtr<IInterface> raw;
    CallLibraryGetter(LibraryName, ExportName, raw);
    Result = IPtr<I>::Attach(static_cast<I*>(CastLibraryResult(raw.get(), iid)));
}
