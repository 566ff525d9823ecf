// The interface's style sheet: the three parts combined, their "#define" colours
// substituted and handed on, the shipped sheets and the fallback to the standard scheme,
// the picture buttons' rules after them, and the dark push buttons of the tool options strip.
#include "mainwindow/StyleSheets.h"

#include "foundation/UtilIcons.h"
#include "panels/ButtonPictures.h"
#include "panels/StyleSheetEditor.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

// The editor needs a target to be constructed. This one drops what it is sent, so the sheets
// change only through the calls a test makes.
struct NoSheets : StyleSheetTarget {
    void setPlatformStylesheet(const std::string&) override {}
    void setColorStylesheet(const std::string&) override {}
    void setMainStylesheet(const std::string&) override {}
};

void expectColor(const QMath::Vec4& c, float r, float g, float b, float a, const std::string& what)
{
    // Colours are written with 8 bits a channel, one step being 1/255 or about 0.0039. The
    // tolerance absorbs rounding, as for 0x80, which is 128/255 or about 0.502, yet a channel that
    // is off by one still fails.
    EXPECT_NEAR(c.x, r, 2e-3) << what;
    EXPECT_NEAR(c.y, g, 2e-3) << what;
    EXPECT_NEAR(c.z, b, 2e-3) << what;
    EXPECT_NEAR(c.w, a, 2e-3) << what;
}

class StyleSheetsTest : public ::testing::Test {
protected:
    std::string applied() const { return window.styleSheet().toStdString(); }

    NoSheets noSheets;
    StyleSheetEditor editor{noSheets};
    QWidget window;
    // Written to by the style sheets object, so tests read the mask here. The starting value
    // differs from every mask they expect, which shows that a write took place.
    QMath::Vec4 canvasMask{0.0f, 0.0f, 0.0f, 0.0f};
    QMath::Vec4 highlight{0.5f, 0.5f, 0.0f, 1.0f};
    int redraws = 0;
    // Declared last: it is given the window, the editor, the colours and a callback that touches
    // redraws, so all of those must be constructed before it and destroyed after it.
    StyleSheets sheets{window, editor, {canvasMask, highlight}, [this] { ++redraws; }, FAVELS_SOURCE_DIR "/"};
};

TEST_F(StyleSheetsTest, DefinitionsAreTakenOutAndSubstitutedByWholeName)
{
    struct Case {
        const char* name;
        std::string main, color, applied;
    };
    const Case cases[] = {
        {"a colour in the scheme, used by the main sheet", "QLabel { color: $Accent; }\n", "#define Accent #ff8000\n",
         "QLabel { color: #ff8000; }\n"},
        {"two spaces between the tokens", "A { c: $Accent; }\n", "#define  Accent  #ff8000\n", "A { c: #ff8000; }\n"},
        {"a fourth token defines nothing and goes all the same", "A { c: $Accent; }\n", "#define Accent #ff8000 x\n",
         "A { c: $Accent; }\n"},
        {"AccentDark is not cut by Accent", "A { c: $AccentDark; b: $Accent; }\n",
         "#define Accent #ff8000\n#define AccentDark #803000\n", "A { c: #803000; b: #ff8000; }\n"},
        {"an undefined longer name stays whole", "A { c: $AccentDark; }\n", "#define Accent #ff8000\n",
         "A { c: $AccentDark; }\n"},
    };
    for (const Case& c : cases) {
        // Both parts are replaced in each round and the result is read after the second call.
        // Substitution uses the current sheet's definitions only: in the third case $Accent stays
        // as text although the round before had defined it.
        sheets.setColorStylesheet(c.color);
        sheets.setMainStylesheet(c.main);
        // The rules of the picture buttons that the process has shown so far come after.
        EXPECT_EQ(applied(), c.applied + ButtonPictures::instance().sheet()) << c.name;
    }
    // The last case leaves other definitions behind, so a known one is set first. The lookup by
    // name ignores case.
    sheets.setColorStylesheet("#define Accent #ff8000\n");
    for (const char* name : {"Accent", "ACCENT", "accent"})
        expectColor(sheets.getDefinedColor(name), 1.0f, 0.502f, 0.0f, 1.0f, name);
}

