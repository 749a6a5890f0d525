/*
 * Gives the photo effect tests their common ground: a fixture that loads the built plug-in, calls
 * its exports by name and makes one-colour pictures, and helpers to compare and print colours.
 * SetUp points TMPDIR at a fresh folder before loading the library, so the plug-in's own folder
 * appears there and goes away with the test.
 */
#pragma once

#include "JebPluginIntf.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLibrary>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

// GoogleTest finds this by argument lookup, so it must stay in QString's namespace, the global
// one.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// The built plug-in, loaded straight for its exports, with the system's
// temporary folder moved into a folder of the test's own.
class PimbrelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        previousTemp_ = qgetenv("TMPDIR");
        // Kept apart from the value because an unset variable and an empty one read the same;
        // TearDown must restore the right one.
        hadTemp_ = qEnvironmentVariableIsSet("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp_.path()));
        library_.setFileName(PluginFile());
        ASSERT_TRUE(library_.load()) << library_.errorString().toStdString();
    }
    void TearDown() override {
        library_.unload();
        if (hadTemp_)
            qputenv("TMPDIR", previousTemp_);
        else
            qunsetenv("TMPDIR");
    }

    static QString PluginFolder() { return TestOutputDir() + QStringLiteral("/Plugin"); }
    static QString PluginFile() { return PluginFolder() + QStringLiteral("/Pimbrel.mtkx"); }
    QString TempPath() const { return temp_.path(); }
    // Where the plug-in keeps its files under the test's temporary folder.
    QString OwnFolder() const {
        return temp_.path() + QStringLiteral("/pimbrel-") + QString::number(::getuid());
    }

    struct TResult {
        QString FileName;
        int Width = 0;
        int Height = 0;
    };
    TResult Call(const char* name, const QString& file, int width, int height) {
        auto effect = reinterpret_cast<TJebPictureEffect>(library_.resolve(name));
        EXPECT_TRUE(effect) << name;
        // The null name and the -1 sizes are start values that a real result would not have, so
        // fields the effect leaves alone can be told apart.
        TJebPluginPictureRec out{nullptr, -1, -1};
        if (!effect)
            return {};
        // A named variable, so that the text behind c_str() lives through the call.
        const std::u16string input = file.toStdU16String();
        effect(&out, input.c_str(), width, height);
        // fromUtf16 copies the text, so the result does not depend on the plug-in's buffer. A null
        // name becomes an empty string.
        return {out.FileName ? QString::fromUtf16(out.FileName) : QString(), out.Width, out.Height};
    }

    // A picture of one colour written under name into the test's folder.
    QString Picture(const QString& name, int width, int height, QColor colour,
                    QImage::Format format = QImage::Format_RGB32) {
        QImage image(width, height, format);
        image.fill(colour);
        const QString path = temp_.filePath(name);
        // With no format given, Qt goes by the name's ending; quality 100 keeps JPEG errors small.
        EXPECT_TRUE(image.save(path, nullptr, 100)) << path.toStdString();
        return path;
    }

    QLibrary library_;

private:
    QTemporaryDir temp_;
    QByteArray previousTemp_;
    bool hadTemp_ = false;
};

// Colour distance per channel, for JPEG's small errors.
inline bool Near(QColor a, QColor b, int tolerance = 10) {
    // The limit is inclusive: with the default of 10, 80 matches 90 but not 91. Alpha is not
    // compared.
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

inline std::string Describe(QColor c) {
    return c.name().toStdString();
}
