// One main for every test program: the Qt application exists before any test runs.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Tests that want an X server ask for xcb; without a display they fall back and skip themselves.
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || (qgetenv("QT_QPA_PLATFORM") == "xcb" && noDisplay))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every test program keeps its windows' captions to itself, so a course running on the same
    // desktop never sees them (and they never see it).
    QTemporaryDir captions;
    if (qEnvironmentVariableIsEmpty("KLD_CAPTION_DIR"))
        qputenv("KLD_CAPTION_DIR", QFile::encodeName(captions.path()));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
