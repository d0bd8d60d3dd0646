#include "maps/CoastData.h"

// Placeholder until the compiled-in data arrive: no line at all.
void forEachCoastLine(const LatLonBox&, double, std::initializer_list<CoastLayer>,
                      const std::function<void(const CoastLine&)>&) {}
