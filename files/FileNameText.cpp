/*
 * Converts between UTF-8 file names and code page 850 text. displayName decodes each character and
 * maps it through unicodeToCp850. fileSystemName maps each byte through cp850ToUnicode and encodes
 * it again. displaysFaithfully runs both to see whether a name survives the round trip.
 */
#include "files/FileNameText.h"

#include "platform/Cp850.h"

#include <cstdint>

namespace {

// Decodes one UTF-8 character at text[i]; its length, or 0 when the bytes
// there are not a well-formed character.
int decode(const std::string& text, size_t i, uint32_t& codePoint) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t b = byte(i);
    int length = b < 0x80             ? 1
                 : (b & 0xE0) == 0xC0 ? 2
                 : (b & 0xF0) == 0xE0 ? 3
                 : (b & 0xF8) == 0xF0 ? 4
                                      : 0;
    if (length == 0 || i + length > text.size()) return 0;
    // For 0xC3 0xA9 the lead byte keeps 0xC3 & 0x1F = 0x03, and the next byte adds 0x29: 0x03 << 6
    // | 0x29 = 0xE9.
    codePoint = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        codePoint = codePoint << 6 | (byte(i + k) & 0x3F);
    }
    static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms such as 0xC0 0x80 for zero fail here, as do values above U+10FFFF.
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF) return 0;
    return length;
}

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string displayName(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size();) {
        uint32_t c = 0;
        int length = decode(name, i, c);
        int byte = length ? platform::unicodeToCp850(c) : -1;
        out += byte > 0 ? static_cast<char>(byte) : kStandIn;
        // A bad byte is skipped on its own, so each one shows as one kStandIn.
        i += length ? length : 1;
    }
    return out;
}

std::string fileSystemName(const std::string& text) {
    std::string out;
    for (char c : text) appendUtf8(out, platform::cp850ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

bool displaysFaithfully(const std::string& name) {
    return fileSystemName(displayName(name)) == name;
}
