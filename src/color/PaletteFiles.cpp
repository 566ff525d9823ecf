// Palette files: the own format (.fvp, the save data), GIMP palettes (.gpl),
// Photoshop swatches (.aco) and pictures. Every reader parses into a temporary and
// hands it over only when the whole file was sound.
#include "color/ColorMath.h"
#include "color/Palette.h"
#include "color/PaletteSaveData.h"
#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilFileTypes.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "io/ImageFiles.h"

#include <QByteArray>
#include <QFileInfo>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

Util::Result refuse(const std::string& why)
{
    return Util::Refusal{why};
}

// Zero bytes, line ends and the other control characters but tabs, which no name
// shows and which would break a line of a GIMP palette, taken out.
std::string withoutControls(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) {
                                  // Where char is signed, the bytes of a UTF-8 sequence are
                                  // negative and would count as below 0x20; the cast keeps
                                  // accented letters in names.
                                  const auto u = static_cast<unsigned char>(c);
                                  return (u < 0x20 && c != '\t') || u == 0x7f;
                              }),
               text.end());
    return text;
}

// A palette's name from its file's.
std::string stem(const std::string& path)
{
    return withoutControls(Util::changeExtension(Util::getFileSansDirectory(path), ""));
}

bool hasExtension(const std::string& path, const char* extension)
{
    return Util::CICompare(Util::getFileExtension(path), extension);
}

const std::string kTooManyColors = "The palette holds more than " + std::to_string(PaletteLimits::kMaxColors) +
                                   " colors.";

// The whole file, refused when it does not open or is larger than any palette.
Util::Result readPaletteFile(const std::string& path, QByteArray& bytes)
{
    const QFileInfo info(Util::toQPath(path));
    // The size is tested before reading, and apart from the open failure, so that an oversized
    // file gets its own message. A directory or a missing path falls to the test below.
    if (info.isFile() && info.size() > PaletteLimits::kMaxFileBytes)
        return refuse("The file is larger than " + std::to_string(PaletteLimits::kMaxFileBytes >> 20) +
                      " MiB, more than any palette needs.");
    if (!info.isFile() || !Util::readWholeFile(path, PaletteLimits::kMaxFileBytes, bytes)) {
        Loggin::instance()(LOG_ERROR, "Palette couldn't open the file %s for reading\n", path.c_str());
        return refuse("The file could not be opened.");
    }
    return {};
}

// An own palette file: one save record and nothing after it, so that a file that is
// taken is the one its palette writes.
Util::Result readOwnFile(const std::string& path, QByteArray& bytes)
{
    // The record is parsed here only as a check and its result dropped; the caller gets the raw
    // bytes and parses them again into its own target.
    if (Util::Result read = readPaletteFile(path, bytes); !read.ok())
        return read;
    PaletteSaveData data;
    const auto* record = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (Util::Result parsed = readPaletteSaveData(record, uint64_t(bytes.size()), data); !parsed.ok())
        return parsed;
    // This also catches one to three stray bytes after the entries of a version-4 record, which
    // readPaletteSaveData leaves unread.
    if (const uint64_t after = uint64_t(bytes.size()) - data.length; after > 0)
        return refuse("The file holds " + std::to_string(after) + (after == 1 ? " byte" : " bytes") +
                      " after its palette.");
    return {};
}

Util::Result writeWhole(const std::string& path, const QByteArray& bytes)
{
    const Util::Result written = Util::writeFileAtomically(path, bytes.constData(), bytes.size());
    if (!written.ok())
        Loggin::instance()(LOG_ERROR, "Palette couldn't open the file %s for writing\n", path.c_str());
    return written;
}

// ---- GIMP palettes --------------------------------------------------------

bool isUTF8(const QByteArray& bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // Both counts are needed: a sequence cut off by the end of the file is not invalid but remains
    // pending in the state.
    return state.invalidChars == 0 && state.remainingChars == 0;
}

std::string trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// A colour line: three decimal numbers of 0..255 separated by blanks, then the name.
bool parseGimpColor(const std::string& line, int (&rgb)[3])
{
    // "255 128 0 Orange" gives 255, 128 and 0; "12 34" and "12a 3 4" are no colour lines. rgb may
    // be partly filled when the result is false.
    size_t at = 0;
    for (int& channel : rgb) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos || line[at] < '0' || line[at] > '9')
            return false;
        channel = 0;
        for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
            channel = channel * 10 + (line[at] - '0');
            // Testing after each digit also keeps a long run of digits from overflowing the int.
            if (channel > 255)
                return false;
        }
        if (at < line.size() && line[at] != ' ' && line[at] != '\t')
            return false;
    }
    return true;
}

