// Images whose header reads but whose pixels do not decode, loaded the way a screen loads its
// sheets (decoded side by side on worker threads): a log line each, the placeholder, and nothing
// left behind by the image library on those threads. A program of its own: the other drawing
// tests run without the leak check (see SanitizerOptions.cpp), this one needs it.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"
#include "support/Python.h"
#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace rv {
namespace {

TEST(TextureDecode, UndecodableImagesAreLoggedAndLeaveNothingBehind) {
    test::TempDir assets;
    // A real PNG cut short after its header and the start of its image data.
    const std::string png = test::readFile(std::string(RUVANTA_SAMPLES_DIR) + "/bmfont-lato/lato.png");
    ASSERT_GT(png.size(), 200u);
    test::writeFile(assets / "torn_a.png", png.substr(0, 120));
    test::writeFile(assets / "torn_b.png", png.substr(0, 160));
    FileUtils* files = FileUtils::getInstance();
    const std::string savedRoot = files->getAssetRoot();
    files->setAssetRoot(assets.path());
    TextureCache* cache = TextureCache::current();
    cache->setDecodeWorkers(2);
    {
        test::LogCapture log;
        const int owner = 0;
        cache->useImages(&owner, {"torn_a.png", "torn_b.png"});
        for (const char* name : {"torn_a.png", "torn_b.png"}) {
            Texture2D* t = cache->getTextureForKey(name);
            ASSERT_NE(t, nullptr) << name;  // the header is whole: the size is known
            EXPECT_TRUE(t->getPixels().empty()) << name;
            EXPECT_TRUE(t->hasFailed()) << name;
        }
        cache->releaseImages(&owner);
        cache->waitForDecodes();
        ASSERT_EQ(log.lines.size(), 2u);
        for (const std::string& line : log.lines)
            EXPECT_EQ(line.rfind("texture cannot decode image", 0), 0u) << line;
    }
    cache->setDecodeWorkers(0);
    files->setAssetRoot(savedRoot);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the leak report above";
#endif
}

}  // namespace
}  // namespace rv
