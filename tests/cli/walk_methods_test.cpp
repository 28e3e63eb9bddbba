#include "fake_decoder.h"
#include "jpeg_writer.h"
#include "run_command.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sstream>

namespace varnock {
namespace {

using testing::shellQuoted;
using testing::withoutStartLines;

// The fast search and the plain one, on one thread and on many, print the same to the byte.
class WalkMethodsTest : public ::testing::Test {
protected:
    testing::TempFolder temp;

    void makeCorpus() {
        // Seed 35 is a multiple of 5 and 7, so its bytes land in A, A/copies and B; seed 1 meets
        // none of the conditions below and gets a single file.
        for (int seed = 0; seed < 40; ++seed) {
            const auto bytes = testing::encodeJpeg(
                96, 64, seed % 3 ? testing::gradientPicture(seed) : testing::patternPicture(seed));
            temp.writeFile("A/p" + std::to_string(seed) + ".jpg", bytes);
            if (seed % 5 == 0)
                temp.writeFile("A/copies/p" + std::to_string(seed) + ".jpg", bytes);
            if (seed % 7 == 0)
                temp.writeFile("B/p" + std::to_string(seed) + ".jpg", bytes);
            if (seed % 6 == 0)
                temp.writeFile(
                    "B/q" + std::to_string(seed) + ".jpg",
                    testing::encodeJpeg(96, 64, testing::gradientPicture(seed), { .quality = 75 }));
        }
        // One flat colour everywhere, which the sample index cannot tell apart.
        for (int quality = 60; quality < 100; ++quality)
            temp.writeFile("A/flat/q" + std::to_string(quality) + ".jpg",
                           testing::encodeJpeg(48, 32, testing::flatPicture({ 10, 200, 30 }),
                                               { .quality = quality }));
        // Files cut short among their partners, and pictures padded to one byte size.
        for (int seed = 0; seed < 40; seed += 8) {
            const std::string whole =
                testing::readWholeFile(temp.file("A/p" + std::to_string(seed) + ".jpg"));
            temp.writeFile("A/cut/p" + std::to_string(seed) + ".jpg",
                           whole.substr(0, whole.size() / 2));
        }
        for (int seed = 0; seed < 12; ++seed) {
            // Seeds 9, 10 and 11 draw pictures 0, 1 and 2 again, at quality 70 instead of 90.
            std::string bytes = testing::encodeJpeg(64, 40, testing::patternPicture(seed % 9),
                                                    { .quality = seed < 9 ? 90 : 70 });
            // resize() would cut a longer file instead of padding it.
            ASSERT_LT(bytes.size(), 4096u);
            // With all twelve files at 4096 bytes, size alone cannot tell them apart. Seed 10
            // differs from the others in its padding byte as well.
            bytes.resize(4096, seed == 10 ? 'x' : '\0');
            temp.writeFile("B/padded/p" + std::to_string(seed) + ".jpg", bytes);
        }
        // Frames of one scene whose brightness drifts a little from one to the next.
        for (int frame = 0; frame < 40; ++frame) {
            // Drift goes from 0 to 35 in steps of 5 and starts again every eight frames, so f0,
            // f8, f16, f24 and f32 show the same picture. The largest channel value is 90 + 35 =
            // 125, so no cast below wraps.
            const int drift = (frame % 8) * 5;
            temp.writeFile("A/frames/f" + std::to_string(frame) + ".jpg",
                           testing::encodeJpeg(80, 60, [drift](int x, int y) {
                               return testing::Colour { static_cast<std::uint8_t>(x + drift),
                                                        static_cast<std::uint8_t>(2 * y),
                                                        static_cast<std::uint8_t>(90 + drift) };
                           }));
        }
    }

    // A/copies lies inside A and is also named on its own, so two arguments of the same list lead
    // to its files. Stderr is dropped and takes no part in the comparison.
    testing::CommandResult find(const std::string& options) {
        return testing::runCommand(std::string(VARNOCK_CLI) + " find --a " +
                                   shellQuoted(temp.file("A")) + " --a " +
                                   shellQuoted(temp.file("A/copies")) + " --b " +
                                   shellQuoted(temp.file("B")) + " " + options + " 2>/dev/null");
    }
};

TEST_F(WalkMethodsTest, PlainFastAndOneThreadPrintTheSame) {
    makeCorpus();
    for (const std::string policies :
         { "--inside-a older --between b", "--inside-a newer --inside-b older --between a" }) {
        for (const std::string format : { "--json", "" }) {
            const auto plain = find(policies + " " + format + " --plain");
            ASSERT_EQ(plain.exitCode, 0);
            // Something was found to delete, inside a list and between the lists.
            EXPECT_NE(plain.output.find(format.empty() ? "\nwould move " : "\"pass\":1,\"kept\""),
                      std::string::npos);
            EXPECT_NE(plain.output.find(format.empty() ? "3. Loaded=" : "\"pass\":3,\"kept\""),
                      std::string::npos);
            for (const std::string tuning : { "", "--threads 1", "--threads 6" }) {
                const auto fast = find(policies + " " + format + " " + tuning);
                ASSERT_EQ(fast.exitCode, 0);
                EXPECT_EQ(withoutStartLines(fast.output), withoutStartLines(plain.output))
                    << policies << " " << format << " " << tuning;
            }
        }
    }
}

TEST_F(WalkMethodsTest, ThreadCountsOutsideOneTo1024AreRefused) {
    // The folders that find() names are created first, so that the final run can succeed and the
    // refusals come down to the thread count.
    temp.makeFolder("A/copies");
    temp.makeFolder("B");
    // The quotes pass the empty count on as an empty argument; unquoted, the option would have no
    // value at all.
    for (const std::string count : { "0", "-1", "1025", "x", "" })
        EXPECT_EQ(find("--threads '" + count + "'").exitCode, 2) << count;
    EXPECT_EQ(find("--threads 1024").exitCode, 0);
}

} // namespace
} // namespace varnock
