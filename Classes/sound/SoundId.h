#pragma once
// A sound event looked up by the sound service, as the game keeps it (tiles, the board and the
// game scene hold the ids of the effects they play often). Cheap to copy, compared by value, and
// opaque: only the sound service reads what is inside, so the game's headers never see the
// runtime's types. Empty when the lookup found no event; playing an empty id plays nothing.
#include <array>
#include <cstdint>

class SoundId {
  public:
    SoundId() = default;
    bool isEmpty() const {
        for (uint8_t b : bytes)
            if (b != 0) return false;
        return true;
    }
    friend bool operator==(const SoundId&, const SoundId&) = default;

  private:
    friend class FMODWrapper;
    std::array<uint8_t, 16> bytes{};  // the runtime's 128-bit event identifier
};
