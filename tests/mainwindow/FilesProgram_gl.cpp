// The built program's File menu driven with the mouse and keys on a display of its
// own: Save As writes a document under its name, which File > Open opens again in the
// next run; a picture opened and left is not touched. The file dialogs take their
// answers from the environment.
#include "support/ProgramOnDisplay.h"
#include "support/TempHome.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

class FilesProgram : public testsupport::ProgramTest {
protected:
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Reads the program's output until the window's title is the text; false when
    // the time ran out.
    bool waitForTitle(const QString& title)
    {
        QElapsedTimer clock;
        clock.start();
        while (x().windowTitle() != title && clock.elapsed() < testsupport::ProgramOnDisplay::kTimeoutMs)
            mDisplay.readFor(200);
        return x().windowTitle() == title;
    }
};

TEST_F(FilesProgram, SaveAsWritesADocumentThatOpenOpensAgainUnderItsName)
{
    const QString folder = testsupport::tempHome() + "/art #1";
    const QString document = folder + "/Sky at 5%.fvd";
    QDir().mkpath(folder);
    // Each run's first file dialog takes the document.
    mDisplay.setEnvironment("FAVELS_UNATTENDED_FILES", document);

    start();
    // New, Open, Open Recent, Import Image, Save, Save As.
    walkMenus({"Down", "Down", "Down", "Down", "Down", "Down", "Return"});
    ASSERT_TRUE(mDisplay.waitForOutput("Unattended file dialog answered:  Save Document")) << output();
    // The title changes once the document is written.
    EXPECT_TRUE(waitForTitle("Favels - Sky at 5%")) << x().windowTitle().toStdString();
    EXPECT_TRUE(QFileInfo::exists(document));
    ASSERT_TRUE(mDisplay.stop());

    start();
    EXPECT_TRUE(waitForTitle("Favels - Untitled")) << x().windowTitle().toStdString();
    // New, Open.
    walkMenus({"Down", "Down", "Return"});
    ASSERT_TRUE(mDisplay.waitForOutput("Unattended file dialog answered:  Open Document")) << output();
    EXPECT_TRUE(mDisplay.waitForOutput("got request for file open " + document)) << output();
    EXPECT_TRUE(mDisplay.waitForOutput("This file is ")) << output();
    EXPECT_TRUE(waitForTitle("Favels - Sky at 5%")) << x().windowTitle().toStdString();
}

// Opening a picture changes nothing: neither opening another file nor quitting asks
// to save it, and the picture is left as it was, byte for byte.
TEST_F(FilesProgram, APictureOpenedAndLeftIsNeitherAskedAboutNorWritten)
{
    const QString picture = testsupport::tempHome() + "/deep.png";
    QImage deep(16, 16, QImage::Format_RGBA64);
    deep.fill(QColor::fromRgba64(40000, 1000, 65535, 65535));
    ASSERT_TRUE(deep.save(picture, "PNG"));
    ASSERT_EQ(QImageReader(picture).imageFormat(), QImage::Format_RGBA64);
    const QByteArray before = bytesOf(picture);
    const QString other = testsupport::tempHome() + "/other.fvd";
    ASSERT_TRUE(QFile::copy(FAVELS_FIXTURES_DIR "/fvd/rich.fvd", other));
    mDisplay.setEnvironment("FAVELS_UNATTENDED_FILES", other);

    start({picture});
    ASSERT_TRUE(mDisplay.waitForOutput("got request for file open " + picture)) << output();
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "o"}, "Unattended file dialog answered:  Open Document")) << output();
    EXPECT_TRUE(mDisplay.waitForOutput("got request for file open " + other)) << output();
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "q"}, "Final Summary:")) << output();
    EXPECT_EQ(mDisplay.waitForExit(), 0) << output();
    EXPECT_FALSE(mDisplay.output().contains("Unattended dialog cancelled:  Save changes")) << output();
    EXPECT_EQ(bytesOf(picture), before);
}

} // namespace
