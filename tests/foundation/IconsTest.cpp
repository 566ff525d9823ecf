// Icons tinted with the interface highlight colour: the tint of a pixel, the tinted
// copies on disk with their cache, and style sheets pointed at the copies.
#include "foundation/IconRecolorer.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilIcons.h"
#include "io/ImageFiles.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QFile>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using Pixel = std::array<unsigned char, 4>;

Pixel tinted(const Pixel& pixel, const QMath::Vec4& colour)
{
    // A single pixel is passed as a 1 x 1 image through the in-memory overload of recolorIcon. The
    // constructor wants a pointer to non-const bytes, hence the cast.
    ImageData image(const_cast<unsigned char*>(pixel.data()), 1, 1, true);
    const ImageData result = Util::recolorIcon(image, colour);
    return {result.pixels[0], result.pixels[1], result.pixels[2], result.pixels[3]};
}

struct TintCase {
    const char* what;
    Pixel pixel;
    QMath::Vec4 colour;
    Pixel expected;
};

TEST(IconTint, PixelsTakeTheHighlightHueAndKeepTheirAlpha)
{
    // Take the green pixel under the half-value red: the hue becomes red and the value 1.0 * 0.5,
    // so red is 127.5, cut to 127. A highlight of (0.5, 0.5, 1) has a saturation of one half,
    // which leaves 127 in the two weaker channels. A half-value grey highlight takes the colour
    // away but leaves the brightness at 255.
    const std::vector<TintCase> cases = {
        {"grey stays grey", {128, 128, 128, 255}, {1, 0, 0, 1}, {128, 128, 128, 255}},
        {"grey under a grey highlight", {200, 200, 200, 90}, {0.3f, 0.3f, 0.3f, 1}, {200, 200, 200, 90}},
        {"black stays black", {0, 0, 0, 255}, {0, 1, 0, 1}, {0, 0, 0, 255}},
        {"red becomes blue of its value", {255, 0, 0, 255}, {0, 0, 1, 1}, {0, 0, 255, 255}},
        {"half-value highlight halves a saturated pixel", {0, 255, 0, 200}, {0.5f, 0, 0, 1}, {127, 0, 0, 200}},
        {"an unsaturated highlight greys a colour", {255, 0, 0, 17}, {0.5f, 0.5f, 0.5f, 1}, {255, 255, 255, 17}},
        {"half saturation", {255, 0, 0, 255}, {0.5f, 0.5f, 1, 1}, {127, 127, 255, 255}},
    };
    for (const TintCase& c : cases)
        EXPECT_EQ(tinted(c.pixel, c.colour), c.expected) << c.what;
}

TEST(IconTint, ImageWithoutPixelsComesBackUnchanged)
{
    // A default image has a null pixel pointer, which recolorIcon has to notice before it reads
    // any pixel.
    const ImageData empty;
    const ImageData result = Util::recolorIcon(empty, QMath::Vec4(1, 0, 0, 1));
    EXPECT_EQ(result.pixels, nullptr);
}

// A small icon file: a saturated red pixel beside a grey one.
std::string writeIcon(const std::string& relative)
{
    const std::string path = testfiles::inHome(relative);
    // Callers pass names such as "ui/play.png", and saving needs the folder to exist first.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    const unsigned char pixels[] = {255, 0, 0, 255, 90, 90, 90, 255};
    // An EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns one.
    EXPECT_TRUE(Util::saveImage(pixels, 2, 1, path, 1.0f, false, true));
    return path;
}

Pixel firstPixel(const std::string& path)
{
    const ImageData image = Util::loadImage(path);
    EXPECT_TRUE(image.pixels) << path;
    // If loading failed, four zero bytes are returned instead of reading through a null pointer.
    // The caller's comparison then fails as well, since no test here expects a fully clear pixel.
    return image.pixels ? Pixel{image.pixels[0], image.pixels[1], image.pixels[2], image.pixels[3]} : Pixel{};
}

// Both colours are fully saturated and at full value, so the red first pixel of an icon becomes
// exactly (0, 0, 255) or (0, 255, 0).
const QMath::Vec4 kBlue(0, 0, 1, 1);
const QMath::Vec4 kGreen(0, 1, 0, 1);

TEST(IconFiles, AnUnreadableIconIsAFailureAndNothingIsWritten)
{
    const std::string target = testfiles::inHome("out.png");
    // A file that exists but does not decode is a different failure from a missing one, and both
    // must leave the target alone.
    testfiles::writeFile(testfiles::inHome("broken.png"), "not a picture");
    EXPECT_FALSE(Util::recolorIcon(kBlue, testfiles::inHome("absent.png"), target));
    EXPECT_FALSE(Util::recolorIcon(kBlue, testfiles::inHome("broken.png"), target));
    EXPECT_FALSE(Util::fileExists(target));
    // The same target with a good icon succeeds, which shows that the failures above came from the
    // icons and not from the target path.
    EXPECT_TRUE(Util::recolorIcon(kBlue, writeIcon("icon.png"), target));
    EXPECT_EQ(firstPixel(target), (Pixel{0, 0, 255, 255}));
}

