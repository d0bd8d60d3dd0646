#pragma once

#include <QByteArray>

#include <sys/types.h>

// A POSIX file descriptor, closed when it goes out of scope (closing also drops a lock on it).
// `close()` closes it at once and says whether that worked: a file that was written is only
// known to be whole once its close has succeeded.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool close(); // false with errno set when the system reports an error

  private:
    int fd_;
};

// Writes all of `bytes`, going on after short writes and interruptions. False with errno set
// when a write fails (a write that makes no progress counts as a full disk).
bool writeAll(int fd, QByteArrayView bytes);

// Reads from `fd` up to its end, or until more than `limit` bytes have come, whatever it is: a
// file, a pipe, a terminal. `sizeHint` (the file's size, when known) saves reallocations. False
// with errno set when a read fails. A descriptor opened without blocking is waited on when it has
// nothing to give yet.
bool readAll(int fd, QByteArray& bytes, qint64 limit, qint64 sizeHint = 0);
