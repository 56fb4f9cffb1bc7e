#include "ScreenRegistry.h"

#include <map>

namespace {

std::map<std::string, ScreenRegistry::Maker>& makers() {
    static std::map<std::string, ScreenRegistry::Maker> table;
    return table;
}

}  // namespace

void ScreenRegistry::add(const std::string& name, Maker make) { makers()[name] = make; }

rv::Scene* ScreenRegistry::create(const std::string& name) {
    auto it = makers().find(name);
    return it == makers().end() || !it->second ? nullptr : it->second();
}
