#pragma once
// Makes the display font file known to fontconfig for this process, so pango finds the family by
// name whatever fonts the machine has installed.
#include <string>

namespace artgen {

// Returns false (with `error`) when the file cannot be added or pango does not then list `family`.
bool addFontFile(const std::string& path, const std::string& family, std::string& error);

}  // namespace artgen
