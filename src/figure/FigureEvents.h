#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Conversion.h"
#include "figure/FigurePainter.h"

#include <QByteArrayView>

#include <vector>

// The events a figure draws, every one that passes (a figure has no record cap), from a
// catalogue or from the viewer's own list.
namespace FigureEvents {

// The events of `read` that `selection` holds, in its order, their times on `zone`'s clock.
// Events whose latitude or longitude is not a number are left out.
std::vector<FigureEvent> fromCatalogue(const Catalogue::Read& read, const Catalogue::Selection& selection,
                                       Zone zone);

// The records of a list as Conversion writes it (one a line, twelve fields separated by one
// space: year, month, day, hour, minute and second the 1st to 6th, latitude, longitude, depth
// and magnitude the 7th to 10th, "-" for a value not known). Times are taken on the list's own
// clock.
// A record whose latitude or longitude does not read as a number is counted in `unreadable`.
std::vector<FigureEvent> fromList(QByteArrayView list, qint64& unreadable);

// The deepest depth among the events, in km (0 when none is known).
double deepestKm(const std::vector<FigureEvent>& events);

} // namespace FigureEvents
