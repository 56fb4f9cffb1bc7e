/*
 * Keeps one painter per name, throws on a duplicate with the first painter still in place, and
 * hands out pointers that later additions leave valid.
 */
#include "ArtRegistry.h"

#include <stdexcept>

namespace artgen {

void ArtRegistry::add(const std::string& name, Painter painter) {
    if (!painters_.emplace(name, std::move(painter)).second)
        throw std::logic_error("painter registered twice: " + name);
}

const Painter* ArtRegistry::find(const std::string& name) const {
    auto it = painters_.find(name);
    return it == painters_.end() ? nullptr : &it->second;
}

}  // namespace artgen
