#pragma once
#include <cstdint>
#include <string>

#include "game/race/GameRules.h"
#include "game/records/HighscoreStore.h"

// What the game keeps from its start to its end and never saves: the
// program owns it, the menus and the race read and change it.
class RunState {
public:
    // Why the last race could not come up, for the next main menu to tell once: the LAN game was lost
    // meanwhile, or the set-up failed for the reason in `m_setUpFailure`, as the log gives it.
    enum class RaceNotUp { NO, GAME_LOST, SET_UP_FAILED };
    RaceNotUp m_raceNotUp = RaceNotUp::NO;
    std::string m_setUpFailure;
    bool m_toldHighscoreNotSaved = false; // the player hears it once a run; the log has each one
    HighscoreStore m_highscoreStore;      // the menu and the race load and save the tables through it
    // The LAN screens' last choices. The settings record has no room for them.
    struct LanChoices {
        bool join = false;
        int32_t game = GameRules::CHAMPIONSHIP;
        int32_t track = 0;
        int32_t laps = GameRules::FIRST_LAP;
        int32_t model = -1; // -1: none chosen, the lobby gives a free one
        int32_t colour = -1;
        std::string address; // the last one typed to join at; empty: the computer's own name is offered
    };
    LanChoices m_lanChoices;
};
