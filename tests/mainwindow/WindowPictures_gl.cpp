// The pictures the started window's style sheets name: each exists, is built from its
// source at its size, and the picture buttons take theirs from one rule in the window's
// sheet rather than from copies in sheets of their own, so that Qt decodes each once.
#include "LiveWindow.h"

#include "panels/ButtonPictures.h"

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

class WindowPicturesTest : public WindowSuite<::testing::Test> {
protected:
    // Every widget of the window, the window first.
    static std::vector<const QWidget*> widgets()
    {
        std::vector<const QWidget*> all{&window()};
        for (const QWidget* child : window().findChildren<QWidget*>())
            all.push_back(child);
        return all;
    }

    // The pictures a sheet names, each with how often.
    static std::map<QString, int> picturesIn(const QString& sheet)
    {
        static const QRegularExpression url(R"(url\(([^)]+)\))");
        std::map<QString, int> pictures;
        for (auto match = url.globalMatch(sheet); match.hasNext();)
            ++pictures[match.next().captured(1).trimmed()];
        return pictures;
    }
};

TEST_F(WindowPicturesTest, EveryPictureIsBuiltFromItsSourceAtItsSize)
{
    // Sizes by kind of picture; the rest are the tool and top-strip buttons' 32 x 32.
    const std::map<QString, QSize> sizes = {
        {"swap", {16, 16}}, {"checkbox", {15, 15}}, {"radiobutton", {18, 18}}, {"handle", {10, 19}},
        {"arrow", {10, 10}}, {"arrow_up_sm", {8, 5}}, {"arrow_down_sm", {8, 5}}, {"sidearrow", {6, 10}},
        {"titlebarclose", {12, 12}}, {"collapse", {20, 20}}, {"expand", {20, 20}}, {"detach", {20, 20}},
        {"halp", {20, 20}}, {"babyWarning", {20, 20}}, {"colorpicker_switch", {24, 24}},
        // The layer tree's row buttons.
        {"clipmaskindicate", {10, 16}}, {"eye", {20, 20}}, {"key", {20, 20}}, {"locked", {16, 16}},
        {"onion", {16, 16}}, {"settings", {20, 20}},
        // The timeline's panel buttons and its tween buttons.
        {"add", {20, 20}}, {"addpixel", {20, 20}}, {"adjustment", {20, 20}}, {"clipmask", {20, 20}},
        {"mask", {20, 20}}, {"firstframe", {20, 20}}, {"prevframe", {20, 20}}, {"play", {20, 20}},
        {"nextframe", {20, 20}}, {"lastframe", {20, 20}}, {"loop", {20, 20}}, {"tween", {64, 64}},
        // The sub-loop rows' bounce button.
        {"looplet", {20, 20}}};
    static const QRegularExpression inFolder(R"(^\./Resources/ui/([^/]+)\.png$)");
    std::set<QString> pictures;
    for (const QWidget* widget : widgets())
        for (const auto& [picture, count] : picturesIn(widget->styleSheet()))
            if (const auto match = inFolder.match(picture); match.hasMatch())
                pictures.insert(match.captured(1));
    EXPECT_GT(pictures.size(), 60u);
    for (const QString& name : pictures) {
        SCOPED_TRACE(name.toStdString());
        const QString base = QString(FAVELS_SOURCE_DIR "/Resources/ui/") + name;
        QSize expected(32, 32);
        for (const auto& kind : sizes)
            if (name == kind.first || name.startsWith(kind.first + "_"))
                expected = kind.second;
        if (name.startsWith("arrow_"))
            expected = sizes.at(name);
        ASSERT_TRUE(QFileInfo(base + ".svg").isFile());
        EXPECT_EQ(QSvgRenderer(base + ".svg").defaultSize(), expected);
        const QImage png(base + ".png");
        ASSERT_FALSE(png.isNull());
        EXPECT_EQ(png.size(), expected);
        EXPECT_TRUE(png.hasAlphaChannel());
    }
}

TEST_F(WindowPicturesTest, EveryPictureASheetNamesExists)
{
    window().show();
    size_t named = 0;
    for (const QWidget* widget : widgets())
        for (const auto& [picture, count] : picturesIn(widget->styleSheet())) {
            ++named;
            EXPECT_TRUE(QFileInfo(picture).isFile()) << picture.toStdString() << " in the sheet of "
                                                     << widget->objectName().toStdString();
        }
    EXPECT_GT(named, 100u);
}

TEST_F(WindowPicturesTest, ThePictureButtonsShareOneRuleForEachPicture)
{
    window().show();
    int buttons = 0;
    std::map<QString, int> closeButtons;
    for (const QWidget* widget : widgets()) {
        if (!widget->property("pictures").isValid())
            continue;
        ++buttons;
        EXPECT_TRUE(picturesIn(widget->styleSheet()).empty()) << widget->objectName().toStdString();
        ++closeButtons[widget->objectName()];
    }
    // Among them the panels' close, collapse and detach buttons.
    EXPECT_GT(buttons, 30);
    EXPECT_GE(closeButtons["FloaterCloseButton"], 3);
    EXPECT_GE(closeButtons["mCollapseButton"], 2);

    // The window's sheet ends with their rules, one for each picture.
    const QString rules = QString::fromStdString(ButtonPictures::instance().sheet());
    EXPECT_TRUE(window().styleSheet().endsWith(rules));
    const std::map<QString, int> named = picturesIn(rules);
    for (const char* picture :
         {"./Resources/ui/titlebarclose_normal.png", "./Resources/ui/collapse_normal.png",
          "./Resources/ui/expand_normal.png", "./Resources/ui/detach_normal.png", "./Resources/ui/halp_normal.png",
          "./Resources/ui/colorpicker_switch_normal.png", "./Resources/ui/brush_normal.png"})
        EXPECT_EQ(named.count(picture), 1u) << picture;
    for (const auto& [picture, count] : named)
        EXPECT_EQ(count, 1) << picture.toStdString();
}

} // namespace
