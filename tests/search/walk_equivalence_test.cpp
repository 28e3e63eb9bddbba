#include "fake_decoder.h"
#include "file_times.h"
#include "jobs/job_runner.h"
#include "jpeg_writer.h"
#include "recording_window.h"
#include "search/search_job.h"
#include "temp_folder.h"

#include <cstring>
#include <gtest/gtest.h>

namespace varnock {
namespace {

using testing::Colour;
using testing::PixelFunction;
using testing::TempFolder;

// Everything a search shows and decides, apart from the start times.
struct Transcript {
    std::vector<std::string> calls;
    std::vector<std::string> recycled;
    std::string shownPaths;
    std::string shownPictures;
};

std::string describe(const RecycleRequest& request) {
    return request.path + " | " + request.keptPath + " | " + std::to_string(request.passNumber) +
           " " + std::to_string(request.key) + " " + std::to_string(request.meanDelta) + " " +
           std::to_string(request.meanDistance) + " by " +
           std::to_string(static_cast<int>(request.decidedBy));
}

std::string describe(const std::shared_ptr<const Bitmap>& bitmap) {
    if (!bitmap)
        return "none";
    const std::size_t bytes = bitmap->stride * static_cast<std::size_t>(bitmap->height);
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < bytes; ++at)
        sum = sum * 31 + bitmap->pixels[at];
    return std::to_string(bitmap->width) + "x" + std::to_string(bitmap->height) + " " +
           std::to_string(sum);
}

struct Policies {
    const char* name;
    InsidePolicy insideA;
    InsidePolicy insideB;
    BetweenPolicy between;
    Tolerance tolerance;
};

void PrintTo(const Policies& policies, std::ostream* out) {
    *out << policies.name;
}

const Policies POLICY_SETS[] = {
    { "OlderAThenB", InsidePolicy::DeleteOlder, InsidePolicy::None, BetweenPolicy::DeleteB,
      Tolerance::Within32 },
    { "NewerBothThenA", InsidePolicy::DeleteNewer, InsidePolicy::DeleteOlder,
      BetweenPolicy::DeleteA, Tolerance::Within32 },
    { "OnlyBetween", InsidePolicy::None, InsidePolicy::None, BetweenPolicy::DeleteB,
      Tolerance::Within64 },
    { "Generous", InsidePolicy::DeleteOlder, InsidePolicy::DeleteNewer, BetweenPolicy::DeleteA,
      Tolerance::Within96 },
    { "SmallerEverywhere", InsidePolicy::DeleteSmaller, InsidePolicy::DeleteSmaller,
      BetweenPolicy::DeleteSmaller, Tolerance::Within64 },
};

const SearchTuning TUNINGS[] = {
    { WalkMethod::Fast, 1, PairPictures::Shown },
    { WalkMethod::Fast, 1, PairPictures::NotShown },
    { WalkMethod::Fast, 8, PairPictures::Shown },
    { WalkMethod::Fast, 8, PairPictures::NotShown },
};

class WalkEquivalence : public ::testing::TestWithParam<Policies> {
protected:
    TempFolder temp;
    testing::FakeDecoder fakeDecoder;
    JpegDecoder jpegDecoder;
    std::int64_t nextTime { 1'600'000'000 };

    // A file the fake decoder knows; every third one shares its time with the one before.
    void fakePicture(const std::string& relative, int width, int height, PixelFunction pixels) {
        const std::string path = temp.writeFile(relative, testing::headerOnlyJpeg(width, height));
        fakeDecoder.setPicture(path, width, height, std::move(pixels));
        stamp(path);
    }

    void jpegPicture(const std::string& relative, int width, int height, PixelFunction pixels,
                     const testing::JpegOptions& options = {}) {
        const std::string path =
            temp.writeFile(relative, testing::encodeJpeg(width, height, pixels, options));
        stamp(path);
    }

    void copyFile(const std::string& from, const std::string& to) {
        const std::string path = temp.writeFile(to, testing::readWholeFile(temp.file(from)));
        stamp(path);
    }

    void stamp(const std::string& path) {
        if (nextTime % 3 != 0)
            ++nextTime;
        ASSERT_TRUE(testing::setModifiedTime(path, nextTime)) << path;
        nextTime += 2;
    }

    Transcript search(const ImageDecoder& decoder, const std::vector<std::string>& foldersA,
                      const std::vector<std::string>& foldersB, const SearchTuning& tuning) {
        testing::RecordingWindow window;
        for (const auto& folder : foldersA)
            window.rowTable[ListId::A].push_back({ temp.file(folder), true });
        for (const auto& folder : foldersB)
            window.rowTable[ListId::B].push_back({ temp.file(folder), true });
        SearchProgress progress;
        JobFlags flags;
        const Policies& policies = GetParam();
        const SearchRequest work =
            makeSearchRequest({ policies.insideA, policies.insideB, policies.between },
                              policies.tolerance, decoder, window, window, tuning);
        runSearch(work, flags.stop, window, progress);
        Transcript transcript;
        for (const auto& call : window.calls()) {
            if (!call.text.ends_with(" 開始"))
                transcript.calls.push_back(call.what + ": " + call.text);
        }
        for (const auto& request : window.recycled())
            transcript.recycled.push_back(describe(request));
        transcript.shownPaths = progress.leftPath + " | " + progress.rightPath;
        transcript.shownPictures =
            describe(progress.leftBitmap) + " | " + describe(progress.rightBitmap);
        return transcript;
    }

    // The plain walk's transcript, after checking that every fast walk gives the same one.
    Transcript expectSameEverywhere(const ImageDecoder& decoder,
                                    const std::vector<std::string>& foldersA,
                                    const std::vector<std::string>& foldersB) {
        const Transcript plain = search(decoder, foldersA, foldersB, { WalkMethod::Plain, 1 });
        for (const SearchTuning& tuning : TUNINGS) {
            const Transcript fast = search(decoder, foldersA, foldersB, tuning);
            const bool shown = tuning.pictures == PairPictures::Shown;
            EXPECT_EQ(fast.calls, plain.calls) << tuning.threads << " threads, shown " << shown;
            EXPECT_EQ(fast.recycled, plain.recycled)
                << tuning.threads << " threads, shown " << shown;
            EXPECT_EQ(fast.shownPaths, plain.shownPaths)
                << tuning.threads << " threads, shown " << shown;
            if (shown) {
                EXPECT_EQ(fast.shownPictures, plain.shownPictures) << tuning.threads << " threads";
            }
        }
        return plain;
    }
};

PixelFunction flat(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return testing::flatPicture(Colour { red, green, blue });
}

// A scene and its frames: a gradient whose brightness drifts from frame to frame, with a spot
// off the sample grid that some frames change, so that some pairs pass the sample test and fail
// the full test.
PixelFunction frame(int number) {
    return [number](int x, int y) {
        const int drift = (number % 7) * 6;
        if (x == 1 && y == 1 && number % 5 == 0)
            return Colour { 255, 0, 255 };
        return Colour { static_cast<std::uint8_t>(x + drift), static_cast<std::uint8_t>(y * 2),
                        static_cast<std::uint8_t>(100 + drift / 2) };
    };
}

PixelFunction brightened(PixelFunction pixels, int levels) {
    return [pixels, levels](int x, int y) {
        Colour colour = pixels(x, y);
        for (std::uint8_t* channel : { &colour.red, &colour.green, &colour.blue })
            *channel = static_cast<std::uint8_t>(std::min(255, *channel + levels));
        return colour;
    };
}

// Exact pixels: one flat colour everywhere (nothing can be told apart by the index), frames of
// one scene, files that cannot be decoded or decode to another size, and folders ticked twice.
TEST_P(WalkEquivalence, FakePixelsGiveThePlainWalksResults) {
    for (int file = 0; file < 40; ++file)
        fakePicture("flat/f" + std::to_string(file) + ".jpg", 96, 72, flat(50, 60, 70));
    for (int file = 0; file < 4; ++file)
        fakePicture("flat/sub/s" + std::to_string(file) + ".jpg", 96, 72, flat(52, 60, 70));
    for (int number = 0; number < 50; ++number)
        fakePicture("frames/" + std::to_string(number) + ".jpg", 120, 90, frame(number));
    fakePicture("frames/undecodable.jpg", 120, 90, frame(3));
    fakeDecoder.forget(temp.file("frames/undecodable.jpg"));
    const std::string otherSize =
        temp.writeFile("frames/other.jpg", testing::headerOnlyJpeg(120, 90));
    fakeDecoder.setPicture(otherSize, 120, 91, frame(3));
    for (int number = 0; number < 40; number += 3)
        fakePicture("b/" + std::to_string(number) + ".jpg", 120, 90,
                    number % 2 ? frame(number) : brightened(frame(number), 40));
    const Transcript plain =
        expectSameEverywhere(fakeDecoder, { "flat", "flat/sub", "frames" }, { "b", "flat/sub" });
    EXPECT_FALSE(plain.recycled.empty());
}

// Real files: byte copies, re-encodes, brightened copies, a damaged copy, distinct pictures of
// one size, flat pictures written at many qualities and frames of one scene.
TEST_P(WalkEquivalence, RealFilesGiveThePlainWalksResults) {
    for (int seed = 0; seed < 36; ++seed) {
        const std::string name = "photos/p" + std::to_string(seed) + ".jpg";
        jpegPicture(name, 120, 90,
                    seed % 2 ? testing::patternPicture(seed) : testing::gradientPicture(seed));
        if (seed % 4 == 0)
            copyFile(name, "copies/p" + std::to_string(seed) + ".jpg");
        if (seed % 6 == 0)
            jpegPicture("exported/p" + std::to_string(seed) + ".jpg", 120, 90,
                        testing::gradientPicture(seed), { .quality = 70 });
        if (seed % 8 == 2)
            jpegPicture("edited/p" + std::to_string(seed) + ".JPG", 120, 90,
                        brightened(testing::gradientPicture(seed), 3));
    }
    const std::string whole = testing::readWholeFile(temp.file("photos/p4.jpg"));
    // Equal bytes that do not decode are no pair, whether the pictures are shown or not.
    temp.writeFile("copies/damaged.jpg", whole.substr(0, whole.size() * 2 / 3));
    copyFile("copies/damaged.jpg", "copies/damaged-copy.jpg");
    for (int quality = 50; quality < 90; ++quality)
        jpegPicture("flat/q" + std::to_string(quality) + ".jpg", 64, 48, flat(90, 120, 30),
                    { .quality = quality });
    for (int number = 0; number < 40; ++number) {
        if (number % 9 == 8)
            copyFile("frames/" + std::to_string(number - 1) + ".jpg",
                     "frames/" + std::to_string(number) + ".jpg");
        else
            jpegPicture("frames/" + std::to_string(number) + ".jpg", 96, 72, frame(number));
    }
    const Transcript plain =
        expectSameEverywhere(jpegDecoder, { ".", "copies" }, { "copies", "exported", "edited" });
    EXPECT_FALSE(plain.recycled.empty());
}

// Near-duplicate frames, some of them cut short: each damaged file has many partners, one is a
// byte copy of another, and some are ticked in both lists, so that pass 3 meets them again.
TEST_P(WalkEquivalence, DamagedFilesAmongNearDuplicatesGiveThePlainWalksResults) {
    for (int number = 0; number < 30; ++number) {
        const std::string name = "a/f" + std::to_string(number) + ".jpg";
        jpegPicture(name, 96, 72, frame(number));
        if (number % 3 == 0)
            jpegPicture("b/f" + std::to_string(number) + ".jpg", 96, 72, frame(number),
                        { .quality = 70 });
        if (number % 4 == 1) {
            const std::string whole = testing::readWholeFile(temp.file(name));
            const std::string cut = "a/cut/f" + std::to_string(number) + ".jpg";
            temp.writeFile(
                cut, whole.substr(0, number % 8 == 1 ? whole.size() / 2 : whole.size() * 3 / 4));
            stamp(temp.file(cut));
        }
    }
    copyFile("a/cut/f1.jpg", "a/cut/f1-copy.jpg");
    // A size whose files are all damaged.
    const std::string whole = testing::encodeJpeg(40, 30, testing::patternPicture(3));
    for (const char* name : { "a/cut/small1.jpg", "a/cut/small2.jpg", "b/small3.jpg" }) {
        temp.writeFile(name, whole.substr(0, whole.size() / 2));
        stamp(temp.file(name));
    }
    const Transcript plain = expectSameEverywhere(jpegDecoder, { "a" }, { "b", "a/cut" });
    EXPECT_FALSE(plain.recycled.empty());
}

// Pictures of one pixel size padded to one byte size: byte copies, pictures whose bytes differ
// only in their padding, re-encodes, a damaged file and its copy, all of the same byte size.
TEST_P(WalkEquivalence, FilesOfOneByteSizeGiveThePlainWalksResults) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int seed = 0; seed < 24; ++seed) {
        const std::string name = "p" + std::to_string(seed) + ".jpg";
        const auto pixels =
            seed % 2 ? testing::patternPicture(seed) : testing::gradientPicture(seed);
        files.emplace_back(name, testing::encodeJpeg(64, 48, pixels));
        if (seed % 3 == 0)
            files.emplace_back("copies/" + name, files.back().second);
        if (seed % 4 == 0)
            files.emplace_back("exported/" + name,
                               testing::encodeJpeg(64, 48, pixels, { .quality = 75 }));
    }
    const std::string cut = files[5].second.substr(0, files[5].second.size() / 2);
    files.emplace_back("damaged/p5.jpg", cut);
    files.emplace_back("damaged/p5-copy.jpg", cut);
    std::size_t longest = 0;
    for (const auto& [name, bytes] : files)
        longest = std::max(longest, bytes.size());
    for (auto& [name, bytes] : files) {
        // The padding after the picture's end tells apart files of one picture.
        const char padding = name.starts_with("copies/") || name == "p3.jpg" ? '\0' : 'x';
        const std::string path = temp.writeFile(
            "one/" + name, bytes + std::string(longest + 16 - bytes.size(), padding));
        stamp(path);
    }
    const Transcript plain = expectSameEverywhere(jpegDecoder, { "one" }, { "one/copies" });
    EXPECT_FALSE(plain.recycled.empty());
}

