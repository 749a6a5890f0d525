// The exports the network task manager binds: FTP work and file downloads.
#include "Brackel.h"
#include "Export.h"
