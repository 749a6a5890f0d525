#include "KibPhotoHooks.h"

#include "KibFramePhotoReferee.h"

TKibPhotoHooks& KibPhotoHooks() {
    static TKibPhotoHooks hooks;
    return hooks;
}
