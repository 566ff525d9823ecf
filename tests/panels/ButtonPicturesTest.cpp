// The picture buttons' rules: which pictures they name, one rule shared by the buttons
// with the same pictures, Qt drawing a button from them over a sheet's own rules, and
// the window's sheet set anew only when new rules are needed.
#include "panels/ButtonPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Kind = ButtonPictures::Kind;

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class ButtonPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSaved = QDir::currentPath();
        QDir::setCurrent(FAVELS_SOURCE_DIR);
        // As the window's sheets do, the sheet is taken anew.
        pictures().setOnNewRules([this] {
            ++newSheets;
            pictures().sheet();
        });
    }
    void TearDown() override
    {
        pictures().setOnNewRules(nullptr);
        QDir::setCurrent(mSaved);
    }
    static ButtonPictures& pictures() { return ButtonPictures::instance(); }

    // A 32 x 32 button under the parent, named, showing the pictures.
    QToolButton* button(QWidget& parent, const char* name, const std::string& base)
    {
        auto* made = new QToolButton(&parent);
        made->setObjectName(name);
        made->setFixedSize(32, 32);
        pictures().show(*made, base);
        return made;
    }

    int newSheets = 0;

private:
    QString mSaved;
};

TEST_F(ButtonPicturesTest, TheRulesNameOnlyPicturesThatExist)
{
    struct Case {
        const char* base;
        Kind kind;
        const char* named;  // a rule they hold
        const char* absent; // a picture they leave out
    };
    const Case cases[] = {
        {"fill", Kind::Toggle,
         " QToolButton:disabled, QToolButton:disabled:!hover, QToolButton:disabled:!checked:!hover "
         "{image: url(./Resources/ui/fill_disabled.png); }\n",
         nullptr},
        // No disabled picture: a disabled button shows the others.
        {"marquee", Kind::Toggle, " QToolButton:!checked:!hover { image: url(./Resources/ui/marquee_normal.png); }\n",
         "marquee_disabled"},
        {"colorpicker_switch", Kind::Toggle, "colorpicker_switch_over.png", "colorpicker_switch_disabled"},
        {"halp", Kind::PlainPush, "QToolButton:pressed { image: url(./Resources/ui/halp_press.png); }\n", "disabled"},
        {"detach", Kind::Push, "QToolButton { image: url(./Resources/ui/detach_normal.png); }\n", "disabled"},
    };
    static const QRegularExpression url(R"(url\(([^)]+)\))");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        const std::string rules = ButtonPictures::rules(c.base, c.kind);
        EXPECT_NE(rules.find(c.named), std::string::npos) << rules;
        if (c.absent)
            EXPECT_EQ(rules.find(c.absent), std::string::npos) << rules;
        int named = 0;
        for (auto match = url.globalMatch(QString::fromStdString(rules)); match.hasNext(); ++named)
            EXPECT_TRUE(QFileInfo(match.next().captured(1)).isFile()) << rules;
        EXPECT_GE(named, 3);
    }
}

TEST_F(ButtonPicturesTest, ButtonsWithTheSamePicturesShareOneRuleForEach)
{
    QWidget parent;
    button(parent, "First", "fill");
    button(parent, "Second", "fill");
    pictures().show(*new QToolButton(&parent), "fill");
    const std::string sheet = pictures().sheet();
    for (const char* picture : {"fill_over.png", "fill_normal.png", "fill_disabled.png"})
        EXPECT_EQ(occurrences(sheet, picture), 1) << picture << "\n" << sheet;
    EXPECT_EQ(occurrences(sheet, "fill_press.png"), 1) << sheet;
    for (const char* selector : {"QToolButton#First[pictures=\"fill\"]:hover", "QToolButton#Second[pictures=\"fill\"]:hover",
                                 "QToolButton[pictures=\"fill\"]:hover"})
        EXPECT_EQ(occurrences(sheet, selector), 1) << selector << "\n" << sheet;
}

TEST_F(ButtonPicturesTest, QtDrawsEachButtonsPicturesOverTheSheetsOwnRules)
{
    QWidget window;
    QToolButton* fill = button(window, "Fill", "fill");
    QToolButton* marquee = button(window, "Marquee", "marquee");
    // An earlier rule of the sheet that names another picture for every tool button.
    const auto setSheet = [&window] {
        window.setStyleSheet(
            "QToolButton { border: none; background: black; image: url(./Resources/ui/pan_normal.png); }\n"
            + QString::fromStdString(pictures().sheet()));
    };
    pictures().setOnNewRules(setSheet);
    setSheet();
    window.resize(80, 40);
    marquee->move(40, 0);
    window.show();

    // The same buttons, drawn from sheets of their own.
    QWidget own;
    const auto drawnAlone = [&own](const char* image) {
        auto* alone = new QToolButton(&own);
        alone->setFixedSize(32, 32);
        alone->setStyleSheet(QString("QToolButton { border: none; background: black; image: %1; }").arg(image));
        alone->show();
        return alone->grab().toImage();
    };
    const QImage blank = drawnAlone("none");
    const QImage fillAlone = drawnAlone("url(./Resources/ui/fill_normal.png)");
    const QImage marqueeAlone = drawnAlone("url(./Resources/ui/marquee_normal.png)");
    ASSERT_NE(fillAlone, marqueeAlone);
    EXPECT_EQ(fill->grab().toImage(), fillAlone);
    EXPECT_EQ(marquee->grab().toImage(), marqueeAlone);

    // Showing other pictures restyles the button.
    pictures().show(*fill, "marquee");
    EXPECT_EQ(fill->grab().toImage(), marqueeAlone);
    // A disabled button without a disabled picture shows its ordinary one, greyed.
    marquee->setEnabled(false);
    EXPECT_NE(marquee->grab().toImage(), blank);
}

TEST_F(ButtonPicturesTest, TheSheetIsSetAnewOnlyForNewRulesAndOnceForABatch)
{
    QWidget parent;
    pictures().sheet(); // the window has its sheet
    button(parent, "Early", "fill");
    EXPECT_EQ(newSheets, 1);
    button(parent, "Early", "fill");
    pictures().add("Early", "fill");
    EXPECT_EQ(newSheets, 1);
    button(parent, "Late", "fill");
    EXPECT_EQ(newSheets, 2);
    pictures().sheet();
    {
        const ButtonPictures::Batch batch;
        EXPECT_TRUE(pictures().deferSheet());
        button(parent, "InBatch", "erase");
        pictures().add("InBatch", "pan");
        EXPECT_EQ(newSheets, 2);
    }
    EXPECT_EQ(newSheets, 3);
    EXPECT_FALSE(pictures().deferSheet());
    {
        // A batch that defers the sheet sets it at its end although no rule is new.
        pictures().sheet();
        const ButtonPictures::Batch batch;
        EXPECT_TRUE(pictures().deferSheet());
    }
    EXPECT_EQ(newSheets, 4);
}

} // namespace
