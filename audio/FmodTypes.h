#pragma once
// The plain types of the sound runtime: result codes, the 128-bit event identifier, flags and
// states. The names follow the studio-style API the game was written against; the values are
// our own. Every runtime call returns an FMOD_RESULT, FMOD_OK (0) meaning success.
#include <cstdint>
#include <cstring>

// The header version a caller compiled against; Studio::System::create refuses any other.
constexpr unsigned int FMOD_VERSION = 0x00010506;

enum FMOD_RESULT : int {
    FMOD_OK = 0,
    FMOD_ERR_INVALID_PARAM,        // null pointer, out-of-range value
    FMOD_ERR_HEADER_MISMATCH,      // System::create with a different header version
    FMOD_ERR_INITIALIZED,          // a call that must come before initialize() came after
    FMOD_ERR_NOT_INITIALIZED,      // a call that needs initialize() came before it
    FMOD_ERR_FILE_NOTFOUND,        // a bank file that does not exist or cannot be read
    FMOD_ERR_FILE_BAD,             // a bank file that is truncated or inconsistent
    FMOD_ERR_FORMAT,               // not a bank of ours (magic) or of a version we do not read
    FMOD_ERR_EVENT_ALREADY_LOADED, // a bank whose events (or paths) are already loaded
    FMOD_ERR_EVENT_NOTFOUND,       // no event by that path or identifier
    FMOD_ERR_INVALID_HANDLE,       // an instance used after it was released
    FMOD_ERR_OUTPUT_INIT,          // the sound device could not be opened (the null output takes over)
};

// Short English name of a result code, for log lines.
const char* FMOD_ErrorString(FMOD_RESULT result);

// A 128-bit event identifier, passed by value. All zero means "no event".
struct FMOD_GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};

    bool isZero() const {
        return Data1 == 0 && Data2 == 0 && Data3 == 0 &&
               std::memcmp(Data4, "\0\0\0\0\0\0\0\0", 8) == 0;
    }
    friend bool operator==(const FMOD_GUID& a, const FMOD_GUID& b) {
        return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
               std::memcmp(a.Data4, b.Data4, 8) == 0;
    }
};

// Where the low-level system sends its mix. AUTODETECT tries the sound device and falls back
// to NOSOUND when none opens; NOSOUND mixes into memory, one block per Studio::System::update().
enum FMOD_OUTPUTTYPE : int {
    FMOD_OUTPUTTYPE_AUTODETECT = 0,
    FMOD_OUTPUTTYPE_NOSOUND,
    FMOD_OUTPUTTYPE_SDL,
};

typedef unsigned int FMOD_INITFLAGS;
typedef unsigned int FMOD_STUDIO_INITFLAGS;
typedef unsigned int FMOD_STUDIO_LOAD_BANK_FLAGS;
constexpr FMOD_INITFLAGS FMOD_INIT_NORMAL = 0;
constexpr FMOD_STUDIO_INITFLAGS FMOD_STUDIO_INIT_NORMAL = 0;
constexpr FMOD_STUDIO_LOAD_BANK_FLAGS FMOD_STUDIO_LOAD_BANK_NORMAL = 0;

enum FMOD_STUDIO_STOP_MODE : int {
    FMOD_STUDIO_STOP_ALLOWFADEOUT = 0,  // we have no fades: behaves as IMMEDIATE
    FMOD_STUDIO_STOP_IMMEDIATE,
};

enum FMOD_STUDIO_PLAYBACK_STATE : int {
    FMOD_STUDIO_PLAYBACK_PLAYING = 0,
    FMOD_STUDIO_PLAYBACK_STOPPED,
};
