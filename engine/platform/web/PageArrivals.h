#pragma once
// The page's downloads, as the engine sees them (AssetArrivals): the page fetches the first
// screen's files before the game starts and the rest in the background, pack by pack, and keeps
// what has arrived in Module.assetArrivals; this asks it.
#include "engine/files/AssetArrivals.h"

namespace rv {

class PageArrivals : public AssetArrivals {
public:
    bool isReady(const std::string& group) const override;
    float progress(const std::string& group) const override;
    void want(const std::string& group) override;
    bool isArriving(const std::string& assetPath) const override;
};

}  // namespace rv
