#pragma once
// What a script drives. The platform's main loop implements it (touches go into the same input
// path as the mouse, life-cycle calls go to the application); the game supplies cell centres.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/events/EventKey.h"

namespace rv {

class ScriptHost {
public:
    // Touch id and position in design points.
    using TouchList = std::vector<std::pair<int, Vec2>>;
    using CellLocator = std::function<std::optional<Vec2>(int col, int row)>;

    virtual ~ScriptHost() = default;

    virtual void touchesBegan(const TouchList& touches) = 0;
    virtual void touchesMoved(const TouchList& touches) = 0;
    virtual void touchesEnded(const TouchList& touches) = 0;
    virtual void touchesCancelled(const TouchList& touches) = 0;
    // A key or pad button by its SDL name, pressed or released.
    virtual void key(EventKey::Device device, const std::string& name, bool pressed) = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    virtual void screenshot(const std::string& path) = 0;
    virtual void dump(const std::string& path) = 0;
    virtual void quit() = 0;

    // Design-point centre of board cell (col, row), or nullopt when there is no board or no such
    // cell. The default asks the locator the game registered.
    virtual std::optional<Vec2> cellCenter(int col, int row);

    // The game registers its board geometry here (the engine knows nothing of boards). Pass an
    // empty function to unregister, e.g. when the game scene is left.
    static void setCellLocator(CellLocator locator);

private:
    static CellLocator& locator();
};

}  // namespace rv
