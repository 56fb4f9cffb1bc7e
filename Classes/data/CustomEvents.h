#pragma once
// The names of the game's custom events, each written once: the sender dispatches and the
// receiver listens by these constants, never by a literal of its own, so a misspelt name does
// not compile. Every one is dispatched synchronously through the engine's dispatcher on the main
// thread; the user data is given with each. The names are also what the trace's "event" lines
// and the automation read.
namespace CustomEvents {

// A path tile touched in the player's turn; user data: the RV_Tile. Board -> game scene.
inline constexpr const char* kTileSelected = "TILE_SELECTED";
// The whole path repeated; no user data. Board -> game scene (the chest sequence).
inline constexpr const char* kPathComplete = "PATH_COMPLETE";
// The last strike used up; no user data. Board -> game scene (the game-over flow).
inline constexpr const char* kGameOver = "GAME_OVER";
// The Eagle's replay has shown its last step; no user data. Board -> game scene.
inline constexpr const char* kEagleIdolDone = "EAGLE_IDOL_DONE";
// A revealed coin piece taken; user data: the coin's RV_Tile. Tile -> game scene.
inline constexpr const char* kCoinPieceGrabbed = "COIN_PIECE_GRABBED";
// An idol tapped; user data: the Idol. Idol -> idol room and game scene.
inline constexpr const char* kIdolClicked = "IDOL_CLICKED";
// A tap lesson ended; user data: the lesson. Tutorial -> game scene.
inline constexpr const char* kTutorialOver = "TUT_OVER";
// The new-idol notice closed at a game over / after a board; no user data. Notice -> game scene.
inline constexpr const char* kNewIdolGameOver = "NEW_IDOL_GO";
inline constexpr const char* kNewIdolNextLevel = "NEW_IDOL_NL";
// The game-over screen's buttons; no user data. Game scene -> game scene.
inline constexpr const char* kReplayPressed = "REPLAY_PRESSED";
inline constexpr const char* kHomePressed = "HOME_PRESSED";

}  // namespace CustomEvents
