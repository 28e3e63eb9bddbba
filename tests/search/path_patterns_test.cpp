#include "search/path_patterns.h"

#include <gtest/gtest.h>

namespace varnock {
namespace {

TEST(PathPatterns, MatchNamesAtAnyDepthAndPathsFromTheStartingFolder) {
    const struct {
        const char* pattern;
        const char* path; // below the starting folder
        bool matches;
    } cases[] = {
        // A pattern without "/" is a name, wherever it sits.
        { "thumbs", "thumbs", true },
        { "thumbs", "2019/thumbs", true },
        { "thumbs", "thumbs2", false },
        { "*.tmp.jpg", "a/b/x.tmp.jpg", true },
        { "IMG_????.jpg", "IMG_0012.jpg", true },
        { "IMG_????.jpg", "IMG_012.jpg", false },
        { "[!.]*", ".hidden", false },
        { "[a-c]x", "bx", true },
        { "[]]", "]", true },
        // An unclosed "[" is itself.
        { "[x", "[x", true },
        // Letter case counts.
        { "Thumbs", "thumbs", false },
        // With a "/", the whole path below the folder; "*" stays within one name, "**" does not.
        { "2019/raw", "2019/raw", true },
        { "/2019/raw", "2019/raw", true },
        { "2019/raw", "old/2019/raw", false },
        { "*/raw", "2019/raw", true },
        { "*/raw", "a/2019/raw", false },
        { "**/raw", "a/2019/raw", true },
        { "**/raw", "raw", true },
        { "a/**/b", "a/b", true },
        { "a/**", "a/x/y.jpg", true },
        { "2019/*", "2019/x/y.jpg", false },
        { "**", "anything/at/all", true },
    };
    for (const auto& entry : cases) {
        const std::string_view path = entry.path;
        const std::string_view name = path.substr(path.rfind('/') + 1);
        EXPECT_EQ(PathPatterns({ entry.pattern }).matches(path, name), entry.matches)
            << entry.pattern << " against " << entry.path;
    }
    EXPECT_FALSE(PathPatterns().matches("x", "x"));
}

} // namespace
} // namespace varnock
