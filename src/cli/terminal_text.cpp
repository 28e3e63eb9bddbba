#include "cli/terminal_text.h"

#include "cli/json_text.h"
#include "platform/file_system.h"
#include "platform/text_format.h"

namespace varnock {

namespace {

// Needs at least two bytes, as the second is read before the size is tested. C2 80 to C2 9F match;
// C2 A0 does not.
bool isC1Control(std::string_view sequence) {
    const auto second = static_cast<unsigned char>(sequence[1]);
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 && second < 0xA0;
}

} // namespace

std::string terminalText(std::string_view bytes) {
    std::string out;
    while (!bytes.empty()) {
        const auto byte = static_cast<unsigned char>(bytes.front());
        const std::size_t length = utf8SequenceLength(bytes);
        // The backslash marks the escapes, unless it is what separates a path's names (Windows).
        const bool plain = length > 1 ? !isC1Control(bytes.substr(0, length))
                                      : length == 1 && byte >= 0x20 && byte != 0x7F &&
                                            (byte != '\\' || isPathSeparator('\\'));
        if (!plain) {
            out += formatText("\\x%02x", byte);
            bytes.remove_prefix(1);
            continue;
        }
        out.append(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return out;
}

} // namespace varnock
