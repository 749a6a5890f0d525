#pragma once

#include <QString>
#include <cstdint>

struct TBukPluginInfoRec;
struct TJebFunctionDescriptorRec;

// Who the plug-in is; the developer and web site come from the [Description]
// section of settingsFile, empty when it has none.
void DescribePimbrel(TBukPluginInfoRec& info, const QString& settingsFile);
// Catalogue entry index of category; Name stays nil past the end and for
// other categories, and every field the entry does not set stays as it was.
// The icon files an entry names are written into the plug-in's folder.
void DescribeFunction(TJebFunctionDescriptorRec& entry, int32_t category, int32_t index);
