// Audio device lifetime, driven by StartPlatform / StopPlatform.
#pragma once

// Opens the one output device and starts the mixer on it. Without a device
// (dummy driver, no hardware) sounds still load and play silently.
void PlatformOpenAudio();
// Stops the mixer, closes the device and frees every loaded sound.
void PlatformCloseAudio();
