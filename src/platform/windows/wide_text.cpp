#include "platform/windows/wide_text.h"

namespace varnock {

namespace {

constexpr char32_t SURROGATE_FIRST = 0xD800;
constexpr char32_t LOW_SURROGATE_FIRST = 0xDC00;
constexpr char32_t SURROGATE_LAST = 0xDFFF;

bool isHighSurrogate(char32_t unit) {
    return unit >= SURROGATE_FIRST && unit < LOW_SURROGATE_FIRST;
}
bool isLowSurrogate(char32_t unit) {
    return unit >= LOW_SURROGATE_FIRST && unit <= SURROGATE_LAST;
}

void appendUtf8(std::string& text, char32_t point) {
    const auto byte = [&](char32_t value) { text.push_back(static_cast<char>(value)); };
    if (point < 0x80) {
        byte(point);
    } else if (point < 0x800) {
        byte(0xC0 | (point >> 6));
        byte(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        byte(0xE0 | (point >> 12));
        byte(0x80 | ((point >> 6) & 0x3F));
        byte(0x80 | (point & 0x3F));
    } else {
        byte(0xF0 | (point >> 18));
        byte(0x80 | ((point >> 12) & 0x3F));
        byte(0x80 | ((point >> 6) & 0x3F));
        byte(0x80 | (point & 0x3F));
    }
}

void appendUtf16(std::wstring& wide, char32_t point) {
    if (point < 0x10000) {
        wide.push_back(static_cast<wchar_t>(point));
        return;
    }
    point -= 0x10000;
    wide.push_back(static_cast<wchar_t>(SURROGATE_FIRST + (point >> 10)));
    wide.push_back(static_cast<wchar_t>(LOW_SURROGATE_FIRST + (point & 0x3FF)));
}

} // namespace

std::string toWtf8(std::wstring_view wide) {
    std::string text;
    text.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(wide[i]);
        const char32_t next = i + 1 < wide.size() ? static_cast<char16_t>(wide[i + 1]) : 0;
        if (isHighSurrogate(unit) && isLowSurrogate(next)) {
            appendUtf8(text,
                       0x10000 + ((unit - SURROGATE_FIRST) << 10) + (next - LOW_SURROGATE_FIRST));
            ++i;
            continue;
        }
        appendUtf8(text, unit);
    }
    return text;
}

std::optional<std::wstring> fromWtf8(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t point = 0;
        char32_t smallest = 0;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            point = lead & 0x1F;
            smallest = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            point = lead & 0x0F;
            smallest = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
            point = lead & 0x07;
            smallest = 0x10000;
        } else {
            return std::nullopt;
        }
        if (text.size() - i < static_cast<std::size_t>(length))
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const auto continuation = static_cast<unsigned char>(text[i + k]);
            if ((continuation & 0xC0) != 0x80)
                return std::nullopt;
            point = (point << 6) | (continuation & 0x3F);
        }
        // Overlong forms and points beyond Unicode would give a second spelling of one name.
        if (point < smallest || point > 0x10FFFF)
            return std::nullopt;
        // A pair spelt as two lone surrogates would come back as other bytes; a high surrogate
        // can only be last here when it came alone.
        if (isLowSurrogate(point) && !wide.empty() &&
            isHighSurrogate(static_cast<char16_t>(wide.back())))
            return std::nullopt;
        appendUtf16(wide, point);
        i += static_cast<std::size_t>(length);
    }
    return wide;
}

} // namespace varnock
