/*
 * Builds the dump as one JSON object, engine fields first and then the game's, and writes it to a
 * file. The game's writer is a single process-wide function, read anew by each build.
 */
#include "engine/platform/StateDump.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace rv {

StateDump::GameWriter& StateDump::gameWriter() {
    static GameWriter writer;
    return writer;
}

void StateDump::setGameWriter(GameWriter writer) { gameWriter() = std::move(writer); }

namespace {
void engineFields(JsonWriter& w, double t, const std::string& scene) {
    w.field("t", t);
    if (scene.empty()) w.nullField("scene");
    else w.field("scene", scene);
}
}  // namespace

std::string StateDump::build(double t, const std::string& scene) {
    JsonWriter w;
    w.beginObject();
    engineFields(w, t, scene);
    if (const GameWriter& game = gameWriter()) {
        // The game fills a copy, so w still holds the engine's fields alone if the result is
        // unusable.
        JsonWriter withGame = w;
        game(withGame);
        // Both tests are needed: a key left without its value keeps the depth at 1.
        if (withGame.depth() == 1 && !withGame.awaitingValue()) {
            withGame.endObject();
            return withGame.str();
        }
        logE("dump", "the game's dump fields were left unbalanced; dumping engine fields only");
    }
    w.endObject();
    return w.str();
}

bool StateDump::writeToFile(const std::string& path, double t, const std::string& scene) {
    std::string text = build(t, scene) + "\n";
    return FileUtils::getInstance()->writeStringToFile(text, path);
}

}  // namespace rv
