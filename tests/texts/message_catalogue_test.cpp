#include "temp_folder.h"
#include "texts/message_catalogue.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace varnock {
namespace {

std::vector<unsigned char> catalogueBytes() {
    const std::string bytes = testing::readWholeFile(CATALOGUE_FIXTURE);
    return { bytes.begin(), bytes.end() };
}

TEST(MessageCatalogue, FindsEachTextByItsWholeOriginal) {
    const std::vector<unsigned char> bytes = catalogueBytes();
    ASSERT_FALSE(bytes.empty()) << CATALOGUE_FIXTURE;
    const MessageCatalogue catalogue(bytes);
    const struct {
        const char* text;
        const char* translation; // null: none
    } cases[] = {
        { "削除", "Deleted" },        // a text of the program
        { "削除=%d", "Deleted=%d" },  // begins with another original
        { "Load", "Loaded" },         // before the other scripts
        { "ロード", "Loaded files" }, // after them
        { "削", nullptr },            // the beginning of an original
        { "削除=", nullptr },         // more than one, less than another
        { "load", nullptr },          // another case
        { "untranslated", nullptr },  // msgfmt leaves it out
        { "\xff", nullptr },          // sorts after every original
    };
    for (const auto& entry : cases) {
        const char* found = catalogue.find(entry.text);
        if (entry.translation) {
            EXPECT_STREQ(found, entry.translation) << entry.text;
        } else {
            EXPECT_EQ(found, nullptr) << entry.text;
        }
    }
}

// A damaged catalogue finds nothing or what it holds, and never reads outside its bytes (the
// sanitizer builds see that).
TEST(MessageCatalogue, CutOrDamagedBytesFindNothingWrong) {
    const std::vector<unsigned char> whole = catalogueBytes();
    ASSERT_FALSE(whole.empty());
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::vector<unsigned char> cut(whole.begin(), whole.begin() + size);
        const char* found = MessageCatalogue(cut).find("ロード");
        if (found) {
            EXPECT_STREQ(found, "Loaded files") << "cut to " << size;
        }
    }
    std::vector<unsigned char> otherMagic = whole;
    otherMagic[0] ^= 1;
    EXPECT_EQ(MessageCatalogue(otherMagic).size(), 0u);
    std::vector<unsigned char> hugeCount = whole;
    hugeCount[11] = 0x7f;
    EXPECT_EQ(MessageCatalogue(hugeCount).find("削除"), nullptr);
}

} // namespace
} // namespace varnock
