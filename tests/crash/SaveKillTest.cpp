// Power cut in the middle of a save: a child process saves the player stats over and over and
// is killed with SIGKILL at a random moment, 200 times in a row on the same save file. After
// every kill the file must load without being moved aside and hold either the state of the save
// that was under way or the one before it, never a mix and never nothing.
//
// Each save k writes a record derived from k alone (gold, best gold, volume, idol flags), so a
// file holding parts of two saves shows up as a record that does not match its own counter. An
// unknown key of 64 KiB rides along in the file: it makes every save long enough that most
// kills land while bytes are being written, and it must survive every load and save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "PlayerStats.h"
#include "engine/base/Value.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PlistReader.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

constexpr int kKills = 200;
constexpr size_t kPaddingBytes = 64 * 1024;
const char* const kPaddingKey = "zzPaddingNotAGameKey";

// The whole record a save with counter k writes.
void applyRecord(PlayerStats& stats, int k) {
    stats.numberOfCoinsCollected(k);
    stats.maxGoldEarned(2 * k + 1);
    stats.musicVol(k % 101);
    stats.sfxVol(100 - k % 101);
    for (int id = 1; id < kIdolCount; ++id) {
        stats.idols[size_t(id)].available = ((k >> id) & 1) != 0;
        stats.idols[size_t(id)].active = ((k >> (id + 1)) & 1) != 0;
        stats.idols[size_t(id)].activeAtPlayStart = false;
    }
}

// Empty when the loaded stats are exactly the record of counter k.
std::string recordMismatch(const PlayerStats& stats, int k) {
    if (stats.maxGoldEarned() != 2 * k + 1) return "maxGoldEarned " + std::to_string(stats.maxGoldEarned());
    if (stats.musicVol() != k % 101) return "musicVol " + std::to_string(stats.musicVol());
    if (stats.sfxVol() != 100 - k % 101) return "sfxVol " + std::to_string(stats.sfxVol());
    for (int id = 1; id < kIdolCount; ++id) {
        if (stats.idols[size_t(id)].available != (((k >> id) & 1) != 0)) return "idol" + std::to_string(id);
        if (stats.idols[size_t(id)].active != (((k >> (id + 1)) & 1) != 0))
            return "idol" + std::to_string(id) + "_active";
    }
    return "";
}

// The child: load what is there, then save records base, base + 1, ... announcing each counter
// on the pipe before its save starts. It never returns; the parent kills it.
[[noreturn]] void saveForever(int announceFd, pid_t parent) {
    rv::setLogQuiet(true);
    PlayerStats stats;
    stats.LoadPlayerData();
    const int base = stats.numberOfCoinsCollected() + 1;
    for (int k = base; k < base + 1000000; ++k) {
        if (getppid() != parent) break;  // the test died; do not spin on
        applyRecord(stats, k);
        if (write(announceFd, &k, sizeof k) != sizeof k) break;
        stats.UpdatePlayerData();
    }
    _exit(3);
}

std::vector<std::filesystem::path> leftoverTemps(const std::string& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(".playerdata.plist.tmp", 0) == 0)
            out.push_back(entry.path());
    return out;
}

class SaveKillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rv::FileUtils::getInstance()->setWritablePath(dir.path() + "/");
        savePath = dir / PlayerStats::kSaveFileName;
    }

    rv::test::TempDir dir;
    std::string savePath;
};