int gimpChannel(float v)
{
    // The small addition lifts a level that float arithmetic left just short: 50.9995 becomes 51,
    // while 50.9 still becomes 50.
    const double level = std::floor(double(v) * 255.0 + 0.001);
    if (!(level > 0.0))
        return 0; // also NaN
    // The upper limit is applied before the cast, since a huge value would not fit an int.
    return level >= 255.0 ? 255 : int(level);
}

// ---- Photoshop swatches ---------------------------------------------------

struct SwatchRecord {
    uint16_t space, w, x, y, z;
};

// Joins two bytes with the high one first: 01 02 is 258.
uint16_t readWord(Util::ByteReader& in)
{
    unsigned char b[2];
    in.readBytes(b, 2);
    return uint16_t(b[0] << 8 | b[1]);
}

// A name of a version-2 record: its length counts the terminating zero word; every
// surrogate must be one of a pair.
Util::Result readSwatchName(Util::ByteReader& in)
{
    const uint32_t length = Util::readUInt32(in);
    // The length includes the terminator, so even an empty name has length 1 and 0 cannot be
    // right. "Red" has length 4.
    if (length == 0 || !in.canReadItems(length, 2))
        return refuse("A color name runs past the end of the file.");
    bool expectLow = false;
    for (uint32_t i = 0; i + 1 < length; ++i) {
        const uint16_t unit = readWord(in);
        const bool high = unit >= 0xD800 && unit < 0xDC00, low = unit >= 0xDC00 && unit < 0xE000;
        // A low surrogate must come exactly when the unit before it was a high one: D83D DE00
        // passes, while DE00 alone or D83D followed by a letter is refused.
        if (low != expectLow || (expectLow && high))
            return refuse("A color name holds an unpaired surrogate.");
        expectLow = high;
    }
    // The loop ends before the terminator, so a high surrogate in last place is noticed only here.
    if (expectLow)
        return refuse("A color name holds an unpaired surrogate.");
    if (readWord(in) != 0)
        return refuse("A color name lacks its terminating zero.");
    return {};
}

// Expects the reader just past the version word. A call replaces what records held, so reading a
// second section discards the colours of the first.
Util::Result readSwatchSection(Util::ByteReader& in, int version, std::vector<SwatchRecord>& records)
{
    const uint16_t count = readWord(in);
    if (count > PaletteLimits::kMaxColors)
        return refuse(kTooManyColors);
    // A version-2 record holds at least its five words, a length and the zero word.
    if (!in.canReadItems(count, version == 1 ? 10 : 16))
        return refuse("The file claims " + std::to_string(count) + " colors, but it ends before them.");
    records.clear();
    for (uint16_t i = 0; i < count; ++i) {
        // The braces matter: they guarantee that the five reads run from left to right, which the
        // arguments of an ordinary call would not.
        SwatchRecord r{readWord(in), readWord(in), readWord(in), readWord(in), readWord(in)};
        if (version == 2) {
            if (Util::Result name = readSwatchName(in); !name.ok())
                return name;
        }
        records.push_back(r);
    }
    // For version 2 the size check above is only a lower bound, because names vary in length; the
    // data can still run out within a later record.
    if (in.failed())
        return refuse("The file ends inside a color.");
    return {};
}

// The record's colour; false for a colour space we do not read.
bool swatchColor(const SwatchRecord& r, QMath::Vec4& color)
{
    const float w = float(r.w) / 65535.0f, x = float(r.x) / 65535.0f, y = float(r.y) / 65535.0f;
    color = QMath::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    // Supported spaces are turned into RGB with alpha 1. For any other the caller skips the record
    // and goes on with the rest.
    switch (r.space) {
    case 0:
        color = QMath::Vec4(w, x, y, 1.0f);
        return true;
    case 1:
        color.makeHSVColor(w * 360.0f, x, y);
        color.w = 1.0f;
        return true;
    case 2: {
        // Each word is the paper left by an ink, 65535 for no ink; black takes its share of all three.
        const float paper = float(r.z) / 65535.0f;
        // With w and z at 65535 and x and y at 0 the result is pure red; z at 0 gives black
        // whatever the others hold.
        color = QMath::Vec4(w * paper, x * paper, y * paper, 1.0f);
        return true;
    }
    case 7: {
        // The words are hundredths, and the last two are signed: 0xFF9C is -100 and so -1.0, where
        // an unsigned reading would give 654.36. The RGB result may leave 0..1; makeSwatch clamps
        // it when it quantises.
        const QMath::Vec3 rgb = lab2rgb(float(r.w) * 0.01f, float(int16_t(r.x)) * 0.01f, float(int16_t(r.y)) * 0.01f);
        color = QMath::Vec4(rgb, 1.0f);
        return true;
    }
    case 8: {
        // This word counts ink, not light: 0 is white, 2500 gives 0.75 and 10000 is black.
        const float grey = 1.0f - float(r.w) / 10000.0f;
        color = QMath::Vec4(grey, grey, grey, 1.0f);
        return true;
    }
    default:
        return false;
    }
}

