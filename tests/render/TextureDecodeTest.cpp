// Images that do not decode, loaded the way the logo page loads its sheets (each decoded on a
// worker thread): a log line each, no texture, and nothing left behind by the image library. A
// program of its own: the other drawing tests run without the leak check (see
// SanitizerOptions.cpp), this one needs it.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/FileUtils.h"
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
    // A PNG signature with a torn header, and no image at all.
    test::writeFile(assets / "torn.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDRtorn", 21));
    test::writeFile(assets / "text.png", "not an image");
    FileUtils* files = FileUtils::getInstance();
    const std::string savedRoot = files->getAssetRoot();
    files->setAssetRoot(assets.path());
    {
        test::LogCapture log;
        TextureCache::current()->preloadImages({"torn.png", "text.png"});
        EXPECT_EQ(TextureCache::current()->getTextureForKey("torn.png"), nullptr);
        EXPECT_EQ(TextureCache::current()->getTextureForKey("text.png"), nullptr);
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[0].rfind("texture cannot decode image", 0), 0u) << log.lines[0];
    }
    files->setAssetRoot(savedRoot);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the leak report above";
#endif
}

}  // namespace
}  // namespace rv
