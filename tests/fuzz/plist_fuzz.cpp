// Fuzz target for the property-list reader. Beyond "does not crash", it checks that anything
// the reader accepts survives our writer: writing what was read, reading that back and writing
// it again gives the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/files/PlistReader.h"
#include "engine/files/PlistWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rv::setLogQuiet(true);
    auto value = rv::PlistReader::parse(reinterpret_cast<const char*>(data), size, "fuzz");
    if (!value) return 0;
    const std::string once = rv::PlistWriter::write(*value);
    auto again = rv::PlistReader::parse(once.data(), once.size(), "fuzz-rewrite");
    if (!again) std::abort();
    if (rv::PlistWriter::write(*again) != once) std::abort();
    return 0;
}
