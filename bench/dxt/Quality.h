// How the menu's art fares as DXT: PSNR of each image from three encoders (ours, libsquish's
// range and cluster fits when it is built in, and Mesa's own on upload), their encode times, and
// PNG crops of the rays, the vines and the title (original | ours | squish | Mesa | our error x 8)
// for the eye.
#pragma once

#include <string>

namespace texbench {

int runQuality(const std::string& artFolder, const std::string& outFolder);

}  // namespace texbench
