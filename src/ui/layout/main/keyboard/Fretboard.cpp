/*
 * Draws a guitar-like neck, plays the notes pressed on it and lights the cells whose pitches sound
 * or are marked elsewhere. Mouse events and the timer both go through updateNoteUnderMouse, which
 * keeps one hovered and one held pitch for each mouse source and sends the notes to the keyboard
 * state. In the other direction, the timer reads the keyboard state and the key marks back into
 * flags on the cells. The strings and pitchMap are built together by setTuning, since the map's
 * entries are places in the list of strings.
 */
#include "ui/layout/main/keyboard/Fretboard.h"

#include "core/music_theory/Note.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/NotesData.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/edit/EditChordManager.h"
#include "ui/style/Palette.h"

#include <algorithm>
#include <ranges>

namespace Orvanta::UI::Layout
{
namespace
{
namespace Palette = Style::Palette;

constexpr int highestWatchedPitch = 115;
constexpr int lowestHoverPitch = 12;
constexpr int bottomStripHeight = 5;
// Fret lines start at y 1 and are this much shorter than the board, so they stop one pixel above
// the bottom strip: on a board 100 high they cover 1 to 93, and the strip starts at 95.
constexpr int fretLineInset = 7;
constexpr int nutThickness = 3;
constexpr float dotSize = 2.5f;
constexpr std::array inlayFrets { 3, 5, 7, 9, 12, 15 };
constexpr int doubleInlayFret = 12;
constexpr float velocity = 1.0f;
} // namespace

Fretboard::Fretboard(Plugin::PluginAudioProcessor& owner, juce::MidiKeyboardState& state)
    : processor(owner), keyboardState(state)
{
    // In both arrays -1 means no note, the same value that getNoteAtPosition gives off the
    // strings.
    mouseOverNotes.fill(-1);
    mouseDownNotes.fill(-1);

    keyboardState.addListener(this);
    processor.getBrowse().addListener(this);

    // The strings copy the handedness when they are made, so it has to be known first.
    auto& model = processor.getFretboardModel();
    leftHanded = model.isLeftHanded();
    setTuning(model.getTuningIndex());
    modelRegistration.emplace(*this, model);
}

Fretboard::~Fretboard()
{
    keyboardState.removeListener(this);
    processor.getBrowse().removeListener(this);

    // A note still pressed when the board goes away would stay on in the keyboard state, as no
    // mouse-up can reach it any more. The listener is removed first, so these note-offs do not
    // call back into a board being destroyed.
    for (int source = 0; source < maxSources; ++source)
        releaseHeldNote(source);
}

template <typename Function>
void Fretboard::forEachCellOf(int pitch, Function&& function)
{
    // One pitch can lie on several strings, so a single note may touch many cells. A pitch that no
    // cell has, such as the -1 of an empty slot, simply calls nothing.
    if (const auto found = pitchMap.find(pitch); found != pitchMap.end())
        for (const auto& cell : found->second)
            function(getString(cell.row).getCell(cell.fret));
}

template <typename Function>
void Fretboard::forEachCell(Function&& function)
{
    for (auto& string : strings)
        for (int fret = 0; fret < FretboardString::numCells; ++fret)
            function(string->getCell(fret));
}

void Fretboard::setTuning(int tuningId)
{
    currentTuning = Core::Data::InstrumentData::getTuning(tuningId);
    strings.clear();
    pitchMap.clear();

    auto openPitches = currentTuning.openStringPitches;
    // Row 0 is the top of the board and takes the tuning's last string.
    std::ranges::reverse(openPitches);

    // A tuning with too few pitches leaves the board without strings; it still paints its frets,
    // and getNoteAtPosition then finds no note.
    if (openPitches.size() >= maxStrings)
    {
        const auto* notes = Core::MusicTheory::NotesData::getInstance();

        for (int row = 0; row < maxStrings; ++row)
        {
            const auto openPitch = openPitches[static_cast<std::size_t>(row)];

            if (openPitch == Core::Data::InstrumentData::Tuning::missingString)
                continue;

            // A string keeps the number of its row in the tuning, missing strings included; the board finds it by its
            // place among the strings made.
            const auto index = static_cast<int>(strings.size());
            // If row 0 is missing, the string of row 1 is made with row number 1 but gets index 0,
            // and pitchMap must hold that 0.
            auto& string = *strings.emplace_back(std::make_unique<FretboardString>(
                notes->getNote(Core::MusicTheory::pitchClassOf(openPitch)), openPitch, row, leftHanded));

            for (int fret = 0; fret < FretboardString::numCells; ++fret)
                pitchMap[string.getCell(fret).getPitch()].push_back({ index, fret });

            addAndMakeVisible(string);
        }
    }

    // The strings are new, so the view mode, the scale and the bounds that the old ones had must
    // all be given again.
    const auto mode = processor.getFretboardModel().getFretboardViewId();

    for (auto& string : strings)
        string->setViewMode(mode);

    applyScale(processor.getBrowse().getSelectedScale());
    resized();
    repaint();
}

void Fretboard::applyScale(const Core::MusicTheory::ScalePtr& scale)
{
    // Without a scale the cells keep the marks they have.
    if (scale == nullptr)
        return;

    const auto scalePitchClasses = Core::MusicTheory::pitchClassesOf(scale->getNotes());

    for (auto& string : strings)
        string->setScale(scale);

    forEachCell(
        [&](FretboardNote& cell)
        {
            const auto pitchClass = cell.getPitchClass();
            // The check for a negative class comes first, because the cast would turn it into a
            // huge index.
            cell.inScale = pitchClass >= 0 && scalePitchClasses.test(static_cast<std::size_t>(pitchClass));
        });

    repaint();
}

void Fretboard::selectedScaleChanged(const Core::MusicTheory::ScalePtr& scale)
{
    applyScale(scale);
}

void Fretboard::tuningChanged(const juce::Uuid& tuningUuid)
{
    setTuning(Core::Data::InstrumentData::getTuningId(tuningUuid));
}

void Fretboard::viewModeChanged(State::FretboardModel::FretboardDisplayMode mode)
{
    for (auto& string : strings)
        string->setViewMode(mode);
}

void Fretboard::leftHandedChanged(bool isLeftHanded)
{
    leftHanded = isLeftHanded;

    for (auto& string : strings)
        string->setLeftHanded(leftHanded);

    resized();
    repaint();
}

void Fretboard::resized()
{
    const auto innerHeight = std::max(getHeight() - 4, 0);
    // The height is shared out by maxStrings, not by the strings made. A tuning with missing
    // strings therefore keeps the usual row height, its strings close up towards the top and the
    // space below stays empty.
    const auto rowHeight = innerHeight / maxStrings;
    auto y = -1;
    auto remaining = innerHeight;

    for (auto& string : strings)
    {
        const auto height = std::min(remaining, rowHeight);
        string->setBounds(0, y, getWidth(), height);
        y += height;
        remaining -= height;
    }
}

void Fretboard::paint(juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto stripHeight = std::min(height, bottomStripHeight);

    // The panel's header reaches a little way down behind the board: the board covers it, as the keys do.
    g.fillAll(Palette::grey1F);
    g.setColour(Palette::grey35);
    g.fillRect(0, height - stripHeight, width, stripHeight);

    const auto spacing = (width - nutOffset) / numFrets;
    const auto lineHeight = std::max(height - fretLineInset, 0);

    // A left-handed neck runs the same sequence of lines from the right edge leftwards.
    const auto place = [&](int x, int thickness) { return leftHanded ? width - x - thickness : x; };
    const auto lineX = [&](int line) { return line == 0 ? 0 : nutOffset + (line - 1) * spacing; };

    g.setColour(Palette::whiteAt20);

    for (int line = 0; line <= numFrets + 1; ++line)
    {
        const auto thickness = line == 1 ? nutThickness : 1;
        g.fillRect(place(lineX(line), thickness), 1, thickness, lineHeight);
    }

    // The strip's half is a whole-number division: on a board 100 high the dots' middle is at 95 +
    // 5 / 2 = 97 and their top at 95.75.
    const auto dotY = static_cast<float>(height - stripHeight + stripHeight / 2) - dotSize / 2.0f;
    const auto halfSpacing = static_cast<float>((width - nutOffset) / (2 * numFrets));
    g.setColour(Palette::grey99.withAlpha(0.7f));

    for (const auto fret : inlayFrets)
    {
        const auto centre = leftHanded ? static_cast<float>(width - lineX(fret)) - halfSpacing
                                       : static_cast<float>(lineX(fret)) + halfSpacing;
        // The offsets give the left edge of each dot, so a single dot moves back by half its size
        // to sit on the centre.
        const auto offsets = fret == doubleInlayFret ? std::vector { -dotSize, dotSize } : std::vector { -dotSize / 2 };

        for (const auto offset : offsets)
            g.fillEllipse(centre + offset, dotY, dotSize, dotSize);
    }
}

int Fretboard::getNoteAtPosition(juce::Point<float> position) const
{
    const auto point = position.roundToInt();
    const auto width = getWidth();
    const auto height = getHeight();

    // A height below maxStrings would make the row height 0, and the next line divides by it.
    if (point.x < 0 || point.x > width || point.y < 0 || point.y > height || height < maxStrings)
        return -1;

    // The pixels left over by the division, and the bottom edge itself, would count as a row past
    // the last; the limit gives them to the last row.
    const auto row = juce::jlimit(0, maxStrings - 1, point.y / (height / maxStrings));
    const auto spacing = (width - nutOffset) / numFrets;

    if (spacing == 0)
        return -1;

    const auto openEdge = FretboardString::openCellWidth;
    int fret = 0;

    // With a spacing of 40, a point 85 to the right of nutOffset gives 85 / 40 + 1 = 3, matching
    // the lines that paint draws at 80 and 120. Pixels left over beyond the last line count as the
    // last fret. A left-handed board measures the same distance from its right edge.
    if (!leftHanded && point.x >= openEdge)
        fret = juce::jlimit(0, numFrets, (point.x - nutOffset) / spacing + 1);
    else if (leftHanded && point.x <= width - openEdge)
        fret = juce::jlimit(0, numFrets, (width - point.x - nutOffset) / spacing + 1);

    // Strings are packed from the top, so with missing strings the lower rows have none.
    if (row >= getNumStrings())
        return -1;

    return strings[static_cast<std::size_t>(row)]->getCell(fret).getPitch();
}

bool Fretboard::isHeldByAnotherSource(int pitch, int sourceIndex) const
{
    for (int source = 0; source < maxSources; ++source)
        if (source != sourceIndex && mouseDownNotes[static_cast<std::size_t>(source)] == pitch)
            return true;

    return false;
}

void Fretboard::releaseHeldNote(int sourceIndex)
{
    auto& held = mouseDownNotes[static_cast<std::size_t>(sourceIndex)];

    if (held < 0)
        return;

    // The slot is emptied as the pitch is taken, so a second release of the same source does
    // nothing. The note itself ends only with the last source that holds it.
    const auto pitch = std::exchange(held, -1);

    if (!isHeldByAnotherSource(pitch, sourceIndex))
        keyboardState.noteOff(midiChannel, pitch, velocity);
}

void Fretboard::updateNoteUnderMouse(juce::Point<float> position, bool isButtonDown, int sourceIndex)
{
    if (sourceIndex < 0 || sourceIndex >= maxSources)
        return;

    const auto index = static_cast<std::size_t>(sourceIndex);
    const auto pitch = getNoteAtPosition(position);

    if (const auto oldPitch = mouseOverNotes[index]; oldPitch != pitch)
    {
        // Stored before the call, because updateHoveredNotes searches this array to decide which
        // pitches are still hovered.
        mouseOverNotes[index] = pitch;
        updateHoveredNotes(oldPitch, pitch);
    }

    if (!isButtonDown)
    {
        releaseHeldNote(sourceIndex);
        return;
    }

    // Staying on the held note must not strike it again. This also covers a source that holds
    // nothing and is off the strings, where both are -1.
    if (pitch == mouseDownNotes[index])
        return;

    releaseHeldNote(sourceIndex);

    // A pitch that another source holds is not started twice. This source's slot stays empty, so
    // letting go here does not end the other's note.
    if (pitch < 0 || isHeldByAnotherSource(pitch, sourceIndex))
        return;

    // A note that is on for another reason is ended first, so that the press is heard as a new
    // start.
    if (keyboardState.isNoteOn(midiChannel, pitch))
        keyboardState.noteOff(midiChannel, pitch, velocity);

    keyboardState.noteOn(midiChannel, pitch, velocity);
    mouseDownNotes[index] = pitch;
}

void Fretboard::updateHoveredNotes(int oldPitch, int newPitch)
{
    for (const auto pitch : { oldPitch, newPitch })
    {
        // The old pitch stays hovered if another source is still over it. The lower limit also
        // rules out -1, which the search would otherwise find in any empty slot.
        const auto isHovered =
            pitch >= lowestHoverPitch && std::ranges::find(mouseOverNotes, pitch) != mouseOverNotes.end();

        forEachCellOf(pitch,
                      [&](FretboardNote& cell)
                      {
                          cell.hovered = isHovered;
                          cell.repaint();
                      });

        refreshPitchState(pitch);
    }
}

void Fretboard::refreshPitchState(int pitch)
{
    const auto isOn = pitch >= 0 && keyboardState.isNoteOn(midiChannel, pitch);

    forEachCellOf(pitch,
                  [&](FretboardNote& cell)
                  {
                      // Only a cell whose state changes is repainted, so scanning every pitch from
                      // the timer stays cheap.
                      if (std::exchange(cell.sounding, isOn) != isOn)
                          cell.repaint();
                  });
}

void Fretboard::mouseDown(const juce::MouseEvent& event)
{
    const auto pitch = getNoteAtPosition(event.position);

    if (pitch < 0)
        return;

    processor.getEditChordManager().toggleNote(pitch);
    updateNoteUnderMouse(event.position, true, event.source.getIndex());
    // Lets the timer keep following the pointer between mouse events until the button is let go.
    mouseHeld = true;
    repaint();
}

void Fretboard::mouseDrag(const juce::MouseEvent& event)
{
    // While a chord is edited, a press toggles one note: sliding on would play notes that the chord does not get.
    if (processor.getEditChordManager().isEditing() && event.mouseWasDraggedSinceMouseDown())
        return;

    updateNoteUnderMouse(event.position, true, event.source.getIndex());
}

void Fretboard::mouseUp(const juce::MouseEvent& event)
{
    updateNoteUnderMouse(event.position, false, event.source.getIndex());
    mouseHeld = false;
}

void Fretboard::mouseMove(const juce::MouseEvent& event)
{
    updateNoteUnderMouse(event.position, false, event.source.getIndex());
    mouseHeld = false;
}

void Fretboard::mouseEnter(const juce::MouseEvent& event)
{
    updateNoteUnderMouse(event.position, false, event.source.getIndex());
}

void Fretboard::mouseExit(const juce::MouseEvent& event)
{
    updateNoteUnderMouse(event.position, false, event.source.getIndex());
}

void Fretboard::visibilityChanged()
{
    // A hidden board has nothing to follow; when it shows again it catches up at once.
    if (isVisible())
    {
        keyboardStateChanged = true;
        startTimerHz(timerHz);
    }
    else
    {
        stopTimer();
    }
}

void Fretboard::parentHierarchyChanged()
{
    // Joining a parent does not by itself report a change of visibility, so the timer is brought
    // in line here as well.
    visibilityChanged();
}

void Fretboard::timerCallback()
{
    // The board may be visible inside a hidden parent. Returning before the flag is taken keeps it
    // set, so the change is picked up once the board shows.
    if (!isShowing())
        return;

    // The flag is cleared before the notes are read: a change flagged during the loop is then left
    // for the next tick instead of being lost.
    if (keyboardStateChanged.exchange(false))
        for (int pitch = 0; pitch <= highestWatchedPitch; ++pitch)
            refreshPitchState(pitch);

    // Left out while a chord is edited, for the reason given in mouseDrag: following the pointer
    // could play notes that the chord does not get.
    if (mouseHeld && !processor.getEditChordManager().isEditing())
        for (const auto& source : juce::Desktop::getInstance().getMouseSources())
            if (source.getComponentUnderMouse() == this)
                updateNoteUnderMouse(getLocalPoint(nullptr, source.getScreenPosition()), source.isDragging(),
                                     source.getIndex());

    refreshFromKeyMarks();
}

void Fretboard::refreshFromKeyMarks()
{
    const auto& marks = processor.getKeyboardStateManager();
    Core::MusicTheory::PitchClassSet shownPitchClasses {};

    // A marked key lights its pitch class over the whole neck: key 60 sets pitchClassShown on the
    // cells of 48 and 72 too, while shown is set only on those of 60 itself.
    for (int key = 0; key <= highestWatchedPitch; ++key)
        if (marks.isKeyOn(KeyLayer::hoveredChord, key) || marks.isKeyOn(KeyLayer::preview, key))
            shownPitchClasses.set(Core::MusicTheory::pitchClassIndex(key));

    auto changed = false;

    forEachCell(
        [&](FretboardNote& cell)
        {
            const auto pitch = cell.getPitch();

            if (pitch < 0)
                return;

            const auto pitchClassShown = shownPitchClasses.test(Core::MusicTheory::pitchClassIndex(pitch));
            const auto shown = marks.isKeyOn(KeyLayer::hoveredChord, pitch) || marks.isKeyOn(KeyLayer::preview, pitch);
            const auto sounding = marks.isKeyOn(KeyLayer::livePlayback, pitch)
                                  || marks.isKeyOn(KeyLayer::arrangementPlayback, pitch)
                                  || marks.isKeyOn(KeyLayer::held, pitch);

            // The exchange stands on the right of |=, which does not short-circuit, so each flag
            // is stored even when an earlier one has already changed. The value stored in sounding
            // replaces what refreshPitchState set earlier in the same tick.
            changed |= std::exchange(cell.pitchClassShown, pitchClassShown) != pitchClassShown;
            changed |= std::exchange(cell.shown, shown) != shown;
            changed |= std::exchange(cell.sounding, sounding) != sounding;
            cell.setInEditedChord(marks.isKeyInEditedChord(pitch));
        });

    // Many cells can change in one tick, so the board is repainted once as a whole, and not at all
    // when the marks are as before.
    if (changed)
        repaint();
}
} // namespace Orvanta::UI::Layout