TEST_F(SaveKillTest, EveryKillLeavesTheOldOrTheNewSave) {
    std::chrono::steady_clock::duration saveTime{};
    // A file holding only the padding, then save 0 written through the game itself.
    {
        rv::ValueMap padded;
        padded[kPaddingKey] = std::string(kPaddingBytes, 'p');
        ASSERT_TRUE(rv::FileUtils::getInstance()->writeValueMapToFile(padded, savePath));
        rv::test::LogCapture quiet;
        PlayerStats stats;
        stats.LoadPlayerData();
        applyRecord(stats, 0);
        // Timed, so the kills can be spread over a few saves whatever the machine's speed.
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 3; ++i) stats.UpdatePlayerData();
        saveTime = (std::chrono::steady_clock::now() - start) / 3;
        ASSERT_TRUE(quiet.lines.empty()) << quiet.lines.front();
    }

    const unsigned seed = std::getenv("RUVANTA_CRASH_SEED")
                              ? unsigned(std::atoi(std::getenv("RUVANTA_CRASH_SEED")))
                              : 20261222u;
    std::mt19937 rng(seed);
    // Kills from the first save's start to about three saves later.
    const auto window = std::chrono::duration_cast<std::chrono::microseconds>(3 * saveTime).count();
    std::uniform_int_distribution<long> delayUs(0, std::max<long>(1000, long(window)));
    std::uniform_int_distribution<long> inWriteUs(0, std::max<long>(200, long(window) / 40));
    int saved = 0;           // counter of the file as the last check found it
    int killedMidSave = 0;   // kills that left a temporary file: the write was under way
    int killedAfterNew = 0;  // kills after which the file already held the announced save
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round) + ", seed " + std::to_string(seed));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t parent = getpid();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            saveForever(fds[1], parent);
        }
        close(fds[1]);
        int first = 0;
        ASSERT_EQ(read(fds[0], &first, sizeof first), ssize_t(sizeof first)) << "the saver never started";
        ASSERT_EQ(first, saved + 1);
        // Even rounds: a random moment in the stream of saves. Odd rounds: a random moment after
        // the temporary file appeared, the window in which the file system is being changed.
        // The sleeps only pick where the kill lands.
        if (round % 2 == 1) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (leftoverTemps(dir.path()).empty() && std::chrono::steady_clock::now() < giveUp) {
            }
            std::this_thread::sleep_for(std::chrono::microseconds(inWriteUs(rng)));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        }
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver stopped by itself";
        int last = first;
        for (int k = 0; read(fds[0], &k, sizeof k) == ssize_t(sizeof k);) last = k;
        close(fds[0]);

        const auto temps = leftoverTemps(dir.path());
        if (!temps.empty()) ++killedMidSave;
        for (const auto& t : temps) std::filesystem::remove(t);

        // The file itself: present, a dictionary, the padding whole.
        ASSERT_TRUE(std::filesystem::exists(savePath));
        const std::string text = rv::FileUtils::getInstance()->getStringFromFile(savePath);
        std::optional<rv::Value> root = rv::PlistReader::parse(text.data(), text.size(), savePath);
        ASSERT_TRUE(root && root->getType() == rv::Value::Type::MAP)
            << "torn save file, " << text.size() << " bytes";
        const rv::ValueMap& map = root->asValueMap();
        ASSERT_TRUE(map.contains(kPaddingKey));
        ASSERT_EQ(map.at(kPaddingKey).asString().size(), kPaddingBytes);

        // Loaded as the game loads it: nothing logged, nothing moved aside.
        rv::test::LogCapture log;
        PlayerStats stats;
        stats.LoadPlayerData();
        ASSERT_TRUE(log.lines.empty()) << log.lines.front();
        ASSERT_FALSE(std::filesystem::exists(savePath + ".bad"));
        const int found = stats.numberOfCoinsCollected();
        ASSERT_TRUE(found == last || found == last - 1)
            << "file holds save " << found << ", the save under way was " << last;
        ASSERT_EQ(recordMismatch(stats, found), "") << "save " << found << " is a mix of two saves";
        if (found == last) ++killedAfterNew;
        saved = found;
    }
    // The kills must have hit saves in progress, or the test proved nothing.
    EXPECT_GT(killedMidSave, kKills / 8) << "only " << killedMidSave << " kills landed inside a write";
    std::printf(
        "%d kills: %d inside a write (temporary file left), %d after the announced save, last save %d\n",
        kKills, killedMidSave, killedAfterNew, saved);
}

}  // namespace
