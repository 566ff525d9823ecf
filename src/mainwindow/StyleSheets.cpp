/*
 * Keeps the parts of the sheet as text and rebuilds the whole from them. reload() reads the parts
 * from files and the setters replace one each; both lead to setStyleSheetFromComponents(), which
 * substitutes variables, passes the colours on and styles the window. ButtonPictures reaches the
 * same method through a callback.
 */
#include "mainwindow/StyleSheets.h"

#include "foundation/Loggin.h"
#include "foundation/UtilDisplay.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilIcons.h"
#include "foundation/UtilStrings.h"
#include "panels/ButtonPictures.h"
#include "panels/StyleSheetEditor.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <cstdio>

namespace {

const QMath::Vec4 kDefaultCanvasMask(0.4f, 0.4f, 0.4f, 1.0f);

} // namespace

StyleSheets::StyleSheets(QWidget& window, StyleSheetEditor& editor, Colours colours, std::function<void()> redraw,
                         std::string root)
    : mWindow(window), mEditor(editor), mColours(colours), mRedraw(std::move(redraw)), mRoot(std::move(root))
{
    ButtonPictures::instance().setOnNewRules([this] { setStyleSheetFromComponents(); });
}

// The callback captures this and is held by a shared instance, so it has to be cleared before this
// object goes.
StyleSheets::~StyleSheets() { ButtonPictures::instance().setOnNewRules(nullptr); }

void StyleSheets::reload(const std::string& colorSchemePath, QWidget* colorPage)
{
    std::string scheme = colorSchemePath;
    if (!QFileInfo(QString::fromStdString(scheme)).isFile()) {
        scheme = standardSchemePath();
        Loggin::instance()(LOG_WARN, "Color stylesheet %s not found.  Using %s\n", colorSchemePath.c_str(),
                           scheme.c_str());
    }
    // Each read overwrites ok, and only the main sheet's result is tested. If that read fails, the
    // new colour and platform texts are stored but not applied until the next rebuild.
    bool ok = false;
    mColorStylesheet = StyleSheetEditor::preprocessQSS(StyleSheetEditor::readTextFile(scheme, ok));
    mPlatformStylesheet = StyleSheetEditor::readTextFile(mRoot + "Resources/stylesheets/platform/Platform.qss", ok);
    const std::string mainPath = mRoot + "Resources/stylesheets/main.qss";
    std::string main = StyleSheetEditor::readTextFile(mainPath, ok);
    if (ok) {
        mMainStylesheet = std::move(main);
        setStyleSheetFromComponents();
    } else {
        std::printf("Couldn't find the stylesheet file %s.\n", mainPath.c_str());
    }
    QFile picker(QString::fromStdString(mRoot + "Resources/stylesheets/RGBPicker.qss"));
    if (colorPage && picker.open(QIODevice::ReadOnly))
        colorPage->setStyleSheet(QString::fromLatin1(picker.readAll()));
}

void StyleSheets::setMainStylesheet(const std::string& qss)
{
    mMainStylesheet = qss;
    setStyleSheetFromComponents();
}

void StyleSheets::setPlatformStylesheet(const std::string& qss)
{
    mPlatformStylesheet = qss;
    setStyleSheetFromComponents();
}

void StyleSheets::setColorStylesheet(const std::string& qss)
{
    mColorStylesheet = qss;
    setStyleSheetFromComponents();
}

void StyleSheets::setStyleSheetFromComponents()
{
    // The order matters: of two equally specific rules the later one wins, so the scheme overrides
    // the platform sheet, and that overrides the main one.
    std::string sheet = mMainStylesheet + mPlatformStylesheet + mColorStylesheet;
    if (sheet.find("#define") != std::string::npos)
        sheet = mEditor.preProcessVariables(sheet);
    // The lookups follow the substitution so that they see this sheet's definitions. An undefined
    // colour comes back with x = -1: the mask then falls back to the default grey, while the
    // highlight keeps its last value.
    const QMath::Vec4 mask = getDefinedColor("CanvasMaskColor");
    mColours.canvasMask = mask.x >= 0.0f ? mask : kDefaultCanvasMask;
    const QMath::Vec4 accent = getDefinedColor("UIAccentColor");
    if (accent.x >= 0.0f)
        mColours.highlight = accent;
    // The tools' overlay marks and the tinted icons take it from there.
    Util::setUIHighlightColor(mColours.highlight);
    ButtonPictures& pictures = ButtonPictures::instance();
    // A deferred sheet leaves here with the colours already passed on, but with the window's sheet
    // unchanged and no redraw asked for.
    if (pictures.deferSheet())
        return;
    Loggin::instance()(LOG_ECHO, "Detected display DPI of %.2f\n", 96.0 * Util::getDPIScaling());
    // The pressed check box shows the highlight colour.
    const std::string checkboxPressed = "./Resources/ui/checkbox_pressed.png";
    if (Util::fileExists(checkboxPressed))
        Util::replaceInString(sheet, checkboxPressed, Util::recoloredIcon(checkboxPressed), true);
    // Last, so that the buttons' pictures win over the user's sheets as their own sheets would.
    sheet += pictures.sheet();
    // Qt restyles the widgets below a window for a changed sheet only once the window is
    // polished; until then those already polished would keep the rules of the old one.
    if (!mWindow.styleSheet().isEmpty())
        mWindow.ensurePolished();
    mWindow.setStyleSheet(QString::fromStdString(sheet));
    if (mRedraw)
        mRedraw();
}

QMath::Vec4 StyleSheets::getDefinedColor(const std::string& name) const { return mEditor.getStoredColor(name); }
