/*
 * Wires three inputs to the rows and the playback engine: a key picked on the wheel sets the
 * model's scale, typed text starts a delayed chord search, and a selected chord gets modifier
 * controls and fresh suggestions. A selection change first rebuilds the controls in
 * linkChordModifiers() and then sets their state and range in handleChordEdit(), so that order
 * matters. The observed note sequence calls back when its transforms or its chord change, and
 * those callbacks go through the same two methods. Strips, controls and the arrangement manager
 * can each be absent, so they are tested for null before use.
 */
#include "ui/layout/create/circle/CircleFifthsComponent.h"

#include "core/music_theory/Chord.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/clips/Chord.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/Transform.h"
#include "playback/live/LivePlaybackEngine.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/create/Create.h"
#include "state/create/CreateArrangementManager.h"
#include "ui/layout/create/rows/ToolStyle.h"
#include "ui/style/Palette.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace
{
using Core::Sequencer::TransformType;

constexpr int searchOctave = 2;
constexpr int circleOfFifthsPage = 0;
constexpr int createPage = 1;
constexpr float disabledAlpha = 0.5f;

// The order must match the Modifier enum, whose values index modifierControls and modifierLabels.
// The titles, both bounds arrays and the tooltips follow the same order.
constexpr std::array modifierTypes { TransformType::inversion, TransformType::semitones, TransformType::octaves };
const std::array<juce::String, 3> modifierTitles { "Inversion", "Semitones", "Octaves" };
const std::array<juce::String, 2> stripTitleTexts { "Chord Suggestions", "Circle Of Fifths Chords" };
// Strip i is built from entry i, while getStrip() indexes the strips by the Row value itself, so
// each entry must stand at the position of its own enum value.
constexpr std::array stripRows { CircleFifthsComponent::Row::suggestions, CircleFifthsComponent::Row::circleOfFifths,
                                 CircleFifthsComponent::Row::searchResults };

/** Where the children sit, before the content offset moves them down. */
struct Bounds
{
    int x, y, width, height;
};

constexpr Bounds wheelBounds { 60, 96, 306, 306 };
constexpr Bounds soundToggleBounds { 197, 417, 32, 32 };
constexpr std::array<Bounds, 3> modifierLabelBounds { Bounds { 418, 26, 73, 29 }, Bounds { 589, 26, 81, 29 },
                                                      Bounds { 768, 26, 68, 29 } };
constexpr std::array<Bounds, 3> modifierControlBounds { Bounds { 489, 29, 86, 24 }, Bounds { 668, 29, 86, 24 },
                                                        Bounds { 834, 29, 86, 24 } };
constexpr std::array<Bounds, 2> stripTitleBounds { Bounds { 416, 83, 130, 29 }, Bounds { 416, 176, 151, 29 } };
constexpr Bounds searchFieldBounds { 426, 279, 170, 28 };
constexpr int stripX = 426;
// Taken from the whole width, not from the space right of stripX: a tool 1200 wide gives strips of
// 1200 - 549 = 651, which end at 426 + 651 = 1077 and leave 123 free on the right.
constexpr int stripRightInset = 549;
constexpr int stripHeight = 60;
// Each strip starts just under what heads it: the titles end at 83 + 29 = 112 and 176 + 29 = 205,
// and the search field, which heads the third strip, ends at 279 + 28 = 307.
constexpr std::array stripY { 114, 207, 319 };

Components::IconImages soundIcon()
{
    using namespace Resources::Artwork;
    return Components::makeIconImages(32, 32, sound_on_icon_png, sound_on_icon_pngSize, sound_off_icon_png,
                                      sound_off_icon_pngSize);
}

juce::Rectangle<int> place(const Bounds& bounds, int offset)
{
    return { bounds.x, bounds.y + offset, bounds.width, bounds.height };
}

/** The first parameter of the transform that is its own, not one that every transform has. */
std::shared_ptr<Core::Parameters::IAttachment> ownAttachmentOf(const Core::Sequencer::Transform& transform)
{
    using Keys = Core::Sequencer::Transform::Keys;

    // The first match in list order wins. With no match the result is null, and
    // linkChordModifiers() then leaves that modifier without a control.
    for (const auto& attachment : transform.getAttachments())
        if (attachment != nullptr)
            if (const auto& id = attachment->getParamData().id; id != Keys::bypass && id != Keys::detachedClip)
                return attachment;

    return nullptr;
}
} // namespace

