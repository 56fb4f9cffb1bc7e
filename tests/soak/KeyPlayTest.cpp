// The whole game with no pointer at all: the real application loop headless, driven only by key
// presses (or only by game-pad buttons) through the same path the window's keys take. From a save
// holding gold and the Hippo (so the first board already has double nodes): the intro, Start,
// the board's lesson, its path played right by the cursor (singles and a pair) with one strike
// on purpose, the chest, the new-idol notice, the pause panel's Home, the idol room (the Bat
// bought), the options (a slider moved, a comfort setting changed), and back to the menu.
//
// The player looks at the game to decide (which screen, where the focus and the cursor are,
// which tiles the path wants) and acts by keys alone; no touch but the cursor's own taps reaches
// the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "BoardCursor.h"
#include "ComfortOptions.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "Idol.h"
#include "IdolRoom.h"
#include "MainMenu.h"
#include "OptionsMenu.h"
#include "PausePanel.h"
#include "PlayerStats.h"
#include "TutorialIdolPurchase.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/FocusGroup.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "support/TempDir.h"

namespace rv::test {
namespace {

constexpr int kStartGold = 500;

// The keys of one device, by what they do.
struct Keys {
    EventKey::Device device;
    const char* up;
    const char* down;
    const char* left;
    const char* right;
    const char* press;
    const char* back;
    const char* pause;
};
constexpr Keys kKeyboard{
    EventKey::Device::KEYBOARD, "Up", "Down", "Left", "Right", "Return", "Escape", "Escape"};
constexpr Keys kPad{EventKey::Device::PAD, "dpup", "dpdown", "dpleft", "dpright", "a", "b", "start"};

Node* runningScreen() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->isTransition() || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

// The front-most focus group of the running scene that is up (running, shown).
FocusGroup* frontFocus(Node* node, FocusGroup* found = nullptr) {
    if (!node || !node->isVisible()) return found;
    if (auto* group = dynamic_cast<FocusGroup*>(node); group && group->isRunning()) found = group;
    for (Node* child : node->getChildren()) found = frontFocus(child, found);
    return found;
}

std::string focused() {
    FocusGroup* group = frontFocus(runningScreen());
    return group ? group->getScreen() + " " + group->getFocusedName() : "";
}

// A player with a keyboard or a pad and nothing else. Each frame it looks, and at most one key
// goes down (released on the next frame).
class KeyPlayer {
public:
    explicit KeyPlayer(const Keys& keys) : _keys(keys) {}

    // The steps, in order; each waits (frame by frame) until it can act and says when it is done.
    using Step = std::function<bool()>;
    std::vector<std::pair<std::string, Step>> steps;
    size_t next = 0;
    std::string failure;

    void tick() {
        if (_held) {
            Application::getInstance()->keyInput(_keys.device, *_held, false);
            _held.reset();
            return;
        }
        if (next >= steps.size() || !failure.empty()) return;
        if (Director::getInstance()->getTotalTime() > _stepStarted + 60.0) {
            failure = "stuck at step '" + steps[next].first + "' (focus: " + focused() + ")";
            Application::getInstance()->requestQuit();
            return;
        }
        if (steps[next].second()) {
            ++next;
            _stepStarted = Director::getInstance()->getTotalTime();
            if (next == steps.size()) Application::getInstance()->requestQuit();
        }
    }
    // Presses a key now (released on the next frame).
    void press(const char* name) {
        Application::getInstance()->keyInput(_keys.device, name, true);
        _held = name;
    }
    bool canPress() const { return !_held; }
    const Keys& keys() const { return _keys; }

