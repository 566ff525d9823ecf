// The user's key file and the rules a new binding must follow.
#include "commands/ActionWindow.h"
#include "commands/Akt.h"
#include "commands/KeyBindings.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilXml.h"

#include <QString>

#include <cstdio>

namespace {

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Hold actions end when their key is released, which a modifier would outlive.
bool hasModifier(const std::string& key)
{
    // A single character is a plain key; without this test the plus key itself would count as a
    // modifier.
    if (key.size() <= 1)
        return false;
    std::string bare = key;
    // The keypad prefix has a plus of its own, so it goes first: "Keypad+5" becomes "5" and has no
    // modifier, while "Ctrl+A" keeps its plus and has one.
    replaceAll(bare, "Keypad+", "");
    return bare.find('+') != std::string::npos;
}

} // namespace

namespace Akt {

// The root and at most one binding per action, its name and key well under 256 bytes.
const Util::XmlLimits kKeyFileLimits = {int64_t(kActionCount + 1) * 256, kActionCount + 1};

std::string userShortcutsFile() { return Loggin::logDirectory() + "keys.xml"; }

// Actions whose key can't be customized are skipped, so their entries stay as they were. The
// lookup is rebuilt last, once the new keys are in place.
void loadDefaultShortcuts()
{
    KeyBindings& b = KeyBindings::instance();
    for (int a = 0; a < kActionCount; ++a)
        if (canCustomizeKey(Action(a)))
            b.shortcuts[a] = defaultShortcutForAction(Action(a));
    b.pressMask.fill(0);
    updateShortcutLookup();
}

// Both failures return before a binding is touched, so a missing or foreign file leaves the
// current keys standing. Otherwise the defaults go in first and the file's elements on top,
// because saveShortcuts writes just the keys that differ from the defaults.
bool loadShortcuts(const std::string& path)
{
    std::unique_ptr<TiXmlDocument> doc = Util::loadXmlFile(path, kKeyFileLimits);
    if (!doc)
        return false;
    TiXmlElement* root = doc->FirstChildElement();
    if (!root || !sameIgnoringCase(root->ValueStr(), "CustomKeys")) {
        Loggin::instance()(4, "XML File didn't have CustomKeys section\n");
        return false;
    }
    KeyBindings::instance().loaded = true;
    loadDefaultShortcuts();
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const Action a = actionFromName(e->ValueStr());
        if (!canCustomizeKey(a))
            continue;
        // An element without text is a binding the user cleared.
        std::string key;
        Util::readValue(e, key);
        std::printf("Found shortcut for %s:  %s\n", nameForAction(a).c_str(), key.c_str());
        _setShortcutForAction(a, key);
    }
    // The maps come before the menus, since the window applies the bindings it finds to its menus.
    updateShortcutMaps();
    window().updateShortcuts();
    return true;
}

// A cleared key that has a default differs from it too, so it is written as an element with empty
// text, which loadShortcuts reads back as cleared.
bool saveShortcuts(const std::string& path)
{
    TiXmlDocument doc;
    TiXmlElement* root = new TiXmlElement("CustomKeys");
    // The document owns the root once it is linked, and the root its children, so nothing is
    // deleted here.
    doc.LinkEndChild(root);
    for (int a = 0; a < kActionCount; ++a) {
        const Action action = Action(a);
        const std::string key = shortcutForAction(action);
        if (canCustomizeKey(action) && key != defaultShortcutForAction(action))
            root->LinkEndChild(Util::makeElementWithNameAndValue(nameForAction(action), key));
    }
    TiXmlPrinter printer;
    doc.Accept(&printer);
    const Util::Result written = Util::writeFileAtomically(path, printer.CStr(), int64_t(printer.Size()));
    if (!written.ok())
        Loggin::instance()(1, "Couldn't save the key bindings to %s: %s\n", path.c_str(), written.message().c_str());
    return written.ok();
}

std::string setShortcutForAction(Action a, const std::string& key, bool ask)
{
    // Clearing passes none of the checks below; the conflict loop relies on this when it empties
    // another action's key.
    if (key.empty()) {
        _setShortcutForAction(a, key);
        return "";
    }
    if (isMomentaryAction(a) && hasModifier(key))
        return "Hold-down actions can't have modifiers in their shortcut";
    const std::map<std::string, std::string> reserved = window().reservedShortcuts();
    auto it = reserved.find(key);
    if (it != reserved.end())
        return platformShortcut(key) + " is reserved for: " + it->second + " and can't be used.";
    for (int c = 0; c < kActionCount; ++c) {
        const Action other = Action(c);
        const std::string current = shortcutForAction(other);
        if (other == a || current.empty() || !sameIgnoringCase(current, key))
            continue;
        const std::string message = platformShortcut(key) + " is already in use by: " + GUINameForAction(other);
        // Without ask a conflict is refused with the message. With it the user must agree, and the
        // other action loses the key before this one gets it.
        if (!ask || !Util::showAlert(message + ".  Would you like to clear the shortcut for " + GUINameForAction(other) +
                                         " and assign it to " + GUINameForAction(a) + "?",
                                     true, true))
            return message;
        setShortcutForAction(other, "", false);
    }
    _setShortcutForAction(a, key);
    return "";
}

std::string platformShortcut(const std::string& key) { return key; }

} // namespace Akt
