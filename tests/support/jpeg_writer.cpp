/*
 * Encodes computed pictures as JPEG with libjpeg, in memory or to a file. encodeJpeg asks a
 * PixelFunction for each pixel, row by row, and converts the colour to the components of the
 * chosen mode before compressing. scanScript supplies the scan list when a progressive file needs
 * an exact number of scans. The picture functions depend only on their argument and the position,
 * so a test can compute the expected pixels again after decoding.
 */
#include "jpeg_writer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <jpeglib.h>
#include <stdexcept>
#include <vector>

namespace varnock::testing {

namespace {

constexpr int AC_COEFFICIENTS = 63;

// The DC of every component in one scan, then per component two passes over its AC
// coefficients (bit 1 first, then bit 0), each pass split into bands so that the script has
// scans scans in all.
std::vector<jpeg_scan_info> scanScript(int components, int scans) {
    // Each pass needs at least one band and can have at most one per AC coefficient, and the DC
    // scan comes on top: three components allow 7 to 379 scans.
    const int passes = 2 * components;
    const int bandScans = scans - 1;
    if (bandScans < passes || bandScans > passes * AC_COEFFICIENTS)
        throw std::invalid_argument("no scan script with that many scans");
    std::vector<jpeg_scan_info> script;
    // Zeroed fields mean coefficient 0 only, at full precision. This scan goes first because a
    // progressive file must send a component's DC before its AC.
    jpeg_scan_info dc {};
    dc.comps_in_scan = components;
    for (int component = 0; component < components; ++component)
        dc.component_index[component] = component;
    script.push_back(dc);
    for (int pass = 0; pass < passes; ++pass) {
        // The remainder goes to the first passes: 20 scans for three components leave 19 for 6
        // passes, so the first pass gets 4 bands and the others 3.
        const int bands = bandScans / passes + (pass < bandScans % passes ? 1 : 0);
        for (int band = 0; band < bands; ++band) {
            jpeg_scan_info scan {};
            scan.comps_in_scan = 1;
            scan.component_index[0] = pass / 2;
            // The bands cover coefficients 1 to 63 without gap or overlap: four bands give 1-15,
            // 16-31, 32-47 and 48-63.
            scan.Ss = 1 + AC_COEFFICIENTS * band / bands;
            scan.Se = AC_COEFFICIENTS * (band + 1) / bands;
            // An even pass sends the values without their lowest bit, and the odd pass after it
            // adds that bit, so the two must stay in this order.
            scan.Ah = pass % 2 == 0 ? 0 : 1;
            scan.Al = pass % 2 == 0 ? 1 : 0;
            script.push_back(scan);
        }
    }
    return script;
}

} // namespace

std::string encodeJpeg(int width, int height, const PixelFunction& pixels,
                       const JpegOptions& options) {
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    // The standard error manager ends the process on a fatal libjpeg error, so encodeJpeg has no
    // failure result.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr; // owned by libjpeg until freed below
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    int components = 3;
    switch (options.colour) {
    case JpegColour::Rgb:
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        break;
    case JpegColour::Grayscale:
        components = 1;
        info.input_components = 1;
        info.in_color_space = JCS_GRAYSCALE;
        break;
    case JpegColour::Cmyk:
    case JpegColour::AdobeCmyk:
    case JpegColour::AdobeYcck:
        components = 4;
        info.input_components = 4;
        info.in_color_space = JCS_CMYK;
        break;
    }
    // Needs in_color_space to be set and overwrites the other parameters, so every setting below
    // has to come after it.
    jpeg_set_defaults(&info);
    if (options.colour == JpegColour::AdobeYcck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, options.quality, TRUE);
    // Outlives the compression, which reads the script as it writes.
    std::vector<jpeg_scan_info> script;
    if (options.progressive && options.scans > 0) {
        script = scanScript(components, options.scans);
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    } else if (options.progressive) {
        jpeg_simple_progression(&info);
    }
    info.arith_code = options.arithmetic ? TRUE : FALSE;
    info.restart_in_rows = options.restartRows;
    // Stays after jpeg_set_colorspace, which resets the sampling factors of the components.
    if (options.firstComponentHorizontalSampling > 0)
        info.comp_info[0].h_samp_factor = options.firstComponentHorizontalSampling;
    if (options.firstComponentVerticalSampling > 0)
        info.comp_info[0].v_samp_factor = options.firstComponentVerticalSampling;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * components);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            const Colour colour = pixels(x, y);
            unsigned char* out = row.data() + static_cast<std::size_t>(x) * components;
            if (options.colour == JpegColour::Rgb) {
                out[0] = colour.red;
                out[1] = colour.green;
                out[2] = colour.blue;
            } else if (options.colour == JpegColour::Grayscale) {
                out[0] = static_cast<unsigned char>((colour.red + colour.green + colour.blue) / 3);
            } else if (options.colour != JpegColour::Cmyk) {
                // AdobeCmyk and AdobeYcck share this branch. The ink is 255 minus the colour and
                // the stored value 255 minus the ink, which gives the colour back: pure red is
                // stored as 255, 0, 0, 255. For AdobeYcck libjpeg then does the conversion to
                // YCCK.
                out[0] = colour.red;
                out[1] = colour.green;
                out[2] = colour.blue;
                out[3] = 255;
            } else {
                // Plain Cmyk stores the ink itself: pure red becomes 0, 255, 255, 0.
                out[0] = static_cast<unsigned char>(255 - colour.red);
                out[1] = static_cast<unsigned char>(255 - colour.green);
                out[2] = static_cast<unsigned char>(255 - colour.blue);
                out[3] = 0;
            }
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer and size are final only after jpeg_finish_compress. Destroying the compressor
    // does not free this buffer, hence the copy and the free.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

PixelFunction flatPicture(Colour colour) {
    return [colour](int, int) { return colour; };
}

PixelFunction patternPicture(int seed) {
    return [seed](int x, int y) {
        // The exclusive or makes neighbouring pixels differ irregularly, and the casts below wrap
        // modulo 256.
        const unsigned value = static_cast<unsigned>((x * 7 + seed * 31) ^ (y * 13 + seed * 17));
        return Colour { static_cast<std::uint8_t>(value * 3 + seed * 40),
                        static_cast<std::uint8_t>((x + y + seed * 50) * 2),
                        static_cast<std::uint8_t>((y * 5 - x + seed * 70)) };
    };
}

PixelFunction gradientPicture(int seed) {
    return [seed](int x, int y) {
        // Dividing makes each channel change by at most one step between neighbours. With seed 0
        // no channel wraps past 255 up to 512 pixels a side.
        return Colour { static_cast<std::uint8_t>(x / 2 + seed * 40),
                        static_cast<std::uint8_t>(y / 2 + seed * 25),
                        static_cast<std::uint8_t>((x + y) / 4 + seed * 60) };
    };
}

void writeJpegFile(const std::string& path, int width, int height, const PixelFunction& pixels,
                   const JpegOptions& options) {
    const std::string bytes = encodeJpeg(width, height, pixels, options);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open too, since writing to an unopened stream leaves it in a failed state.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace varnock::testing
