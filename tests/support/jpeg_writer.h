#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace varnock::testing {

struct Colour {
    std::uint8_t red { 0 };
    std::uint8_t green { 0 };
    std::uint8_t blue { 0 };
};

// AdobeCmyk stores 255 minus the ink with no black ink, as Adobe applications write CMYK (Adobe
// marker, transform 0); AdobeYcck is the same transformed to YCCK (transform 2).
enum class JpegColour { Rgb, Grayscale, Cmyk, AdobeCmyk, AdobeYcck };

struct JpegOptions {
    int quality { 90 };
    bool progressive { false };
    // With progressive: exactly this many scans, each component's coefficients coded in narrow
    // bands over two bit planes (at least 2 + 2 a component, at most 1 + 126 a component); 0
    // for libjpeg's own progression.
    int scans { 0 };
    bool arithmetic { false };
    int restartRows { 0 }; // restart interval in MCU rows, 0 for none
    // Sampling factors of the first component (ITU-T T.81, A.1.1), the others staying at 1 x 1;
    // 0 keeps libjpeg's own choice (2 x 2 for colour).
    int firstComponentHorizontalSampling { 0 };
    int firstComponentVerticalSampling { 0 };
    JpegColour colour { JpegColour::Rgb };
};

using PixelFunction = std::function<Colour(int x, int y)>;

// Encodes a picture with libjpeg-turbo and returns the JPEG bytes.
std::string encodeJpeg(int width, int height, const PixelFunction& pixels,
                       const JpegOptions& options = {});

// A picture of one colour.
PixelFunction flatPicture(Colour colour);

// A picture with detail everywhere, different for each seed.
PixelFunction patternPicture(int seed);

// A smooth picture, different for each seed: a re-encode at another quality stays close to it.
PixelFunction gradientPicture(int seed);

// encodeJpeg written to a file.
void writeJpegFile(const std::string& path, int width, int height, const PixelFunction& pixels,
                   const JpegOptions& options = {});

} // namespace varnock::testing
