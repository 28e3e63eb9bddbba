#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnock {

// Shell patterns for what a walk leaves out below its starting folder. A pattern without a "/"
// is matched against the name of every file and folder at any depth; one with a "/" against the
// path below the starting folder ("2019/raw", a leading "/" changing nothing). "*" matches any
// run of characters but "/", "**" any run at all, "?" one character but "/", and "[a-z]" or
// "[!a-z]" one of a set. Bytes are compared as they are, letter case included.
class PathPatterns final {
public:
    PathPatterns() = default;
    explicit PathPatterns(std::vector<std::string> patterns);

    bool empty() const { return m_patterns.empty(); }
    // relativePath: below the starting folder, with "/" between names; name: its last one.
    bool matches(std::string_view relativePath, std::string_view name) const;

private:
    std::vector<std::string> m_patterns;
};

// Whether text matches pattern as PathPatterns reads one.
bool matchesPathPattern(std::string_view pattern, std::string_view text);

} // namespace varnock
