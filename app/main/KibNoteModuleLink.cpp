#include "KibComposition.h"

void LinkKibNoteModule() {}
