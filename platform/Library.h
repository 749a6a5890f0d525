#pragma once

#include <QString>
#include <cstdint>

// Dynamic libraries with the Windows loader's contract on dlopen: a handle is
// a number, 0 on failure; "X.dll" means "X.so"; a bare file name is looked up
// in the program's own folder first.
using HMODULE = uintptr_t;

[[nodiscard]] HMODULE LoadLibraryW(const QString& fileName);
// The handle of an already loaded library, 0 when it is not loaded.
[[nodiscard]] HMODULE GetModuleHandleW(const QString& fileName);
[[nodiscard]] void* GetProcAddress(HMODULE module, const char* name);
bool FreeLibrary(HMODULE module);
// The loader's last error text (dlerror), for diagnostics.
[[nodiscard]] QString LastLibraryError();

// The folder of the running executable, with a trailing "/".
[[nodiscard]] QString ProgramFolder();
// Where a program in programFolder finds its libraries and plug-ins, and its
// data, with a trailing "/". In the build tree everything lies beside the
// program; installed, <prefix>/bin holds the program, <prefix>/lib/tarnwick
// the libraries (the plug-ins in its Plugin folder) and <prefix>/share/tarnwick
// the data.
[[nodiscard]] QString LibraryFolderOf(const QString& programFolder);
[[nodiscard]] QString DataFolderOf(const QString& programFolder);
// The same for the running executable.
[[nodiscard]] QString ProgramLibraryFolder();
[[nodiscard]] QString ProgramDataFolder();
// The path that LoadLibraryW would open for fileName.
[[nodiscard]] QString ResolveLibraryPath(const QString& fileName);
