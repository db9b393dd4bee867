/*
 * Lays out two rings of key buttons, turns presses on them into onKeyPressed calls and plays
 * preview chords. The two button vectors are filled in pairs and share one index, which is the
 * note's index in NotesData and is compared with pitch classes in updateHighlights(); only
 * resized() turns it into a place on the ring. For a sounding key, selectKey() finds the triad,
 * insertChord() writes it into the processor's preview arrangement and starts it, and mouseUp()
 * stops it.
 */
#include "ui/layout/create/circle/CircleOfFifths.h"

#include "core/music_theory/Chord.h"
#include "core/music_theory/Note.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/NotesData.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/clips/Clip.h"
#include "playback/live/LivePlaybackEngine.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/browse/Browse.h"
#include "state/create/Create.h"
#include "ui/style/Palette.h"
#include "ui/utility/TooltipTexts.h"

#include <cmath>
#include <utility>

namespace Orvanta::UI::Components
{
namespace
{
using Core::Sequencer::ActionContext;
namespace MusicTheory = Core::MusicTheory;

constexpr int previewOctave = 2;
constexpr int ringSteps = 12;
// Seven and twelve share no factor, so fifth * k % 12 reaches each place on the ring exactly once
// for k from 0 to 11.
constexpr int fifth = 7;

/** The inner ring puts each minor key inside its relative major, a minor third above it. */
constexpr int relativeMajorOffset = 21;

constexpr float lineThickness = 0.5f;
const float outerDashes[] { 3.0f, 6.0f };
const float innerDashes[] { 2.0f, 4.0f };

// The angle runs clockwise from 12 o'clock, which is why resized() takes the sine for x and the
// negative cosine for y. Position 3 of 12 gives pi / 2, which is 3 o'clock.
float ringAngle(int position, int steps)
{
    return static_cast<float>(position) * juce::MathConstants<float>::twoPi / static_cast<float>(steps);
}

void strokeDashed(juce::Graphics& g, const juce::Path& path, const float (&dashes)[2])
{
    juce::Path dashed;
    // JUCE returns the dashes as an area to fill, so the line thickness is spent here and the
    // result is filled, not stroked. The two lengths alternate between drawn and left out: 3 on
    // and 6 off for the outer ring.
    juce::PathStrokeType(lineThickness).createDashedStroke(dashed, path, dashes, 2);
    g.fillPath(dashed);
}

/** From the centre up to 12 o'clock, then once round clockwise, as one line. */
juce::Path spokeAndRing(juce::Point<float> centre, float radius)
{
    juce::Path path;
    path.startNewSubPath(centre);
    // The last argument keeps the arc in the sub-path begun at the centre, so JUCE joins the two
    // with a line. That line is the 12 o'clock spoke, which the loop in paint() leaves out.
    path.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, false);
    return path;
}

// The remainder of a negative number is negative in C++, so twelve is added before the second
// remainder: -1 gives 11, and 61 gives 1. The root must not be null; the callers check it first.
int pitchClassOf(const MusicTheory::Scale& scale)
{
    return ((scale.getRoot()->getPitch() % ringSteps) + ringSteps) % ringSteps;
}
} // namespace

CircleOfFifths::CircleOfFifths(Plugin::PluginAudioProcessor& processorToUse, bool isDestinationMode)
    : processor(processorToUse), destinationMode(isDestinationMode), heldChord(processorToUse.getLivePlaybackEngine())
{
    const auto* notes = MusicTheory::NotesData::getInstance();

    for (int k = 0; k < notes->getNumNotes(); ++k)
        for (const auto minor : { false, true })
        {
            auto button = std::make_unique<CO5Button>(k, minor);
            // The wheel hears each button's mouse events through this, with the button as
            // eventComponent; mouseDown() and mouseUp() depend on it.
            button->addMouseListener(this, false);
            addAndMakeVisible(*button);
            (minor ? minorButtons : majorButtons).push_back(std::move(button));
        }

    // Both calls walk the button vectors, so they have to come after the loop that fills them.
    updateKeyNames();
    updateHighlights();
    setTooltip(Tooltips::Create::circleOfFifths);

    addAndMakeVisible(namingToggle);
    namingToggle.setTooltip(Tooltips::Create::accidentals);
    namingToggle.onClick = [this]
    {
        // JUCE calls the button's clicked() before onClick, so the state read here is already the
        // new one.
        const auto state = namingToggle.getState();
        naming = state == CO5MultiToggleButton::sharp  ? Naming::sharp
                 : state == CO5MultiToggleButton::flat ? Naming::flat
                                                       : Naming::mixed;
        updateKeyNames();
    };
}

