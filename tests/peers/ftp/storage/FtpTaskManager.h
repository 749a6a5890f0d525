#pragma once

// The program's network task manager with only the internet-service
// library's FTP work bound: the online-storage windows reach the FTP peer
// through it, as they do in the program.

#include "KibRoTaskManager.h"

#include <memory>

inline void InstallFtpTaskManager() {
    TKibRoTaskBinders binders = DefaultRoTaskBinders();
    binders.PhotoEditorTask = [](IPtr<IEskrow>&) {};
    binders.SystemManager = [](IPtr<IJebSystemManager>&) {};
    binders.SystemService = [](IPtr<IHolvane>&) {};
    binders.BlogManager = [](IPtr<IVeyBlogManager>&) {};
    binders.RuleManager = [](IPtr<IVeyRuleManager>&) {};
    binders.MicroBlogManager = [](IPtr<IVeyMicroBlogManager>&) {};
    binders.PhotoManager = [](IPtr<IInterface>&) {};
    binders.DownloadFile = [](IPtr<IJebDownloadFile>&) {};
    SetdmRoTaskManager(std::make_unique<TdmRoTaskManager>(binders));
}