// A smooth picture with some detail, far from that of any other number below 80.
PixelFunction photo(int number) {
    return [number](int x, int y) {
        return Colour { static_cast<std::uint8_t>(x + number * 97),
                        static_cast<std::uint8_t>(y * 2 + number * 53),
                        static_cast<std::uint8_t>(((x ^ y) & 15) + (x + y) / 3 + number * 29) };
    };
}

// A phone's archive in small: many distinct pictures of one size in year/month folders, one in
// twenty with a byte copy in a backup and one in twenty with a re-encode at quality 90, as one
// long run whose partners the sample index proposes and whose full tests run ahead.
TEST_P(WalkEquivalence, OneSizeArchiveGivesThePlainWalksResults) {
    const auto month = [](const std::string& prefix, int picture) {
        return prefix + "/" + std::to_string(2019 + picture / 24) + "/" +
               std::to_string(picture / 2 % 12 + 1) + "/IMG_" + std::to_string(picture) + ".jpg";
    };
    for (int picture = 0; picture < 80; ++picture) {
        const PixelFunction pixels = photo(picture);
        jpegPicture(month("DCIM", picture), 160, 120, pixels, { .quality = 92 });
        if (picture % 20 == 7)
            copyFile(month("DCIM", picture), month("backup", picture));
        if (picture % 20 == 13)
            jpegPicture(month("exported", picture), 160, 120, pixels, { .quality = 90 });
    }
    const Transcript plain = expectSameEverywhere(jpegDecoder, { "." }, { "backup", "exported" });
    EXPECT_FALSE(plain.recycled.empty());
}

