#pragma once

#include <QtGlobal>

// The clocks the program reads and writes times on: Japan Standard Time and UTC.

// The zone of a wall clock the user reads times on.
enum class Zone { Jst, Utc };

// JST is UTC+9 all the year round (Japan keeps no summer time).
inline constexpr qint64 kJstOffsetSeconds = qint64(9) * 3600;
inline constexpr qint64 kJstOffsetMs = kJstOffsetSeconds * 1000;
