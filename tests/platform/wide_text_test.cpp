#include "platform/windows/wide_text.h"

#include <gtest/gtest.h>

namespace varnock {
namespace {

struct Spelling {
    std::wstring wide;
    std::string wtf8;
};

class WideTextSpellings : public ::testing::TestWithParam<Spelling> {};

TEST_P(WideTextSpellings, ConvertBothWaysToTheSameUnits) {
    const Spelling& spelling = GetParam();
    EXPECT_EQ(toWtf8(spelling.wide), spelling.wtf8);
    EXPECT_EQ(fromWtf8(spelling.wtf8), spelling.wide);
}

INSTANTIATE_TEST_SUITE_P(
    Names, WideTextSpellings,
    ::testing::Values(Spelling { L"", "" }, Spelling { L"a.jpg", "a.jpg" },
                      Spelling { L"\u00e9t\u00e9.JPG", "\xc3\xa9t\xc3\xa9.JPG" },
                      Spelling { L"\u5199\u771f.jpg", "\xe5\x86\x99\xe7\x9c\x9f.jpg" },
                      // A pair is one code point of four bytes.
                      Spelling { L"\xd83d\xde00", "\xf0\x9f\x98\x80" },
                      // Lone surrogates, which Windows names may hold, keep three bytes each.
                      Spelling { L"a\xd800.jpg", "a\xed\xa0\x80.jpg" },
                      Spelling { L"\xdc00", "\xed\xb0\x80" },
                      Spelling { L"\xdc00\xd800", "\xed\xb0\x80\xed\xa0\x80" },
                      Spelling { L"end\xd83d", "end\xed\xa0\xbd" }));

TEST(WideText, RefusesBytesThatWouldGiveASecondSpellingOrNoName) {
    const std::string refused[] = {
        "\x80",                     // a continuation byte alone
        "\xc3",                     // a sequence cut short
        "\xc0\xaf",                 // an overlong "/"
        "\xe0\x80\xaf",             // another
        "\xf4\x90\x80\x80",         // beyond U+10FFFF
        "\xff.jpg",                 // no UTF-8 at all
        "\xed\xa0\xbd\xed\xb8\x80", // a pair spelt as two lone surrogates
    };
    for (const std::string& text : refused)
        EXPECT_FALSE(fromWtf8(text)) << ::testing::PrintToString(text);
}

} // namespace
} // namespace varnock