uint16_t swatchWord(float v)
{
    // NaN fails this test too and becomes 0. 0.5 becomes 32767, as the cast below truncates.
    if (!(v > 0.0f))
        return 0;
    return v >= 1.0f ? uint16_t(65535) : uint16_t(v * 65535.0f);
}

// Writes the low 16 bits, high byte first, as readWord expects; anything above them is dropped.
void appendWord(QByteArray& out, uint32_t word)
{
    out.append(char(word >> 8 & 0xFF));
    out.append(char(word & 0xFF));
}

} // namespace

// Goes from Lab to XYZ, scales by the white point, applies the matrix to linear RGB and then the
// sRGB curve. L 100 with a and b 0 gives about (1, 1, 1); L 0 gives black, through the straight
// part of f.
QMath::Vec3 lab2rgb(float L, float a, float b)
{
    const float fy = (L + 16.0f) / 116.0f;
    const float fx = a / 500.0f + fy;
    const float fz = fy - b / 200.0f;
    const auto f = [](float t) {
        const float cube = t * t * t;
        return cube > 0.008856f ? cube : (t - 16.0f / 116.0f) / 7.787f;
    };
    const float X = f(fx) * 95.047f / 100.0f, Y = f(fy), Z = f(fz) * 108.883f / 100.0f;
    // Negative channels, which colours outside sRGB produce, take the linear branch, so pow never
    // gets a negative base and no NaN arises.
    const auto gamma = [](float v) { return v > 0.0031308f ? 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f : 12.92f * v; };
    return QMath::Vec3(gamma(3.2406f * X - 1.5372f * Y - 0.4986f * Z), gamma(-0.9689f * X + 1.8758f * Y + 0.0415f * Z),
                       gamma(0.0557f * X - 0.2040f * Y + 1.0570f * Z));
}

Util::Result PaletteData::loadGimpFormat(const std::string& text)
{
    // Lines end in LF, CR LF or CR alone; empty lines are dropped.
    std::vector<std::string> lines;
    for (size_t begin = 0; begin < text.size();) {
        size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string::npos)
            end = text.size();
        // The LF of a CR LF pair yields an empty piece and is dropped here. Every line kept has at
        // least one character, which the test of line[0] below depends on.
        if (end > begin)
            lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    if (lines.empty() || Util::CIFind(lines[0], "GIMP Palette") < 0) {
        Loggin::instance()(LOG_ECHO, "Gimp file didn't have the GIMP Palette header\n");
        return refuse("The file has no \"GIMP Palette\" header.");
    }
    PaletteData read;
    // A text without a Name line keeps the name this object already had; readGimpFile starts from
    // an empty one and then falls back to the file's name.
    read.name = name;
    PaletteCells taken;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        int rgb[3];
        if (line[0] == '#') {
            continue;
        } else if (line.compare(0, 5, "Name:") == 0) {
            // Lines that are neither comment, name nor colour, such as "Columns: 10", match no
            // branch and are passed over without refusing the file.
            read.name = trimmed(withoutControls(line.substr(5)));
        } else if (parseGimpColor(line, rgb)) {
            // Refusing here means that the cells cannot run out, so no two colours end up in the
            // same place.
            if (read.entries.size() == size_t(PaletteLimits::kMaxColors))
                return refuse(kTooManyColors);
            read.entries.push_back(
                makeSwatch(QMath::Vec4(float(rgb[0]) / 255.0f, float(rgb[1]) / 255.0f, float(rgb[2]) / 255.0f, 1.0f),
                           taken));
        }
    }
    *this = std::move(read);
    return {};
}