TEST_F(StyleSheetsTest, TheCanvasMaskAndAccentFollowTheLastSheetThatDefinesColours)
{
    sheets.setColorStylesheet("#define CanvasMaskColor #ff0000\n#define UIAccentColor #0000ff\n");
    expectColor(canvasMask, 1.0f, 0.0f, 0.0f, 1.0f, "the mask as defined");
    expectColor(sheets.getHighlightColor(), 0.0f, 0.0f, 1.0f, 1.0f, "the accent as defined");
    expectColor(Util::getUIHighlightColor(), 0.0f, 0.0f, 1.0f, 1.0f, "the accent as the tools and icons read it");

    // The two colours react differently to a sheet that defines others but not them: the mask
    // drops to its default grey of 0.4, while the accent keeps its last value.
    sheets.setColorStylesheet("#define Other #00ff00\n");
    expectColor(canvasMask, 0.4f, 0.4f, 0.4f, 1.0f, "definitions without the mask: its default");
    expectColor(sheets.getHighlightColor(), 0.0f, 0.0f, 1.0f, 1.0f, "definitions without the accent keep it");

    sheets.setColorStylesheet("#define CanvasMaskColor #ff0000\n");
    // Without any definition in the sheet nothing is reset, neither the named colours nor the
    // mask. This differs from the sheet above that defined only Other.
    sheets.setColorStylesheet("QLabel {}\n");
    expectColor(sheets.getDefinedColor("CanvasMaskColor"), 1.0f, 0.0f, 0.0f, 1.0f,
                "a sheet without definitions keeps the named colours");
    expectColor(canvasMask, 1.0f, 0.0f, 0.0f, 1.0f, "and the mask they set");
    // One redraw for each of the four colour sheets set above, including the one without
    // definitions.
    EXPECT_EQ(redraws, 4);
}

TEST_F(StyleSheetsTest, AMissingSchemeLoadsTheStandardOneWhoseNamesCoverTheShippedSheets)
{
    QWidget colorPage;
    sheets.reload("/no/such/scheme.qss", &colorPage);
    const std::string sheet = applied();
    ASSERT_FALSE(sheet.empty());
    EXPECT_EQ(sheet.find("#define"), std::string::npos);
    // A leftover $ marks a name that was not substituted, and the message quotes the sheet from
    // there on. The min keeps the start within the sheet, as substr throws beyond its end.
    EXPECT_EQ(sheet.find('$'), std::string::npos) << "every name the shipped sheets use is defined: "
                                                 << sheet.substr(std::min(sheet.find('$'), sheet.size()), 40);
    for (const char* name : {"CanvasMaskColor", "UIAccentColor", "TimelineCelBG", "TimelineCelFade"})
        EXPECT_GE(sheets.getDefinedColor(name).x, 0.0f) << name;
    expectColor(canvasMask, 0.4f, 0.4f, 0.4f, 1.0f, "the standard mask");
    EXPECT_LT(sheets.getDefinedColor("TimelineCelFade").w, 1.0f) << "the fade is a veil";
    EXPECT_FALSE(colorPage.styleSheet().isEmpty());
}

