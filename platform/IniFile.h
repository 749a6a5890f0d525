#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

// An INI file with the rules of the Windows profile functions: sections and
// keys compared without regard to case, no escaping, the first "=" splits,
// values trimmed and one pair of enclosing quotes dropped on reading, every
// write saved at once. Unknown lines and comments are kept as they are.
//
// Every object of one file in the process shares one state: any number of
// threads read (each from a snapshot of the file as last read), one at a time
// writes, and a write through one object is never lost to another's.
class TIniFile {
public:
    explicit TIniFile(QString fileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    [[nodiscard]] const QString& FileName() const { return fileName_; }
    // Saves create the file readable and writable by its owner alone.
    void SetOwnerOnly(bool ownerOnly) { ownerOnly_ = ownerOnly; }
    [[nodiscard]] bool OwnerOnly() const { return ownerOnly_; }

    [[nodiscard]] QString ReadString(const QString& section, const QString& key,
                                     const QString& defaultValue) const;
    [[nodiscard]] int ReadInteger(const QString& section, const QString& key,
                                  int defaultValue) const;
    [[nodiscard]] bool ReadBool(const QString& section, const QString& key,
                                bool defaultValue) const;
    [[nodiscard]] double ReadFloat(const QString& section, const QString& key,
                                   double defaultValue) const;

    // Each write returns false when the file could not be saved.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    bool WriteFloat(const QString& section, const QString& key, double value);

    [[nodiscard]] bool SectionExists(const QString& section) const;
    [[nodiscard]] bool ValueExists(const QString& section, const QString& key) const;
    [[nodiscard]] QStringList ReadSections() const;
    [[nodiscard]] QStringList ReadSection(const QString& section) const;        // the keys
    [[nodiscard]] QStringList ReadSectionValues(const QString& section) const;  // "key=value"

    bool EraseSection(const QString& section);
    bool DeleteKey(const QString& section, const QString& key);

private:
    struct Data;
    struct State;
    using TEdit = bool (*)(Data&, const QString&, const QString&, const QString&);
    // The file as it is now; never changed once returned.
    [[nodiscard]] std::shared_ptr<const Data> Snapshot() const;
    [[nodiscard]] static std::shared_ptr<State> StateOf(const QString& fileName);
    bool Edit(TEdit edit, const QString& section, const QString& key, const QString& value);

    QString fileName_;
    bool ownerOnly_ = false;
    std::shared_ptr<State> state_;
};

// Files that hold the user's data or secrets: 0600 files in 0700 folders,
// whatever the umask. Each returns false with the system's reason in error.
// Creates the missing folders of path, each owner-only; existing ones stay
// as they are.
bool MakeOwnerOnlyPath(const QString& folder, QString* error = nullptr);
// Limits an existing file to its owner, or creates it empty so.
bool MakeOwnerOnlyFile(const QString& path, QString* error = nullptr);
