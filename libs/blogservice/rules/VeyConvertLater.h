#pragma once

// Placeholders for conversions not built yet.
#include "VeyConvertBlogApi.h"
#include "VeyGeneral.h"

inline void SetUnsupported(TVeyExecutionStatusRec& status) {
    status = TVeyExecutionStatusRec{false, VeyErrorCodeUnsupported, QString(), QString()};
}

#define VEY_LATER(name, Info, Result)                                  \
    void TVeyConvertBlogApi::name(TVeyHostRec, Info, Result& result) { \
        SetUnsupported(result.Status);                                 \
    }
#define VEY_LATER_NOREQ(name, Result)                            \
    void TVeyConvertBlogApi::name(TVeyHostRec, Result& result) { \
        SetUnsupported(result.Status);                           \
    }
