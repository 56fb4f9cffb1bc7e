// The video player on the simulated clock, against a small MP4 the test makes with the ffmpeg CLI.
#include <cstdlib>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/GLView.h"
#include "engine/render/VideoDecoder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneServices.h"
#include "engine/scene/VideoPlayer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace rv::test {
namespace {

// Plays a half-second clip through the decoder and the player, stepping update() by a fixed
// sixtieth of a second so that the end falls on a known frame however fast the machine is. The
// fixture makes the clip anew for each test, and the tests are skipped where ffmpeg is not
// installed. Most tests gather the player's events in a list and compare their order; the last
// draws one picture and reads the screen. A RefPtr keeps a player alive, except where the scene
// has to be its only owner.
constexpr float kFrame = 1.f / 60.f;

class VideoPlayerTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // GTEST_SKIP returns from SetUp at once, and the test body is then not run.
        if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg CLI not installed";
        clip = dir / "clip.mp4";
        // 0.5 s at 10 frames per second, left half red, right half blue.
        std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i color=c=red:s=32x16:r=10:d=0.5 -f lavfi "
                          "-i color=c=blue:s=32x16:r=10:d=0.5 -filter_complex "
                          "\"[0][1]hstack=inputs=2,format=yuv420p\" -c:v libx264 -t 0.5 \"" + clip + "\"";
        // If the first command fails, for instance in a build without libx264, a plain clip of the
        // same size, rate and length is made with the default encoder. It is all red, so no test
        // may count on the blue half.
        if (std::system(cmd.c_str()) != 0) {
            cmd = "ffmpeg -loglevel error -y -f lavfi -i color=c=red:s=64x16:r=10:d=0.5 -pix_fmt yuv420p \"" + clip + "\"";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
        }
    }
    TempDir dir;
    std::string clip;
};

TEST_F(VideoPlayerTest, DecoderReadsEveryFrameInTime) {
    auto d = VideoDecoder::open(clip);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getWidth(), 64);
    EXPECT_NEAR(d->getDuration(), 0.5, 0.05);
    // advanceTo says whether the picture changed. Ten frames per second for 0.5 s are five frames,
    // due at 0, 0.1, 0.2, 0.3 and 0.4 s.
    EXPECT_TRUE(d->advanceTo(0.0));
    EXPECT_FALSE(d->advanceTo(0.05));  // the next frame is due at 0.1 s
    EXPECT_TRUE(d->advanceTo(0.1));
    // A jump far past the end stops at the last frame, so the frame time is 0.4, not 10.
    d->advanceTo(10.0);
    EXPECT_TRUE(d->isFinished());
    EXPECT_NEAR(d->getFrameTime(), 0.4, 0.01);
    EXPECT_EQ(d->getPixels().size(), size_t(64 * 16 * 4));
}

TEST_F(VideoPlayerTest, ReportsPlayingThenCompletedAtTheEnd) {
    VideoPlayer* v = VideoPlayer::create();
    RefPtr<VideoPlayer> keep(v);
    std::vector<std::pair<VideoPlayer::EventType, int>> events;
    // Declared outside the loop because the listener reads it by reference, to note on which
    // update an event came.
    int frameNo = 0;
    v->addEventListener([&](Ref*, VideoPlayer::EventType e) { events.emplace_back(e, frameNo); });
    v->setFileName(clip);
    v->setFullScreenEnabled(false);
    v->setContentSize(Size(64, 16));
    v->play();
    // Ends at the second event; the bound of 60, twice the clip's length, keeps a player that
    // never completes from hanging the test.
    for (frameNo = 1; frameNo <= 60 && events.size() < 2; ++frameNo) v->update(kFrame);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, VideoPlayer::EventType::PLAYING);
    EXPECT_EQ(events[1].first, VideoPlayer::EventType::COMPLETED);
    EXPECT_EQ(events[1].second, 30) << "0.5 s of video completes on frame 30";
}

