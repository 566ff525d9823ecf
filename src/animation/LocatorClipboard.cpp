/*
 * Carries locator text through the clipboard beside a token naming its document, so that unpack
 * accepts only what pack stored under the same token.
 */
#include "animation/LocatorClipboard.h"

#include "document/Document.h"
#include "document/Layer.h"

#include <QByteArray>
#include <QMimeData>

#include <cstdint>
#include <cstring>
#include <random>

namespace LocatorClipboard {

const char* const kMimeType = "application/x-favels-locators";
const char* const kTokenMimeType = "application/x-favels-locators-document";

// The random half is drawn once per run, so tokens from another run practically never match; the
// root layer's serial tells documents apart within a run.
std::string documentToken(Document& document)
{
    static const uint64_t process = (uint64_t(std::random_device()()) << 32) ^ std::random_device()();
    const Layer* root = document.getLayer(-1);
    return std::to_string(process) + "-" + std::to_string(root ? root->rowSerial() : 0);
}

std::unique_ptr<QMimeData> pack(const std::string& locators, const std::string& token)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(kMimeType, QByteArray(locators.data(), int(locators.size())));
    data->setData(kTokenMimeType, QByteArray(token.data(), int(token.size())));
    return data;
}

Unpacked unpack(const QMimeData* data, const std::string& token)
{
    Unpacked out;
    if (!data || !data->hasFormat(kMimeType))
        return out;
    const QByteArray bytes = data->data(kMimeType);
    out.present = true;
    out.bytes = bytes.size();
    const QByteArray from = data->data(kTokenMimeType);
    // An empty token is refused outright, since data lacking the token format also reads as empty
    // and would match it.
    if (out.bytes < kMinBytes || out.bytes > kMaxBytes || token.empty() || from.toStdString() != token)
        return out;
    out.accepted = true;
    // Text ends at the first zero byte, if there is one.
    const void* zero = std::memchr(bytes.constData(), 0, size_t(bytes.size()));
    const std::string text(bytes.constData(), zero ? static_cast<const char*>(zero) - bytes.constData() : bytes.size());
    // Only whole records are taken; a shorter remainder is dropped.
    for (size_t at = 0; at + Locator::kTextLength <= text.size(); at += Locator::kTextLength)
        out.locators.emplace_back(text.substr(at, Locator::kTextLength));
    return out;
}

} // namespace LocatorClipboard
