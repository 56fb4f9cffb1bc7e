#pragma once
// Plays a parsed script against a ScriptHost, one step per frame.
//
// Time: the script's own timeline starts at the clock of the first step(). "wait S" moves the
// timeline S seconds past the moment the previous wait or at was due (not past the frame that
// noticed it), so a chain of waits never drifts by the frame rounding; "at S" moves it to S
// (or leaves it when already later). A command runs on the first frame whose clock has reached
// its timeline; every command that is due runs in that same frame, in order.
//
// Touches: "tap" begins all its points in one batch with ids the runner picks (unique among the
// touches that are down at that moment, and never an id the script names itself: the smallest
// such ids, in constant time a point) and ends them on the next step. "down" with an id that
// is already down, and "move"/"up"/"cancel" of an id that is not, are logged and skipped, so the
// host never sees an impossible touch sequence. A cancelled touch is reported at its last
// position. tap-cell without a cell is logged and skipped. A screenshot or dump into the save
// folder (FileUtils::isInWritableFolder) is logged and skipped.
//
// Keys: "key" and "pad" press now and release on the next step, as a tap ends; the same key
// pressed again before that is released first, so the host always sees press, release, press.
//
// The host must outlive the runner. After "quit" nothing further runs.
#include <cstddef>
#include <map>
#include <unordered_set>
#include <vector>

#include "engine/platform/ScriptCommand.h"
#include "engine/platform/ScriptHost.h"

namespace rv {

class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptCommand> commands, ScriptHost& host);

    // Call once per frame with the engine clock in seconds.
    void step(double clock);

    // Every command has run (or quit was reached) and no tap is still waiting to end.
    bool isFinished() const;

private:
    void run(const ScriptCommand& cmd);
    void tap(const std::vector<Vec2>& points);
    // The id of the k-th tap point begun in this step.
    int tapId(size_t k);

    std::vector<ScriptCommand> _commands;
    ScriptHost& _host;
    size_t _next = 0;
    bool _started = false;
    bool _quit = false;
    double _timeline = 0;
    std::map<int, Vec2> _down;            // the script's own touches that are down, last position
    std::unordered_set<int> _scriptIds;   // ids the script's own down/move/up/cancel use
    // Every tap of a step has ended by the next one, so the k-th tap point of any step can take
    // the k-th id the script does not name: those ids, as far as one step has needed them.
    std::vector<int> _tapIds;
    size_t _tapPointsThisStep = 0;
    ScriptHost::TouchList _tapsToEnd;     // ended on the next step
    std::vector<std::pair<EventKey::Device, std::string>> _keysToRelease;  // released on the next step
    void press(EventKey::Device device, const std::string& name);
};

}  // namespace rv
