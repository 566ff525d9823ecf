/*
 * Builds one style sheet that gives tool buttons their state pictures. show marks a button with a
 * property naming its pictures and records a rule through add; sheet later turns the recorded
 * rules into text, grouped by picture set. Rules recorded after the sheet was first taken trigger
 * mOnNewRules, at once or, while a Batch is alive, when the last one ends.
 */
#include "panels/ButtonPictures.h"

#include "foundation/UtilFiles.h"
#include "foundation/UtilIcons.h"
#include "foundation/UtilStrings.h"

#include <QString>
#include <QStringList>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace {

const char* const kIconFolder = "./Resources/ui/";
// Both set on the button and written into the selectors; the two must agree for a rule to match.
const char* const kProperty = "pictures";

} // namespace

ButtonPictures& ButtonPictures::instance()
{
    static ButtonPictures pictures;
    return pictures;
}

void ButtonPictures::show(QWidget& button, const std::string& base, Kind kind)
{
    // Set before the rule is added, since add may restyle the window at once and the selector
    // tests this property.
    button.setProperty(kProperty, QString::fromStdString(base));
    add(button.objectName().toStdString(), base, kind);
    // Qt reads a property in a selector when the widget is polished.
    if (button.testAttribute(Qt::WA_WState_Polished)) {
        button.style()->unpolish(&button);
        button.style()->polish(&button);
    }
}

void ButtonPictures::add(const std::string& buttonName, const std::string& base, Kind kind)
{
    // The insertion comes first so that it happens even before the sheet is taken. Until then
    // nothing is announced, as the first sheet will hold the rule anyway; a duplicate announces
    // nothing new either.
    mWaiting |= mRules.emplace(buttonName, base, kind).second && mTaken;
    if (mWaiting && mBatches == 0 && mOnNewRules)
        mOnNewRules(); // sets the window's sheet anew, which restyles every widget below it
}

bool ButtonPictures::deferSheet()
{
    // Inside a batch this notes that a sheet is owed and tells the caller to wait; the last Batch
    // to end then asks for it.
    mWaiting |= mBatches > 0;
    return mBatches > 0;
}

ButtonPictures::Batch::~Batch()
{
    ButtonPictures& pictures = instance();
    // Nested batches count down, so however many rules were added, the callback runs once, at the
    // outermost end.
    if (--pictures.mBatches == 0 && pictures.mWaiting && pictures.mOnNewRules)
        pictures.mOnNewRules();
}

// Each rule of one button's sheet, its selectors written once for each button named:
// the buttons with the same pictures share one rule, and so its decoded pictures.
std::string ButtonPictures::scopedRules(const std::string& base, Kind kind, const std::vector<std::string>& names)
{
    const QString own = QString::fromStdString(rules(base, kind));
    const QString marked = QString("[%1=\"%2\"]").arg(kProperty, QString::fromStdString(base));
    QString scoped;
    for (const QString& rule : own.split('}', Qt::SkipEmptyParts)) {
        const int open = rule.indexOf('{');
        // The text after the last closing brace has no rule in it.
        if (open < 0)
            continue;
        QStringList selectors;
        for (const QString& selector : rule.left(open).split(',')) {
            // Cuts off the leading type name and keeps the state, so each selector in rules must
            // begin with QToolButton. For base pen and name b1, QToolButton:hover becomes
            // QToolButton#b1[pictures="pen"]:hover; an empty name leaves out the #b1 part.
            const QString state = selector.trimmed().mid(int(std::strlen("QToolButton")));
            for (const std::string& name : names)
                selectors << "QToolButton" + (name.empty() ? QString() : "#" + QString::fromStdString(name)) + marked
                                 + state;
        }
        scoped += selectors.join(", ") + " " + rule.mid(open) + "}\n";
    }
    return scoped.toStdString();
}

std::string ButtonPictures::sheet()
{
    // From here on add announces new rules; clearing mWaiting marks those recorded so far as
    // delivered.
    mTaken = true;
    mWaiting = false;
    std::map<std::pair<std::string, Kind>, std::vector<std::string>> named;
    for (const auto& [name, base, kind] : mRules)
        named[{base, kind}].push_back(name);
    std::string sheet;
    for (const auto& [pictures, names] : named)
        sheet += scopedRules(pictures.first, pictures.second, names);
    return sheet;
}

std::string ButtonPictures::rules(const std::string& base, Kind kind)
{
    const std::string path = kIconFolder + base;
    const std::string press = path + "_press.png";
    // Plain push buttons use the press picture as it is; the other kinds get a recoloured one.
    const std::string pressed = kind == Kind::PlainPush ? press : Util::recoloredIcon(press);
    std::string sheet;
    if (kind == Kind::Toggle) {
        sheet = Util::stringWithFormat(
            "QToolButton:hover { \timage: url(%s); }\n QToolButton:checked:!hover, QToolButton:pressed:hover "
            "{image: url(%s); }\n QToolButton:!checked:!hover { image: url(%s); }\n",
            (path + "_over.png").c_str(), pressed.c_str(), (path + "_normal.png").c_str());
        // Without a picture of its own a disabled button shows the others' rules.
        if (const std::string disabled = path + "_disabled.png"; Util::fileExists(disabled))
            sheet += Util::stringWithFormat(" QToolButton:disabled, QToolButton:disabled:!hover, "
                                            "QToolButton:disabled:!checked:!hover {image: url(%s); }\n",
                                            disabled.c_str());
    } else {
        // The pressed rule stands after the hover rule because both match a button held under the
        // pointer, and between equally specific rules Qt takes the later.
        sheet = Util::stringWithFormat("QToolButton { image: url(%s); }\nQToolButton:hover { image: url(%s); }\n"
                                       "QToolButton:pressed { image: url(%s); }\n",
                                       (path + "_normal.png").c_str(), (path + "_over.png").c_str(), pressed.c_str());
    }
    // A backslash starts an escape in a style sheet, so paths must use forward slashes.
    std::replace(sheet.begin(), sheet.end(), '\\', '/');
    return sheet;
}
