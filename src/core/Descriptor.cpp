#include "core/Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

bool Descriptor::close() {
    const int fd = fd_;
    fd_ = -1;
    // After an interrupted close the descriptor is gone on Linux: it is not closed again.
    return fd < 0 || ::close(fd) == 0 || errno == EINTR;
}

bool writeAll(int fd, QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

namespace {

// Asks for huge pages under a large buffer not yet written: reading a file into fresh small
// pages takes a page fault every 4 kB (up to 15 us each on the virtual machines eqmap is built
// on), half the time of reading a large catalogue. Advice only.
void adviseHugePages(QByteArray& bytes) {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr quintptr kHugePage = quintptr(2) << 20;
    if (bytes.capacity() < qsizetype(2 * kHugePage)) return;
    const quintptr start = reinterpret_cast<quintptr>(bytes.data() + bytes.size());
    const quintptr begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const quintptr end =
        (reinterpret_cast<quintptr>(bytes.data()) + quintptr(bytes.capacity())) & ~(kHugePage - 1);
    // The aligned start is reached from the buffer itself, so that the pointer keeps its origin.
    if (end > begin)
        ::madvise(bytes.data() + (begin - reinterpret_cast<quintptr>(bytes.data())), size_t(end - begin),
                  MADV_HUGEPAGE);
#else
    Q_UNUSED(bytes);
#endif
}

} // namespace

bool readAll(int fd, QByteArray& bytes, qint64 limit, qint64 sizeHint) {
    bytes.clear();
    // A file is read into a buffer of its final size and one byte more, so that the read that
    // finds its end needs no room of its own; a stream into one that doubles as it fills.
    if (sizeHint > 0) bytes.reserve(qsizetype(std::min(sizeHint, limit + 1)) + 1);
    adviseHugePages(bytes);
    for (;;) {
        const qsizetype used = bytes.size();
        if (used > limit) return true;
        if (bytes.capacity() - used < 1) {
            bytes.reserve(std::max<qsizetype>(2 * bytes.capacity(), 1 << 20));
            adviseHugePages(bytes);
        }
        const qsizetype chunk = bytes.capacity() - used;
        bytes.resize(used + chunk);
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(chunk));
        if (n < 0) {
            const int error = errno;
            bytes.resize(used);
            if (error == EINTR) continue;
            if (error == EAGAIN) { // a pipe opened without blocking, not written to yet
                pollfd wait{fd, POLLIN, 0};
                if (::poll(&wait, 1, -1) < 0 && errno != EINTR) return false;
                continue;
            }
            bytes.clear();
            errno = error;
            return false;
        }
        bytes.resize(used + n);
        if (n == 0) return true;
    }
}
