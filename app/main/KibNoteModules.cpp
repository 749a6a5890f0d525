/*
 * Looks up each data module afresh on every call through its global getter and keeps none itself;
 * one shared instance serves the program.
 */
#include "KibNoteModules.h"

#include "KibDataImages.h"
#include "KibDataMainFunction.h"
#include "dmApplicationMain.h"

TdmMainFunction* TKibNoteModules::MainFunction() {
    return dmMainFunction();
}

TdmApplicationMain* TKibNoteModules::ApplicationMain() {
    return dmApplicationMain();
}

TdmImages* TKibNoteModules::Images() {
    return dmImages();
}

TKibNoteModules& KibProgramNoteModules() {
    static TKibNoteModules modules;
    return modules;
}
