/*
 * Turns the text of a shader source into uniforms, presets, padding, a description, a category and
 * flags. parse() joins continued lines and hands the cleaned lines one by one to readLine(), which
 * picks the reader for each kind of annotation. Results are added to the caller's ShaderProperties
 * and ShaderFlags in source order, which matters for presets: they are matched against the
 * uniforms read before them. A declaration is built up in a local GUIUniform and joins the list
 * only once its values were read, so a rejected line leaves no half-filled uniform behind.
 */
#include "render/ShaderAnnotations.h"

#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UtilStrings.h"
#include "layers/ShaderProperties.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace ShaderAnnotations {
namespace {

struct KindName {
    const char* name;
    int kind;
};

// kindOfDeclaration() compares these as whole words and with case; a keyword missing here is
// logged and its declaration skipped.
const KindName kKinds[] = {
    {"Int", GUIUniform::Int},           {"Float", GUIUniform::Float},         {"Texture", GUIUniform::Texture},
    {"Range", GUIUniform::Range},       {"Color3", GUIUniform::Color3},       {"Color4", GUIUniform::Color4},
    {"Checkbox", GUIUniform::Checkbox}, {"Const_Int", GUIUniform::Const_Int}, {"Angle", GUIUniform::Angle},
    {"Enum", GUIUniform::Enum},         {"Integral", GUIUniform::Integral},   {"Vec4", GUIUniform::Vec4},
};

struct FlagKeyword {
    const char* text;
    // A pointer to member lets readLine() set the matching flag in one loop, so a new flag takes
    // just a field and a table row.
    bool ShaderFlags::*flag;
};

// These are looked for anywhere in a line and in any case. What follows the keyword is not looked
// at, so its presence alone sets the flag.
const FlagKeyword kFlagKeywords[] = {
    {"#define ATOMIC", &ShaderFlags::mAtomic},
    {"#define REQUEST_MIPMAPS", &ShaderFlags::mRequestMipmaps},
    {"#define FULLSCREEN", &ShaderFlags::mFullscreen},
    {"#define IMMEDIATE_BAKING", &ShaderFlags::mImmediateBaking},
    {"#define REALTIME_ACCUMULATION", &ShaderFlags::mRealtimeAccumulation},
    {"#define DONT_PREVIEW", &ShaderFlags::mDontPreview},
    {"#define ALLOW_ERASER", &ShaderFlags::mAllowEraser},
};

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

bool containsAnyCase(const std::string& text, const char* part)
{
    return Util::CIFind(text, part) >= 0;
}

std::string underscoresToSpaces(std::string text)
{
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A finite number at p after blanks, as scanf's %f would take it; p moves past it.
bool readNumber(const char*& p, const char* end, float& out)
{
    while (p < end && isBlank(*p))
        ++p;
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over here.
    if (p < end && *p == '+')
        ++p;
    float value = 0.0f;
    auto [next, error] = std::from_chars(p, end, value);
    // from_chars also accepts "inf" and "nan", which isfinite() turns away, and reports a number
    // too large for a float as an error. On failure out keeps its old value, though p may already
    // have passed the blanks.
    if (error != std::errc() || !std::isfinite(value))
        return false;
    p = next;
    out = value;
    return true;
}

// Up to count numbers, each after the first directly preceded by a comma
// (blanks may follow the comma). Returns how many were read.
int readNumbers(const std::string& text, int count, float* out)
{
    const char* p = text.data();
    const char* end = p + text.size();
    int read = 0;
    while (read < count) {
        if (read > 0) {
            // "0, 10, 5" yields three numbers, but "0 , 10" yields one, because a blank stands
            // where the comma is expected.
            if (p == end || *p != ',')
                break;
            ++p;
        }
        if (!readNumber(p, end, out[read]))
            break;
        ++read;
    }
    return read;
}

// The declaration's name: one word that ends at a blank or a comma; a comma right
// after it is dropped. rest receives the text after it.
std::string readName(const std::string& arguments, std::string& rest)
{
    std::size_t start = arguments.find_first_not_of(" \t");
    if (start == std::string::npos) {
        rest.clear();
        return std::string();
    }
    std::size_t stop = arguments.find_first_of(" \t,", start);
    if (stop == std::string::npos)
        stop = arguments.size();
    std::string name = arguments.substr(start, stop - start);
    // "size, 0, 1" gives the name "size" and the rest " 0, 1". With a blank before the comma, the
    // comma stays in the rest and readNumbers() finds no number there.
    if (stop < arguments.size() && arguments[stop] == ',')
        ++stop;
    rest = arguments.substr(stop);
    return name;
}

// The kind named by the keyword after the first "UI_Uniform_", or -1.
int kindOfDeclaration(const std::string& line, std::size_t keywordAt)
{
    // In "UI_Uniform_Range(size, 0, 1, 0, 1)" the word is "Range": it ends at a blank, a tab or
    // the opening parenthesis.
    std::size_t start = keywordAt + std::char_traits<char>::length("UI_Uniform_");
    std::size_t stop = line.find_first_of(" \t(", start);
    std::string word = line.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
    for (const KindName& k : kKinds) {
        if (word == k.name)
            return k.kind;
    }
    return -1;
}

GUIUniform newUniform(int kind)
{
    GUIUniform u;
    u.type = kind;
    if (kind == GUIUniform::Color4 || kind == GUIUniform::Color3)
        u.defaultValue = QMath::Vec4(1.0f, 0.0f, 0.0f, 1.0f);
    else if (kind == GUIUniform::Vec4)
        u.defaultValue = QMath::Vec4(0.0f, 0.0f, 0.0f, 0.0f);
    return u;
}

void setDefault(GUIUniform& u, QMath::Vec4 value, QMath::Vec4 firstFrame)
{
    u.defaultValue = value;
    u.values.set(0, firstFrame);
}

// Fills the uniform from the text after its name; false, with the reason logged,
// when the declaration lacks values.
bool readValues(GUIUniform& u, const std::string& arguments, const std::string& rest, const std::string& line)
{
    Loggin& log = Loggin::instance();
    float v[4] = {0, 0, 0, 0};
    // A break leads to the shared log line and the false at the end; the cases that return false
    // themselves have logged their own message.
    switch (u.type) {
    case GUIUniform::Int:
    case GUIUniform::Float:
    case GUIUniform::Angle:
    case GUIUniform::Integral:
        if (readNumbers(rest, 3, v) < 3)
            break;
        // The order is minimum, maximum, default. "0, 10, 5" gives min 0, max 10 and a default
        // with 5 in all four components, while the entry at 0 in values gets 5 in x only.
        u.min = v[0];
        u.max = v[1];
        setDefault(u, QMath::Vec4(v[2], v[2], v[2], v[2]), QMath::Vec4(v[2], 0, 0, 0));
        return true;
    case GUIUniform::Checkbox:
    case GUIUniform::Const_Int:
        if (readNumbers(rest, 1, v) < 1)
            break;
        setDefault(u, QMath::Vec4(v[0], v[0], v[0], v[0]), QMath::Vec4(v[0], 0, 0, 0));
        return true;
    case GUIUniform::Color4:
    case GUIUniform::Vec4:
    case GUIUniform::Color3: {
        const int count = u.type == GUIUniform::Color3 ? 3 : 4;
        if (readNumbers(rest, count, v) < count) {
            log(LOG_INFO, "Not enough parameters for Vec4 uniform defaults\n");
            return false;
        }
        // Color3 declares three numbers, so the fourth component is filled with 1 in place of the
        // 0 that v starts with.
        if (count == 3)
            v[3] = 1.0f;
        setDefault(u, QMath::Vec4(v[0], v[1], v[2], v[3]), QMath::Vec4(v[0], v[1], v[2], v[3]));
        std::printf("default values for %s:  %.2f, %.2f, %.2f, %.2f\n", u.name.c_str(), v[0], v[1], v[2], v[3]);
        return true;
    }
    case GUIUniform::Texture:
        return true;
    case GUIUniform::Enum: {
        std::vector<std::string> parts;
        // The whole argument text is split here, not the rest, so the first part is the uniform's
        // name and the words start at index 1. "Mode,Soft_Light,Add" yields the words "Soft Light"
        // and "Add"; a name without a single word after it is rejected.
        for (const std::string& part : tokenize(arguments, ",")) {
            std::string word = cleanUp(part);
            if (!word.empty())
                parts.push_back(word);
        }
        if (parts.size() < 2) {
            log(LOG_INFO, "Not enough words inside enum uniform declaration: %s\n", line.c_str());
            return false;
        }
        std::printf("enum found.  words:  \n");
        for (std::size_t i = 1; i < parts.size(); ++i) {
            std::printf("%s\n", parts[i].c_str());
            u.enumWords.push_back(underscoresToSpaces(parts[i]));
        }
        setDefault(u, QMath::Vec4(0, 1, 1, 1), QMath::Vec4(0, 0, 0, 0));
        return true;
    }
    case GUIUniform::Range: {
        if (readNumbers(rest, 4, v) < 4)
            break;
        // The two defaults may come in either order and outside the limits. With "0, 10, 12, 3"
        // they are sorted to 3 and 12, then clamped to 3 and 10.
        float low = std::min(v[2], v[3]), high = std::max(v[2], v[3]);
        low = std::max(v[0], std::min(low, v[1]));
        high = std::max(v[0], std::min(high, v[1]));
        u.min = v[0];
        u.max = v[1];
        setDefault(u, QMath::Vec4(low, high, 0, 0), QMath::Vec4(low, high, 0, 0));
        return true;
    }
    default:
        break;
    }
    log(LOG_INFO, "Not enough parameters found in uniform declaration:%s\n", line.c_str());
    return false;
}

void readUniform(const std::string& line, ShaderProperties& parameters)
{
    std::size_t keywordAt = line.find("UI_Uniform_");
    std::size_t commentAt = line.find("//");
    // Ordinary shader code reaches this method too, so a line without the keyword is passed over
    // without a log line. The same goes for a keyword that stands behind a comment mark and for an
    // overlong line.
    if (keywordAt == std::string::npos || (commentAt != std::string::npos && commentAt < keywordAt) ||
        line.size() > kMaxDeclarationLength)
        return;
    std::size_t open = line.find('(');
    std::size_t close = line.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return;
    Loggin& log = Loggin::instance();
    int kind = kindOfDeclaration(line, keywordAt);
    if (kind < 0) {
        log(LOG_INFO, "Unknown uniform kind in declaration: %s\n", line.c_str());
        return;
    }
    // The count includes uniforms already in the template, so the limit holds across several
    // parse() calls that add to the same one.
    if (int(parameters.uniforms.size()) >= kMaxUniforms) {
        log(LOG_WARN, "More than %i uniforms in shader %s; ignoring: %s\n", kMaxUniforms, parameters.name.c_str(),
            line.c_str());
        return;
    }
    GUIUniform u = newUniform(kind);
    const std::string arguments = line.substr(open + 1, close - open - 1);
    std::string rest;
    u.name = readName(arguments, rest);
    if (u.name.empty()) {
        log(LOG_INFO, "Not enough parameters found in uniform declaration:%s\n", line.c_str());
        return;
    }
    if (!readValues(u, arguments, rest, line))
        return;
    // The search starts at the closing parenthesis, and a comment is kept only if at least two
    // characters follow the slashes.
    std::size_t trailing = line.find("//", close);
    if (trailing != std::string::npos && line.size() - (trailing + 2) >= 2)
        u.comment = cleanUp(line.substr(trailing + 2));
    u.label = underscoresToSpaces(u.name);
    log(LOG_INFO, "Got a type %i uniform called %s, for var %s, min: %.2f  max:  %.2f  default:  %.2f, comment:  %s\n",
        u.type, u.label.c_str(), u.name.c_str(), u.min, u.max, u.defaultValue.x, u.comment.c_str());
    // u is moved from here, so the log call that prints its fields has to come first.
    parameters.uniforms.push_back(std::move(u));
}

void readPreset(const std::string& line, ShaderProperties& parameters)
{
    static const char kKeyword[] = "#define PRESET_";
    // readLine() has already found the keyword in this line, so find() cannot return npos. sizeof
    // counts the terminating zero, hence the minus 1. The preset's name follows the underscore
    // directly and becomes the first word.
    std::string text = line.substr(line.find(kKeyword) + sizeof kKeyword - 1);
    std::size_t comment = text.find("//");
    if (comment != std::string::npos)
        text.resize(comment);
    std::vector<std::string> words = tokenize(text, " \t,");
    Loggin& log = Loggin::instance();
    if (words.size() < 2) {
        log(LOG_INFO, "Not enough parameters in preset line %s\n", line.c_str());
        return;
    }
    if (int(parameters.presets.size()) >= kMaxPresets) {
        log(LOG_WARN, "More than %i presets in shader %s; ignoring: %s\n", kMaxPresets, parameters.name.c_str(),
            line.c_str());
        return;
    }
    std::vector<float> numbers;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const char* p = words[i].data();
        float value = 0.0f;
        // A word must be a number to its very end: "0.5" is taken, while "0.5f" is left out and
        // holds no place in the list.
        if (readNumber(p, p + words[i].size(), value) && p == words[i].data() + words[i].size())
            numbers.push_back(value);
    }
    ShaderProperties::Slice preset;
    preset.name = words[0];
    std::size_t next = 0;
    for (const GUIUniform& u : parameters.uniforms) {
        const std::size_t count = std::size_t(componentCount(u.type));
        // Const_Int takes no number. next never passes numbers.size(), so the subtraction cannot
        // wrap around. A uniform that needs more numbers than are left is skipped without using
        // them up, so a later one that needs fewer still gets its share.
        if (count == 0 || numbers.size() - next < count)
            continue;
        float v[4] = {0, 0, 0, u.type == GUIUniform::Color3 ? 1.0f : 0.0f};
        // Numbers are dealt out in the order of declaration. With a Float followed by a Color3,
        // "0.5 1 0 0" gives the Float 0.5 and the colour (1, 0, 0, 1).
        for (std::size_t c = 0; c < count; ++c)
            v[c] = numbers[next++];
        preset.values[u.name] = QMath::Vec4(v[0], v[1], v[2], v[3]);
    }
    parameters.presets.push_back(std::move(preset));
}

// Reads the padding argument; false when the line has none in parentheses after
// the keyword, which ends the line.
bool readPadding(const std::string& line, ShaderProperties& parameters)
{
    std::size_t canvas = line.find("PADDING_CANVAS");
    std::size_t keyword = canvas != std::string::npos ? canvas : line.find("PADDING_PIXEL");
    std::size_t open = line.find('(');
    // The first parenthesis on the line is taken as the start of the argument, so one that stands
    // before the keyword rules the line out.
    if (open == std::string::npos || open < keyword || open + 1 >= line.size())
        return false;
    std::size_t close = line.find(')', open);
    if (close == std::string::npos)
        return false;
    std::string argument = cleanUp(line.substr(open + 1, close - open - 1));
    const bool isCanvas = canvas != std::string::npos;
    const char* p = argument.data();
    float value = 0.0f;
    // An argument that is a number to its end is the padding itself, and anything else is kept as
    // the name of a uniform. "PADDING_PIXEL(12)" gives the value 12 and mode 2,
    // "PADDING_CANVAS(size)" gives the uniform "size" and mode 3. "12px" counts as a name, because
    // the number stops before the end.
    if (!argument.empty() && readNumber(p, argument.data() + argument.size(), value) &&
        p == argument.data() + argument.size()) {
        parameters.paddingValue = value;
        parameters.paddingMode = isCanvas ? 1 : 2;
        Loggin::instance()(LOG_INFO, "Read padding value of %.2f\n", value);
    } else {
        parameters.paddingUniform = argument;
        parameters.paddingMode = isCanvas ? 3 : 4;
        Loggin::instance()(LOG_INFO, "Using uniform %s for padding\n", argument.c_str());
    }
    return true;
}

void readLine(const std::string& line, ShaderProperties& parameters, ShaderFlags& flags)
{
    static const char kDescription[] = "//Description:";
    // This has to come before the comment test below, since a description is itself a comment
    // line. A later description replaces an earlier one.
    if (Util::CIFind(line.substr(0, sizeof kDescription - 1), kDescription) == 0) {
        parameters.description = line.substr(sizeof kDescription - 1);
        return;
    }
    if (startsWith(line, "//"))
        return;
    for (const FlagKeyword& keyword : kFlagKeywords) {
        if (containsAnyCase(line, keyword.text))
            flags.*keyword.flag = true;
    }
    // 16 is the length of "#define CATEGORY", so a longer line has something after it. An empty
    // name leaves the category found earlier in place.
    if (containsAnyCase(line, "#define CATEGORY") && line.size() > 16) {
        std::string category = underscoresToSpaces(cleanUp(line.substr(16)));
        if (!category.empty())
            flags.mCategory = category;
    }
    if (contains(line, "#define PRESET_"))
        readPreset(line, parameters);
    // Definitions end here, so a macro that defines a UI_Uniform_ keyword is not mistaken for a
    // declaration that uses it.
    if (contains(line, "#define"))
        return;
    if ((contains(line, "PADDING_CANVAS") || contains(line, "PADDING_PIXEL")) && !readPadding(line, parameters))
        return;
    readUniform(line, parameters);
}

} // namespace

int componentCount(int kind)
{
    // readPreset() takes this many numbers for each uniform, so a change here shifts the values
    // that later uniforms get from existing presets.
    switch (kind) {
    case GUIUniform::Color4:
    case GUIUniform::Vec4:
        return 4;
    case GUIUniform::Color3:
        return 3;
    case GUIUniform::Const_Int:
        return 0;
    default:
        return 1;
    }
}

void parse(const std::string& text, ShaderProperties& parameters, ShaderFlags& flags)
{
    std::string joined = text;
    // A backslash before either style of line end joins two lines, so a declaration spread over
    // several lines is read as one. kMaxDeclarationLength then applies to the joined line.
    Util::replaceInString(joined, "\\\r\n", "", true);
    Util::replaceInString(joined, "\\\n", "", true);
    for (const std::string& raw : tokenize(joined, "\r\n")) {
        std::string line = cleanUp(raw);
        if (!line.empty())
            readLine(line, parameters, flags);
    }
}

} // namespace ShaderAnnotations
