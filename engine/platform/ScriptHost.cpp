/*
 * Keeps a single process-wide cell locator and answers cell lookups through it, giving nullopt
 * while the registered function is empty.
 */
#include "engine/platform/ScriptHost.h"

namespace rv {

ScriptHost::CellLocator& ScriptHost::locator() {
    static CellLocator registered;
    return registered;
}

void ScriptHost::setCellLocator(CellLocator l) { locator() = std::move(l); }

std::optional<Vec2> ScriptHost::cellCenter(int col, int row) {
    const CellLocator& l = locator();
    if (!l) return std::nullopt;
    return l(col, row);
}

}  // namespace rv
