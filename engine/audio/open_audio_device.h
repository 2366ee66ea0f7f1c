#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace engine {

// The platform's sound output: SDL on the desktop, Web Audio in a browser page. None, with the reason in
// `error`, when there is no output to open.
std::unique_ptr<AudioDevice> OpenAudioDevice(std::string& error);

}  // namespace engine
