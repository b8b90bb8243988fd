#pragma once
// The page's query string as the game's options: ?seed=3&save=:memory:&set=Level=2 is
// --seed 3 --save :memory: --set Level=2 (index.html turns it into those arguments). The page takes
// only these three; the command line's full parser would double the size of the page's code.
#include "app/options.hpp"
#include "engine/result.hpp"

namespace tenstack::web {

// Fails with the reason for an argument the page does not take or a bad value.
engine::Result<app::Options> ParsePageOptions(int argc, char** argv);

}  // namespace tenstack::web
