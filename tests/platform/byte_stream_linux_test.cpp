#include "platform/byte_stream.h"
#include "temp_folder.h"

#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnock {
namespace {

using testing::TempFolder;

// Windows' folders hold no device, and Wine shows no link that leads nowhere.
TEST(FileStream, RefusesADeviceAndADanglingLink) {
    TempFolder folder;
    ASSERT_EQ(symlink(folder.file("missing").c_str(), folder.file("dangling.jpg").c_str()), 0);
    for (const std::string& path : { folder.file("dangling.jpg"), std::string("/dev/null") })
        EXPECT_FALSE(FileStream::open(path)) << path;
}

// Opening a FIFO for reading would wait for a writer for ever. Should it hang, the test opens the
// writing end itself to let it go, and fails.
TEST(FileStream, RefusesAFifoWithoutWaitingForAWriter) {
    TempFolder folder;
    const std::string fifo = folder.file("x.jpg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto opening =
        std::async(std::launch::async, [&] { return FileStream::open(fifo).has_value(); });
    if (opening.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        opening.wait();
        if (writer >= 0)
            close(writer);
        FAIL() << "opening a FIFO blocked";
    }
    EXPECT_FALSE(opening.get());
}

} // namespace
} // namespace varnock