TEST_F(StyleSheetsTest, AnEditedPartReplacesOnlyItselfUntilTheNextFullReload)
{
    sheets.reload(sheets.standardSchemePath(), nullptr);
    const std::string full = applied();
    // The font name serves as the mark of the platform part. It has to be present now, or its
    // absence after the edit would prove nothing.
    ASSERT_NE(full.find("DejaVu"), std::string::npos) << "the platform sheet's font";

    // The edited part uses a name that only the colour scheme defines, so the other parts must be
    // kept and combined with it for $Accent to become #00a3df.
    sheets.setPlatformStylesheet("QLabel#edited { color: $Accent; }\n");
    const std::string edited = applied();
    EXPECT_EQ(edited.find("DejaVu"), std::string::npos);
    EXPECT_NE(edited.find("QLabel#edited { color: #00a3df; }"), std::string::npos);
    EXPECT_NE(edited.find("QToolButton { border-radius: 0px;"), std::string::npos) << "the main sheet stays";

    sheets.reload(sheets.standardSchemePath(), nullptr);
    EXPECT_EQ(applied(), full);
}

TEST_F(StyleSheetsTest, AButtonStyledBeforeItsRulesCameShowsThePicturesTheyName)
{
    const QString saved = QDir::currentPath();
    // The picture paths in the sheets are relative to the working directory.
    QDir::setCurrent(FAVELS_SOURCE_DIR);
    const auto button = [](QWidget& parent, const QString& ownSheet) {
        auto* made = new QToolButton(&parent);
        made->setFixedSize(32, 32);
        made->setStyleSheet(ownSheet);
        return made;
    };
    QWidget own;
    // The reference: the same button with the picture set by its own sheet, in a widget that the
    // sheets under test do not reach.
    const QImage alone =
        button(own, "QToolButton { border: none; background: black; image: url(./Resources/ui/fill_normal.png); }")
            ->grab()
            .toImage();

    // A rule of the user's sheet naming another picture yields to the button's rules.
    sheets.setMainStylesheet("QToolButton { border: none; background: black; }\n"
                             "QToolButton#Early { image: url(./Resources/ui/pan_normal.png); }\n");
    QToolButton* early = button(window, "");
    // Set before the button is polished, so that the rule for #Early applies to it and there is
    // something to override.
    early->setObjectName("Early");
    // Its size asked for before the window is shown, and so before its pictures' rules.
    early->ensurePolished();
    // The button has been styled once already, so its new rules have to make it be styled again.
    ButtonPictures::instance().show(*early, "fill");
    // No event loop runs here, so work that was posted must be delivered before the button is
    // drawn.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(early->grab().toImage(), alone);
    const std::string rules = ButtonPictures::instance().sheet();
    // The picture rules stand at the very end because, between equally specific rules, a style
    // sheet lets the later one win.
    EXPECT_EQ(applied().substr(applied().size() - rules.size()), rules);
    QDir::setCurrent(saved);
}

TEST_F(StyleSheetsTest, PushButtonsInTheToolOptionsStripAreDarkAndDialogButtonsStayLight)
{
    sheets.reload(sheets.standardSchemePath(), nullptr);
    auto* strip = new QWidget(&window);
    // This name is all that sets the strip apart from the rest of the window.
    strip->setObjectName("mTopArea");
    // The buttons sit one level below the strip, so its rules must reach descendants and not just
    // direct children.
    auto* page = new QWidget(strip);
    const auto button = [](QWidget& parent, const QString& ownSheet) {
        auto* made = new QPushButton("Zoom Canvas", &parent);
        made->setStyleSheet(ownSheet);
        made->resize(110, 24);
        return made;
    };
    // The strip's forms give some buttons a sheet of their own that sets only their sizes.
    const std::pair<QPushButton*, bool> buttons[] = {
        {button(*page, ""), true},
        {button(*page, "min-width:100px;"), true},
        {button(*page, "QWidget {\nwidth: 120;\nmin-width: 120;\nmax-width: 120;\n}"), true},
        {button(window, ""), false},
    };
    for (const auto& [made, inStrip] : buttons) {
        SCOPED_TRACE(made->styleSheet().toStdString());
        const QImage shot = made->grab().toImage();
        // The edge, away from the text.
        EXPECT_EQ(QColor(shot.pixel(2, shot.height() / 2)).lightness() < 128, inStrip);
    }
}

} // namespace
