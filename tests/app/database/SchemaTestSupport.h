#pragma once

#include "FbDatabase.h"
#include "SchemaRunner.h"

#include <QString>

// The metadata of a store as the engine's own tool extracts it, with the
// file's path taken out.
QString ExtractSchema(const QString& path);
// gfix's full validation; empty when the file is sound.
QString ValidateStore(const QString& path);
// New test files skip synchronous writes: the machine may be busy.
TFbConnectParams TestParams();
// A store of the program's statements up to a version (0: all): a copy of
// the one built once per process for that version.
void BuildStore(const QString& path, int targetVersion = 0);
