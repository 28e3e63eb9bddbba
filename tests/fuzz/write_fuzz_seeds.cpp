#include "fake_decoder.h"
#include "jpeg_writer.h"
#include "platform/jpeg_markers.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// Writes small real JPEG files of every kind the decoder meets into the folder given, as the
// starting corpus of the fuzz targets: tests/fuzz/corpus/<target> holds them once minimised.

namespace varnock::testing {
namespace {

struct Seed {
    const char* name;
    JpegOptions options;
};

// An odd size gives partial blocks at the right and bottom edges.
constexpr int WIDTH = 37;
constexpr int HEIGHT = 21;

const std::vector<Seed> SEEDS {
    { "baseline.jpg", {} },
    { "low_quality.jpg", { .quality = 20 } },
    { "progressive.jpg", { .progressive = true } },
    { "arithmetic.jpg", { .arithmetic = true } },
    { "progressive_arithmetic.jpg", { .progressive = true, .arithmetic = true } },
    { "restart.jpg", { .restartRows = 1 } },
    { "progressive_restart.jpg", { .progressive = true, .restartRows = 1 } },
    { "grayscale.jpg", { .colour = JpegColour::Grayscale } },
    { "grayscale_progressive.jpg", { .progressive = true, .colour = JpegColour::Grayscale } },
    { "cmyk.jpg", { .colour = JpegColour::Cmyk } },
    { "adobe_cmyk.jpg", { .colour = JpegColour::AdobeCmyk } },
    { "adobe_ycck.jpg", { .colour = JpegColour::AdobeYcck } },
};

// The frame header's Y set to 0 and a DNL segment (ITU-T T.81, B.2.5) before the end of image
// giving the height: the one kind of file the header reader follows through its scan.
std::string withNumberOfLinesSegment(std::string bytes, int height) {
    const auto marker = [](unsigned char code) {
        return std::string { static_cast<char>(MARKER_PREFIX), static_cast<char>(code) };
    };
    const auto frame = bytes.find(marker(BASELINE_FRAME));
    const auto end = bytes.rfind(marker(END_OF_IMAGE));
    if (frame == std::string::npos || end == std::string::npos)
        return bytes;
    bytes[frame + 5] = 0;
    bytes[frame + 6] = 0;
    const std::string lines =
        marker(NUMBER_OF_LINES) +
        std::string { 0, 4, static_cast<char>(height >> 8), static_cast<char>(height & 0xFF) };
    bytes.insert(end, lines);
    return bytes;
}

bool writeSeed(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace
} // namespace varnock::testing

int main(int argc, char** argv) {
    using namespace varnock::testing;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool written = true;
    for (const Seed& seed : SEEDS)
        written &= writeSeed(folder, seed.name,
                             encodeJpeg(WIDTH, HEIGHT, patternPicture(1), seed.options));
    written &=
        writeSeed(folder, "number_of_lines.jpg",
                  withNumberOfLinesSegment(encodeJpeg(WIDTH, HEIGHT, patternPicture(2)), HEIGHT));
    written &= writeSeed(folder, "header_only.jpg", headerOnlyJpeg(WIDTH, HEIGHT));
    return written ? 0 : 1;
}
