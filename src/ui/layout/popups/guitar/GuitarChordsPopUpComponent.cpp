/*
 * Shows a scrolling row of guitar charts, one slot for each chord clip of the master track. Model
 * and scale callbacks end in `mainTrackChanged`, which schedules a rebuild while the pop-up is
 * visible; showing it rebuilds at once. A rebuild only lists the clips and sizes the slots, and
 * `makeChartsInView` creates charts near the view and destroys those far from it. The shape chosen
 * for a clip is kept in `positions` by clip uid, so it outlives its chart.
 */
#include "ui/layout/popups/guitar/GuitarChordsPopUpComponent.h"

#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/Chord.h"
#include "core/music_theory/ChordType.h"
#include "core/music_theory/Note.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/sequencer/clips/Chord.h"
#include "core/sequencer/clips/NoteSequence.h"
#include "plugin/PluginAudioProcessor.h"

namespace Orvanta::UI::Layout
{
namespace
{
constexpr int popUpWidth = 1114;
constexpr int popUpHeight = 281;
constexpr int viewportInset = 5;
constexpr int viewportTop = 24;
constexpr int viewportBottomMargin = 6;
constexpr int chartWidth = 82;
constexpr int chartHeight = 151;
constexpr int chartGap = 8;
constexpr int chartPitch = chartWidth + chartGap;
constexpr int stripTop = 24;

using Positions = Components::GuitarChordComponent::Positions;

/** The shapes of the chord, or when it has none those of the plain triad on its root. */
Positions shapesFor(const Core::Data::GuitarChordPositions& library, const Core::Sequencer::Chord& chord)
{
    const auto root = chord.getRootNote();
    const auto type = chord.getChordType();

    if (root == nullptr || type == nullptr)
        return {};

    // The exact chord type is tried first, so the triad stands in only when the library has no
    // shapes for it.
    if (auto shapes = library.getPositions(root->getUuid(), type->getUuid()); !shapes.empty())
        return shapes;

    // The triad follows the type's minor flag: a minor seventh chord on C without shapes falls
    // back to C "min", and a type that is not minor to "maj".
    const auto triad =
        Core::MusicTheory::ChordsData::getInstance()->getChord(root->getName(), type->isMinor() ? "min" : "maj");

    if (triad == nullptr || triad->getRoot() == nullptr || triad->getType() == nullptr)
        return {};

    return library.getPositions(triad->getRoot()->getUuid(), triad->getType()->getUuid());
}

// Limits the count to three grades: 0 and 1 stay as they are, and 4 outside notes give 2.
int scaleFitOf(const Core::Sequencer::Chord& chord)
{
    return std::clamp(chord.countNotesOutsideScale(), 0, 2);
}
} // namespace

GuitarChordsPopUpComponent::GuitarChordsPopUpComponent(Plugin::PluginAudioProcessor& owner)
    : PopUpComponent(owner), processor(owner)
{
    setModeless(true);
    setPanelSize(popUpWidth, popUpHeight);
    setTitle("Chord Charts");

    // The false keeps ownership of `strip` with this class; the viewport must not delete a member.
    viewport.setViewedComponent(&strip, false);
    viewport.onVisibleAreaChanged = [this](int, int) { makeChartsInView(); };
    addAndMakeVisible(viewport);

    processor.getBrowse().addListener(this);
    observeModel();
    // While the pop-up is hidden this only sets the flag, and the first build waits for
    // `visibilityChanged`.
    mainTrackChanged(true);
}

GuitarChordsPopUpComponent::~GuitarChordsPopUpComponent()
{
    processor.getBrowse().removeListener(this);
}

// Drops both observers before looking for new ones, so without an arrangement or a master track
// nothing stays observed.
void GuitarChordsPopUpComponent::observeModel()
{
    trackObserver.reset();
    arrangementObserver.reset();

    auto* arrangement = processor.getMainArrangement();

    if (arrangement == nullptr)
        return;

    if (const auto master = arrangement->getMasterTrack())
    {
        trackObserver.emplace(*this, *master);
        arrangementObserver.emplace(*this, *arrangement);
    }
}

// The request to forget adds up: once true, it stays true through later calls with false until a
// rebuild uses it, even if the pop-up is hidden meanwhile.
void GuitarChordsPopUpComponent::mainTrackChanged(bool forgetPositions)
{
    forgetPositionsWhenShown = forgetPositionsWhenShown || forgetPositions;

    if (!isVisible())
        return;

    rebuildWhenEditEnds.schedule(processor.getUndoManager());
}

// Visibility is asked again because the pop-up may have been hidden since `mainTrackChanged`
// asked. False is enough, as a wish to forget waits in the flag.
void GuitarChordsPopUpComponent::rebuildIfShowing()
{
    if (isVisible())
        rebuild(false);
}

void GuitarChordsPopUpComponent::rebuild(bool forgetPositions)
{
    const auto* arrangement = processor.getMainArrangement();
    const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    // Leaving here keeps the old charts and the flag, so a wish to forget is not lost.
    if (master == nullptr)
        return;

    // The exchange must stand first: after a true `forgetPositions` the short circuit would skip
    // it and leave the flag set for the next rebuild.
    if (std::exchange(forgetPositionsWhenShown, false) || forgetPositions)
        positions.clear();

    // This rebuild reads the current clips, so one still scheduled has nothing to add.
    rebuildWhenEditEnds.cancel();
    ++numRebuilds;

    strip.removeAllChildren();
    charts.clear();
    chordClips.clear();
    // The old range must go with the old charts, or `makeChartsInView` would use it to index the
    // new vector, which may be shorter.
    madeCharts = {};

    for (const auto uid : master->getClipUidsSortedByStart())
        if (isChordClip(uid))
            chordClips.push_back(uid);

    // The slots start out null and run parallel to `chordClips`: the same index means the same
    // clip in both.
    charts.resize(chordClips.size());
    layOutCharts();
}

bool GuitarChordsPopUpComponent::isChordClip(Uid clipUid) const
{
    const auto* sequence = processor.getMainArrangement()->getNoteSequence(clipUid);
    return sequence != nullptr && sequence->isChord() && sequence->getChord() != nullptr;
}

// Returns null when the clip is no longer a chord. That is checked again here because a scroll can
// ask for a chart long after `rebuild` listed the clip.
std::unique_ptr<Components::GuitarChordComponent> GuitarChordsPopUpComponent::makeChart(Uid clipUid)
{
    if (!isChordClip(clipUid))
        return nullptr;

    const auto* sequence = processor.getMainArrangement()->getNoteSequence(clipUid);

    const auto& chord = *sequence->getChord();
    const auto& library = processor.getChordSetLibrary().getGuitarPositions();
    auto shapes = shapesFor(library, chord);
    // The count is taken before `shapes` is moved into the chart.
    const auto numShapes = static_cast<int>(shapes.size());

    auto chart = std::make_unique<Components::GuitarChordComponent>(library.getInstrumentData(), std::move(shapes),
                                                                    chord.getDisplayName(), clipUid);
    chart->setScaleFit(scaleFitOf(chord));

    // A clip whose chord has changed since may have fewer shapes than the one that was chosen.
    if (const auto stored = positions.find(clipUid); stored != positions.end())
        chart->setPositionIndex(stored->second < numShapes ? stored->second : 0);

    // Set after the index is restored, so a fallback to 0 does not overwrite the stored choice.
    chart->onPositionChanged =
        [safeThis = SafePointer(this)](int index, unsigned uid, Components::GuitarChordComponent&)
    {
        if (safeThis != nullptr)
            safeThis->positions[uid] = index;
    };

    return chart;
}

void GuitarChordsPopUpComponent::unload()
{
    trackObserver.reset();
    arrangementObserver.reset();
}

// Observes the model anew and asks for a rebuild that keeps the chosen shapes.
void GuitarChordsPopUpComponent::load()
{
    observeModel();
    mainTrackChanged(false);
}

// Changes made while hidden scheduled no rebuild, so the charts are rebuilt each time the pop-up
// is shown.
void GuitarChordsPopUpComponent::visibilityChanged()
{
    if (!isVisible())
        return;

    rebuild(false);
    observeModel();
}

void GuitarChordsPopUpComponent::resized()
{
    PopUpComponent::resized();

    const auto content = getContentArea().toNearestInt();
    viewport.setBounds(content.getX() + viewportInset, content.getY() + viewportTop,
                       std::max(content.getWidth() - 2 * viewportInset, 0),
                       std::max(content.getHeight() - viewportTop - viewportBottomMargin, 0));
    layOutCharts();
}

void GuitarChordsPopUpComponent::layOutCharts()
{
    const auto count = static_cast<int>(charts.size());

    if (count == 0)
        return;

    // The last chart has no gap after it: three charts take 3 * 90 - 8 = 262.
    strip.setBounds(0, stripTop, count * chartPitch - chartGap, chartHeight);
    makeChartsInView();
}

void GuitarChordsPopUpComponent::makeChartsInView()
{
    // A view's width on either side, so that a scroll finds its charts made; before the first layout, the pop-up's.
    const auto view = viewport.getViewArea();
    const auto margin = std::max(view.getWidth(), popUpWidth);
    const auto count = static_cast<int>(charts.size());
    // `last` is exclusive, and clamping it to at least `first` keeps the range from turning inside
    // out. A view from 1800 to 2904 has a margin of 1114, so with 100 charts `first` is 686 / 90 =
    // 7 and `last` is 4018 / 90 + 1 = 45.
    const auto first = std::clamp((view.getX() - margin) / chartPitch, 0, count);
    const auto last = std::clamp((view.getRight() + margin) / chartPitch + 1, first, count);

    // Only the range made last time can hold charts, so the other slots need no look.
    for (auto index = madeCharts.getStart(); index < madeCharts.getEnd(); ++index)
        if (index < first || index >= last)
            if (auto& chart = charts[static_cast<size_t>(index)]; chart != nullptr)
            {
                strip.removeChildComponent(chart.get());
                chart.reset();
            }

    for (auto index = first; index < last; ++index)
    {
        auto& chart = charts[static_cast<size_t>(index)];

        // A slot whose clip gives no chart stays null and is tried again on the next call.
        if (chart == nullptr && (chart = makeChart(chordClips[static_cast<size_t>(index)])) != nullptr)
            strip.addAndMakeVisible(*chart);

        if (chart != nullptr)
            chart->setBounds(index * chartPitch, 0, chartWidth, chartHeight);
    }

    madeCharts = { first, last };
}

void GuitarChordsPopUpComponent::onClipAttached(Track&, Uid)
{
    // False keeps the shapes the user picked, as in the other clip, track and arrangement
    // callbacks.
    mainTrackChanged(false);
}

void GuitarChordsPopUpComponent::onClipDetached(Track&, Uid)
{
    mainTrackChanged(false);
}

void GuitarChordsPopUpComponent::onClipMoved(Track&, Uid)
{
    mainTrackChanged(false);
}

void GuitarChordsPopUpComponent::onClipChanged(Track&, Uid)
{
    mainTrackChanged(false);
}

void GuitarChordsPopUpComponent::onClipAdded(Arrangement&, Uid)
{
    mainTrackChanged(false);
}

void GuitarChordsPopUpComponent::onClipRemoved(Arrangement&, const std::shared_ptr<Core::Sequencer::Clip>& clip)
{
    if (clip != nullptr)
        mainTrackChanged(false);
}

void GuitarChordsPopUpComponent::onTrackAdded(Arrangement&, Uid)
{
    mainTrackChanged(false);
}

void GuitarChordsPopUpComponent::onTrackDeleted(Arrangement&, const std::shared_ptr<Track>& track)
{
    if (track != nullptr)
        mainTrackChanged(false);
}

void GuitarChordsPopUpComponent::onArrangementDeserialized(Arrangement&)
{
    mainTrackChanged(false);
}

// A new scale drops the chosen shapes as well, unlike edits to the track; if the pop-up is hidden,
// that happens when it is next rebuilt.
void GuitarChordsPopUpComponent::selectedScaleChanged(const State::Browse::ScalePtr&)
{
    mainTrackChanged(true);
}
} // namespace Orvanta::UI::Layout
