// --picture: the trained network drawn to a file by the network view's own renderer.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "batch_options.h"
#include "network_state.h"

namespace talverwick {

// Why --picture-inputs or --picture-unit does not fit the loaded training set, or nothing.
std::optional<std::string> PictureChoiceFault(const NetworkState& state,
                                              const BatchOptions& options);

// Draws the pattern space and the weights of the trained network to options.PicturePath (PNG
// or SVG by its extension) without a display. On failure says why on `err`, leaves an earlier
// file of that name as it was and returns false.
bool WritePictureFile(const NetworkState& state, const BatchOptions& options, std::ostream& err);

} // namespace talverwick
