#include "KibMainSearch.h"

#include "KibFormMain.h"
#include "KibSearchManager.h"

void ShowMainWindowSearch(uint8_t module) {
    KibSearchManager()->ShowSearch(module == kModuleNote    ? kSearchModuleNotes
                                   : module == kModulePhoto ? kSearchModulePhotos
                                                            : kSearchModuleArticles);
}
