#pragma once

struct TVeyVersionUpdateResultRec;

// The one version-check window: created on first use, forgotten when it
// closes. A check the user asks for runs in it; a background check's new
// release is shown in it.
void RunKibVersionCheck(bool manual);
void ShowKibVersionResult(const TVeyVersionUpdateResultRec& result);

// Gives the options dialog its General and store pages, the controller its
// update check, the main-function module its About box (enabling their
// commands), and makes the emotion-icon module with its upgrade step. Call once the controller and
// the main-function module exist.
void InstallKibHelpWindows();
