#include "search/path_patterns.h"

#include <algorithm>

namespace varnock {

namespace {

// The set at the start of pattern ("[...]"), matched against c; where the set ends, or
// npos when pattern holds no whole set, so that "[" is an ordinary character.
std::size_t matchSet(std::string_view pattern, char c, bool& matched) {
    std::size_t at = 1;
    const bool negated = at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^');
    if (negated)
        ++at;
    bool inSet = false;
    // A "]" right after the opening is a member, as in the shell.
    for (bool first = true; at < pattern.size() && (first || pattern[at] != ']'); first = false) {
        const char low = pattern[at];
        char high = low;
        if (at + 2 < pattern.size() && pattern[at + 1] == '-' && pattern[at + 2] != ']') {
            high = pattern[at + 2];
            at += 2;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= static_cast<unsigned char>(low) && byte <= static_cast<unsigned char>(high))
            inSet = true;
        ++at;
    }
    if (at >= pattern.size())
        return std::string_view::npos;
    matched = inSet != negated && c != '/';
    return at + 1;
}

} // namespace

bool matchesPathPattern(std::string_view pattern, std::string_view text) {
    while (!pattern.empty()) {
        if (pattern.starts_with("**")) {
            const std::size_t rest = pattern.find_first_not_of('*');
            pattern = rest == std::string_view::npos ? std::string_view() : pattern.substr(rest);
            // "a/**/b" takes "a/b" too.
            if (pattern.starts_with('/') && matchesPathPattern(pattern.substr(1), text))
                return true;
            for (std::size_t skip = 0; skip <= text.size(); ++skip) {
                if (matchesPathPattern(pattern, text.substr(skip)))
                    return true;
            }
            return false;
        }
        if (pattern.front() == '*') {
            pattern.remove_prefix(1);
            const std::size_t limit = std::min(text.find('/'), text.size());
            for (std::size_t skip = 0; skip <= limit; ++skip) {
                if (matchesPathPattern(pattern, text.substr(skip)))
                    return true;
            }
            return false;
        }
        if (text.empty())
            return false;
        std::size_t taken = 1;
        bool matched = false;
        if (pattern.front() == '?') {
            matched = text.front() != '/';
        } else if (pattern.front() == '[') {
            taken = matchSet(pattern, text.front(), matched);
            if (taken == std::string_view::npos) {
                taken = 1;
                matched = text.front() == '[';
            }
        } else {
            matched = pattern.front() == text.front();
        }
        if (!matched)
            return false;
        pattern.remove_prefix(taken);
        text.remove_prefix(1);
    }
    return text.empty();
}

PathPatterns::PathPatterns(std::vector<std::string> patterns) : m_patterns(std::move(patterns)) {}

bool PathPatterns::matches(std::string_view relativePath, std::string_view name) const {
    return std::any_of(m_patterns.begin(), m_patterns.end(), [&](std::string_view pattern) {
        if (pattern.find('/') == std::string_view::npos)
            return matchesPathPattern(pattern, name);
        while (pattern.starts_with('/'))
            pattern.remove_prefix(1);
        return matchesPathPattern(pattern, relativePath);
    });
}

} // namespace varnock
