#include <gtest/gtest.h>

#include <QApplication>

// Widget tests need the application object. They run on the offscreen platform, which CTest
// also selects; setting it here lets test discovery and a bare run work without a display.
int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
