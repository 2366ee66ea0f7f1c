#pragma once

// Sent on the event bus when a level ends, won or lost.
class GameOver {};
