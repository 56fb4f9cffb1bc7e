#pragma once
// Files that may still be on their way. A desktop build has every asset from the start; a browser
// page downloads what the first screen needs before the game starts and the other files in the
// background, group by group, and answers for them through this. The groups are whatever the
// assets were packed by (the game packs them by screen). Main thread only.
#include <string>

namespace rv {

class AssetArrivals {
public:
    virtual ~AssetArrivals() = default;
    // Every file of `group` is in place. True for a group that was never packed.
    virtual bool isReady(const std::string& group) const = 0;
    // The share of the bytes `group` waits for that has arrived, 0..1.
    virtual float progress(const std::string& group) const = 0;
    // `group` is about to be needed: its files come before any other still to come.
    virtual void want(const std::string& group) = 0;
    // The file at `assetPath` (relative to the asset root, e.g. "SD/pit.png") is not here yet
    // but on its way.
    virtual bool isArriving(const std::string& assetPath) const = 0;
};

}  // namespace rv
