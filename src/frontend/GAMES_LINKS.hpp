#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// The four "more games" buttons: each opens one of the four links to other games kept in the
/// settings (links.otherGames, in button order).
class GAMES_LINKS : public Behaviour<GAMES_LINKS> {
  public:
    static constexpr const char* kTypeName = "GAMES_LINKS";
    static void describe(TypeBuilder<GAMES_LINKS>& t) {
        t.op("Game1", &GAMES_LINKS::Game1)
            .op("Game2", &GAMES_LINKS::Game2)
            .op("Game3", &GAMES_LINKS::Game3)
            .op("Game4", &GAMES_LINKS::Game4);
    }

    void Game1() { openGame(0); }
    void Game2() { openGame(1); }
    void Game3() { openGame(2); }
    void Game4() { openGame(3); }

  private:
    void openGame(std::size_t index);
};

}  // namespace tv
