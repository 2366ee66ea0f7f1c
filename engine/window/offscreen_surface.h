#pragma once

#include <memory>
#include <string>

namespace engine {

// An OpenGL context with no display, for headless pictures: the renderer draws into its own pictures,
// so the surface itself is a hidden 1 x 1 window of SDL's offscreen driver (or, when a display window
// already runs, of that driver). Keep it alive, and its context current, while rendering. The browser
// has none: there the game draws only into the page.
class OffscreenSurface {
    struct Token {
        explicit Token() = default;
    };
    struct Context;

public:
    // How the context draws. Reproducible draws with the software rasteriser on plain floating point,
    // so the same scene gives the same pixels on every machine of the same setup (a graphics card, the
    // processor's vector extensions or its maker would each change some); for pictures that are checked
    // in. It must be asked for before the process makes its first context.
    enum class Drawing { Default, Reproducible };

    // None, with the reason in `error`, when no context can be had.
    static std::unique_ptr<OffscreenSurface> Create(std::string& error, Drawing drawing = Drawing::Default);

    OffscreenSurface(Token, std::unique_ptr<Context> context);
    ~OffscreenSurface();
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    void MakeCurrent() const;

private:
    std::unique_ptr<Context> context_;
};

}  // namespace engine
