#pragma once

namespace engine {

// Makes "AudioSource" and its fields (clip, volume, loop) known to templates and state dumps.
void RegisterAudioComponents();

}  // namespace engine
