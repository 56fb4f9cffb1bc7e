// What this GL offers for compressed textures, and whether a texture SDL created can be
// re-specified as DXT and still be drawn, updated and targeted through SDL's own calls.
#pragma once

namespace texbench {

int runCaps();

}  // namespace texbench
