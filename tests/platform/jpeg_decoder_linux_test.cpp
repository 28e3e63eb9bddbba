#include "platform/image_decoder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace varnock {
namespace {

// Opening it to read would wait for a writer; Windows' folders hold no FIFO.
TEST(JpegDecoderOnLinux, RefusesAFifo) {
    const testing::TempFolder folder;
    const std::string fifo = folder.file("fifo.jpg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(JpegDecoder().decodeFile(fifo));
}

} // namespace
} // namespace varnock