// One of a few families of pictures, its colours shifted by a few levels: files of one family
// whose shifts lie close pass the sample test, the others are near misses, and a spot off the
// sample grid makes some pairs that pass it fail the full test.
PixelFunction shifted(int family, int shift, bool spot) {
    return [family, shift, spot](int x, int y) {
        if (spot && x == 1 && y == 0)
            return Colour { 255, 255, 255 };
        const auto level = [shift](int value) { return static_cast<std::uint8_t>(value + shift); };
        return Colour { level((x * 3 + family * 40) % 180), level((y * 4 + family * 25) % 180),
                        level((x + y + family * 60) % 180) };
    };
}

// A dense run of one size, in each list and between them: many pairs the index cannot leave
// out, many similar pairs, and files deleted while later pairs still wait for them.
TEST_P(WalkEquivalence, DenseRunOfOneSizeGivesThePlainWalksResults) {
    for (int file = 0; file < 160; ++file)
        fakePicture("dense/d" + std::to_string(file) + ".jpg", 80, 60,
                    shifted(file % 5, (file / 5) % 8 * 9, file % 7 == 3));
    for (int file = 0; file < 48; ++file)
        fakePicture("other/o" + std::to_string(file) + ".jpg", 80, 60,
                    shifted(file % 3, (file / 3) % 6 * 13, file % 11 == 4));
    const Transcript plain = expectSameEverywhere(fakeDecoder, { "dense" }, { "other" });
    EXPECT_FALSE(plain.recycled.empty());
}

