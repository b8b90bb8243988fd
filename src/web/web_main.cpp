// The game in a web page: started once the packed files are loaded, then run by the browser's animation
// frames. The page reads the game through the functions below (see index.html).
#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>

#include "web/page_options.hpp"
#include "web/web_game.hpp"

namespace {

tenstack::web::WebGame* gGame = nullptr;
// The last answer to the page; it stays valid until the next call.
std::string gAnswer;

const char* Answer(std::string text) {
  gAnswer = std::move(text);
  return gAnswer.c_str();
}

void Frame() { gGame->Frame(emscripten_get_now()); }

EM_JS(void, tenstack_page_started, (), {
  if (Module.onGameStarted) Module.onGameStarted();
});

EM_JS(void, tenstack_page_failed, (const char* reason), {
  if (Module.onGameFailed) Module.onGameFailed(UTF8ToString(reason));
});

}  // namespace

extern "C" {

// The game state, as --dump-state writes it.
EMSCRIPTEN_KEEPALIVE const char* tenstack_state() { return Answer(gGame ? gGame->StateJson() : "null"); }
// Frame times, draws, the drawing buffer's size.
EMSCRIPTEN_KEEPALIVE const char* tenstack_stats() { return Answer(gGame ? gGame->StatsJson() : "null"); }
// Starts the frame time samples afresh (the counts stay).
EMSCRIPTEN_KEEPALIVE void tenstack_forget_frame_samples() {
  if (gGame) gGame->ForgetFrameSamples();
}
// Page positions of the current cell and the lanes.
EMSCRIPTEN_KEEPALIVE const char* tenstack_screen_points() { return Answer(gGame ? gGame->ScreenPointsJson() : "null"); }

}  // extern "C"

// The page's query string is the command line: ?seed=3&set=Level=2 runs as --seed 3 --set Level=2.
int main(int argc, char** argv) {
  const engine::Result<tenstack::app::Options> options = tenstack::web::ParsePageOptions(argc, argv);
  if (!options) {
    tenstack_page_failed(options.error().c_str());
    return 1;
  }
  engine::Result<std::unique_ptr<tenstack::web::WebGame>> game = tenstack::web::WebGame::Start(*options);
  if (!game) {
    tenstack_page_failed(game.error().c_str());
    return 1;
  }
  // The game lives as long as the page.
  gGame = game->release();
  tenstack_page_started();
  // Every animation frame of the browser; main returns and the page stays responsive.
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
