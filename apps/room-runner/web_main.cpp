/*
 * Starts the game in a browser with options read from the page's query string; a query that does
 * not parse ends the program with status 2 before RunGame is reached.
 */
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "apps/room-runner/game_session.h"
#include "apps/room-runner/query_options.h"

namespace {

EM_JS(char*, PageQuery, (), { return stringToNewUTF8(window.location.search); });

std::string Query() {
    char* query = PageQuery();
    std::string text(query);
    // stringToNewUTF8 allocates its result on the heap, so it is freed here, once the string holds
    // a copy.
    std::free(query);
    return text;
}

}  // namespace

// The page's address stands for the command line: ?seed=N&autoplay=1&levels=N&fresh=1.
int main() {
    const room_runner::ParsedOptions parsed = room_runner::OptionsFromQuery(Query());
    if (!parsed.options) {
        std::fprintf(stderr, "room-runner: %s\n", parsed.error.c_str());
        return 2;
    }
    return room_runner::RunGame(*parsed.options);
}
