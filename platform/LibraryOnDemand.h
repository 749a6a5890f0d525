#pragma once

#include "Library.h"

#include <QString>

// Libraries of the program that are opened when first asked for, through
// GetModuleHandleW, instead of at start: most of them are not needed for the
// first window. One table for the process, shared by every copy of the
// loader that the libraries themselves carry.

// Names fileName as loaded on demand; false (and nothing named) when the
// file is not there, so that the caller can report it at once.
bool LoadLibraryOnDemand(const QString& fileName);
// Whether fileName is named and not yet opened.
[[nodiscard]] bool LibraryWaitsForDemand(const QString& fileName);
// Frees the named libraries that were opened, last opened first, and
// forgets every name.
void FreeLibrariesOnDemand();
