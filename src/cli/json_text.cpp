/*
 * Turns raw bytes into JSON string literals. jsonString eats its input from the front and asks
 * utf8SequenceLength what comes next: a longer well-formed sequence is copied whole, an ASCII byte
 * is escaped where JSON needs it, and a byte that starts no valid sequence is escaped alone.
 */
#include "cli/json_text.h"

#include "platform/text_format.h"

namespace varnock {

// text must not be empty, as its first byte is read before any size check.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // The smallest code point that needs this length; anything lower is an overlong form. E0 80 AF
    // decodes to 0x2F, below 0x800, and is refused.
    unsigned minimum = 0;
    unsigned codePoint = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate)
        return 0;
    return length;
}

std::string jsonString(std::string_view bytes) {
    std::string out = "\"";
    while (!bytes.empty()) {
        const auto byte = static_cast<unsigned char>(bytes.front());
        const std::size_t length = utf8SequenceLength(bytes);
        if (length == 0) {
            out += formatText("\\udc%02x", byte);
            bytes.remove_prefix(1);
            continue;
        }
        if (length > 1) {
            out.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
            continue;
        }
        bytes.remove_prefix(1);
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (byte < 0x20)
                out += formatText("\\u%04x", byte);
            else
                out.push_back(static_cast<char>(byte));
        }
    }
    out.push_back('"');
    return out;
}

} // namespace varnock
