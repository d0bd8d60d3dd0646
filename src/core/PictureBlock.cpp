#include "PictureBlock.h"

#include <sys/mman.h>

#include <algorithm>

namespace {

constexpr qsizetype kHugePage = qsizetype(2) << 20;
constexpr qsizetype kAlignment = 64; // each picture starts on a cache line

void releaseBlock(void* holder) {
    delete static_cast<std::shared_ptr<PictureBlock>*>(holder);
}

} // namespace

std::shared_ptr<PictureBlock> PictureBlock::make(qsizetype bytes) {
    return std::shared_ptr<PictureBlock>(new PictureBlock(bytes));
}

PictureBlock::PictureBlock(qsizetype bytes) {
    const qsizetype size = (std::max<qsizetype>(bytes, 1) + kHugePage - 1) / kHugePage * kHugePage;
    // A huge page more than the block, so that the block can start on a huge-page boundary.
    // The slack is address space only: it is never written, so it takes no memory.
    void* mapped =
        mmap(nullptr, size_t(size + kHugePage), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return; // no block: every picture gets memory of its own
    mapping_ = mapped;
    mappingSize_ = size + kHugePage;
    start_ = reinterpret_cast<uchar*>((reinterpret_cast<quintptr>(mapped) + kHugePage - 1) &
                                      ~quintptr(kHugePage - 1));
    size_ = size;
#ifdef MADV_HUGEPAGE
    madvise(start_, size_t(size_), MADV_HUGEPAGE); // advice only: refused, the block has small pages
#endif
}

PictureBlock::~PictureBlock() {
    if (mapping_) munmap(mapping_, size_t(mappingSize_));
}

QImage PictureBlock::picture(QSize size, QImage::Format format) {
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.isEmpty() || depth == 0) return QImage(size, format);
    const qsizetype bytesPerLine = (qsizetype(size.width()) * depth + 31) / 32 * 4; // 32-bit lines
    const qsizetype bytes = (bytesPerLine * size.height() + kAlignment - 1) / kAlignment * kAlignment;
    const qsizetype at = used_.fetch_add(bytes);
    if (bytes > size_ - at) return QImage(size, format);
    return QImage(start_ + at, size.width(), size.height(), bytesPerLine, format, releaseBlock,
                  new std::shared_ptr<PictureBlock>(shared_from_this()));
}
