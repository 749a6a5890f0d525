#pragma once

#include <QString>

// What the desktop shell may be asked to open: web addresses (http and
// https only) and files that this program wrote itself. Anything else that
// reaches the shell from a peer or a stored text could start a program.
[[nodiscard]] bool KibShellMayOpen(const QString& target);

// An http or https address with a host.
[[nodiscard]] bool KibIsWebAddress(const QString& url);
// A file written by the program, which the shell may open afterwards.
void KibRememberWrittenFile(const QString& path);
