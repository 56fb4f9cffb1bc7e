/*
 * Keeps a process-wide map from screen name to maker; create returns null for an unknown name or a
 * null maker.
 */
#include "Screens.h"

#include <map>

namespace {

std::map<std::string, Screens::Maker>& makers() {
    static std::map<std::string, Screens::Maker> table;
    return table;
}

}  // namespace

void Screens::add(const std::string& name, Maker make) { makers()[name] = make; }

rv::Scene* Screens::create(const std::string& name) {
    auto it = makers().find(name);
    return it == makers().end() || !it->second ? nullptr : it->second();
}
