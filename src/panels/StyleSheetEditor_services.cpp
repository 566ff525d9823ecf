// The style-sheet services: reading a sheet, the skins' resource placeholder, and the
// "#define" variables with the colours they name.
#include "panels/StyleSheetEditor.h"

#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilStrings.h"

#include <QFile>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// Substitution stops once the sheet would grow past this, so that definitions that
// refer to each other cannot blow it up.
constexpr size_t kMaxSheetBytes = 4u << 20;
// A sheet file larger than this is no style sheet.
constexpr qint64 kMaxSheetFileBytes = 8 << 20;

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Replaces "$name" where the name ends there (so "$BG" leaves "$BG2" alone); false,
// with the text unchanged, when that would take it past the size limit.
bool substitute(std::string& text, const std::string& name, const std::string& value)
{
    const std::string use = "$" + name;
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(use); at != std::string::npos; at = text.find(use, at + use.size())) {
        const size_t end = at + use.size();
        if (end < text.size() && isNameChar(text[end]))
            continue;
        out.append(text, from, at - from).append(value);
        from = end;
        if (out.size() + (text.size() - from) > kMaxSheetBytes)
            return false;
    }
    if (from == 0)
        return true;
    out.append(text, from, std::string::npos);
    text.swap(out);
    return true;
}

} // namespace

std::string StyleSheetEditor::readTextFile(std::string path, bool& ok)
{
    QFile file(QString::fromStdString(path));
    ok = file.open(QIODevice::ReadOnly);
    if (!ok) {
        Loggin::instance()(LOG_WARN, "Stylesheet editor couldn't open the file %s\n", path.c_str());
        return std::string();
    }
    if (file.size() > kMaxSheetFileBytes) {
        ok = false;
        Loggin::instance()(LOG_WARN, "The stylesheet %s is too large to read (%lld bytes)\n", path.c_str(),
                           static_cast<long long>(file.size()));
        return std::string();
    }
    const QByteArray bytes = file.readAll();
    std::string text;
    text.reserve(size_t(bytes.size()) + 1);
    for (char c : bytes)
        if (c != '\r')
            text.push_back(c);
    if (!text.empty() && text.back() != '\n')
        text.push_back('\n');
    return text;
}

std::string StyleSheetEditor::preprocessQSS(std::string qss)
{
    const std::string folder = Util::addOnsDirectory() + "UI Skins/Resources";
    std::string portable = folder;
    std::replace(portable.begin(), portable.end(), '\\', '/');
    std::printf("Skin resources: %s\n  as %s\n", folder.c_str(), portable.c_str());
    Util::replaceInString(qss, "+Resources", portable, true);
    return qss;
}

std::string StyleSheetEditor::preProcessVariables(std::string qss)
{
    ScopedBlock block("preProcessVariables");
    mColors.clear();
    std::map<std::string, std::string> variables;
    std::string out;
    size_t start = 0;
    while (start < qss.size()) {
        size_t end = qss.find('\n', start);
        if (end == std::string::npos)
            end = qss.size();
        const std::string line = qss.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        if (line.find("#define") == std::string::npos) {
            out += line;
            out += '\n';
            continue;
        }
        const std::vector<std::string> pieces = tokenize(line, " \t");
        if (pieces.size() != 3 || pieces[0] != "#define")
            continue;
        variables[pieces[1]] = pieces[2];
        if (pieces[2][0] == '#') {
            const QMath::Vec4 colour = Util::colorFromZiz(pieces[2].substr(1));
            std::string key = pieces[1];
            toUpper(key);
            if (colour.x >= 0.0f && colour.y >= 0.0f && colour.z >= 0.0f)
                mColors[key] = colour;
        }
    }

    // Longest names first, so that a value naming a shorter variable is substituted after it.
    std::vector<std::pair<std::string, std::string>> ordered(variables.begin(), variables.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [name, value] : ordered)
        if (!substitute(out, name, value)) {
            Loggin::instance()(LOG_WARN, "Stylesheet variables would grow the sheet past %zu bytes; "
                                         "stopped substituting at $%s\n",
                               kMaxSheetBytes, name.c_str());
            break;
        }
    return out;
}

QMath::Vec4 StyleSheetEditor::getStoredColor(std::string name)
{
    toUpper(name);
    const auto found = mColors.find(name);
    if (found != mColors.end())
        return found->second;
    Loggin::instance()(LOG_ECHO, "Requesting color not defined in the stylesheet: %s\n", name.c_str());
    return QMath::Vec4(-1.0f, -1.0f, -1.0f, -1.0f);
}
