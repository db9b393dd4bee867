/*
 * Stacks one TrackHeader per track and takes track drags that change their order. While a drag
 * moves, findTargetAt() turns the pointer's height into the uid of the track to insert behind;
 * getDropIndicatorBounds() turns that uid back into a line, and trackDropped() hands it to the
 * main arrangement. The master track's uid stands for the place above the first header.
 */
#include "ui/layout/arrange/timeline/TrackHeaderList.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Layout
{
namespace
{
using Core::Sequencer::ActionContext;
using Core::Sequencer::UndoManager;

// A pointer this close below a header's top still counts as above it.
constexpr float thresholdShare = 0.2f;
// In pixels. A header 55 high gives 0.2 * 55 = 11 and one 68 high gives 13.6, so the cap takes
// effect only above a height of 75.
constexpr int maximumThreshold = 15;
constexpr int indicatorThickness = 4;
} // namespace

TrackHeaderList::TrackHeaderList(Plugin::PluginAudioProcessor& processorToUse, const std::list<TrackPtr>& tracks,
                                 Utility::SelectedItem<TrackPtr>* trackSelectionToUse,
                                 Utility::HoveredItem<TrackPtr>* trackHoverToUse,
                                 Utility::ClipSelection* clipSelectionToUse)
    : processor(processorToUse),
      trackSelection(trackSelectionToUse),
      trackHover(trackHoverToUse),
      clipSelection(clipSelectionToUse)
{
    setTracks(tracks);
}

TrackHeaderList::~TrackHeaderList()
{
    // Detaches the headers while they are still alive; the headers member destroys them
    // afterwards.
    removeAllChildren();
}

void TrackHeaderList::setTracks(const std::list<TrackPtr>& tracks)
{
    // The component does not own its children, so they are detached before the list that owns them
    // is cleared. Pointers got from getHeader() are invalid from here on.
    removeAllChildren();
    headers.clear();

    for (const auto& track : tracks)
    {
        auto header = std::make_unique<TrackHeader>(processor, track, trackSelection, trackHover, clipSelection);
        addAndMakeVisible(*header);
        headers.push_back(std::move(header));
    }

    // Called directly, because new children have no bounds yet and the list's own size may not
    // change.
    resized();
}

TrackHeader* TrackHeaderList::getHeader(int index) const
{
    if (index < 0 || index >= getNumHeaders())
        return nullptr;

    return std::next(headers.begin(), index)->get();
}

int TrackHeaderList::heightOf(const TrackHeader& header)
{
    const auto track = header.getTrack();
    // A header whose track is gone keeps the normal height.
    return track != nullptr && track->isMaster() ? masterHeaderHeight : headerHeight;
}

void TrackHeaderList::resized()
{
    auto area = getLocalBounds();

    for (const auto& header : headers)
        header->setBounds(area.removeFromTop(heightOf(*header)));
}

//======================================================================================================================
bool TrackHeaderList::isInterestedInTrack(const TrackPtr& track)
{
    const auto main = processor.getMainArrangement();
    // Takes only tracks of the main arrangement, and never a master track, which keeps its place.
    return track != nullptr && !track->isMaster() && main != nullptr && &track->getArrangement() == main;
}

std::shared_ptr<Core::Sequencer::Arrangement> TrackHeaderList::findArrangement(Uid arrangementId)
{
    return processor.getProject().getArrangement(arrangementId);
}

// Walks down the headers and keeps the last one whose threshold the pointer has passed. With two
// headers 55 high the thresholds lie at 11 and 66: y 8 gives the master track, 30 and 60 the first
// track, 70 and anything below the second.
std::optional<TrackHeaderList::Uid> TrackHeaderList::findTargetAt(int y) const
{
    std::optional<Uid> candidate;
    auto top = 0;

    for (const auto& header : headers)
    {
        const auto track = header->getTrack();

        if (track == nullptr)
            continue;

        const auto height = heightOf(*header);
        const auto threshold = std::min(thresholdShare * static_cast<float>(height), float { maximumThreshold });

        if (static_cast<float>(y) < static_cast<float>(top) + threshold)
            break;

        candidate = track->getUid();
        top += height;
    }

    if (candidate.has_value())
        return candidate;

    // Above the first threshold, or without headers, the drop goes right behind the master track.
    // Without a master track there is no target.
    const auto main = processor.getMainArrangement();
    const auto master = main != nullptr ? main->getMasterTrack() : nullptr;
    return master != nullptr ? std::optional<Uid>(master->getUid()) : std::nullopt;
}

void TrackHeaderList::trackDragEnter(const TrackPtr& track, juce::Point<int> localPosition)
{
    dragging = true;
    // Kept weakly, so a drag does not keep a deleted track alive.
    draggedTrack = track;
    trackDragMove(track, localPosition);
}

void TrackHeaderList::trackDragMove(const TrackPtr&, juce::Point<int> localPosition)
{
    // Repaints only when the target changes, not for every pointer movement.
    if (const auto found = findTargetAt(localPosition.y); found != target)
    {
        target = found;
        repaint();
    }
}

void TrackHeaderList::trackDragExit(const TrackPtr&, juce::Point<int>)
{
    clearDragState();
    repaint();
}

void TrackHeaderList::trackDropped(const TrackPtr&, juce::Point<int>)
{
    // Works from the track stored on entry and the target of the last move; its own arguments are
    // unused.
    const auto dragged = draggedTrack.lock();

    if (dragged == nullptr || !target.has_value())
        return;

    // A track dropped behind itself stays where it is, and no undo transaction is opened.
    if (*target != dragged->getUid())
    {
        if (const auto main = processor.getMainArrangement())
        {
            const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "Reorder Track");
            main->reorderTrack(dragged, *target, ActionContext::userEdit());
        }
    }

    clearDragState();
    repaint();
}

void TrackHeaderList::clearDragState()
{
    dragging = false;
    target.reset();
    draggedTrack.reset();
}

//======================================================================================================================
juce::Rectangle<int> TrackHeaderList::getDropIndicatorBounds() const
{
    if (!dragging || !target.has_value())
        return {};

    const auto main = processor.getMainArrangement();
    const auto master = main != nullptr ? main->getMasterTrack() : nullptr;

    // The master track has no place among these headers, so its line is centred on the top edge,
    // at y -2 with a thickness of 4.
    if (master != nullptr && master->getUid() == *target)
        return { 0, -indicatorThickness / 2, getWidth(), indicatorThickness };

    auto top = 0;

    for (const auto& header : headers)
    {
        const auto height = heightOf(*header);
        const auto track = header->getTrack();

        // Centred on the target's lower edge: behind a first header 55 high the line covers y 53
        // to 57.
        if (track != nullptr && track->getUid() == *target)
            return { 0, top + height - indicatorThickness / 2, getWidth(), indicatorThickness };

        top += height;
    }

    return {};
}

// Drawn after the children, since the headers would cover a line drawn in paint().
void TrackHeaderList::paintOverChildren(juce::Graphics& g)
{
    if (const auto bar = getDropIndicatorBounds(); !bar.isEmpty())
    {
        g.setColour(Style::Palette::teal5EADB2);
        g.fillRect(bar);
    }
}
} // namespace Orvanta::UI::Layout
