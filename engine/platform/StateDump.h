#pragma once
// The "dump" of the automation interface: one JSON object describing the running state, for
// tests and tools. The engine writes "t" (engine clock, seconds) and "scene" (class name of the
// running scene's layer); the game adds its own fields through the registered writer.
#include <functional>
#include <string>

#include "engine/base/JsonWriter.h"

namespace rv {

class StateDump {
public:
    // Called with the writer inside the open top-level object, after the engine's fields; it
    // writes key/value pairs and must close whatever it opens. Empty function: engine fields only.
    using GameWriter = std::function<void(JsonWriter&)>;
    static void setGameWriter(GameWriter writer);

    // The JSON text (one object, no trailing newline). A game writer that leaves the writer
    // unbalanced is logged and its fields are dropped rather than producing broken JSON.
    static std::string build(double t, const std::string& scene);

    // build() plus a newline, written atomically to path; false (logged) on failure.
    static bool writeToFile(const std::string& path, double t, const std::string& scene);

private:
    static GameWriter& gameWriter();
};

}  // namespace rv
