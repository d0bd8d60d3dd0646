#pragma once

// Sets the C library's allocator up so that the blocks a load frees (a few hundred KB to a few
// MB each) are kept for the next load instead of being handed back to the system. Call it once,
// at the start of the process, before anything big is allocated. Does nothing where the C
// library is not glibc.
void keepFreedMemoryForReuse();

#include <QImage>

// A new image whose pixels are all in memory before it is first written: for a large image the
// system is asked for every page at once (one call, where touching the pixels would take a page
// fault for every 4 KB, each costly on a virtual machine). The pixels are not
// initialised. A small image, or one the system cannot map, is an ordinary QImage.
QImage prefaultedImage(QSize size, QImage::Format format);
