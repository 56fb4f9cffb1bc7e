#pragma once
// A tap lesson run alone in a bare running scene on the simulated clock, every "TUT_OVER" it
// dispatches recorded with its time since the lesson entered the scene. Builds on the game
// scene fixture (asset root, sheets, a fresh writable folder, trace lines collected).
#include <ostream>
#include <string>
#include <vector>

#include "GameFixture.h"

class TapTutorial;
namespace rv {
class Scene;
}

enum class LessonKind { Single, Double, Coin };

struct LessonCase {
    const char* name;
    LessonKind kind;
};
inline void PrintTo(const LessonCase& c, std::ostream* os) { *os << c.name; }
inline const LessonCase kAllLessons[] = {
    {"TutorialSingleClick", LessonKind::Single},
    {"TutorialDoubleClick", LessonKind::Double},
    {"TutorialCoinClick", LessonKind::Coin},
};

// The lesson made by its own class's create().
TapTutorial* createLesson(LessonKind kind);

class LessonFixture : public GameFixture {
  protected:
    void SetUp() override;
    // Back to a fresh start inside one test (no scene, clock at 0), still recording "TUT_OVER".
    void restart();

    // Creates the lesson, adds it to a running bare scene (which enters it) and notes the clock.
    TapTutorial* enter(LessonKind kind);
    double sinceEntry() const;
    // Frames until `t` seconds have passed since the lesson entered.
    void runToLessonTime(double t);

    // Whether the player would see anything of the lesson: a visible sprite with some opacity,
    // or a live particle, whose world box overlaps the screen.
    bool anythingInView() const;
    // The same for the dialog window alone.
    bool dialogInView() const;

    // Trace lines of `kind` ("glow", "sound") with their time since entry, "T.TT detail".
    std::vector<std::string> tracedSinceEntry(const std::string& kind) const;

    struct TutOver {
        double at;  // seconds since entry
        void* userData;
    };
    std::vector<TutOver> tutOvers;
    TapTutorial* lesson = nullptr;
    rv::Scene* scene = nullptr;
    double enteredAt = 0.0;
};