CircleOfFifths::~CircleOfFifths()
{
    // The destructor's body runs before the members are destroyed, so the buttons still exist
    // here.
    for (auto* list : { &majorButtons, &minorButtons })
        for (auto& button : *list)
            button->removeMouseListener(this);
}

//======================================================================================================================
juce::String CircleOfFifths::getKeyName(const MusicTheory::Note& note, Naming mode)
{
    switch (mode)
    {
        case Naming::sharp:
            return note.getSharpName();
        case Naming::flat:
            return note.getFlatName();
        case Naming::mixed:
            break;
    }

    const auto& name = note.getName();

    // Mixed naming turns A# and D# into Bb and Eb, and below turns Ab, Db and Gb into G#, C# and
    // F#. Other names stay as they are.
    if (name.contains("A#") || name.contains("D#"))
        return note.getFlatName();

    if (name.contains("Ab") || name.contains("Db") || name.contains("Gb"))
        return note.getSharpName();

    return name;
}

void CircleOfFifths::updateKeyNames()
{
    const auto* notes = MusicTheory::NotesData::getInstance();

    for (size_t k = 0; k < majorButtons.size(); ++k)
    {
        const auto note = notes->getNote(static_cast<int>(k));

        // A missing note leaves both buttons of that index with the text they had.
        if (note == nullptr)
            continue;

        const auto name = getKeyName(*note, naming);
        majorButtons[k]->setButtonText(name);
        majorButtons[k]->setTooltip("Select " + name + " Major key.");
        minorButtons[k]->setButtonText(name + "m");
        minorButtons[k]->setTooltip("Select " + name + " Minor key.");
    }
}

//======================================================================================================================
void CircleOfFifths::resized()
{
    const auto bounds = getLocalBounds().toFloat();
    const auto cx = bounds.getCentreX();
    const auto cy = bounds.getCentreY();
    const auto steps = static_cast<int>(majorButtons.size());
    const auto half = static_cast<float>(centreToggleSize / 2);

    namingToggle.setBounds(static_cast<int>(cx - half), static_cast<int>(cy - half), centreToggleSize,
                           centreToggleSize);

    // With no buttons the remainders below would divide by zero.
    if (steps == 0)
        return;

    const auto place = [&](CO5Button& button, int position, float radius, int size)
    {
        const auto angle = ringAngle(position, steps);
        const auto offset = static_cast<float>(size / 2);
        // Half the size is taken off to get from the button's centre to its top left corner.
        button.setBounds(static_cast<int>(std::sin(angle) * radius + cx - offset),
                         static_cast<int>(cy - std::cos(angle) * radius - offset), size, size);
    };

    // Major key 7 lands on 49 % 12 = 1, one step clockwise from the top. Minor key 9 lands on (63
    // + 21) % 12 = 0, inside major key 0, because three semitones times seven is 21.
    for (int k = 0; k < steps; ++k)
    {
        place(*majorButtons[static_cast<size_t>(k)], (fifth * k) % steps, outerRadius, majorButtonSize);
        place(*minorButtons[static_cast<size_t>(k)], (fifth * k + relativeMajorOffset) % steps, innerRadius,
              minorButtonSize);
    }
}

void CircleOfFifths::paint(juce::Graphics& g)
{
    const auto centre = getLocalBounds().getCentre().toFloat();
    g.setColour(Style::Palette::whiteAt20);

    strokeDashed(g, spokeAndRing(centre, outerRadius), outerDashes);
    strokeDashed(g, spokeAndRing(centre, innerRadius), innerDashes);

    // Angles here are counted from 3 o'clock, hence the quarter turn taken off: i = 3 gives 0 and
    // points right. The count starts at 1 because the ring's path already holds the top spoke.
    for (int i = 1; i < ringSteps; ++i)
    {
        const auto angle =
            static_cast<float>(i) * juce::MathConstants<float>::pi / 6.0f - juce::MathConstants<float>::halfPi;
        juce::Path spoke;
        spoke.startNewSubPath(centre);
        spoke.lineTo(centre.x + std::cos(angle) * outerRadius, centre.y + std::sin(angle) * outerRadius);
        strokeDashed(g, spoke, outerDashes);
    }
}

