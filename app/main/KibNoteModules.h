#pragma once

#include "IKibNoteModules.h"

// The program's data modules as the note windows see them.
class TKibNoteModules final : public IKibNoteModules {
public:
    TdmMainFunction* MainFunction() override;
    TdmApplicationMain* ApplicationMain() override;
    TdmImages* Images() override;
};

[[nodiscard]] TKibNoteModules& KibProgramNoteModules();
