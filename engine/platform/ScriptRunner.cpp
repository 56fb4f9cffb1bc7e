/*
 * Replays the parsed commands in order as calls on the host, driven by one step() a frame. Each
 * step first ends the taps and releases the keys of the step before, then runs commands until one
 * has to wait for the clock. Taps and key presses therefore last from one step to the next, while
 * touches begun with "down" stay in _down until the script lifts or cancels them. Commands that
 * make no sense in the current state are logged and passed over, and the script goes on.
 */
#include "engine/platform/ScriptRunner.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace rv {
namespace {
// The clock is a sum of frame steps; a wait of exactly N frames must not miss its frame by the
// rounding of that sum.
constexpr double kClockSlack = 1e-6;

std::string lineTag(int line) { return "script line " + std::to_string(line) + ": "; }
}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, ScriptHost& host)
    : _commands(std::move(commands)), _host(host) {
    using K = ScriptCommand::Kind;
    // Collected before anything runs, so an early tap cannot take an id that a later "down" will
    // use.
    for (const auto& c : _commands)
        if (c.kind == K::Down || c.kind == K::Move || c.kind == K::Up || c.kind == K::Cancel) _scriptIds.insert(c.id);
}

// A script ending in a tap or key needs one more step to finish. Touches still in _down do not
// hold it back.
bool ScriptRunner::isFinished() const {
    return _quit || (_next >= _commands.size() && _tapsToEnd.empty() && _keysToRelease.empty());
}

void ScriptRunner::step(double clock) {
    if (!_started) {
        _started = true;
        _timeline = clock;
    }
    if (_quit) return;
    // The taps of the last step end just below, so their ids can be handed out again from the
    // first.
    _tapPointsThisStep = 0;
    if (!_tapsToEnd.empty()) {
        ScriptHost::TouchList ending;
        ending.swap(_tapsToEnd);
        _host.touchesEnded(ending);
    }
    if (!_keysToRelease.empty()) {
        std::vector<std::pair<EventKey::Device, std::string>> releasing;
        releasing.swap(_keysToRelease);
        for (const auto& [device, name] : releasing) _host.key(device, name, false);
    }
    using K = ScriptCommand::Kind;
    while (!_quit && _next < _commands.size()) {
        const ScriptCommand& cmd = _commands[_next];
        if (cmd.kind == K::Wait || cmd.kind == K::At) {
            // With the timeline at 2, "wait 0.5" is due at 2.5; noticed at 2.51, it still sets
            // 2.5, so another "wait 0.5" is due at 3.0. "at 1" would be due at 2 and pass at once.
            double due = cmd.kind == K::Wait ? _timeline + cmd.seconds : std::max(_timeline, cmd.seconds);
            // Returns without advancing _next, so the next step tests the same wait again.
            if (clock + kClockSlack < due) return;
            _timeline = due;
            ++_next;
            continue;
        }
        ++_next;
        run(cmd);
    }
}

// Extends the list on demand, going up from the last id and jumping over the script's own. If the
// script names 0 and 2, the list grows as 1, 3, 4.
int ScriptRunner::tapId(size_t k) {
    while (_tapIds.size() <= k) {
        int id = _tapIds.empty() ? 0 : _tapIds.back() + 1;
        while (_scriptIds.count(id)) ++id;
        _tapIds.push_back(id);
    }
    return _tapIds[k];
}

void ScriptRunner::tap(const std::vector<Vec2>& points) {
    ScriptHost::TouchList batch;
    batch.reserve(points.size());
    for (const Vec2& p : points) {
        // The counter runs on across all taps of a step, because they are all down together until
        // the next one.
        int id = tapId(_tapPointsThisStep++);
        batch.emplace_back(id, p);
    }
    _host.touchesBegan(batch);
    // Appended, not assigned: an earlier tap of the same step may already be waiting to end.
    _tapsToEnd.insert(_tapsToEnd.end(), batch.begin(), batch.end());
}

void ScriptRunner::press(EventKey::Device device, const std::string& name) {
    const std::pair<EventKey::Device, std::string> key(device, name);
    auto held = std::find(_keysToRelease.begin(), _keysToRelease.end(), key);
    // Dropping the old entry keeps one per key. The same key twice in a step gives press, release,
    // press now and a single release on the next step.
    if (held != _keysToRelease.end()) {
        _keysToRelease.erase(held);
        _host.key(device, name, false);
    }
    _host.key(device, name, true);
    _keysToRelease.push_back(key);
}

void ScriptRunner::run(const ScriptCommand& cmd) {
    using K = ScriptCommand::Kind;
    switch (cmd.kind) {
        // step() handles both itself, so they do not get here from it.
        case K::Wait:
        case K::At:
            break;
        case K::Tap:
            tap(cmd.points);
            break;
        case K::TapCell: {
            // Asked when the command is due, not when the script is loaded, so the answer fits the
            // board of that moment.
            auto centre = _host.cellCenter(cmd.col, cmd.row);
            if (!centre) {
                logE("script", lineTag(cmd.line) + "no board cell " + std::to_string(cmd.col) + " " +
                                   std::to_string(cmd.row) + ", tap-cell skipped");
                break;
            }
            tap({*centre});
            break;
        }
        case K::Down:
            if (_down.count(cmd.id)) {
                logE("script", lineTag(cmd.line) + "touch " + std::to_string(cmd.id) + " is already down, skipped");
                break;
            }
            _down[cmd.id] = cmd.points.at(0);
            _host.touchesBegan({{cmd.id, cmd.points.at(0)}});
            break;
        case K::Move:
        case K::Up:
        case K::Cancel:
            if (!_down.count(cmd.id)) {
                logE("script", lineTag(cmd.line) + "touch " + std::to_string(cmd.id) + " is not down, skipped");
                break;
            }
            if (cmd.kind == K::Move) {
                _down[cmd.id] = cmd.points.at(0);
                _host.touchesMoved({{cmd.id, cmd.points.at(0)}});
            } else if (cmd.kind == K::Up) {
                _down.erase(cmd.id);
                _host.touchesEnded({{cmd.id, cmd.points.at(0)}});
            } else {
                // A cancel carries no point of its own, so the stored position is copied before
                // its entry is erased.
                Vec2 last = _down[cmd.id];
                _down.erase(cmd.id);
                _host.touchesCancelled({{cmd.id, last}});
            }
            break;
        case K::Key: press(EventKey::Device::KEYBOARD, cmd.name); break;
        case K::Pad: press(EventKey::Device::PAD, cmd.name); break;
        case K::Background: _host.background(); break;
        case K::Foreground: _host.foreground(); break;
        case K::Screenshot:
        case K::Dump:
            // A script may come from anywhere (a link in the browser); the player's files are
            // not its to write over.
            if (FileUtils::getInstance()->isInWritableFolder(cmd.path)) {
                logE("script", lineTag(cmd.line) + (cmd.kind == K::Dump ? "dump " : "screenshot ") + cmd.path +
                                   " refused: it is in the save folder " +
                                   FileUtils::getInstance()->getWritablePath());
                break;
            }
            if (cmd.kind == K::Dump)
                _host.dump(cmd.path);
            else
                _host.screenshot(cmd.path);
            break;
        case K::Quit:
            // Ends the loop in step() and makes isFinished() true at once, even with taps or keys
            // still waiting.
            _quit = true;
            _host.quit();
            break;
    }
}

}  // namespace rv
