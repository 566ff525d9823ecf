#pragma once
// The pictures of the picture buttons (a name's _normal, _over, _press and _disabled
// pictures) come from rules in the main window's one sheet, not from a sheet of each
// button's own: Qt decodes the pictures of each sheet it parses, so rules that many
// buttons share decode each picture once. A button shown here is marked with its
// pictures' name, and the window's sheet ends with the rules for every button name and
// picture name shown so far, after the user's sheets and more specific than their rules
// (a button without a name is matched by its pictures alone).
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class QWidget;

class ButtonPictures {
public:
    enum class Kind {
        Toggle,    // over on hover; the tinted press when checked or pressed; the disabled one if any
        Push,      // over on hover, the tinted press while pressed
        PlainPush, // as Push, with the press picture untinted
    };

    static ButtonPictures& instance();

    // While one lives, the window's sheet waits (see deferSheet), as do the rules that
    // show() and add() make; its end sets the sheet once for all of them.
    class Batch {
    public:
        Batch() { ++instance().mBatches; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Marks the button with the pictures named base (in Resources/ui) and restyles it.
    void show(QWidget& button, const std::string& base, Kind kind = Kind::Toggle);
    // Makes the rule for a button of that name ahead of its showing the pictures, so
    // that showing them later needs no new sheet.
    void add(const std::string& buttonName, const std::string& base, Kind kind = Kind::Toggle);
    // The rules of every button shown so far, their press pictures tinted in the
    // current highlight colour.
    std::string sheet();
    // True while a batch lives: the sheet is then set at its end.
    bool deferSheet();
    // Called when show() needs a rule that the last sheet() lacked, or a batch ends
    // that deferred the sheet.
    void setOnNewRules(std::function<void()> listener) { mOnNewRules = std::move(listener); }

    // The rules of one button's pictures, for its own sheet, its selectors "QToolButton".
    static std::string rules(const std::string& base, Kind kind = Kind::Toggle);

private:
    static std::string scopedRules(const std::string& base, Kind kind, const std::vector<std::string>& names);

    using Rule = std::tuple<std::string, std::string, Kind>; // button name, pictures, kind
    std::set<Rule> mRules;
    std::function<void()> mOnNewRules;
    bool mTaken = false;
    int mBatches = 0;
    bool mWaiting = false; // rules that the last sheet lacks
};
