#pragma once
// Reads one bank file from memory. Safe on arbitrary bytes: every size, count and offset is
// checked against the buffer before use, nothing is allocated from an unchecked count, and any
// inconsistency gives an error, never a partial bank.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "audio/BankContents.h"
#include "audio/FmodTypes.h"

namespace rvaudio {

class BankReader {
public:
    struct Result {
        FMOD_RESULT code = FMOD_OK;  // FMOD_ERR_FORMAT (not ours / other version) or FMOD_ERR_FILE_BAD
        std::string error;           // one line naming what is wrong, empty on success
        std::optional<BankContents> contents;
    };

    // `verifyChecksum` false skips only the body CRC (the fuzz target uses it to reach the
    // structural checks behind it); every other check still runs.
    static Result read(const uint8_t* data, size_t size, bool verifyChecksum = true);
};

}  // namespace rvaudio
