// The fuzz gate's own check: a target with one deliberate fault per kind of sanitizer report,
// chosen by the input's text. run_fuzz.sh runs it on each and requires every run to fail; a
// report that a run survives (recoverable UBSan, a leak left unchecked) would let real ones pass.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace {
// Kept out of the optimiser's reach, so each fault happens at run time.
volatile int g_sink = 0;
void* volatile g_kept = nullptr;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input == "overflow") {
        int near = std::numeric_limits<int>::max() - int(size) + 8;
        g_sink = near + int(size);  // signed integer overflow
    } else if (input == "heap") {
        char* bytes = static_cast<char*>(std::malloc(size));
        std::memcpy(bytes, data, size);
        g_sink = bytes[size];  // one past the end
        std::free(bytes);
    } else if (input == "leak") {
        g_kept = std::malloc(64);
        g_kept = nullptr;
    }
    return 0;
}
