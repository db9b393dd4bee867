#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <string_view>

namespace Orvanta::UI::Layout
{
/** The letters of a computer keyboard that play the piano keyboard, as JUCE maps them ("a" is C, "w" C#, up to ";"),
    from a base octave that the user moves. Each held letter remembers the note it started, and its release ends that
    note: the octave may have moved meanwhile, and the letter then stands for another note, which it never started.

    JUCE's own keyboard keeps only which notes its letters hold, and ends on release the note that the letter stands
    for at that moment.

    Message thread only. */
class ComputerKeys final
{
public:
    static constexpr std::string_view letters = "awsedftgyhujkolp;";
    static constexpr int defaultOctave = 6;

    explicit ComputerKeys(juce::MidiKeyboardState& state) : keyState(state) { started.fill(none); }

    /** The octave of the note that "a" starts; 0 to 10. Notes that are held go on until their letters are let go. */
    void setOctave(int octave) { baseOctave = juce::jlimit(0, 10, octave); }

    void setMidiChannel(int channel) { midiChannel = channel; }

    /** Whether the key is one of the letters, without modifiers. */
    static bool isMapped(const juce::KeyPress& key);

    /** Starts the notes of the letters that went down and ends those of the letters that were let go. Returns whether
        any did either. */
    bool update(const std::function<bool(const juce::KeyPress&)>& isDown);

    /** Ends every note that a letter started, as when the keyboard loses the keyboard focus or goes away. */
    void releaseAll();

private:
    static constexpr int none = -1;
    static juce::KeyPress keyPressOf(std::size_t index);
    bool isHeldByAnother(std::size_t index, int note) const;
    void end(std::size_t index);

    juce::MidiKeyboardState& keyState;
    int baseOctave = defaultOctave;
    int midiChannel = 1;
    std::array<int, letters.size()> started {};
};
} // namespace Orvanta::UI::Layout