TEST_F(VideoPlayerTest, PauseStopAndAMissingFile) {
    VideoPlayer* v = VideoPlayer::create();
    RefPtr<VideoPlayer> keep(v);
    std::vector<VideoPlayer::EventType> events;
    v->addEventListener([&](Ref*, VideoPlayer::EventType e) { events.push_back(e); });
    v->setFileName(clip);
    v->play();
    v->update(kFrame);
    v->pause();
    // A full second of updates, enough to finish the clip twice over if the pause did not hold.
    for (int i = 0; i < 60; ++i) v->update(kFrame);  // paused: the clock of the video stands
    EXPECT_NEAR(v->getCurrentTime(), kFrame, 1e-6);
    v->play();
    v->stop();
    using E = VideoPlayer::EventType;
    EXPECT_EQ(events, (std::vector<E>{E::PLAYING, E::PAUSED, E::PLAYING, E::STOPPED}));

    LogCapture log;
    events.clear();
    VideoPlayer* missing = VideoPlayer::create();
    RefPtr<VideoPlayer> keep2(missing);
    missing->addEventListener([&](Ref*, VideoPlayer::EventType e) { events.push_back(e); });
    missing->setFileName("no_such_video.mp4");
    missing->play();
    missing->update(kFrame);
    // A missing file still reports the start and then the end, so code waiting for COMPLETED
    // carries on.
    EXPECT_EQ(events, (std::vector<E>{E::PLAYING, E::COMPLETED}));
}

// The host's background call pauses a video that plays in the running scene (the main menu then
// removes it, from inside the call); a video no longer in a running scene is not told.
TEST_F(VideoPlayerTest, PausesWhenTheApplicationGoesToTheBackgroundWhileItRuns) {
    using E = VideoPlayer::EventType;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    VideoPlayer* v = VideoPlayer::create();
    std::vector<E> events;
    v->addEventListener([&](Ref*, E e) {
        events.push_back(e);
        // The player is released while it is still sending this event, so it must survive until
        // its own call returns.
        if (e == E::PAUSED) v->removeFromParent();  // the last reference goes
    });
    scene->addChild(v);
    // Without this the pool would still hold a reference and the removal in the listener would not
    // be the last.
    AutoreleasePool::getInstance().drain();  // the scene holds the only reference
    v->setFileName(clip);
    v->play();
    // Coming to the foreground while the video already plays sends no further event.
    SceneServices::get().applicationWillEnterForeground();
    EXPECT_EQ(events, (std::vector<E>{E::PLAYING}));
    SceneServices::get().applicationDidEnterBackground();
    EXPECT_EQ(events, (std::vector<E>{E::PLAYING, E::PAUSED}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    VideoPlayer* gone = VideoPlayer::create();
    RefPtr<VideoPlayer> keep(gone);
    // Added and taken out again, so the player has been in the running scene and must no longer be
    // reached through it; `keep` holds it alive meanwhile.
    scene->addChild(gone);
    gone->removeFromParent();
    events.clear();
    gone->addEventListener([&](Ref*, E e) { events.push_back(e); });
    gone->setFileName(clip);
    gone->play();
    SceneServices::get().applicationDidEnterBackground();
    EXPECT_EQ(events, (std::vector<E>{E::PLAYING}));
}

TEST_F(VideoPlayerTest, FullScreenKeepsTheAspectRatioOverBlack) {
    VideoPlayer* v = VideoPlayer::create();
    RefPtr<VideoPlayer> keep(v);
    v->setFileName(clip);
    v->setFullScreenEnabled(true);
    v->setKeepAspectRatioEnabled(true);
    v->play();
    v->update(kFrame);
    // A view whose visible area is the renderer's 64 x 64: the 4:1 picture is 64 x 16 centred.
    RefPtr<GLView> view(GLView::createWithRect("test", Rect(0, 0, 64, 64)));
    view->setDesignResolutionSize(64, 64, ResolutionPolicy::FIXED_HEIGHT);
    Director::getInstance()->setOpenGLView(view.get());
    drawRoot(v);
    Director::getInstance()->setOpenGLView(nullptr);
    // The picture covers y 24..40, so 32 is inside it and 50 is in the bar above. Red and blue are
    // summed, which leaves room for the colour shifts of video encoding.
    Pixel mid = at(8, 32), above = at(8, 50);
    EXPECT_GT(mid.r + mid.b, 200) << "picture in the middle band";
    EXPECT_TRUE(near(above, 0, 0, 0)) << "black above it";
}

}  // namespace
}  // namespace rv::test
