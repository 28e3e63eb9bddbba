// Rewrites a JPEG file losslessly as a progressive one with the scan script given, as jpegtran
// -scans does, without jpegtran's cap of 100 scans: the corpus of files with hundreds of scans
// needs more than any encoder writes.
//
//     bench_rescan SCRIPT INPUT OUTPUT
//
// SCRIPT holds one scan a line in jpegtran's syntax: "0,1,2: 0-0, 0, 0;" (components: first and
// last coefficient, bit before and after).

#include <cstdio>
#include <fstream>
#include <jpeglib.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

bool parseScan(const std::string& line, jpeg_scan_info& scan) {
    std::istringstream text(line);
    scan = {};
    for (char separator = ','; separator == ',';) {
        if (scan.comps_in_scan == MAX_COMPS_IN_SCAN ||
            !(text >> scan.component_index[scan.comps_in_scan] >> separator))
            return false;
        ++scan.comps_in_scan;
    }
    char dash = 0, comma = 0, again = 0, end = 0;
    return text >> scan.Ss >> dash >> scan.Se >> comma >> scan.Ah >> again >> scan.Al >> end &&
           dash == '-' && comma == ',' && again == ',' && end == ';';
}

std::vector<jpeg_scan_info> readScript(const char* path) {
    std::ifstream file(path);
    std::vector<jpeg_scan_info> script;
    for (std::string line; std::getline(file, line);) {
        if (line.empty())
            continue;
        jpeg_scan_info scan;
        if (!parseScan(line, scan))
            return {};
        script.push_back(scan);
    }
    return script;
}

// libjpeg's own error handling ends the process on a failure, which suits a corpus generator.
struct Codecs {
    jpeg_error_mgr readErrors {};
    jpeg_error_mgr writeErrors {};
    jpeg_decompress_struct reader {};
    jpeg_compress_struct writer {};
    Codecs() {
        reader.err = jpeg_std_error(&readErrors);
        writer.err = jpeg_std_error(&writeErrors);
        jpeg_create_decompress(&reader);
        jpeg_create_compress(&writer);
    }
    Codecs(const Codecs&) = delete;
    Codecs& operator=(const Codecs&) = delete;
    ~Codecs() {
        jpeg_destroy_compress(&writer);
        jpeg_destroy_decompress(&reader);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_rescan SCRIPT INPUT OUTPUT\n");
        return 2;
    }
    std::vector<jpeg_scan_info> script = readScript(argv[1]);
    if (script.empty()) {
        std::fprintf(stderr, "bench_rescan: no scan script in %s\n", argv[1]);
        return 2;
    }
    const FileHandle input { std::fopen(argv[2], "rb") };
    const FileHandle output { std::fopen(argv[3], "wb") };
    if (!input || !output) {
        std::fprintf(stderr, "bench_rescan: cannot open %s or %s\n", argv[2], argv[3]);
        return 1;
    }
    Codecs codecs;
    jpeg_stdio_src(&codecs.reader, input.get());
    jpeg_read_header(&codecs.reader, TRUE);
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&codecs.reader);
    jpeg_copy_critical_parameters(&codecs.reader, &codecs.writer);
    codecs.writer.scan_info = script.data();
    codecs.writer.num_scans = static_cast<int>(script.size());
    jpeg_stdio_dest(&codecs.writer, output.get());
    jpeg_write_coefficients(&codecs.writer, coefficients);
    jpeg_finish_compress(&codecs.writer);
    jpeg_finish_decompress(&codecs.reader);
    return 0;
}
