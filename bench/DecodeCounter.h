#pragma once

// Counts the picture decodes asked of Qt by code linked into this executable (the viewer's
// window included): QImage and QPixmap made or loaded from a file or a resource, from bytes,
// or through a QImageReader. decodeCountingWorks() is false where the count cannot be taken.
long decodeCount();
bool decodeCountingWorks();
