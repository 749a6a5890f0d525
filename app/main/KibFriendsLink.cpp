#include "KibComposition.h"

void LinkKibFriendViews() {}
