#pragma once
// The read-only built-in defaults from Resources/defaults.txt, and the small text
// functions its reader shares with the rest of the program.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Settings {
public:
    // The shipped file holds two kilobytes; one many times larger is no defaults file,
    // and is not read.
    static constexpr int64_t kMaxBytes = int64_t(64) << 10;

    static Settings& instance();
    // Loads the defaults file into the process-wide table.
    static bool load(const std::string& path);

    // Tests build their own tables; the program uses instance().
    Settings() = default;
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // False when the file is missing, or larger than kMaxBytes (logged; every setting
    // keeps its caller's fallback). A byte-order mark before the first line is skipped.
    bool loadFile(const std::string& path);
    // Re-reads the file from scratch; false when it cannot be opened.
    bool reload();

    // True with out set when the key (any letter case) is present. A missing key
    // leaves out as the caller set it and is listed in the report at exit.
    bool getValue(const std::string& key, int& out);
    bool getValue(const std::string& key, unsigned int& out);
    bool getValue(const std::string& key, char& out);
    bool getValue(const std::string& key, float& out);
    bool getValue(const std::string& key, bool& out);
    bool getValue(const std::string& key, std::string& out);

    // Whether a defaults file was tried; an object made before then keeps its built-in values.
    bool loadAttempted() const { return mLoadAttempted; }

    // The report of requested keys that were missing, which the quit writes to the log file.
    std::string missingReport() const;

private:
    void checkForEarlySettingRequest() const;
    // The stored text of key, or null after noting the key as missing.
    const std::string* find(const std::string& key, const char* typeLabel);
    void readLine(std::string line);

    std::string mFileName;
    std::map<std::string, std::string> mValues;
    std::map<std::string, std::string> mMissing;
    bool mLoadAttempted = false;
    bool mFileFound = false;
};

// Turns a..z into A..Z in place; other bytes stay.
void toUpper(std::string& text);
// Splits at any delimiter character; empty tokens are dropped.
std::vector<std::string> tokenize(const std::string& text, const std::string& delimiters);
// Splits into words at blanks and tabs, keeping double-quoted runs together;
// "\n" in a token becomes a newline.
std::vector<std::string> quoteTokenize(const std::string& text, bool keepQuotes);
// The number at the start of the text; 0 when there is none.
float stringToFloat(const std::string& text);
// Without leading blanks, tabs and newlines and trailing blanks, tabs, newlines and returns.
std::string cleanUp(std::string text);
