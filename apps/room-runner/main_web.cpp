#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "apps/room-runner/game_session.h"
#include "apps/room-runner/query_options.h"

namespace {

// clang-format off
EM_JS(int, PageQueryLength, (), { return lengthBytesUTF8(window.location.search); });
EM_JS(void, CopyPageQuery, (char* buffer, int size), { stringToUTF8(window.location.search, buffer, size); });
// Shown in the page instead of the canvas: the game is not coming.
EM_JS(void, ShowProblem, (const char* text), {
    if (Module['showProblem']) {
        Module['showProblem'](UTF8ToString(text));
    }
});
// clang-format on

// The address's query, "?seed=7&autoplay=1", or empty.
std::string PageQuery() {
    std::string query(static_cast<std::size_t>(PageQueryLength()) + 1, '\0');
    CopyPageQuery(query.data(), static_cast<int>(query.size()));
    query.pop_back();
    return query;
}

}  // namespace

// The page's address stands for the command line: ?seed=N&autoplay=1&levels=N&fresh=1.
int main() {
    const room_runner::ParsedOptions parsed = room_runner::OptionsFromQuery(PageQuery());
    if (!parsed.options) {
        std::fprintf(stderr, "room-runner: %s\n", parsed.error.c_str());
        ShowProblem(("The game cannot start: " + parsed.error + ".").c_str());
        return 2;
    }
    const int status = room_runner::RunGame(*parsed.options);
    if (status != 0) {
        ShowProblem("The game could not start; the browser's console says why.");
    }
    return status;
}
