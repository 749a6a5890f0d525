#pragma once

// Binders of the network task manager that bind no library: a test sets the
// ones it needs over them.

#include "KibRoTaskManager.h"

inline TKibRoTaskBinders NoLibraryBinders() {
    TKibRoTaskBinders binders;
    binders.PhotoEditorTask = [](IPtr<IEskrow>&) {};
    binders.SystemManager = [](IPtr<IJebSystemManager>&) {};
    binders.SystemService = [](IPtr<IHolvane>&) {};
    binders.BlogManager = [](IPtr<IVeyBlogManager>&) {};
    binders.RuleManager = [](IPtr<IVeyRuleManager>&) {};
    binders.FTPWork = [](IPtr<IJebFTPWork>&) {};
    binders.MicroBlogManager = [](IPtr<IVeyMicroBlogManager>&) {};
    binders.PhotoManager = [](IPtr<IInterface>&) {};
    binders.DownloadFile = [](IPtr<IJebDownloadFile>&) {};
    return binders;
}