Util::Result PaletteData::importPhotoshopPalette(const std::string& path, PaletteData& out)
{
    QByteArray bytes;
    if (Util::Result read = readPaletteFile(path, bytes); !read.ok())
        return read;
    Util::ByteReader in(bytes.constData(), uint64_t(bytes.size()));
    if (in.size() < 4)
        return refuse("The file is too short for a swatch file.");
    std::vector<SwatchRecord> records;
    const uint16_t version = readWord(in);
    if (version != 1 && version != 2)
        return refuse("The file is a swatch file of version " + std::to_string(version) +
                      "; versions 1 and 2 are read.");
    if (Util::Result section = readSwatchSection(in, version, records); !section.ok())
        return section;
    // A version-1 section may be followed by the same colours with their names.
    if (version == 1 && in.remaining() >= 4) {
        // The look ahead uses a copy of the reader. If the next word is not 2, whatever follows
        // the first section is ignored; if it is 2, that section must be sound too, or the whole
        // file is refused.
        Util::ByteReader next = in;
        if (readWord(next) == 2) {
            if (Util::Result section = readSwatchSection(next, 2, records); !section.ok())
                return section;
        }
    }
    Loggin::instance()(LOG_INFO, "Importing Photoshop palette with %i colors\n", int(records.size()));
    PaletteData result;
    result.name = stem(path);
    PaletteCells taken;
    for (const SwatchRecord& record : records) {
        QMath::Vec4 color;
        // A cell is taken only for a colour that could be read, so skipped records leave no gaps
        // in the grid.
        if (swatchColor(record, color))
            result.entries.push_back(makeSwatch(color, taken));
    }
    // A file that claims zero colours ends here as well.
    if (result.entries.empty())
        return refuse("The file holds no colors in a color space this program reads.");
    // Assigned last, which lets loadFile pass its own object as out and still keep it unchanged on
    // a refusal.
    out = std::move(result);
    return {};
}

Util::Result PaletteData::readOwnFormat(const std::string& path)
{
    QByteArray bytes;
    if (Util::Result read = readOwnFile(path, bytes); !read.ok())
        return read;
    PaletteData read;
    // The size cap in readPaletteFile guarantees that the length fits an unsigned int.
    if (Util::Result parsed = read.fromData(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                            unsigned(bytes.size()));
        !parsed.ok())
        return parsed;
    // The save record holds no name, so the file's is used.
    read.name = stem(path);
    *this = std::move(read);
    return {};
}

Util::Result PaletteData::readGimpFile(const std::string& path)
{
    QByteArray bytes;
    if (Util::Result read = readPaletteFile(path, bytes); !read.ok())
        return read;
    // Checked on the raw bytes before any parsing, so a name taken from the file is valid UTF-8.
    if (!isUTF8(bytes))
        return refuse("The palette's text is not UTF-8.");
    PaletteData read;
    if (Util::Result parsed = read.loadGimpFormat(bytes.toStdString()); !parsed.ok())
        return parsed;
    if (read.name.empty())
        read.name = stem(path);
    *this = std::move(read);
    return {};
}

Util::Result PaletteData::readImage(const std::string& path)
{
    const ImageData image = Util::loadImage(path, false);
    if (!image.hasPixels())
        return refuse("The picture could not be read.");
    PaletteData read;
    read.loadFromImage(image);
    *this = std::move(read);
    return {};
}

// Swatch files are picked out by extension before the general type is asked, then pictures, then
// GIMP palettes. Any other extension is tried as the own format, whose reader refuses what does
// not fit.
Util::Result PaletteData::loadFile(const std::string& path)
{
    if (hasExtension(path, "aco"))
        return importPhotoshopPalette(path, *this);
    if (Util::whatTypeIs(path) == Util::FILE_TYPE_IMAGE)
        return readImage(path);
    if (hasExtension(path, "gpl"))
        return readGimpFile(path);
    return readOwnFormat(path);
}

Util::Result PaletteData::exportGimpPalette(const std::string& path) const
{
    // A line break inside the name would start a new line of the file, so control characters are
    // removed here as well as on reading.
    const std::string paletteName = withoutControls(name.empty() ? stem(path) : name);
    std::string text = "GIMP Palette\nName: " + paletteName + "\nColumns: " +
                       std::to_string(PaletteLimits::kColumns) + "\n#Made in Favels\n#Colors:  " +
                       std::to_string(entries.size()) + "\n";
    for (const PaletteEntry& entry : entries) {
        // Colours go out in list order, without alpha or grid position; on reading back they fill
        // the grid from its first cell.
        text += Util::stringWithFormat("%3d %3d %3d\t", gimpChannel(entry.color.x), gimpChannel(entry.color.y),
                                       gimpChannel(entry.color.z)) +
                Util::nameForColor(entry.color) + "\n";
    }
    return writeWhole(path, QByteArray::fromStdString(text));
}

