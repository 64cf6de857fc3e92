#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "tests/app/MinimapDriver.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/ScreenPlaces.h"

using namespace std::chrono_literals;

namespace {

// A moped that has stood this long of the race's time has rolled out.
constexpr auto STANDING = 3s;

// Keys in a window of the game's own, which keeps running while another window has the focus.
class RaceKeysRunTest : public ProgramRun {
protected:
    // A windowed time trial on the mall, chosen from a fresh start: the race loads once this returns.
    std::unique_ptr<ChildProcess> chooseTimeTrial(const std::string& name) {
        const std::string settings = m_dir.file("settings");
        std::ofstream(settings) << "[Software\\Quarnholt\\Morvane]\nWindowed=dword:00000001\n";
        auto game = start(name, {{"PLIMZOR_SETTINGS", settings}});
        const Picture menu = mainMenu(*game);
        if (menu.rgb.empty()) return game;
        const Picture screen = clickAndLook(TIME_TRIAL, menu, 0.3);
        clickAndLook(TRACK_NEXT, screen);
        clickAt(SETUP_OK.x, SETUP_OK.y);
        return game;
    }
};

TEST_F(RaceKeysRunTest, ASpaceTappedWhileTheRaceLoadsStartsNoCountdown) {
    auto game = chooseTimeTrial("space-while-loading");
    ASSERT_TRUE(waitForLog(*game, "track: ", 90s)) << game->output();
    const Picture loading = grabScreen();
    m_screen->pressKey(XK_space);
    ASSERT_TRUE(waitForLog(*game, "entering main loop...", 90s)) << game->output();
    // Once the race has drawn, it has read its keys.
    const Picture race = firstChange(loading, 0.3, 30s);
    save(loading, "space-while-loading");
    save(race, "space-while-loading-race");
    EXPECT_EQ(log().find("race: countdown"), std::string::npos) << "the tap started the race";
    EXPECT_TRUE(pressSpaceUntilCountdown(*game)) << "a Space in the race starts it";
    m_screen->closeWindows(TITLE);
    EXPECT_EQ(game->waitForExit(30s), 0) << game->output();
}

TEST_F(RaceKeysRunTest, AThrottleLetGoWhileAnotherWindowHasTheFocusLeavesTheMopedStanding) {
    auto game = chooseTimeTrial("throttle-let-go-away");
    ASSERT_FALSE(startRace(*game).rgb.empty()) << game->output();
    MinimapDriver driver(*m_screen, road(1));
    m_screen->setKey(XK_w, true);
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (driver.ridden() < 5.0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(POLL);
        driver.look();
    }
    ASSERT_GE(driver.ridden(), 5.0) << "the throttle moved the moped";

    m_screen->focusElsewhere();
    m_screen->setKey(XK_w, false);
    const double letGo = driver.ridden();
    // Standing is judged on the race's time and only where the dot is seen: a look that misses it says
    // nothing of where the moped went, so it neither ends nor starts a stand.
    double standingAt = letGo;
    auto standingSince = driver.worldTime();
    bool stood = false;
    for (const auto outOfTime = std::chrono::steady_clock::now() + 60s;
         !stood && std::chrono::steady_clock::now() < outOfTime;) {
        std::this_thread::sleep_for(POLL);
        if (!driver.look()) continue;
        if (std::abs(driver.ridden() - standingAt) >= 0.1) {
            standingAt = driver.ridden();
            standingSince = driver.worldTime();
        }
        stood = driver.worldTime() - standingSince >= STANDING;
    }
    save(grabScreen(), "throttle-let-go-away");
    ASSERT_TRUE(stood) << "the moped was not seen standing\n" << driver.trace();
    // Rolling out takes less way than getting up to speed did; held on, the throttle rides on all the while.
    EXPECT_LT(driver.ridden() - letGo, letGo + 5.0) << "it rolled out and stood";
    m_screen->closeWindows(TITLE);
    EXPECT_EQ(game->waitForExit(30s), 0) << game->output();
}

} // namespace