// The file behind the path: a rewritten copy is a new file in its place.
ino_t fileIdentity(const std::string& path)
{
    // Zero stands for a file that cannot be examined. Otherwise the inode number is returned,
    // which stays the same when a file is left alone or changed in place.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(IconFiles, ACopyAlreadyTintedInTheColourIsKeptAndAnyOtherIsReplaced)
{
    struct Case {
        const char* what;
        QMath::Vec4 colour;
        bool damage; // the copy cut short before the second tint
        bool kept;
        Pixel expected;
    };
    // Each row starts from a blue copy and tints it a second time. Only an undamaged copy in the
    // same colour may stay; the damaged row checks that a matching colour is not enough.
    const Case cases[] = {
        {"the same colour again", kBlue, false, true, {0, 0, 255, 255}},
        {"another colour", kGreen, false, false, {0, 255, 0, 255}},
        {"a copy cut short", kBlue, true, false, {0, 0, 255, 255}},
    };
    const std::string icon = writeIcon("ui/keep.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own target, so no row finds the copy left by the one before.
        const std::string target = testfiles::inHome(std::string("kept-") + c.what + ".png");
        ASSERT_EQ(Util::tintIconFile(kBlue, icon, target), Util::IconTint::Written);
        if (c.damage) {
            // The file closes at the end of this block, so the cut is on disk before the second
            // tint looks at it.
            QFile file(QString::fromStdString(target));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.resize(file.size() / 2));
        }
        // Taken after the damage. Resizing cuts the file in place, so this is still the identity
        // of the first copy.
        const ino_t before = fileIdentity(target);
        // The result is Written even when the existing copy is kept, so the return value cannot
        // tell the two apart. The identity compared next does.
        EXPECT_EQ(Util::tintIconFile(c.colour, icon, target), Util::IconTint::Written);
        EXPECT_EQ(fileIdentity(target) == before, c.kept);
        EXPECT_EQ(firstPixel(target), c.expected);
    }
}

class IconCopies : public ::testing::Test {
protected:
    // The trailing slash is needed, because a copy's path is this folder with the copy's name
    // directly behind it.
    std::string folder() const { return testfiles::inHome("colorIcons/"); }
    // A new recolorer for each test, so neither its cache nor a switched-off state carries over.
    IconRecolorer recolorer;
};

TEST_F(IconCopies, IconsOfTheSameNameInDifferentFoldersGetTheirOwnCopies)
{
    const std::string a = writeIcon("ui/play.png");
    const std::string b = writeIcon("Add-Ons/ui/play.png");
    const std::string copyA = recolorer.recoloredIcon(a, kBlue, folder());
    const std::string copyB = recolorer.recoloredIcon(b, kBlue, folder());
    EXPECT_NE(copyA, a);
    EXPECT_NE(copyA, copyB);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // copy's path begins with the folder.
    EXPECT_EQ(copyA.rfind(folder(), 0), 0u);
    EXPECT_TRUE(Util::fileExists(copyA));
    EXPECT_TRUE(Util::fileExists(copyB));
    // The nine characters "-play.png" end the copy's name. What stands before them has to tell the
    // two folders apart, as both icons are called play.png.
    EXPECT_EQ(copyA.substr(copyA.size() - 9), "-play.png");
}

TEST_F(IconCopies, CopiesAreMadeOncePerColour)
{
    const std::string icon = writeIcon("ui/brush.png");
    const std::string copy = recolorer.recoloredIcon(icon, kBlue, folder());
    EXPECT_EQ(firstPixel(copy), (Pixel{0, 0, 255, 255}));
    // The copy is removed behind the recolorer's back: if the next request did any work, the file
    // would be there again.
    QFile::remove(QString::fromStdString(copy));
    // Cached: the same path comes back and nothing is written again.
    EXPECT_EQ(recolorer.recoloredIcon(icon, kBlue, folder()), copy);
    EXPECT_FALSE(Util::fileExists(copy));
    // A new colour empties the cache and rewrites the copy.
    EXPECT_EQ(recolorer.recoloredIcon(icon, kGreen, folder()), copy);
    EXPECT_EQ(firstPixel(copy), (Pixel{0, 255, 0, 255}));
}

TEST_F(IconCopies, AnUnreadableIconIsNotCachedAndOthersStillGetCopies)
{
    const std::string missing = testfiles::inHome("ui/missing.png");
    // On failure the caller gets the icon's own path back and can go on using it. The failure
    // belongs to this icon alone, so tinting stays on for others.
    EXPECT_EQ(recolorer.recoloredIcon(missing, kBlue, folder()), missing);
    EXPECT_FALSE(recolorer.tintingOff());
    // The icon now exists under the same path. Had the failure been remembered, the next request
    // would still return the original.
    writeIcon("ui/missing.png");
    EXPECT_NE(recolorer.recoloredIcon(missing, kBlue, folder()), missing);
}

