#pragma once

namespace Orvanta::UI::Utility
{
/** A view above the lanes that offers the captured MIDI for dragging, and lets it go once a lane has taken it. Message
    thread only. */
class CapturedMidiHolder
{
public:
    virtual ~CapturedMidiHolder() = default;
    virtual void clearCapturedMidi() = 0;
};
} // namespace Orvanta::UI::Utility
