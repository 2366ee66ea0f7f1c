#pragma once

#include <memory>
#include <string>

namespace engine {

// SDL's video subsystem, started by the first holder and stopped with the last. The driver is chosen
// by the first: the offscreen one needs no display.
class SdlVideo {
    struct Token {
        explicit Token() = default;
    };

public:
    enum class Driver { Display, Offscreen };

    // None, with SDL's reason in `error`, when video cannot start.
    static std::shared_ptr<SdlVideo> Acquire(Driver driver, std::string& error);

    explicit SdlVideo(Token) {}
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

}  // namespace engine