CircleFifthsComponent::CircleFifthsComponent(Plugin::PluginAudioProcessor& processorToUse,
                                             Utility::ClipSelection* clipSelection)
    : processor(processorToUse),
      selection(clipSelection),
      wheel(processorToUse, false),
      soundToggle(soundIcon()),
      searchField("Search chord ...")
{
    const auto rows = processor.getCreateArrangementManager();

    for (size_t index = 0; index < strips.size(); ++index)
    {
        // The manager hands out a weak reference, so the row is locked here and may turn out to be
        // gone.
        const auto arrangement = rows != nullptr ? rows->getCircleOfFifthsTrack(stripRows[index]).lock() : nullptr;
        const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

        // A row without a master track leaves its slot null instead of shifting the later strips,
        // which keeps index and Row in step.
        if (track == nullptr)
            continue;

        strips[index] = std::make_unique<Components::CircleFifthsTrackViewComponent>(processor, track, selection);
        strips[index]->setLengthLimited(true);
    }

    if (selection != nullptr)
        selectionObserver.emplace(*this, *selection);

    for (size_t index = 0; index < modifierLabels.size(); ++index)
        CreateRows::addRowLabel(*this, modifierLabels[index], modifierTitles[index]);

    // No control exists yet, so this hides all three modifier titles until a chord is selected.
    showModifierLabels();

    for (size_t index = 0; index < stripTitles.size(); ++index)
        CreateRows::addRowLabel(*this, stripTitles[index], stripTitleTexts[index]);

    for (auto& strip : strips)
        if (strip != nullptr)
        {
            strip->setScrollbarMarginEnabled(false);
            addAndMakeVisible(*strip);
        }

    addAndMakeVisible(searchField);
    searchField.addListener(this);
    searchField.setTooltip(Tooltips::Create::chordSearch);

    addAndMakeVisible(wheel);
    wheel.onKeyPressed = [this](const auto& key, bool minor, bool flat) { keyChosen(key, minor, flat); };

    addAndMakeVisible(soundToggle);
    soundToggle.setTooltip(Tooltips::Create::preview);
    // Declared after soundToggle in the class, so the attachment is destroyed before the button it
    // refers to.
    soundAttachment = std::make_unique<Core::Parameters::ButtonAttachment>(
        processor.getParameterManager(), ParameterIds::circleOfFifthsSound, soundToggle);
}

CircleFifthsComponent::~CircleFifthsComponent()
{
    // The members are still alive while this body runs, so the field can drop its pointer to this
    // listener before either of them goes.
    searchField.removeListener(this);
    stopTimer();
}

void CircleFifthsComponent::setContentOffset(int offset)
{
    // The offset is absolute, not added to the last one: setting 40 twice moves the children by
    // 40, not 80. The component's own size stays the same, so the layout has to be run by hand.
    contentOffset = offset;
    resized();
}

Components::ArrowComboComponent* CircleFifthsComponent::getModifierControl(Modifier modifier) const
{
    return modifierControls[static_cast<size_t>(modifier)].get();
}

Components::CircleFifthsTrackViewComponent* CircleFifthsComponent::getStrip(Row row) const
{
    return strips[static_cast<size_t>(row)].get();
}

//======================================================================================================================
void CircleFifthsComponent::paint(juce::Graphics& g)
{
    CreateRows::paintToolBackground(g, *this);
}

void CircleFifthsComponent::resized()
{
    const auto o = contentOffset;
    wheel.setBounds(place(wheelBounds, o));
    soundToggle.setBounds(place(soundToggleBounds, o));

    for (size_t index = 0; index < modifierLabels.size(); ++index)
    {
        modifierLabels[index].setBounds(place(modifierLabelBounds[index], o));

        // The controls come and go with the selection, so linkChordModifiers() calls resized()
        // again to place the new ones.
        if (modifierControls[index] != nullptr)
            modifierControls[index]->setBounds(place(modifierControlBounds[index], o));
    }

    for (size_t index = 0; index < stripTitles.size(); ++index)
        stripTitles[index].setBounds(place(stripTitleBounds[index], o));

    searchField.setBounds(place(searchFieldBounds, o));

    // Below a width of 549 the subtraction turns negative; the strips then get zero width.
    for (size_t index = 0; index < strips.size(); ++index)
        if (strips[index] != nullptr)
            strips[index]->setBounds(stripX, stripY[index] + o, std::max(0, getWidth() - stripRightInset), stripHeight);
}

//======================================================================================================================
void CircleFifthsComponent::keyChosen(const Core::MusicTheory::NotePtr& key, bool minor, bool)
{
    wheel.selectKey(key, minor);

    // The scale is the same whichever way its root is spelled; the rows spell it as the scale does.
    processor.getCreate().setSelectedCO5Scale(key, minor ? State::Create::Mode::minor : State::Create::Mode::major);
    wheel.updateHighlights();
}

