#pragma once

namespace Orvanta::UI::Layout
{
/** A window that can show the audio and MIDI device settings: the standalone program's. Message thread only. */
class AudioSettingsWindow
{
public:
    virtual ~AudioSettingsWindow() = default;
    virtual void showAudioSettingsDialog() = 0;
};
} // namespace Orvanta::UI::Layout
