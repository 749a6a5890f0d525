#pragma once

#include "IKibNoteModules.h"
#include "KibDataImages.h"
#include "KibDataMainFunction.h"
#include "dmApplicationMain.h"

// The modules a case loaded into the program's slots, handed to the note
// windows as the composition layer hands its own.
class TTestNoteModules final : public IKibNoteModules {
public:
    TdmMainFunction* MainFunction() override { return dmMainFunction(); }
    TdmApplicationMain* ApplicationMain() override { return dmApplicationMain(); }
    TdmImages* Images() override { return dmImages(); }
};
