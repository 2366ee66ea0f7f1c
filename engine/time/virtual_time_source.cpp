/*
 * Moves real time on by one frame length per frame begun.
 */
#include "engine/time/virtual_time_source.h"

namespace engine {

double VirtualTimeSource::NextFrameSeconds() {
    realtime_ += frameSeconds_;
    return frameSeconds_;
}

}  // namespace engine