TEST_F(IconCopies, UnusableFoldersTurnTintingOffForTheRun)
{
    struct Case {
        const char* what;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {"no folder", ""},
        {"a space in the path", testfiles::inHome("Application Support/colorIcons/")},
        {"a folder that cannot be made", "/proc/favels-cannot-be-here/"},
    };
    const std::string icon = writeIcon("ui/erase.png");
    for (const Case& c : cases) {
        // Each case needs its own recolorer, since one that has switched tinting off keeps it off
        // and would hide the results of later cases.
        IconRecolorer fresh;
        EXPECT_EQ(fresh.recoloredIcon(icon, kBlue, c.folder), icon) << c.what;
        EXPECT_TRUE(fresh.tintingOff()) << c.what;
        // Later requests do not touch the disk, even with a good folder.
        EXPECT_EQ(fresh.recoloredIcon(icon, kBlue, folder()), icon) << c.what;
        // copyName gives the name the copy would have had, so this looks for exactly the file a
        // working recolorer would write.
        EXPECT_FALSE(Util::fileExists(folder() + IconRecolorer::copyName(icon))) << c.what;
    }
}

TEST(IconStyleSheets, TheWidgetsSheetPointsAtTheTintedCopy)
{
    // The stylesheet functions take no colour argument and use this global highlight colour, so it
    // has to be set before they are called.
    Util::setUIHighlightColor(kBlue);
    const std::string icon = writeIcon("ui/pan.png");
    QWidget widget;
    widget.setObjectName("panButton");
    // The icon's path goes in twice, because arg() fills both %1 markers. Replacing just the first
    // occurrence would fail the comparison below.
    const QString sheet = QString("QPushButton{image: url(%1);} QPushButton:hover{image: url(%1);}")
                              .arg(QString::fromStdString(icon));
    widget.setStyleSheet(sheet);
    Util::recolorIconsInStylesheet(&widget, {icon});
    const std::string copy = Util::recoloredIcon(icon);
    // If the copy's path equalled the icon's, the replacement below would change nothing and the
    // comparison would prove nothing.
    ASSERT_NE(copy, icon);
    // QString::replace changes the string it is called on, so it works on a temporary copy of the
    // sheet.
    EXPECT_EQ(widget.styleSheet(), QString(sheet).replace(QString::fromStdString(icon), QString::fromStdString(copy)));
    EXPECT_EQ(firstPixel(copy), (Pixel{0, 0, 255, 255}));

    const QString untouched = "QPushButton{image: url(./Resources/ui/none.png);}";
    widget.setStyleSheet(untouched);
    // The sheet does name this icon, but the file cannot be tinted, so its address has to stay.
    Util::recolorIconsInStylesheet(&widget, {"./Resources/ui/none.png"});
    EXPECT_EQ(widget.styleSheet(), untouched);
}

// Counts the restyles a widget goes through.
class StyleChanges : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a style change and 0 for other events. Returning false lets
        // the widget handle the event as usual.
        count += event->type() == QEvent::StyleChange;
        return false;
    }
};

TEST(IconStyleSheets, AWidgetsIconsAreTintedInOneRestyle)
{
    Util::setUIHighlightColor(kBlue);
    const std::vector<std::string> icons = {writeIcon("ui/fill_normal.png"), writeIcon("ui/fill_press.png"),
                                            writeIcon("ui/fill_over.png"), testfiles::inHome("ui/missing.png")};
    QString sheet;
    for (const std::string& icon : icons)
        sheet += QString("QPushButton{image: url(%1);}").arg(QString::fromStdString(icon));
    QWidget widget;
    widget.setStyleSheet(sheet);
    // Polishing happens before the filter is installed, so that the widget's first styling is not
    // counted.
    widget.ensurePolished();
    StyleChanges changes;
    widget.installEventFilter(&changes);
    Util::recolorIconsInStylesheet(&widget, icons);
    // Three icons are replaced, yet one style change is seen: the sheet is rewritten completely
    // before it is set, not once per icon.
    EXPECT_EQ(changes.count, 1);
    // The bound i + 1 leaves out the last entry, the missing icon, whose address must remain in
    // the expected sheet.
    for (size_t i = 0; i + 1 < icons.size(); ++i)
        sheet.replace(QString::fromStdString(icons[i]), QString::fromStdString(Util::recoloredIcon(icons[i])));
    EXPECT_EQ(widget.styleSheet(), sheet) << "every icon there is points at its copy, the missing one stays";

    Util::recolorIconsInStylesheet(&widget, {icons.back()});
    EXPECT_EQ(changes.count, 1) << "nothing to tint restyles nothing";
}

} // namespace