void CircleFifthsComponent::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor != &searchField)
        return;

    // The text is kept for timerCallback(), and each edit restarts the wait. Edits at 0, 200 and
    // 400 ms therefore lead to a single search, at about 700 ms.
    searchText = searchField.getText();
    stopTimer();
    startTimer(searchDelayMs);
}

void CircleFifthsComponent::timerCallback()
{
    // A juce::Timer repeats until stopped, so this makes it fire once per pause in typing.
    stopTimer();
    auto found =
        Core::MusicTheory::ChordsData::getInstance()->searchChords(searchText, maximumSearchResults, searchOctave);

    if (const auto rows = processor.getCreateArrangementManager())
        rows->updateSearchResultsCO5(std::move(found));
}

//======================================================================================================================
bool CircleFifthsComponent::isShownTool() const
{
    // Both values must match: the Create page has to be the current tab and the circle of fifths
    // its chosen tool. Selection and chord callbacks use this to stay idle while another tool is
    // in front.
    const auto& parameters = processor.getParameterManager();
    return static_cast<int>(parameters.getValue(ParameterIds::mainTabs)) == createPage
           && parameters.getValue(ParameterIds::createMode) == static_cast<float>(circleOfFifthsPage);
}

bool CircleFifthsComponent::isSoundOn() const
{
    return processor.getParameterManager().getValue(ParameterIds::circleOfFifthsSound) != 0.0f;
}

std::shared_ptr<Core::Sequencer::Clip> CircleFifthsComponent::getOnlySelectedClip() const
{
    // Several selected clips give null just as none does, so callers act on an unambiguous chord
    // or not at all.
    if (selection == nullptr || selection->size() != 1)
        return nullptr;

    return *selection->begin();
}

void CircleFifthsComponent::playAsWritten(const Clip& clip) const
{
    processor.getLivePlaybackEngine().playClip(clip.getArrangement().getUid(), clip.getUid(), true);
}

void CircleFifthsComponent::onSelectedItemsChanged(const std::shared_ptr<Clip>& item, bool selected)
{
    if (item == nullptr || selection == nullptr || !isShownTool())
        return;

    // The controls must exist before handleChordEdit() runs, since it enables them and sets the
    // inversion range. A deselection stops after this step, having rebuilt or removed the controls
    // for what is still selected.
    linkChordModifiers(selection->getItems(), true);

    if (selected)
        handleChordEdit(item);
}

void CircleFifthsComponent::linkChordModifiers(const ClipSet& clips, bool observe)
{
    // While this is set, onTransformsReapplied() returns at once, so reapplied transforms during
    // the rebuild do not sound the chord. The old value comes back on every way out.
    const juce::ScopedValueSetter<bool> linkingNow(linking, true);

    for (auto& control : modifierControls)
        if (control != nullptr)
        {
            removeChildComponent(control.get());
            control.reset();
        }

    // Stays null unless exactly one clip is selected; the old controls are already gone by then,
    // so the titles end up hidden.
    auto* sequence = clips.size() == 1 ? (*clips.begin())->getNoteSequence() : nullptr;

    if (sequence != nullptr)
    {
        for (size_t index = 0; index < modifierTypes.size(); ++index)
        {
            const auto transform =
                sequence->getTransformOfType(modifierTypes[index], Core::Sequencer::TransformScope::nonGlobal).lock();
            const auto attachment = transform != nullptr ? ownAttachmentOf(*transform) : nullptr;

            // A missing transform or parameter costs only this one control, but handleChordEdit()
            // then leaves the others as they are.
            if (attachment == nullptr)
                continue;

            auto& control = modifierControls[index];
            control = std::make_unique<Components::ArrowComboComponent>(attachment);
            addAndMakeVisible(*control);
            // The clip is looked up when the value changes, not captured, so the callback neither
            // keeps a clip alive nor plays one that is no longer selected.
            control->onValueChange = [this]
            {
                if (!isSoundOn())
                    return;

                if (const auto clip = getOnlySelectedClip())
                    playAsWritten(*clip);
            };
        }

        // onTransformListChanged() passes false because it is itself called by the observed
        // sequence: replacing the observer there would alter the registration in the middle of its
        // own notification.
        if (observe)
        {
            sequenceObserver.reset();
            sequenceObserver.emplace(*this, *sequence);
        }

        const std::array<const juce::String*, 3> tips { &Tooltips::Create::invert, &Tooltips::Create::semitone,
                                                        &Tooltips::Create::octave };

        for (size_t index = 0; index < modifierControls.size(); ++index)
            if (modifierControls[index] != nullptr)
                modifierControls[index]->setTooltip(*tips[index]);
    }

    showModifierLabels();
    // New controls have no bounds until this places them.
    resized();
}

