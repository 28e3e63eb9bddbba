// One libjpeg-turbo decode of every file named on standard input (one path a line), into
// 32-bit blue-green-red pixels as the search decodes them: the least a pixel comparison of
// those files costs.  It is djpeg without a process start per file.  With --coefficients it only
// entropy-decodes each file (jpeg_read_coefficients): no inverse DCT, upsampling or colour
// conversion, the least any decode of every file costs.  With --skip it passes over every row
// but the last with jpeg_skip_scanlines, without fancy upsampling, whose context rows would make
// libjpeg-turbo decode the rows it skips: entropy decoding alone, not even the coefficients kept.

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <jpeglib.h>
#include <memory>
#include <string>
#include <vector>

namespace varnock {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

struct ErrorManager {
    jpeg_error_mgr base {};
    std::jmp_buf jump {};
};

[[noreturn]] void leaveDecode(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

// One decompressor serves every file, as a long-lived decoder would.
class Decompressor final {
public:
    Decompressor() {
        m_info.err = jpeg_std_error(&m_errors.base);
        m_errors.base.error_exit = leaveDecode;
        m_errors.base.output_message = ignoreMessage;
        jpeg_create_decompress(&m_info);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    ~Decompressor() { jpeg_destroy_decompress(&m_info); }

    // Keeps no objects with destructors between setjmp and the decode's end, so the jump
    // out of a failing decode skips nothing.  pixels grows to the largest picture.
    bool decode(std::FILE* file, std::vector<unsigned char>& pixels) {
        if (setjmp(m_errors.jump)) {
            jpeg_abort_decompress(&m_info);
            return false;
        }
        jpeg_stdio_src(&m_info, file);
        jpeg_read_header(&m_info, TRUE);
        m_info.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&m_info);
        const std::size_t stride = std::size_t { m_info.output_width } * 4;
        pixels.resize(stride * m_info.output_height);
        while (m_info.output_scanline < m_info.output_height) {
            JSAMPROW row = pixels.data() + stride * m_info.output_scanline;
            jpeg_read_scanlines(&m_info, &row, 1);
        }
        jpeg_finish_decompress(&m_info);
        return true;
    }

    bool skipRows(std::FILE* file, std::vector<unsigned char>& row) {
        if (setjmp(m_errors.jump)) {
            jpeg_abort_decompress(&m_info);
            return false;
        }
        jpeg_stdio_src(&m_info, file);
        jpeg_read_header(&m_info, TRUE);
        m_info.out_color_space = JCS_EXT_BGRX;
        m_info.do_fancy_upsampling = FALSE;
        jpeg_start_decompress(&m_info);
        row.resize(std::size_t { m_info.output_width } * 4);
        jpeg_skip_scanlines(&m_info, m_info.output_height - 1);
        JSAMPROW pointer = row.data();
        jpeg_read_scanlines(&m_info, &pointer, 1);
        jpeg_finish_decompress(&m_info);
        return true;
    }

    // The first coefficient of the middle block row stands in for the picture.
    bool readCoefficients(std::FILE* file, unsigned long long& checksum) {
        if (setjmp(m_errors.jump)) {
            jpeg_abort_decompress(&m_info);
            return false;
        }
        jpeg_stdio_src(&m_info, file);
        jpeg_read_header(&m_info, TRUE);
        jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&m_info);
        const JDIMENSION middle = m_info.comp_info[0].height_in_blocks / 2;
        JBLOCKARRAY row = m_info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&m_info),
                                                         coefficients[0], middle, 1, FALSE);
        checksum += static_cast<unsigned long long>(row[0][0][0] & 0xFF);
        jpeg_finish_decompress(&m_info);
        return true;
    }

private:
    jpeg_decompress_struct m_info {};
    ErrorManager m_errors {};
};

} // namespace

} // namespace varnock

int main(int argc, char** argv) {
    const bool coefficientsOnly = argc == 2 && std::strcmp(argv[1], "--coefficients") == 0;
    const bool skipOnly = argc == 2 && std::strcmp(argv[1], "--skip") == 0;
    if (argc > 1 && !coefficientsOnly && !skipOnly) {
        std::fprintf(stderr, "usage: bench_decode_floor [--coefficients | --skip] < LIST\n");
        return 2;
    }
    varnock::Decompressor decompressor;
    std::vector<unsigned char> pixels;
    unsigned long long decoded = 0;
    unsigned long long failed = 0;
    unsigned long long checksum = 0;
    for (std::string path; std::getline(std::cin, path);) {
        if (path.empty())
            continue;
        const varnock::FileHandle file { std::fopen(path.c_str(), "rb") };
        if (skipOnly) {
            if (!file || !decompressor.skipRows(file.get(), pixels)) {
                ++failed;
                continue;
            }
            checksum += pixels.empty() ? 0 : pixels[pixels.size() / 2];
        } else if (coefficientsOnly) {
            if (!file || !decompressor.readCoefficients(file.get(), checksum)) {
                ++failed;
                continue;
            }
        } else {
            if (!file || !decompressor.decode(file.get(), pixels)) {
                ++failed;
                continue;
            }
            // Reading one pixel per picture keeps the decode from being optimised away.
            checksum += pixels.empty() ? 0 : pixels[pixels.size() / 2];
        }
        ++decoded;
    }
    std::printf("decoded %llu files, %llu failed (checksum %llu)\n", decoded, failed, checksum);
    return failed == 0 ? 0 : 1;
}
