/*
 * Checks TIniFile on real files in temporary folders: what it writes, what it makes of
 * hand-written text, and how one object sees the writes of another. Written text is read back by
 * Python's configparser, so that check does not lean on the reader being tested. The last test
 * covers permission bits and the functions that create files and folders for the owner alone; it
 * clears the umask, so the modes found are those the code asked for.
 */
#include "IniFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <cerrno>
#include <cstring>

namespace {

// Keeps the permission bits only. A failed stat gives -1, which equals no mode, so a missing file
// fails the comparison.
int FileMode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Sets the umask for a scope and puts the old one back. The umask belongs to the whole process, so
// no other thread should be creating files meanwhile; copying is off because a copy would restore
// it twice.
class TUmask {
public:
    explicit TUmask(mode_t mask) : old_(::umask(mask)) {}
    ~TUmask() { ::umask(old_); }
    TUmask(const TUmask&) = delete;
    TUmask& operator=(const TUmask&) = delete;

private:
    mode_t old_;
};

// args arrive in the script as sys.argv[1] onwards. If python3 cannot be started the result is
// empty, so the test fails and is not skipped.
QString Python(const QString& script, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A failed ASSERT leaves only this helper, and the test carries on. The file is closed on return,
// so the bytes are complete for the next reader.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(IniFile, WhatWeWriteConfigParserReads) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("AppOption.ini"));
    {
        TIniFile ini(path);
        EXPECT_TRUE(ini.WriteString(QStringLiteral("General"), QStringLiteral("Title"),
                                    QStringLiteral("Tarnwick \u4E2D")));
        EXPECT_TRUE(ini.WriteInteger(QStringLiteral("General"), QStringLiteral("Count"), 42));
        EXPECT_TRUE(ini.WriteBool(QStringLiteral("C:\\Data\\Pennolo.JOV"),
                                  QStringLiteral("AutoLogin"), true));
        // Differs from the first write in case only, so it must replace Title. The output below
        // shows one General section, with the spelling of the first write.
        EXPECT_TRUE(ini.WriteString(QStringLiteral("general"), QStringLiteral("title"),
                                    QStringLiteral("100% a=b;c")));
        // A line break in a value would start a new key when read back. Carriage return and line
        // feed each become a space, hence the two spaces in "one  injected=1".
        EXPECT_TRUE(ini.WriteString(QStringLiteral("General"), QStringLiteral("Multi"),
                                    QStringLiteral("one\r\ninjected=1")));
    }
    // Interpolation is off because configparser would otherwise trip over the percent sign in the
    // title.
    const QString script = QStringLiteral(
        "import configparser,sys\n"
        "c=configparser.ConfigParser(interpolation=None)\n"
        "c.read(sys.argv[1],encoding='utf-8')\n"
        "for s in c.sections():\n"
        "  for k,v in c.items(s): print(s+'|'+k+'|'+v)\n");
    EXPECT_EQ(Python(script, {path}), QStringLiteral("General|title|100% a=b;c\n"
                                                     "General|count|42\n"
                                                     "General|multi|one  injected=1\n"
                                                     "C:\\Data\\Pennolo.JOV|autologin|1\n"));
}

TEST(IniFile, ReadsHandWrittenWindowsFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DBLogin.ini"));
    WriteFile(path,
              "\xEF\xBB\xBF; remembered databases\r\n"
              "[Last]\r\n"
              "  File = C:\\My Tesmar\\Database\\Pennolo.JOV  \r\n"
              "Quoted=\"  spaced  \"\r\n"
              "Eq=a=b\r\n"
              "Num=0x1F\r\n"
              "Bad=12abc\r\n"
              "Dup=first\r\n"
              "DUP=second\r\n"
              "no equals here\r\n"
              "\r\n"
              "[ Other ]\r\n"
              "Key=v\r\n");
    TIniFile ini(path);
    const QString last = QStringLiteral("LAST");
    // Section and key match in any case, and the blanks around key and value are dropped.
    EXPECT_EQ(ini.ReadString(last, QStringLiteral("file"), {}),
              QStringLiteral("C:\\My Tesmar\\Database\\Pennolo.JOV"));
    // Quotes protect the inner blanks and are not part of the value.
    EXPECT_EQ(ini.ReadString(last, QStringLiteral("Quoted"), {}), QStringLiteral("  spaced  "));
    // Only the first equals sign separates key and value.
    EXPECT_EQ(ini.ReadString(last, QStringLiteral("Eq"), {}), QStringLiteral("a=b"));
    // Hexadecimal is accepted: 0x1F is 16 + 15 = 31.
    EXPECT_EQ(ini.ReadInteger(last, QStringLiteral("Num"), 0), 31);
    // A number followed by letters is not read as 12; the default comes back.
    EXPECT_EQ(ini.ReadInteger(last, QStringLiteral("Bad"), 7), 7);
    // Of two keys that differ only in case, the first one in the file counts.
    EXPECT_EQ(ini.ReadString(last, QStringLiteral("dup"), {}), QStringLiteral("first"));
    EXPECT_EQ(ini.ReadString(last, QStringLiteral("Missing"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Last"), QStringLiteral("Other")}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("other"), QStringLiteral("KEY"), {}),
              QStringLiteral("v"));

    // A write keeps the rest of the file, comments included.
    EXPECT_TRUE(
        ini.WriteString(QStringLiteral("Other"), QStringLiteral("New"), QStringLiteral("n")));
    EXPECT_TRUE(ini.DeleteKey(last, QStringLiteral("Bad")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The save drops the byte order mark but keeps the comment and the CRLF line ends.
    EXPECT_TRUE(text.startsWith("; remembered databases\r\n[Last]\r\n")) << text.constData();
    EXPECT_FALSE(text.contains("Bad="));
    // A new key goes to the end of its section, whose header keeps its inner blanks although
    // ReadSections reports it trimmed.
    EXPECT_TRUE(text.endsWith("[ Other ]\r\nKey=v\r\nNew=n\r\n")) << text.constData();
    EXPECT_TRUE(ini.EraseSection(last));
    EXPECT_FALSE(ini.SectionExists(last));
}

TEST(IniFile, SeesChangesOfAnotherWriter) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    TIniFile reader(path);
    // Reading first, while the file does not exist, gives reader an empty state that it must later
    // notice is out of date.
    EXPECT_EQ(reader.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("none")),
              QStringLiteral("none"));
    TIniFile writer(path);
    writer.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("value"));
    EXPECT_EQ(reader.ReadString(QStringLiteral("S"), QStringLiteral("K"), {}),
              QStringLiteral("value"));
}

}  // namespace

namespace {

// Files with secrets: created owner-only and kept so by every save, whatever
// the umask; folders made for them are the owner's alone.
TEST(IniFile, OwnerOnlyFilesAndFolders) {
    // With nothing masked, a file created with default rights would be open to everyone, so 0600
    // can only come from the code.
    const TUmask umask(0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DBLogin.ini"));
    {
        TIniFile ini(path);
        ini.SetOwnerOnly(true);
        EXPECT_TRUE(ini.WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("c")));
        EXPECT_EQ(FileMode(path), 0600);
        // The second save meets an existing file, a different case from creating one.
        EXPECT_TRUE(ini.WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d")));
        EXPECT_EQ(FileMode(path), 0600);
    }
    // A plain writer keeps the mode of the file it replaces.
    const QString shared = dir.filePath(QStringLiteral("Other.ini"));
    ASSERT_TRUE(MakeOwnerOnlyFile(shared));
    EXPECT_EQ(FileMode(shared), 0600);
    EXPECT_TRUE(TIniFile(shared).WriteInteger(QStringLiteral("A"), QStringLiteral("N"), 1));
    EXPECT_EQ(FileMode(shared), 0600);
    EXPECT_EQ(TIniFile(shared).ReadInteger(QStringLiteral("A"), QStringLiteral("N"), 0), 1);

    // An existing file is tightened and keeps its text.
    WriteFile(dir.filePath(QStringLiteral("open.ini")), "[A]\r\nB=1\r\n");
    // Mode 0604: others can read it until it is tightened.
    QFile::setPermissions(dir.filePath(QStringLiteral("open.ini")), QFileDevice::ReadOwner |
                                                                        QFileDevice::WriteOwner |
                                                                        QFileDevice::ReadOther);
    ASSERT_TRUE(MakeOwnerOnlyFile(dir.filePath(QStringLiteral("open.ini"))));
    EXPECT_EQ(FileMode(dir.filePath(QStringLiteral("open.ini"))), 0600);
    EXPECT_EQ(TIniFile(dir.filePath(QStringLiteral("open.ini")))
                  .ReadInteger(QStringLiteral("A"), QStringLiteral("B"), 0),
              1);

    // Every missing folder of a path; an existing one stays as it is.
    ASSERT_TRUE(QFile::setPermissions(
        dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ReadOther | QFileDevice::ExeOther));
    ASSERT_TRUE(MakeOwnerOnlyPath(dir.filePath(QStringLiteral("a/b/c"))));
    // Set to 0705 beforehand because a temporary folder starts as 0700, where a wrong change to
    // 0700 would not show.
    EXPECT_EQ(FileMode(dir.path()), 0705);
    for (const char* folder : {"a", "a/b", "a/b/c"})
        EXPECT_EQ(FileMode(dir.filePath(QString::fromLatin1(folder))), 0700) << folder;

    // Failures give the system's reason, also for root.
    QString reason;
    // path is a regular file, so nothing can be made below it. That gives ENOTDIR for root too,
    // whereas a refusal by permission bits would not stop root.
    EXPECT_FALSE(MakeOwnerOnlyPath(path + QStringLiteral("/sub"), &reason));
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    EXPECT_FALSE(MakeOwnerOnlyFile(path + QStringLiteral("/x.ini"), &reason));
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(ENOTDIR)));
}

}  // namespace
