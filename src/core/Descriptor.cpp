#include "core/Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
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

bool readAll(int fd, QByteArray& bytes, qint64 limit, qint64 sizeHint) {
    bytes.clear();
    if (sizeHint > 0) bytes.reserve(qsizetype(std::min(sizeHint, limit + 1)) + 1);
    for (;;) {
        const qsizetype used = bytes.size();
        if (used > limit) return true;
        const qsizetype chunk = std::max<qsizetype>(bytes.capacity() - used, 1 << 16);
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
