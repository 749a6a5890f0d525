// Handlers and callbacks of the operations built on top of the module
// (publishing, deletions, micro-blog, photos, accounts, comments). Until
// those are in, each takes its message or record and changes nothing.

#include "KibRoTaskManager_p.h"

void TdmRoTaskManager::HandleUploadPhotoComplete(WPARAM) {}
void TdmRoTaskManager::DoMicroBlogPublishStatusComplete(WPARAM) {}
void TdmRoTaskManager::HandleStatusGroupComplete(WPARAM, LPARAM) {}
void TdmRoTaskManager::HandleStatusImportBegin(WPARAM, LPARAM) {}
void TdmRoTaskManager::HandleFriendAlert(WPARAM) {}
void TdmRoTaskManager::HandleNoteUpdate(WPARAM) {}
void TdmRoTaskManager::HandleNotesUpdate(WPARAM) {}
void TdmRoTaskManager::HandleGetAlbumsComplete(WPARAM) {}
void TdmRoTaskManager::HandleIndividualPingComplete(WPARAM) {}
void TdmRoTaskManager::HandleAddWebAlbumComplete(WPARAM) {}
void TdmRoTaskManager::HandleGetMicroBlogAccount(WPARAM, LPARAM) {}

void OnGetPublishPostPingList(TdmRoTaskManager&) {}

bool ReadPostPropertyRecord(int32_t, int32_t, TJovPostPropertyInfoRec&) {
    return false;
}
