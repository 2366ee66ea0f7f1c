#include "engine/audio/audio_device_web.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <utility>

#include "engine/audio/open_audio_device.h"

namespace {

constexpr engine::MixFormat kFormat{44100, 2};

}  // namespace

// One record per device, by its address: the audio context (made at the first gesture), the time up to
// which sound is queued on it, the pump's timer and the page listeners.
// clang-format off
EM_JS(int, room_runner_audio_open, (void* device, int sampleRate, int channels), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var lead = 0.1;        // seconds of sound kept queued: longer than a slow frame
    var restart = 0.02;    // where queuing starts again after the page fell behind
    var chunk = 256;       // frames are asked for in whole chunks
    var pumpEvery = 20;    // milliseconds
    var gestures = ["pointerdown", "pointerup", "touchend", "mousedown", "keydown", "click"];
    var audio = Module.roomRunnerAudio = Module.roomRunnerAudio || {};
    var state = {context: null, queuedUntil: 0, lastPump: performance.now()};
    var hidden = function() { return document.visibilityState === "hidden"; };
    var mix = function(frames) { return _room_runner_audio_mix(device, frames); };

    var pump = function() {
        var now = performance.now();
        var elapsed = (now - state.lastPump) / 1000;
        state.lastPump = now;
        var context = state.context;
        if (!context || context.state !== "running" || hidden()) {
            // Not heard yet: the game runs on, so its sounds do too, and end on time. A hidden page
            // does not run at all.
            var frames = Math.min(Math.round(elapsed * sampleRate), sampleRate / 4);
            if (!hidden() && frames > 0) mix(frames);
            return;
        }
        if (state.queuedUntil < context.currentTime) state.queuedUntil = context.currentTime + restart;
        var wanted = Math.ceil((context.currentTime + lead - state.queuedUntil) * sampleRate / chunk) * chunk;
        if (wanted <= 0) return;
        var first = mix(wanted) >> 1;
        var buffer = context.createBuffer(channels, wanted, sampleRate);
        for (var c = 0; c < channels; ++c) {
            var out = buffer.getChannelData(c);
            for (var i = 0, at = first + c; i < wanted; ++i, at += channels) out[i] = HEAP16[at] / 32768;
        }
        var source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(context.destination);
        source.start(state.queuedUntil);
        state.queuedUntil += wanted / sampleRate;
    };

    // Browsers start a context only in answer to the player: a touch, click or key.
    var unlock = function() {
        if (hidden() || (navigator.userActivation && !navigator.userActivation.isActive)) return;
        if (!state.context) {
            try {
                state.context = new Context({sampleRate: sampleRate});
            } catch (e) {
                state.context = new Context();
            }
        }
        var context = state.context;
        if (context.state === "running") return;
        // Some browsers unlock only once something has been played inside the gesture.
        var silence = context.createBufferSource();
        silence.buffer = context.createBuffer(1, 1, context.sampleRate);
        silence.connect(context.destination);
        silence.start();
        context.resume().then(function() {
            if (context.state === "running") stopListening();
        }, function() {});
    };
    var stopListening = function() {
        gestures.forEach(function(name) { window.removeEventListener(name, unlock, true); });
    };
    var visibility = function() {
        var context = state.context;
        if (!context) return;
        if (hidden()) {
            context.suspend();
        } else if (context.state !== "closed") {
            context.resume().catch(function() {});
        }
    };

    gestures.forEach(function(name) { window.addEventListener(name, unlock, true); });
    document.addEventListener("visibilitychange", visibility);
    state.timer = setInterval(pump, pumpEvery);
    state.close = function() {
        clearInterval(state.timer);
        stopListening();
        document.removeEventListener("visibilitychange", visibility);
        if (state.context) state.context.close().catch(function() {});
    };
    audio[device] = state;
    return 1;
});

EM_JS(void, room_runner_audio_close, (void* device), {
    var state = Module.roomRunnerAudio[device];
    if (state) {
        state.close();
        delete Module.roomRunnerAudio[device];
    }
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE const std::int16_t* room_runner_audio_mix(engine::WebAudioDevice* device,
                                                                          int frames) {
    return device->Mix(frames);
}

namespace engine {

std::unique_ptr<WebAudioDevice> WebAudioDevice::Open(std::string& error) {
    auto device = std::make_unique<WebAudioDevice>(Token{});
    if (!room_runner_audio_open(device.get(), kFormat.sampleRate, kFormat.channels)) {
        error = "this browser has no Web Audio";
        return nullptr;
    }
    device->open_ = true;
    return device;
}

WebAudioDevice::WebAudioDevice(Token) : mixer_(kFormat) {}

WebAudioDevice::~WebAudioDevice() {
    if (open_) {
        room_runner_audio_close(this);
    }
}

void WebAudioDevice::Start(AudioVoiceId voice, AudioPlay play) {
    mixer_.Start(voice, std::move(play));
}

void WebAudioDevice::Stop(AudioVoiceId voice) {
    mixer_.Stop(voice);
}

const std::int16_t* WebAudioDevice::Mix(int frames) {
    samples_.resize(static_cast<std::size_t>(frames) * kFormat.channels);
    mixer_.Mix(samples_);
    return samples_.data();
}

std::unique_ptr<AudioDevice> OpenAudioDevice(std::string& error) {
    return WebAudioDevice::Open(error);
}

}  // namespace engine
