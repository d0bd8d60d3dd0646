#pragma once

#include <optional>
#include <string_view>

// A decimal number written as text: the whole of `s`, spaces and tabs around it allowed, a '+'
// before it too; nullopt when it does not read or is not finite. The readers of catalogues and
// overlays take their numbers through it.
std::optional<double> parseDecimal(std::string_view s);
