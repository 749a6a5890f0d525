#pragma once

// The program's network task manager with only the internet-service
// library's FTP work and the photo library bound: the online-storage windows
// reach the FTP peer through them, as they do in the program.

#include "KibRoTaskManager.h"
#include "NoLibraryBinders.h"

#include <memory>

inline void InstallFtpTaskManager() {
    TKibRoTaskBinders binders = NoLibraryBinders();
    binders.FTPWork = DefaultRoTaskBinders().FTPWork;
    binders.PhotoManager = DefaultRoTaskBinders().PhotoManager;
    SetdmRoTaskManager(std::make_unique<TdmRoTaskManager>(binders));
}