// The hits and deletions of every pass's final line, added up.
std::pair<int, int> hitsAndDeletions(const Transcript& transcript) {
    std::pair<int, int> total { 0, 0 };
    const std::string hitsName = "ヒットテスト=";
    const std::string deletedName = "削除=";
    for (const std::string& call : transcript.calls) {
        const auto hits = call.find(hitsName);
        const auto deleted = call.find(deletedName);
        if (!call.starts_with("result: ") || hits == std::string::npos ||
            deleted == std::string::npos)
            continue;
        total.first += std::stoi(call.substr(hits + hitsName.size()));
        total.second += std::stoi(call.substr(deleted + deletedName.size()));
    }
    return total;
}

// Many near copies of one picture, each with its own small colour shift and half of them with a
// dark spot of their own in the last row, which the sample grid passes over: their pairs pass the
// sample test and fail the full test only in the last row. Among them byte copies, progressive
// files and copies cut short, in both lists, so that pass 3 meets the same groups again.
TEST_P(WalkEquivalence, ManyPartnersApartOnlyInTheLastRowGiveThePlainWalksResults) {
    constexpr int WIDTH = 96;
    constexpr int HEIGHT = 72; // rows 68 to 71 are below the grid's last row
    const PixelFunction scene = testing::gradientPicture(5);
    const auto near = [&](int copy) -> PixelFunction {
        return [=](int x, int y) {
            const int column = copy * 7 % (WIDTH - 4);
            if (copy % 2 == 1 && y == HEIGHT - 1 && x >= column && x < column + 4)
                return Colour { 0, 0, 0 };
            return brightened(scene, copy % 4)(x, y);
        };
    };
    for (int copy = 0; copy < 24; ++copy)
        jpegPicture("near/n" + std::to_string(copy) + ".jpg", WIDTH, HEIGHT, near(copy),
                    { .quality = 95, .progressive = copy % 6 == 5 });
    for (int copy = 0; copy < 8; ++copy)
        jpegPicture("other/o" + std::to_string(copy) + ".jpg", WIDTH, HEIGHT, near(copy + 3),
                    { .quality = 90 });
    copyFile("near/n1.jpg", "near/copies/n1.jpg");
    copyFile("near/n4.jpg", "other/n4.jpg");
    for (const int copy : { 3, 6, 9 }) {
        const std::string whole =
            testing::readWholeFile(temp.file("near/n" + std::to_string(copy) + ".jpg"));
        const std::string cut = "near/cut/n" + std::to_string(copy) + ".jpg";
        temp.writeFile(cut, whole.substr(0, copy == 6 ? whole.size() - 2 : whole.size() * 9 / 10));
        stamp(temp.file(cut));
    }
    const Transcript plain =
        expectSameEverywhere(jpegDecoder, { "near" }, { "other", "near/copies" });
    EXPECT_FALSE(plain.recycled.empty());
    // Pairs pass the sample test that the full test then parts.
    const auto [hits, deleted] = hitsAndDeletions(plain);
    EXPECT_GT(hits, 10 * deleted);
}

// A run so alike that its pairs passing the sample test are too many to hold for its groups at
// once: its turns are grouped a part at a time, with the same results. One policy set is enough
// for the shape.
TEST_P(WalkEquivalence, RunTooAlikeForGroupsGivesThePlainWalksResults) {
    if (std::string(GetParam().name) != "OlderAThenB")
        GTEST_SKIP() << "one policy set is enough";
    const std::string flatFile = testing::encodeJpeg(8, 8, flat(90, 120, 30));
    for (int file = 0; file < 1460; ++file) {
        const std::string path = temp.writeFile(
            "flat/" + std::to_string(file / 100) + "/f" + std::to_string(file) + ".jpg",
            file % 3 == 0
                ? flatFile
                : testing::encodeJpeg(8, 8, flat(90, 120, 30), { .quality = 60 + file % 37 }));
        stamp(path);
    }
    const Transcript plain = expectSameEverywhere(jpegDecoder, { "flat" }, {});
    EXPECT_EQ(plain.recycled.size(), 1459u);
}

INSTANTIATE_TEST_SUITE_P(Policies, WalkEquivalence, ::testing::ValuesIn(POLICY_SETS),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace varnock
