#pragma once

// Makes "AudioManager" and its clip list known to templates, so that the scene can carry its settings.
void RegisterFeedbackComponents();
