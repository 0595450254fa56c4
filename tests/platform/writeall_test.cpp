// writeAll against a descriptor whose writes take nothing and report no error, as some
// devices and network file systems do when they are full: this program's own write() stands
// in front of the system's for the one descriptor the test names.

#include "platform/core/fileops.h"

#include <atomic>
#include <cerrno>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
std::atomic<int> silentFd{-1};
}

extern "C" ssize_t write(int fd, const void* buf, size_t n)
{
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write system = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
    if (fd >= 0 && fd == silentFd.load())
        return 0;
    return system(fd, buf, n);
}

namespace {

TEST(WriteAll, AWriteThatTakesNothingFailsWithAReason)
{
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    EXPECT_TRUE(fileops::writeAll(pipe[1], "abc"));
    char got[3] = {};
    ASSERT_EQ(::read(pipe[0], got, 3), 3);
    EXPECT_EQ(QByteArray(got, 3), QByteArray("abc"));

    silentFd = pipe[1];
    errno = 0;
    EXPECT_FALSE(fileops::writeAll(pipe[1], "abc"));
    const int reason = errno;
    silentFd = -1;
    EXPECT_NE(reason, 0) << "a caller reporting strerror(errno) would say \"Success\"";
    ::close(pipe[0]);
    ::close(pipe[1]);
}

}  // namespace
