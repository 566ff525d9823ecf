// Locator texts and descriptions.
#include "document/Locator.h"

#include "foundation/Loggin.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {
// Converts a Locator to fixed-length text and back, and names its kinds for display. The text
// holds kind, layer, frame and property as four integers, padded with spaces to kTextLength; the
// text constructor reads just that many characters.
constexpr int kNumbers = 4;

// One number as "%i" reads it (decimal, 0x hexadecimal, 0 octal), kept to the int
// range; false when none can be read there.
bool readNumber(const char*& p, int& out)
{
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(p, &end, 0);
    // Nothing is written on failure, so p and out keep their values. Separators need no code,
    // because strtoll skips leading white space.
    if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    out = int(v);
    p = end;
    return true;
}

bool printable(int v)
{
    return v >= -Locator::kMaxTextNumber && v <= Locator::kMaxTextNumber;
}
} // namespace

Locator::Locator(int kind, int layer, int frame, int property)
    : kind(int8_t(kind)), layer(layer), frame(frame), property(property)
{
}

Locator::Locator(const std::string& text)
{
    // Text that is too short, or that lacks four readable numbers, leaves the members at their
    // defaults. Anything beyond kTextLength is ignored.
    if (text.size() < kTextLength)
        return;
    const std::string unit = text.substr(0, kTextLength);
    const char* p = unit.c_str();
    int v[kNumbers];
    for (int& number : v) {
        if (!readNumber(p, number)) {
            Loggin::instance()(LOG_ECHO, "Failed to read values from Locator [%s]\n", unit.c_str());
            return;
        }
    }
    *this = Locator(int8_t(v[0] & 0xFF), v[1], v[2], v[3]);
}

std::string Locator::toString() const
{
    // Limits how wide each number prints, since the length that snprintf returns is used below as
    // the number of characters in the buffer.
    if (!printable(layer) || !printable(frame) || !printable(property))
        return std::string();
    char text[kTextLength + 1];
    const int used = std::snprintf(text, sizeof text, "%i %i %i %i", int(kind), layer, frame, property);
    std::string s(text, size_t(used));
    s.resize(kTextLength, ' ');
    return s;
}

std::string Locator::nameForKind(int kind)
{
    static const char* const kNames[] = {"Invalid",   "Layer",        "Property",         "Property Root",
                                         "Key Cel",   "Empty Cel",    "Property Key",     "Property Non-key",
                                         "FRAME",     "Color Swatch"};
    // The table must follow the order of the kinds, with ColorSwatch as its last entry, or the
    // bound no longer fits.
    return kind >= 0 && kind <= ColorSwatch ? kNames[kind] : "Invalid";
}

std::string Locator::getDescription() const
{
    char text[128];
    // A swatch keeps its row in layer and its column in frame.
    if (kind == ColorSwatch)
        std::snprintf(text, sizeof text, "Color swatch at row %i, col %i", layer, frame);
    else if (kind == Invalid)
        return "Invalid Locator";
    else
        std::snprintf(text, sizeof text, "%s %i at layer %i, frame %i", nameForKind(kind).c_str(), property, layer,
                      frame);
    return text;
}
