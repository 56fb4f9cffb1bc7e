/*
 * Keeps a map from screen name to maker and image list, with a separate vector of names beside it,
 * since the map sorts by name while names() gives the order of first registration.
 */
#include "ScreenRegistry.h"

#include <map>

namespace {

struct Entry {
    ScreenRegistry::Maker make = nullptr;
    ScreenRegistry::ImageList images = nullptr;
};

std::map<std::string, Entry>& entries() {
    static std::map<std::string, Entry> table;
    return table;
}

std::vector<std::string>& order() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

void ScreenRegistry::add(const std::string& name, Maker make, ImageList images) {
    // Asked before the next line creates the row; afterwards has() would be true and a new name
    // would never be listed.
    if (!has(name)) order().push_back(name);
    entries()[name] = {make, images};
}

const std::vector<std::string>& ScreenRegistry::names() { return order(); }

bool ScreenRegistry::has(const std::string& name) { return entries().count(name) > 0; }

rv::Scene* ScreenRegistry::create(const std::string& name) {
    auto it = entries().find(name);
    return it == entries().end() || !it->second.make ? nullptr : it->second.make();
}

const std::vector<std::string>& ScreenRegistry::images(const std::string& name) {
    // Static, so the returned reference stays valid.
    static const std::vector<std::string> none;
    auto it = entries().find(name);
    return it == entries().end() || !it->second.images ? none : it->second.images();
}
