#pragma once

class QTreeWidget;
class QString;

// What the web-album service list says while it is empty: where services
// are defined and with which fields.
[[nodiscard]] QString KibEmptyProviderListText();

// Draws that text in the list's empty area for as long as it has no rows.
void ShowKibEmptyProviderHint(QTreeWidget* list);

// Every service list of the web-album account wizard gets the hint when it
// is first shown, however the wizard was opened.
void InstallKibEmptyProviderHints();
