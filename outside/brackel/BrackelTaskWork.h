#pragma once

// The FTP work and single-download objects that the program's network task
// manager binds.

#include "JebDownloadFileIntf.h"
#include "JebFTPWorkIntf.h"

[[nodiscard]] IPtr<IJebFTPWork> NewFTPWork();
[[nodiscard]] IPtr<IJebDownloadFile> NewDownloadFile();
