#pragma once

class TdmApplicationMain;
class TdmImages;
class TdmMainFunction;

// The program's data modules the note windows use, handed to them by the
// composition layer. Each is looked up when asked, as the database flow
// replaces them on every open; nil while none is loaded. UI thread only.
class IKibNoteModules {
public:
    [[nodiscard]] virtual TdmMainFunction* MainFunction() = 0;
    [[nodiscard]] virtual TdmApplicationMain* ApplicationMain() = 0;
    [[nodiscard]] virtual TdmImages* Images() = 0;

protected:
    ~IKibNoteModules() = default;
};
