/*
 * Maps a result code to fixed text; the strings are literals, so the pointer stays valid and must
 * not be freed.
 */
#include "audio/FmodTypes.h"

const char* FMOD_ErrorString(FMOD_RESULT result) {
    // With no default case, compilers can warn when a new code lacks its text; values outside the
    // enum fall through to the last return.
    switch (result) {
        case FMOD_OK: return "no error";
        case FMOD_ERR_INVALID_PARAM: return "invalid parameter";
        case FMOD_ERR_HEADER_MISMATCH: return "header version mismatch";
        case FMOD_ERR_INITIALIZED: return "already initialised";
        case FMOD_ERR_NOT_INITIALIZED: return "not initialised";
        case FMOD_ERR_FILE_NOTFOUND: return "file not found";
        case FMOD_ERR_FILE_BAD: return "bad or truncated file";
        case FMOD_ERR_FORMAT: return "not a bank of a version we read";
        case FMOD_ERR_EVENT_ALREADY_LOADED: return "events already loaded";
        case FMOD_ERR_EVENT_NOTFOUND: return "event not found";
        case FMOD_ERR_INVALID_HANDLE: return "instance already released";
        case FMOD_ERR_OUTPUT_INIT: return "sound device did not open";
    }
    return "unknown error";
}
