// Fuzz target for the particle-description reader: any bytes, read as a property list, then as an
// emitter, which must stay within its caps while it runs for a simulated second.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/ParticleEmitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rv::setLogQuiet(true);
    rv::ValueMap map = rv::FileUtils::getInstance()->getValueMapFromData(reinterpret_cast<const char*>(data), size);
    rv::ParticleConfig config = rv::ParticleConfig::fromValueMap(map, "fuzz");
    if (config.maxParticles < 0 || config.maxParticles > rv::ParticleConfig::kMaxParticlesCap) std::abort();
    rv::ParticleEmitter emitter(config, 1);
    for (int i = 0; i < 60; ++i) emitter.update(1.f / 60.f);
    if (emitter.getParticles().size() > size_t(config.maxParticles)) std::abort();
    return 0;
}
