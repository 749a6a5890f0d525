// WebEngine needs its start-up settings before the application object, and
// as root it runs without its sandbox.
#include <gtest/gtest.h>
#include "KibLibraryLoader.h"

#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Digests and the picture cache come from the system service.
    try {
        (void)LoadServiceLibrary(QStringLiteral("Holvane.dll"));
    } catch (const std::exception& e) {
        fprintf(stderr, "%s\n", e.what());
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
