#include "KibComposition.h"

void LinkKibPhotoModule() {}
