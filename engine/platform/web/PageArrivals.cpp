#include "engine/platform/web/PageArrivals.h"

#include <emscripten.h>

namespace rv {

// A page without the loader (a test page, an old copy) has everything in: every answer is "in".
bool PageArrivals::isReady(const std::string& group) const {
    return EM_ASM_INT({
        var a = Module.assetArrivals;
        return a ? (a.ready(UTF8ToString($0)) ? 1 : 0) : 1;
    }, group.c_str()) != 0;
}

float PageArrivals::progress(const std::string& group) const {
    return float(EM_ASM_DOUBLE({
        var a = Module.assetArrivals;
        return a ? a.progress(UTF8ToString($0)) : 1;
    }, group.c_str()));
}

void PageArrivals::want(const std::string& group) {
    EM_ASM({
        var a = Module.assetArrivals;
        if (a) a.want(UTF8ToString($0));
    }, group.c_str());
}

bool PageArrivals::isArriving(const std::string& assetPath) const {
    return EM_ASM_INT({
        var a = Module.assetArrivals;
        return a && a.arriving(UTF8ToString($0)) ? 1 : 0;
    }, assetPath.c_str()) != 0;
}

}  // namespace rv