//======================================================================================================================
void CircleOfFifths::mouseDown(const juce::MouseEvent& event)
{
    // The wheel's own presses arrive here too. Their eventComponent is the wheel, so the cast
    // gives null and they are ignored.
    const auto* button = dynamic_cast<CO5Button*>(event.eventComponent);

    if (button == nullptr || !onKeyPressed)
        return;

    // The flat flag is read from the text on the button, so it follows the naming toggle. The
    // search is case-sensitive: "Bbm" counts as flat, "Bm" does not.
    if (const auto note = MusicTheory::NotesData::getInstance()->getNote(button->getKeyIndex()))
        onKeyPressed(note, button->isMinor(), button->getButtonText().contains("b"));
}

void CircleOfFifths::mouseUp(const juce::MouseEvent& event)
{
    // JUCE sends the release to the component that was pressed, even if the pointer has left it,
    // so the chord ends wherever the mouse is let go.
    if (dynamic_cast<CO5Button*>(event.eventComponent) != nullptr)
        heldChord.stop();
}

void CircleOfFifths::selectKey(const MusicTheory::NotePtr& key, bool minor)
{
    if (key == nullptr)
        return;

    const auto chord = MusicTheory::ChordsData::getInstance()->getChord(key->getName(), minor ? "min" : "maj");

    if (chord == nullptr)
        return;

    // The octave has to be set before insertChord(), which writes the chord's pitches into the
    // clip.
    chord->setOctave(previewOctave);
    insertChord(chord);
}

void CircleOfFifths::insertChord(const MusicTheory::ChordPtr& chord)
{
    // With the sound off this returns before the preview is touched, so the last preview clip
    // stays in place.
    if (chord == nullptr || processor.getParameterManager().getValue(ParameterIds::circleOfFifthsSound) == 0.0f)
        return;

    const auto arrangement = processor.getCircleOfFifthsPreviewArrangement();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    if (track == nullptr)
        return;

    // A preview is no edit of the user's: it stays out of the undo history.
    const auto context = ActionContext::unrecorded();
    // The held preview plays from a clip of this arrangement, so it is stopped before the clips
    // are removed.
    heldChord.stop();

    for (const auto uid : track->getClipUidsSortedByStart())
    {
        track->detachClip(uid, context);
        arrangement->deleteClip(uid, context);
    }

    const auto uid = arrangement->createClip("Chord", true, context);
    const auto clip = arrangement->getClip(uid);

    if (clip == nullptr)
        return;

    if (auto* sequence = clip->getNoteSequence())
        sequence->setChordFromPitches(chord, context);

    // The length is converted from quarter notes to ticks: 4 quarter notes become 4 *
    // ticksPerQuarterNote. Playback starts last, when the clip has its notes and its place on the
    // track.
    track->attachClip(uid, 0.0, processor.getChordDurationInPpq() * Core::Sequencer::ticksPerQuarterNote,
                      context.withoutNotify());
    heldChord.start(arrangement->getUid(), uid);
}

//======================================================================================================================
void CircleOfFifths::updateHighlights()
{
    const auto& create = processor.getCreate();

    if (destinationMode)
    {
        const auto browseScale = processor.getBrowse().getSelectedScale();

        // The marks are cleared first, so the key of an earlier Browse scale does not stay marked
        // and at most one key is marked afterwards.
        for (auto* list : { &majorButtons, &minorButtons })
            for (auto& button : *list)
                button->setHighlighted(false);

        if (browseScale != nullptr && browseScale->getRoot() != nullptr)
        {
            const auto root = static_cast<size_t>(pitchClassOf(*browseScale));
            auto& buttons = browseScale->isMinor() ? minorButtons : majorButtons;

            if (root < buttons.size())
                buttons[root]->setHighlighted(true);
        }
    }

    const auto target = destinationMode ? create.getSelectedDestinationScale() : create.getSelectedScale();
    // Without a scale or root the value is -1, which equals no index, so the loop below turns
    // every key off.
    const auto root = target != nullptr && target->getRoot() != nullptr ? pitchClassOf(*target) : -1;
    const auto minor = target != nullptr && target->isMinor();

    for (size_t k = 0; k < majorButtons.size(); ++k)
    {
        const auto isRoot = static_cast<int>(k) == root;
        // No notification is sent, because this only shows the state and must not act like a
        // click.
        majorButtons[k]->setToggleState(isRoot && !minor, juce::dontSendNotification);
        minorButtons[k]->setToggleState(isRoot && minor, juce::dontSendNotification);
    }

    repaint();
}
} // namespace Orvanta::UI::Components
