#include "platform/file_system.h"

#include <gtest/gtest.h>

namespace varnock {
namespace {

TEST(JpegPattern, MatchesEveryLetterCase) {
    for (const char* name : { "a.jpg", "IMG_1.JPG", "x.JpG", ".jpg" })
        EXPECT_TRUE(matchesJpegPattern(name)) << name;
    for (const char* name : { "a.jpeg", "a.jpg.txt", "jpg", "a.jp" })
        EXPECT_FALSE(matchesJpegPattern(name)) << name;
}

} // namespace
} // namespace varnock
