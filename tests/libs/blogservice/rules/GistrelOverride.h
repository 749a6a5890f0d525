#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QString>

// Points the rule reader at a host list written for one test and puts back
// what the variable held before, at the latest when it goes.
class TGistrelOverride {
public:
    TGistrelOverride() = default;
    TGistrelOverride(const TGistrelOverride&) = delete;
    TGistrelOverride& operator=(const TGistrelOverride&) = delete;
    ~TGistrelOverride() { Restore(); }

    [[nodiscard]] ::testing::AssertionResult Install(const QString& path, const char* json) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        file.write(json);
        file.close();
        if (!installed_)
            previous_ = qgetenv(kName);
        installed_ = true;
        qputenv(kName, path.toUtf8());
        return ::testing::AssertionSuccess();
    }

    void Restore() {
        if (!installed_)
            return;
        installed_ = false;
        if (previous_.isEmpty())
            qunsetenv(kName);
        else
            qputenv(kName, previous_);
    }

private:
    static constexpr const char* kName = "TARNWICK_GISTREL_OVERRIDE";
    QByteArray previous_;
    bool installed_ = false;
};
