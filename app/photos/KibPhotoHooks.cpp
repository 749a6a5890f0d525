#include "KibPhotoHooks.h"

TKibPhotoHooks& KibPhotoHooks() {
    static TKibPhotoHooks hooks;
    return hooks;
}
