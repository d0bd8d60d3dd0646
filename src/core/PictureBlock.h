#pragma once

#include <QImage>
#include <QSize>

#include <atomic>
#include <memory>

// One block of memory for pictures that are decoded once and kept for the whole session: the
// base maps. The block asks Linux for transparent huge pages, so that writing a map's pixels
// faults in part of one 2 MB page rather than more than a hundred pages of 4 KB. Where a page
// fault is dear, as in a virtual machine (there about 2.5 ms for every MB written in small
// pages), that is most of the time a map takes to decode. Without huge pages the block works
// all the same, with small pages.
//
// Pictures are cut from the block one after another, from any thread. Each picture, and every
// copy of it, keeps the block alive: its memory goes back when the last of them is destroyed.
class PictureBlock : public std::enable_shared_from_this<PictureBlock> {
  public:
    // A block of at least `bytes` bytes.
    static std::shared_ptr<PictureBlock> make(qsizetype bytes);
    ~PictureBlock();
    PictureBlock(const PictureBlock&) = delete;
    PictureBlock& operator=(const PictureBlock&) = delete;

    // A picture of the given size and format with its pixels in the block, not yet set; a
    // picture with memory of its own once the block has no room left for it.
    QImage picture(QSize size, QImage::Format format);

  private:
    explicit PictureBlock(qsizetype bytes);

    void* mapping_ = nullptr; // what mmap gave, a huge page more than the block
    qsizetype mappingSize_ = 0;
    uchar* start_ = nullptr; // the block, from a huge-page boundary
    qsizetype size_ = 0;
    std::atomic<qsizetype> used_{0};
};
