#pragma once

#include <QString>

// A store built from the schema statements once per test program, with the
// security rows of the given password; each test takes a fresh copy.
class TLannixTestStore {
public:
    // Loads the system service library beside the test program.
    static void LoadSystemService();
    // Copies the template into folder/name and returns the path.
    [[nodiscard]] static QString CopyTo(const QString& folder, const QString& name);
    // Builds folder/name with the statements up to a version only, as a
    // store of an earlier build (stamped with the program's version); returns
    // the path.
    [[nodiscard]] static QString BuildAt(const QString& folder, const QString& name,
                                         int targetVersion);
    static constexpr const char* kPassword = "Correct Horse";
};