Util::Result PaletteData::exportPhotoshopPalette(const std::string& path) const
{
    std::vector<const PaletteEntry*> placed;
    for (const PaletteEntry& entry : entries) {
        if (entry.gridX >= 0 && entry.gridY >= 0)
            placed.push_back(&entry);
    }
    // The file has no positions, so the order of the swatches carries the layout: row by row, then
    // by column. The stable sort keeps the list order of swatches that share a cell.
    std::stable_sort(placed.begin(), placed.end(), [](const PaletteEntry* a, const PaletteEntry* b) {
        return a->gridY != b->gridY ? a->gridY < b->gridY : a->gridX < b->gridX;
    });
    // The count is one 16-bit word.
    if (placed.size() > 65535)
        placed.resize(65535);
    QByteArray out;
    // The same colours are written twice, first as a plain section, then with names: the pair that
    // importPhotoshopPalette looks for.
    for (int version = 1; version <= 2; ++version) {
        appendWord(out, uint32_t(version));
        appendWord(out, uint32_t(placed.size()));
        for (size_t i = 0; i < placed.size(); ++i) {
            const QMath::Vec4& c = placed[i]->color;
            // Colour space 0 is RGB; the fifth word is unused there and written as 0.
            for (uint32_t word : {0u, uint32_t(swatchWord(c.x)), uint32_t(swatchWord(c.y)), uint32_t(swatchWord(c.z)), 0u})
                appendWord(out, word);
            if (version == 1)
                continue;
            // The name holds the running number from 1 and the row: the first swatch in row 0 is
            // "(1 0)". Its five characters and the terminator give length 6, written as the two
            // words 0 and 6.
            const std::string swatchName = "(" + std::to_string(i + 1) + " " + std::to_string(placed[i]->gridY) + ")";
            appendWord(out, uint32_t(swatchName.size() + 1) >> 16);
            appendWord(out, uint32_t(swatchName.size() + 1));
            for (char ch : swatchName)
                appendWord(out, uint32_t(uint8_t(ch)));
            appendWord(out, 0);
        }
    }
    std::printf("Final data pos:  %i\n", int(out.size() / 2));
    return writeWhole(path, out);
}

Util::Result Palette::writeFile(const std::string& path) const
{
    const BinaryData data = createSaveData();
    // Nothing may be added around the save data, because readOwnFile refuses a file with bytes
    // after its record.
    return writeWhole(path, QByteArray(reinterpret_cast<const char*>(data.data), data.size));
}

// Despite its name this takes whatever loadFile reads; readFile sends pictures here too.
Util::Result Palette::importGimpPalette(const std::string& path)
{
    PaletteData data;
    if (Util::Result read = data.loadFile(path); !read.ok())
        return read;
    // A GIMP text without colour lines, or a picture in which no colour reaches the threshold,
    // loads without error but empty; refusing it keeps the present palette from being wiped.
    if (data.entries.empty())
        return refuse("The palette holds no colors.");
    fromData(data);
    return {};
}

Util::Result Palette::importPhotoshopPalette(const std::string& path)
{
    PaletteData data;
    if (Util::Result read = PaletteData::importPhotoshopPalette(path, data); !read.ok())
        return read;
    fromData(data);
    return {};
}

Util::Result Palette::exportPhotoshopPalette(const std::string& path) const
{
    return toPaletteData().exportPhotoshopPalette(path);
}

// The other formats replace only the swatches. The own format goes through takeSaveData, so it
// also brings back the options and the recent colours.
Util::Result Palette::readFile(const std::string& path)
{
    if (hasExtension(path, "gpl") || Util::whatTypeIs(path) == Util::FILE_TYPE_IMAGE)
        return importGimpPalette(path);
    if (hasExtension(path, "aco"))
        return importPhotoshopPalette(path);
    QByteArray bytes;
    if (Util::Result read = readOwnFile(path, bytes); !read.ok())
        return read;
    return takeSaveData(reinterpret_cast<const unsigned char*>(bytes.constData()), uint64_t(bytes.size()));
}
