#pragma once
// The timeline's clipboard data: a locator string, and beside it the token of the
// document it was copied from, so that its layer and frame numbers are only ever
// read against that document, in the run that copied them.
#include "document/Locator.h"

#include <memory>
#include <string>
#include <vector>

class Document;
class QMimeData;

namespace LocatorClipboard {

extern const char* const kMimeType;
extern const char* const kTokenMimeType;
// At most 128 locators are pasted.
constexpr int kMinBytes = int(Locator::kTextLength);
constexpr int kMaxBytes = 4096;

// Names the open document in this run: this process, and its root layer, which
// every new or loaded document replaces.
std::string documentToken(Document& document);

std::unique_ptr<QMimeData> pack(const std::string& locators, const std::string& token);

// What a paste may read from clipboard data.
struct Unpacked {
    bool present = false; // the data holds locators
    int bytes = 0;
    bool accepted = false; // sized 32 to 4096 bytes and copied from the token's document
    std::vector<Locator> locators;
};
// The text up to the first zero byte, each whole 32-character unit one locator.
Unpacked unpack(const QMimeData* data, const std::string& token);

} // namespace LocatorClipboard