    // Plays the turn in front of it, one key a frame: the cursor to the tile the path wants and a
    // tap there. Once, on the second revealed node, it taps a wrong tile on purpose.
    bool playBoard(GameLayer* game);
    int strikes = 0;
    bool pairPlayed = false;

private:
    // The tile to tap now, or null; `wrong` says it is the strike on purpose.
    const RV_Tile* target(GameLayer* game, bool& wrong);
    Keys _keys;
    std::optional<std::string> _held;
    double _stepStarted = 0;
};

const RV_Tile* KeyPlayer::target(GameLayer* game, bool& wrong) {
    wrong = false;
    GameLevel* board = game->getBoard();
    const auto& path = board->getPath();
    const int state = game->getGameState();
    const bool turn = state == GameLayer::AWAIT_TAP || state == GameLayer::AWAIT_FIRST_OF_PAIR ||
                      state == GameLayer::AWAIT_SECOND_OF_PAIR;
    if (!turn || game->isInputLocked() || !game->getClickQueue().empty()) return nullptr;
    const PATH_NODE& node = path[size_t(board->getPathIndex())];
    if (strikes == 0 && state == GameLayer::AWAIT_TAP && board->getPathIndex() > 0) {
        // Any unpressed path tile of another node is wrong.
        for (const PATH_NODE& other : path)
            if (&other != &node && !other.tile->pushedIn()) {
                wrong = true;
                return other.tile;
            }
    }
    for (const RV_Tile* tile : {node.tile, node.secondTile})
        if (tile && !tile->pushedIn()) return tile;
    return nullptr;
}

bool KeyPlayer::playBoard(GameLayer* game) {
    if (!canPress()) return false;
    if (auto* notice =
            dynamic_cast<TutorialIdolPurchase*>(game->getChildByTag(GameLayer::kNewIdolPopupTag))) {
        if (notice->getCloseButton()) press(_keys.press);
        return false;
    }
    bool wrong = false;
    const RV_Tile* tile = target(game, wrong);
    if (!tile) return false;
    BoardCursor* cursor = game->getBoard()->getCursor();
    if (!cursor->isShown()) {
        press(_keys.down);  // out of sight, a first key only shows it
        return false;
    }
    if (cursor->getRow() != tile->cellRow) {
        press(tile->cellRow < cursor->getRow() ? _keys.up : _keys.down);
    } else if (cursor->getCol() != tile->cellCol) {
        press(tile->cellCol < cursor->getCol() ? _keys.left : _keys.right);
    } else {
        if (wrong) ++strikes;
        if (game->getGameState() == GameLayer::AWAIT_SECOND_OF_PAIR) pairPlayed = true;
        press(_keys.press);
    }
    return false;
}

// The application as the binary runs it, with the player ticking ahead of the scenes.
class KeyPlayApp : public AppDelegate {
public:
    explicit KeyPlayApp(KeyPlayer& player) : _player(player) {}
    ~KeyPlayApp() override { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }
    bool applicationDidFinishLaunching() override {
        if (!AppDelegate::applicationDidFinishLaunching()) return false;
        Director::getInstance()->getScheduler()->scheduleUpdate(this, -100, false,
                                                                [this](float) { _player.tick(); });
        return true;
    }

private:
    KeyPlayer& _player;
};

std::string saveWithGoldAndHippo() {
    std::string keys;
    auto integer = [&](const char* k, int v) {
        keys += std::string("<key>") + k + "</key><integer>" + std::to_string(v) + "</integer>";
    };
    auto boolean = [&](const std::string& k, bool v) {
        keys += "<key>" + k + "</key>" + (v ? "<true/>" : "<false/>");
    };
    integer("numberOfCoinsCollected", kStartGold);
    integer("maxGoldEarned", kStartGold);
    integer("musicVol", 50);
    integer("sfxVol", 50);
    for (const char* k :
         {"tutorialsActive", "showSingleClickTutorial", "showDoubleClickTutorial", "showCoinClickTutorial"})
        boolean(k, true);
    boolean("idol7", true);
    boolean("idol7_active", true);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + keys +
           "</dict></plist>\n";
}

template <class T>
T* screenAs() {
    return dynamic_cast<T*>(runningScreen());
}

class KeyPlay : public ::testing::TestWithParam<Keys> {};

TEST_P(KeyPlay, TheWholeGameWithoutAPointer) {
    TempDir dir;
    std::ofstream(dir.path() + "/" + PlayerStats::kSaveFileName) << saveWithGoldAndHippo();
    std::vector<std::string> trace;
    // KEYPLAY_TRACE=FILE keeps the run's trace.
    std::ofstream copy;
    if (const char* keep = std::getenv("KEYPLAY_TRACE")) copy.open(keep);
    Trace::openCallback([&](const std::string& line) {
        if (copy.is_open()) copy << line << '\n';
        trace.push_back(line.substr(line.find(' ') + 1));
    });

    KeyPlayer player(GetParam());
    const Keys& k = GetParam();
    auto when = [&](std::function<bool()> ready, const char* key) {
        return [&player, ready, key] {
            if (!player.canPress() || !ready()) return false;
            player.press(key);
            return true;
        };
    };
    auto focusIs = [](const std::string& what) { return [what] { return focused() == what; }; };
    auto add = [&](const std::string& what, KeyPlayer::Step step) { player.steps.emplace_back(what, step); };

    // The intro gives way to a key, and the focus waits on Start.
    add("skip the intro",
        when([] { return screenAs<MainMenu>() && !screenAs<MainMenu>()->hasContents(); }, k.press));
    add("Start", when(focusIs("MainMenu Start"), k.press));
    // A board: its lesson, its path by the cursor, the chest, the notice after it.
    add("the board", [&] {
        GameLayer* game = screenAs<GameLayer>();
        if (!game || !game->getBoard()) return false;
        player.playBoard(game);
        return PlayerStatsAccess::GetPlayerStats()->levelsCompletedThisPlay() == 1;
    });
    // The next board comes; its pause panel goes home.
    add("pause", when(
                     [] {
                         GameLayer* game = screenAs<GameLayer>();
                         return game && game->canPause() &&
                                PlayerStatsAccess::GetPlayerStats()->levelsCompletedThisPlay() == 1;
                     },
                     k.pause));
    add("Home on the pause panel", when(focusIs("PausePanel Resume"), k.right));
    add("go home", when(focusIs("PausePanel Home"), k.press));
    // The idol room: the Bat bought with the save's gold.
    add("to Relics", when(focusIs("MainMenu Start"), k.down));
    add("open the idol room", when(focusIs("MainMenu Relics"), k.press));
    add("towards the Bat", when(focusIs("IdolRoom Monkey"), k.right));
    add("to the Bat", when(focusIs("IdolRoom Hippo"), k.right));
    add("the Bat's panel", when(focusIs("IdolRoom Bat"), k.press));
    add("to Buy",
        when([] { return focused() == "IdolRoom Bat" && screenAs<IdolRoom>()->isPanelOpen(); }, k.down));
    add("buy", when(focusIs("IdolRoom Buy"), k.press));
    add("close the panel", when(
                               [] {
                                   IdolRoom* room = screenAs<IdolRoom>();
                                   return room && room->isActivationGlowShown() &&
                                          room->getIdol(PlayerStats::kBat)->pickable();
                               },
                               k.back));
    add("back to the menu", when(
                                [] {
                                    IdolRoom* room = screenAs<IdolRoom>();
                                    return room && !room->isPanelOpen() &&
                                           room->getIdol(PlayerStats::kBat)->pickable() &&
                                           room->getSelectedIdol() < 0;
                                },
                                k.back));
    // The options: the music up three steps, reduced motion on.
    add("to Relics again", when(focusIs("MainMenu Start"), k.down));
    add("to Options", when(focusIs("MainMenu Relics"), k.down));
    add("open the options", when(focusIs("MainMenu Options"), k.press));
    for (int i = 0; i < 3; ++i) add("music up", when(focusIs("OptionsMenu Music"), k.right));
    const char* downTo[] = {"Music", "Effects", "Credits", "ResetTutorials", "Back"};
    for (const char* from : downTo)
        add(std::string("down from ") + from, when(focusIs(std::string("OptionsMenu ") + from), k.down));
    add("reduced motion", when(focusIs("OptionsMenu ReducedMotion"), k.press));
    add("leave the options",
        when([] { return PlayerStatsAccess::GetPlayerStats()->settings().reducedMotion(); }, k.back));
    add("at the menu", [] { return focused() == "MainMenu Start"; });

    {
        KeyPlayApp app(player);
        LaunchOptions o;
        o.headless = true;
        o.mute = true;
        o.assetsDir = RUVANTA_DEFAULT_ASSETS;  // the test program does not sit beside the build's assets
        o.seed = 11;
        o.now = 1700000000;
        o.writableDir = dir.path();
        o.seconds = 900;
        app.setLaunchOptions(o);
        EXPECT_EQ(app.run(), 0);
    }
    Trace::close();
    ASSERT_EQ(player.failure, "");
    ASSERT_EQ(player.next, player.steps.size());

    auto count = [&](const std::string& prefix) {
        return std::count_if(trace.begin(), trace.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    // Keys alone: every touch the game saw was a tap of the cursor.
    EXPECT_EQ(count("touch began"), count("touch began " + std::to_string(BoardCursor::kKeyTouchId) + " "));
    EXPECT_GT(count("touch began"), 3);
    EXPECT_EQ(
        count(std::string(EventKey::deviceName(k.device == EventKey::Device::PAD ? EventKey::Device::KEYBOARD
                                                                                 : EventKey::Device::PAD)) +
              " "),
        0);
    EXPECT_GE(count("tutorial TutorialSingleClick"), 1);
    EXPECT_EQ(count("event PATH_COMPLETE"), 1);
    EXPECT_EQ(player.strikes, 1);
    EXPECT_GE(count("sound oneshot event:/SFX/FOLEY/RV_SFX_Block_Crack_01"), 1);
    EXPECT_TRUE(player.pairPlayed);
    EXPECT_GE(count("state 4 AWAIT_SECOND_OF_PAIR"), 1);
    EXPECT_GE(count("event NEW_IDOL_NL"), 1);
    EXPECT_GE(count("pause on"), 1);
    EXPECT_GE(count("cursor "), 2);

    // What the play, the purchase and the options left in the files.
    FileUtils* files = FileUtils::getInstance();
    const ValueMap save = files->getValueMapFromFile(dir.path() + "/" + PlayerStats::kSaveFileName);
    EXPECT_TRUE(save.at("idol1").asBool()) << "the Bat is owned";
    EXPECT_TRUE(save.at("idol1_active").asBool());
    EXPECT_EQ(save.at("musicVol").asInt(), 65);
    const int cost = PlayerStatsAccess::GetPlayerStats()->idols[PlayerStats::kBat].cost;
    // The gold of the save, plus what the board paid (lifetime gold grew by that), less the Bat.
    EXPECT_EQ(save.at("numberOfCoinsCollected").asInt(), save.at("maxGoldEarned").asInt() - cost);
    EXPECT_GT(save.at("maxGoldEarned").asInt(), kStartGold);
    const ValueMap settings = files->getValueMapFromFile(dir.path() + "/" + PlayerSettings::kFileName);
    EXPECT_TRUE(settings.at("reducedMotion").asBool());
}

INSTANTIATE_TEST_SUITE_P(Devices, KeyPlay, ::testing::Values(kKeyboard, kPad), [](const auto& info) {
    return info.param.device == EventKey::Device::PAD ? "Pad" : "Keyboard";
});

}  // namespace
}  // namespace rv::test
