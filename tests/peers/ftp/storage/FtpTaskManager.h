#pragma once

// The program's network task manager with only the internet-service
// library's FTP work bound: the online-storage windows reach the FTP peer
// through it, as they do in the program.

#include "KibRoTaskManager.h"
#include "NoLibraryBinders.h"

#include <memory>

inline void InstallFtpTaskManager() {
    TKibRoTaskBinders binders = NoLibraryBinders();
    binders.FTPWork = DefaultRoTaskBinders().FTPWork;
    SetdmRoTaskManager(std::make_unique<TdmRoTaskManager>(binders));
}
