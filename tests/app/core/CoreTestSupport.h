#pragma once

#include <QString>

// Every test of this folder runs with HOME and the XDG folders in one
// temporary folder, never the user's own, and with a QApplication.
namespace CoreTest {

[[nodiscard]] QString Home();
// An empty folder of its own under Home().
[[nodiscard]] QString FreshFolder(const QString& name);
void WriteFile(const QString& path, const QByteArray& content = "x");

}  // namespace CoreTest
