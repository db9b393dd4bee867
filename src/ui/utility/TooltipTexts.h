/*
 * Defines the hover texts as inline juce::String constants, so the source files that include this
 * header refer to the same objects instead of each getting copies. The strings are built at run
 * time during static initialisation, most directly from a literal and a few by joining pieces, and
 * as constants they are only read after that. One namespace for each area of the editor lets a
 * short name such as play or octave carry a different text in each. Nothing links a text to the
 * behaviour it describes, so the two have to be kept in step by hand.
 */
#pragma once

#include <juce_core/juce_core.h>

/** The hover texts of the editor, each defined once. A text with a colon shows the part before it as the title. */
namespace Orvanta::UI::Tooltips
{
/** The editor's header. */
namespace Header
{
// A plain literal handed to juce::String has to be 7-bit ASCII, which is why these entries use a
// hyphen where a dash might stand. Text with other characters goes through CharPointer_UTF8, as in
// redo.
inline const juce::String loopRegion { "Activate loop region on Arrange Page sequencer" };
inline const juce::String position { "Current position in bars and beats in Arrange Page sequencer" };
// One string covers both mouse buttons, so a change to what either of them does has to be carried
// over here.
inline const juce::String metronome { "Enable or disable metronome - right-click for mode and volume" };
inline const juce::String exportWindow { "Open Orvanta's Export window" };
inline const juce::String detectWindow { "Open Orvanta's detect window" };
inline const juce::String settingsMenu { "Open reset / settings menu" };
// MainTrack::play is a separate text about previewing the chords. This one is about the sequencer
// and its sync, so qualify the name where both groups are in use.
inline const juce::String play { "Play Main Track sequencer - right click for DAW sync on/off" };
// CharPointer_UTF8 tells juce::String how to read the escaped bytes. The Z stays in a literal of
// its own, a habit worth keeping: a hex escape takes in every hex digit that follows, so a letter
// from A to F written straight after the last escape would alter the byte instead of being shown.
// This is display text only and binds no key.
inline const juce::String redo =
    juce::String("Redo last action : ") + juce::String(juce::CharPointer_UTF8("\xe2\x8c\x98\xe2\x87\xa7")) + "Z";
inline const juce::String rewind { "Rewind Arrange Page sequencer to start position" };
inline const juce::String outputLevel { "Orvanta's audio output level" };
inline const juce::String tempo { "Orvanta's global tempo" };
inline const juce::String panic { "Stop all active MIDI notes" };
inline const juce::String timeSignature { "Time signature for Arrange Page sequencer" };
// Built like redo, but with only the first of its two escaped sequences. The colon makes Undo last
// action the title and leaves the shortcut to the body.
inline const juce::String undo =
    juce::String("Undo last action : ") + juce::String(juce::CharPointer_UTF8("\xe2\x8c\x98")) + "Z";
inline const juce::String unsoloAll { "Unsolo all soloed tracks" };
// The three page texts differ only in the name of the page, so a new wording for one belongs in
// the other two as well.
inline const juce::String browsePage { "Navigate to Orvanta's Browse page" };
inline const juce::String createPage { "Navigate to Orvanta's Create page" };
inline const juce::String arrangePage { "Navigate to Orvanta's Arrange page" };
inline const juce::String favouritePreset { "Add current preset to favorites" };
inline const juce::String nextPreset { "Load the next preset" };
inline const juce::String previousPreset { "Load the previous preset" };
inline const juce::String presetBrowser { "Open the preset browser" };
inline const juce::String savePreset { "Save the current preset" };
} // namespace Header

/** The main track and the sketch rows. */
namespace MainTrack
{
// Mentions Suggest Variations by its title. Renaming that view means editing this string too, and
// the compiler will not point out a mismatch.
inline const juce::String addChord { "Add an empty chord and edit it in Suggest Variations" };
inline const juce::String sectionSelector { "Track selection for Section C" };
// The yellow highlight is also mentioned in Browse::bindScale and Browse::bindChordSet, so another
// highlight colour on the keyboard means editing all three.
inline const juce::String bind {
    "Bind chords from Main Track to MIDI trigger notes, highlighted in yellow on keyboard"
};
inline const juce::String dragMidi { "Drag to copy Main Track chords as a MIDI file" };
inline const juce::String suggest { "Open suggest window to explore chord suggestions" };
inline const juce::String play { "Play/preview Main Track chords" };
inline const juce::String sound { "Select an internal sound or instrument plugin for the Main Track" };
// Also the arranger's track headers.
inline const juce::String trackMenu { "Open the track menu for additional options" };
inline const juce::String playSketchRow { "Play the Sketch row of chords sequentially" };
// Also the Create page's rows.
inline const juce::String bindRow { "Bind Incoming MIDI notes to the row of chords" };
// Also the instrument slots.
inline const juce::String instrumentEditor { "Open instrument editor window" };
// Also the scene headers.
inline const juce::String scene { "Click to move or resize scene. Right click for more options." };
inline const juce::String loopStart { "Adjust the loop start point" };
inline const juce::String loopEnd { "Adjust the loop end point" };
// The colon is more than punctuation here: Open the row menu becomes the title and the rest
// explains it. With a hyphen instead, as in Header::metronome, no title would be split off.
inline const juce::String rowMenu { "Open the row menu: options apply to all chords of the row" };
} // namespace MainTrack

/** Chord cells. */
namespace Chords
{
// Create::darkSide and Create::lightSide take in this text when they are built, so an edit here
// changes three tooltips. A colon added here would give this text a title and put a second colon
// into the other two.
inline const juce::String cell { "Left click to preview chord, right click for more options" };
inline const juce::String deleteSelected { "Delete selected chord(s) from current track" };
} // namespace Chords

/** The keyboard and fretboard panel. */
namespace Keyboard
{
inline const juce::String showKeyboard { "Display Orvanta's Instrument Panel as a piano/keyboard" };
inline const juce::String showFretboard { "Display Orvantas Instrument Panel as a guitar fretboard" };
// The Motion texts of this group concern the Main Track, while Arrange::motion concerns selected
// clips. The humanise constants split the same way: here they are for the Main Track's Motion, and
// their namesakes in Arrange are for MIDI notes.
inline const juce::String motion { "Enable/disable Motion for Main Track chords" };
inline const juce::String chooseMotion { "Browse/select Motion for Main Track" };
inline const juce::String motionSpeed { "Drag up/down to change resolution/speed" };
inline const juce::String humanise { "Enable/disable humanisation for Main Track Motion" };
inline const juce::String humaniseProfile { "Select a humanisation type/profile for Main Track Motion" };
inline const juce::String humaniseDivision { "Select a humanize/quantize division setting for Main Track Motion" };
inline const juce::String humaniseAmount { "Select a humanize/quantize amount for Main Track Motion" };
// Settings::muteBoundChords also mentions Keys Lock, so the feature needs the same name in both
// groups.
inline const juce::String keysLock { "Enable Keys Lock to map keyboard notes to scale or chord notes" };
inline const juce::String keysLockProfile { "Select a Keys Lock profile" };
inline const juce::String voiceGrouping { "Enable Voice Grouping for the Main Track" };
inline const juce::String voiceGroupingProfile { "Select a Voice Grouping Profile for the Main Track" };
// Arrange defines a transpose of its own for clips. With using-directives for both groups in one
// scope, the bare name would be ambiguous and would not compile.
inline const juce::String transpose { "Transpose the Main Track chords down or up in semitones" };
inline const juce::String chordCharts { "Display guitar chord charts above each Main Track chord" };
inline const juce::String fretboardTools { "Open Fretboard Tools for additional view options" };
} // namespace Keyboard

/** The Browse page. */
namespace Browse
{
inline const juce::String clearScaleFilters { "Clear all selected scale filters" };
// The compiler joins adjacent literals without adding anything, so the space that ends the first
// one is what separates the sentences: the result reads "= root note. Click again to". The text
// also explains the filter by colour, dark blue for the root and light blue for a note not taken
// as root, and so depends on how the filter is painted.
inline const juce::String noteFilter { "Filter list of scales by notes. First selected note (dark blue) = root note. "
                                       "Click again to not specify root note (light blue)" };
// Also the Arrange page.
inline const juce::String scaleName { "Name of selected scale - click to search" };
inline const juce::String voicingName { "Name of current scale chord voicing - click to open Colors window" };
// The line breaks lie outside the quotes and are not part of the text, so a long literal can sit
// on its own line between the braces.
inline const juce::String bindScale {
    "Bind chords from current scale to MIDI trigger notes, highlighted in yellow on keyboard"
};
// Describes a drag rather than a click, as transposeChordSet and Keyboard::motionSpeed do. The
// wording has to match how the control is operated.
inline const juce::String scaleOctave { "Drag up/down to change octave of current scale chords" };
inline const juce::String playScale { "Play/preview diatonic chords of current scale" };
inline const juce::String nextVoicing { "Select next scale chord voicing" };
inline const juce::String previousVoicing { "Select previous scale chord voicing" };
inline const juce::String chordSetName { "Name of selected Chord Set" };
inline const juce::String playChordSet { "Play current Chord Set" };
inline const juce::String lockChordSet { "Lock Chord Set to Current Scale" };
inline const juce::String transposeChordSet { "Drag up/down to transpose current Chord Set in semi-tones" };
inline const juce::String bindChordSet {
    "Bind chords from current Chord Set to MIDI trigger highlighted in yellow on keyboard"
};
inline const juce::String detectFromFile { "Detect chords from a MIDI or audio file" };
inline const juce::String liveDetection { "Start or stop live detection" };
inline const juce::String detectionSource { "Select MIDI or audio detection" };
inline const juce::String deleteDetected { "Delete all detected chords" };
// This text and previousChordSet both promise a set from the selected category, so they hold only
// as long as stepping stays inside that category.
inline const juce::String nextChordSet { "Load next Chord Set from selected category" };
inline const juce::String previousChordSet { "Load previous Chord Set from selected category" };
inline const juce::String saveChordSet { "Save current Chord Set to User bank" };
} // namespace Browse

/** The Create page. */
namespace Create
{
// Concerns chords picked on the Circle of Fifths; the preview of single MIDI notes has its own
// text in Arrange::notePreview.
inline const juce::String preview { "Enable or disable chord preview when selecting Circle of Fifths chords" };
inline const juce::String invert { "Invert the notes of selected Main Track chord up or down" };
// Works on the same selected chord as semitone, in larger steps: one octave equals twelve
// semitones, so two octaves up matches 24 semitone steps.
inline const juce::String octave { "Transpose the selected Main Track chord up or down in octaves" };
inline const juce::String semitone { "Transpose the selected Main Track chord up or down in semitones" };
inline const juce::String chordSearch { "Type to search for a chord" };
inline const juce::String accidentals {
    "Cycle between displaying Circle of Fifth chords as sharps, flats, or natural(scale sensitive)"
};
// Describes a layout: major chords on the outer ring, minor ones on the inner ring and related
// chords to the right. Rearranging the page means rewriting this text.
inline const juce::String circleOfFifths {
    "Select a major chord on the outer ring, or a minor chord on the inner ring to display related chords to the right"
};
inline const juce::String playColoursRow { "Play the colors row of chords sequentially" };
inline const juce::String rowVoicing { "Select a voicing preset for the row of chords" };
inline const juce::String rowOctave { "Tranpose the row of chords up or down in octaves" };
inline const juce::String dynamicScale { "Enable/disable dynamic scale" };
inline const juce::String lockExplore { "Lock Explore chords to Current Scale" };
inline const juce::String exploreGenre { "Select a genre of Explore chords" };
inline const juce::String exploreMood { "Select a mood of Explore chords" };
inline const juce::String transposeExplore { "Transpose Explore chords up or down in semitones" };
// Becomes "Dark Side: Left click to preview chord, right click for more options", with Dark Side
// as the title. Chords::cell has to be defined above this line, both for its name to be known here
// and for the string to be built before it is read.
inline const juce::String darkSide = "Dark Side: " + Chords::cell;
inline const juce::String lightSide = "Light Side: " + Chords::cell;
// Also the arranger's track headers.
inline const juce::String bindMainTrack { "Bind Incoming MIDI notes to the Main Track chords" };
// The bind texts of this group differ in where the chords come from: the destination scale here,
// the pathway in bindPathway and the Discover chords in bindDiscover. They share one type, so a
// mixed-up constant still compiles.
inline const juce::String bindDestination { "Bind Incoming MIDI notes to the destination scale chords" };
inline const juce::String bindPathway { "Bind Incoming MIDI notes to the modulation pathway chords" };
inline const juce::String destinationScale { "Select the modulation destination scale" };
inline const juce::String pathway { "Select the previous or next suggested modulation pathway" };
inline const juce::String clearMediants { "Clear current selection of Mediants chords" };
inline const juce::String modalInterchangeType { "Select a chord type for Modal Interchange chords" };
inline const juce::String addToNextRow { "Add chord to next row on click" };
inline const juce::String clearNeoRiemannian { "Clear current selection of Neo-Riemannian transformation chords" };
inline const juce::String triadsOnly { "Compute triads only from source chords" };
inline const juce::String minimiseMovement { "Minimize the voice movement from the source chord" };
inline const juce::String bindDiscover { "Bind Incoming MIDI notes to the Discover chords" };
} // namespace Create

/** The Arrange page. */
namespace Arrange
{
inline const juce::String division { " Select a division resolution for editing chord and MIDI clips" };
inline const juce::String newTrack { "Open Motion browser to create new track" };
// Mutes single clips, whereas mute further down is for a whole track.
inline const juce::String muteTool { "Toggle mute tool on/off to mute chord or MIDI clips." };
// Differs by one letter from scissorsTool, which splits MIDI notes instead of clips. A slip
// between the two compiles and shows the wrong text.
inline const juce::String scissorTool { "Toggle scissor tool on/off to split chord or MIDI clips" };
inline const juce::String newScene { "Create new scene from selected chords" };
inline const juce::String ghostNotes { "Display Main Track chord notes behind notes" };
// The select, erase, pencil and scissors texts are about MIDI notes and say Enable, while the clip
// tools muteTool and scissorTool say Toggle.
inline const juce::String selectTool { "Enable select tool for selecting MIDI notes" };
inline const juce::String eraseTool { "Enable the Erase tool to remove MIDI notes" };
inline const juce::String pencilTool { "Enable the Pencil tool to add MIDI notes" };
inline const juce::String scissorsTool { "Enable the Scissors tool to split MIDI notes" };
inline const juce::String notePreview { "Enable/disable MIDI note audio preview" };
inline const juce::String highlight { "Select whether chord or scale notes are highlighted on piano roll" };
inline const juce::String humaniseProfile { "Select a humanisation type/profile for the MIDI notes" };
inline const juce::String humaniseDivision { "Select a humanise/qunatize division setting for MIDI notes" };
inline const juce::String humaniseAmount { "Select a humanize/quantize amount for MIDI notes" };
inline const juce::String velocity { "Scale up or down velocity of all or selected MIDI notes" };
// The form clip(s) lets one constant serve a selection of one clip or of several, since the text
// cannot adapt to the count.
inline const juce::String motion { "Select a Motion pattern for selected clip(s)" };
inline const juce::String revertToMotion { "Revert detached MIDI clip back to a Motion clip" };
inline const juce::String transpose { " Transpose the notes of the selected clip(s) up or down" };
inline const juce::String octave { "Move the selected clip(s) up or down keyboard in octaves" };
inline const juce::String invert { "Invert the notes of the selected clip(s) up/down" };
inline const juce::String density { "Increase/decrease note density of selected clip(s)" };
inline const juce::String noteLength { "Increase/decrease the note length of the selected clip(s)" };
inline const juce::String pitchRange { "Increase/decrease the pitch range of the selected clip(s)" };
inline const juce::String rotateResolution { "Increase/decrease the rotate resolution for the selected clip(s)" };
// Refers to the setting that rotateResolution describes, so both texts have to keep the same term
// for it.
inline const juce::String rotate {
    "Rotate the notes of the selected clip(s) forwards or backwards in accordance with the Rotate Resolution"
};
inline const juce::String voicing { "Select a chord voicing preset for the selected clip(s)" };
inline const juce::String arpeggioLength { "Select an Arpeggio note length for the selected clip(s)" };
// Resolution settings exist for Arpeggio, Expression and Passage alike. The prefix keeps the three
// constants apart, since one namespace can define a bare name only once.
inline const juce::String arpeggioResolution { "Select an Arpeggio timing resolution for the selected clip(s)" };
inline const juce::String expressionOctave { "Select an Expression octave for the selected clip(s)" };
inline const juce::String expressionPlayMode { "Select an Expression play mode for the selected clip(s)" };
inline const juce::String expressionPlayStyle { "Select an Expression play style for the selected clip(s)" };
inline const juce::String expressionResolution { "Select an Expression resolution/speed for the selected clip(s)" };
inline const juce::String passageResolution { "Select an Passage resolution/speed for the selected clip(s)" };
inline const juce::String strumSequenceProfile { " Select a Strum Sequence profile for the selected clip(s)" };
inline const juce::String strumSequenceVariation { "Select a Strum Sequence variation for the selected clip(s)" };
inline const juce::String strummedDirection { "Select a Strummed Sequence direction for the selected clip(s)" };
inline const juce::String strummingProfile { "Select a Strumming profile for the selected clip(s)" };
// Read together with startRecording, this gives a sequence: arm the track first, then start
// playback to record. Monitoring is described as a switch of its own.
inline const juce::String armTrack { "Arm user track to capture incoming MIDI" };
inline const juce::String monitorTrack { "Click to enable user track MIDI input monitoring" };
inline const juce::String startRecording { "Start playback to begin recording" };
// Also the mixer.
inline const juce::String mute { "Mute track" };
// Also the mixer.
inline const juce::String solo { "Solo track" };
inline const juce::String volume { "Adjust track volume" };
inline const juce::String pan { "Adjust track's stereo positioning" };
// The scale of dBFS counts from full scale, so 0 marks full scale and quieter peaks are negative;
// -6 is about half the full amplitude.
inline const juce::String peakLevel { "Peak level (dBFS) - click to reset" };
inline const juce::String bindScene { "Bind Scene chords to MIDI trigger notes" };
inline const juce::String instrument { "Select an internal sound or instrument plugin for track" };
// Switches what instrument selects. The pair insertEffect and insertOnOff divides choosing and
// switching in the same way for the effect slots.
inline const juce::String instrumentOnOff { "Enable/disable track's internal sound or instrument plugin" };
inline const juce::String insertEffect { "Select and insert effect plugin" };
inline const juce::String insertOnOff { "Enable/disable track's insert FX slot plugin" };
inline const juce::String effectEditor { "Open effect plugin window" };
} // namespace Arrange

/** The settings pop-up. */
namespace Settings
{
inline const juce::String tooltips { "Enable tooltips when hovering over interface elements" };
inline const juce::String slashChords { "Display slash and bass note for inverted chords" };
inline const juce::String mouseVelocity { "Velocity for chords triggered using mouse" };
// Names two uses of one setting, playback and the length of added chords. Since playbackStart
// refers to it as Chord Duration, a new name for the setting touches both texts.
inline const juce::String chordDuration {
    "Chord playback/length duration, also used as the length of chords added to the Main Track"
};
inline const juce::String playbackStart {
    "Choose whether playback is delayed to start of next beat or to follow Chord Duration setting"
};
inline const juce::String patternDelay { "Delay the start of the pattern to play stay in time and to tempo" };
inline const juce::String motionHold { "Allow Motions to continue playing after trigger note has been released" };
// Answers a different question from motionHold: this one is about what happens when the chord
// changes, the other about what happens when the trigger note is released.
inline const juce::String motionRetrigger {
    "Choose whether Motions are retriggered upon chord changes, or follow/play through uninterrupted"
};
inline const juce::String bindKeys { "Choose which MIDI keys are bound to trigger chords" };
inline const juce::String bindOnly { "With bind active only bound notes will trigger motion" };
inline const juce::String muteBoundChords { "Mute chords triggered by bound notes when Keys Lock is active" };
// Moves the bound notes, not the chords they trigger; Keyboard::transpose is the text for shifting
// the Main Track's chords.
inline const juce::String bindOctave { "Move bound notes up or down keyboard in octaves" };
inline const juce::String bindTranspose { " Transpose bound notes up or down keyboard in semitones" };
// The product name, with its number here, is written out inside the literals that carry it, in
// Header, Keyboard and this group, so changing it means editing each of them.
inline const juce::String scanPlugins { "Scan your computer for plugins to use with Orvanta 3" };
} // namespace Settings
} // namespace Orvanta::UI::Tooltips