// A title names its control: with several chords selected, or none, there is nothing under it.
void CircleFifthsComponent::showModifierLabels()
{
    for (size_t index = 0; index < modifierLabels.size(); ++index)
        modifierLabels[index].setVisible(modifierControls[index] != nullptr);
}

void CircleFifthsComponent::setModifiersEnabled(bool enabled)
{
    for (auto& control : modifierControls)
        if (control != nullptr)
        {
            control->setEnabled(enabled);
            control->setAlpha(enabled ? 1.0f : disabledAlpha);
            control->repaint();
        }
}

void CircleFifthsComponent::handleChordEdit(const std::shared_ptr<Clip>& clip)
{
    if (selection == nullptr || selection->empty() || clip == nullptr)
        return;

    // Checked before the controls are, so the warning can also appear when several chords are
    // selected and no control exists.
    if (processor.getParameterManager().getValue(ParameterIds::globalVoiceGroupingPower) > 0.5f)
    {
        setModifiersEnabled(false);

        // One warning per spell of voice grouping: the flag stays set through further selections
        // and is cleared by the next call that finds grouping off.
        if (!alertShown && processor.showWarning)
            processor.showWarning("Voice Grouping Enabled", "Chords cannot be edited with Voice Grouping enabled. "
                                                            "Please turn off Voice Grouping to edit chords.");

        alertShown = true;
        return;
    }

    alertShown = false;

    // All three controls are needed from here on; the inversion control is dereferenced below
    // without another test.
    for (const auto& control : modifierControls)
        if (control == nullptr)
            return;

    // Of several selected chords only the first in the selection's own order is edited.
    if (*selection->begin() != clip)
        return;

    // A chord from any other arrangement keeps its controls visible but dimmed, and the
    // suggestions stay as they were.
    if (!processor.isSectionCArrangement(clip->getArrangement().getUid()))
    {
        setModifiersEnabled(false);
        return;
    }

    setModifiersEnabled(true);
    const auto* sequence = clip->getNoteSequence();
    const auto held = sequence != nullptr ? sequence->getChord() : nullptr;
    const auto chord = held != nullptr ? held->getChord(true) : nullptr;

    if (chord == nullptr)
        return;

    // A single note has no inversion to choose, and a control's two ends must differ.
    auto& inversion = *modifierControls[static_cast<size_t>(Modifier::inversion)];
    // Three pitches give -2 to 2, four give -3 to 3. One pitch would give 0 to 0, so the control
    // is switched off again after setModifiersEnabled(true) above.
    if (const auto notes = static_cast<int>(chord->getMidiPitches().size()); notes > 1)
        inversion.setRange(-(notes - 1), notes - 1, 1.0);
    else if (notes == 1)
    {
        inversion.setEnabled(false);
        inversion.setAlpha(disabledAlpha);
    }

    // Compares the chord object, not its notes, so repeated callbacks for one chord do not refill
    // the row. The weak pointer does not keep the chord alive, and an expired one never equals the
    // non-null chord here.
    if (lastSuggestedChord.lock() == chord)
        return;

    lastSuggestedChord = chord;

    if (const auto rows = processor.getCreateArrangementManager())
        rows->setSuggestionsForChord(chord);
}

//======================================================================================================================
void CircleFifthsComponent::onTransformListChanged(Core::Sequencer::NoteSequence&)
{
    // The controls are bound to parameters of the transforms that were in the list before, so they
    // are built anew.
    if (selection != nullptr)
        linkChordModifiers(selection->getItems(), false);
}

void CircleFifthsComponent::onTransformsReapplied(Core::Sequencer::NoteSequence&)
{
    if (linking || !isSoundOn() || !isShowing())
        return;

    const auto clip = getOnlySelectedClip();
    const auto rows = processor.getCreateArrangementManager();

    if (clip == nullptr || rows == nullptr)
        return;

    // Compares arrangement identity: only a selected chord that lives in the picked key's own row
    // is sounded here. Value changes made through a control are sounded by its onValueChange
    // instead.
    if (const auto keyChords = rows->getCircleOfFifthsTrack(Row::circleOfFifths).lock();
        keyChords != nullptr && &clip->getArrangement() == keyChords.get())
        playAsWritten(*clip);
}

void CircleFifthsComponent::onTransformedChordChanged(Core::Sequencer::NoteSequence&)
{
    if (!isShownTool())
        return;

    // Brings the inversion range and the suggestions up to date with the new chord; going from
    // three notes to four, for instance, widens the range from -2..2 to -3..3.
    if (const auto clip = getOnlySelectedClip())
        handleChordEdit(clip);
}
} // namespace Orvanta::UI::Layout
