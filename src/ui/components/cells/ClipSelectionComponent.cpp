/*
 * Turns a set of clips into a laid-out picture, with time running across and one row for each
 * track between the topmost and lowest one used. The constructor reads each clip's start and
 * length from its track, sorts these records by start and gives them bounds through the timeline.
 * A snapshot then makes the child components for the records that its area touches, and paints
 * them into an image. Without a timeline no layout is done, so the component keeps its empty size.
 */
#include "ui/components/cells/ClipSelectionComponent.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "ui/components/cells/ChordComponent.h"
#include "ui/utility/timeline/ITimeline.h"

namespace Orvanta::UI::Utility
{
namespace
{
using namespace Core::Sequencer;

std::shared_ptr<Track> trackOf(const Clip& clip)
{
    auto& arrangement = clip.getArrangement();
    return arrangement.getTrack(arrangement.getTrackUidOfClip(clip.getUid()));
}

// The track and the sequence are tested for null first, so a clip that lies on no track counts as
// an ordinary one.
bool isChordOnMasterTrack(const Clip& clip)
{
    const auto track = trackOf(clip);
    const auto* sequence = clip.getNoteSequence();
    return track != nullptr && track->isMaster() && sequence != nullptr && sequence->isChord();
}
} // namespace

ClipSelectionComponent::ClipSelectionComponent(Plugin::PluginAudioProcessor& processorToUse, ITimeline* timelineToUse,
                                               std::shared_ptr<Track> trackToHold, const std::set<ClipPtr>& clipsToShow,
                                               int rowHeight, bool keepTimePositions)
    : processor(processorToUse), timeline(timelineToUse), track(std::move(trackToHold)), clips(clipsToShow)
{
    for (const auto& clip : clips)
    {
        if (clip == nullptr)
            continue;

        const auto own = trackOf(*clip);
        const auto start = own != nullptr ? own->getClipStart(clip->getUid()) : 0.0;
        const auto length = own != nullptr ? own->getClipLength(clip->getUid()) : 0.0;
        records.push_back({ .start = start, .length = length, .clip = clip });
    }

    // The layout takes the first record as the origin of time and packs the others in this order.
    // Clips with equal starts keep the order of the set.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.start < b.start; });

    if (timeline != nullptr)
        layOut(rowHeight, keepTimePositions);
}

ClipSelectionComponent::~ClipSelectionComponent() = default;

void ClipSelectionComponent::createCell(Record& record)
{
    std::unique_ptr<Components::ClipComponent> cell;

    // Both kinds of cell get a null selection and hover, so a picture follows neither, and show
    // their names.
    if (isChordOnMasterTrack(*record.clip))
        cell = std::make_unique<Components::ChordComponent>(processor, record.clip, nullptr, nullptr, true);
    else
        cell = std::make_unique<Components::ClipComponent>(processor, record.clip, nullptr, nullptr, true);

    cell->setFloatBounds(record.bounds);
    addAndMakeVisible(*cell);
    cells.push_back(std::move(cell));
    // Keeps a later snapshot of the same area from making a second cell for this record.
    record.hasCell = true;
}

void ClipSelectionComponent::layOut(int rowHeight, bool keepTimePositions)
{
    if (records.empty())
        return;

    const auto& earliest = records.front().clip;
    const auto& tracks = earliest->getArrangement().getTracks();

    // Rows are looked up in the arrangement of the earliest clip; a clip that none of its tracks
    // holds falls to row 0.
    const auto rowOf = [&tracks](const Clip& clip)
    {
        for (std::size_t row = 0; row < tracks.size(); ++row)
            if (tracks[row]->hasClip(clip.getUid()))
                return static_cast<int>(row);

        return 0;
    };

    std::vector<int> rows;
    rows.reserve(records.size());

    for (const auto& record : records)
        rows.push_back(rowOf(*record.clip));

    const auto minRow = std::ranges::min(rows);
    const auto maxRow = std::max(0, std::ranges::max(rows));
    const auto firstStart = records.front().start;
    auto running = 0.0;
    auto end = firstStart;

    // For clips at ticks 0 and 3840, each 960 long, kept positions put the second at the pixel of
    // tick 3840 and the whole spans 4800 ticks. Packed, it starts at tick 960 and the whole spans
    // 1920.
    for (std::size_t index = 0; index < records.size(); ++index)
    {
        auto& record = records[index];
        const auto width = timeline->ticksToPixels(record.length);
        float x = 0.0f;

        if (keepTimePositions)
        {
            x = timeline->ticksToPixels(record.start - firstStart);
        }
        else
        {
            x = timeline->ticksToPixels(running);
            running += record.length;
        }

        // With rows 2 and 4 in use and a row height of 52, the clips lie at y 0 and 104, and the
        // component is 156 high.
        const auto y = static_cast<float>(rowHeight * (rows[index] - minRow));
        positions[record.clip] = { x, y };
        // The cell is inset by a pixel on each side, while the stored position is the corner
        // before that inset. A clip narrower than two pixels gets width 0, not a negative one.
        record.bounds = { x + 1.0f, y + 1.0f, std::max(width - 2.0f, 0.0f),
                          std::max(static_cast<float>(rowHeight) - 2.0f, 0.0f) };
        // The maximum is needed because an early long clip can end after those that start later.
        end = std::max(end, record.start + record.length);
    }

    const auto width = timeline->ticksToPixelsRounded(keepTimePositions ? end - firstStart : running);
    setSize(width, (maxRow - minRow + 1) * rowHeight);
}

juce::Point<float> ClipSelectionComponent::getCellPosition(const ClipPtr& clip) const
{
    const auto found = positions.find(clip);
    return found != positions.end() ? found->second : juce::Point<float>();
}

juce::Image ClipSelectionComponent::createSnapshot(std::optional<juce::Rectangle<int>> area)
{
    const auto shown = area.value_or(getLocalBounds()).getIntersection(getLocalBounds());

    for (auto& record : records)
        if (!record.hasCell && record.bounds.intersects(shown.toFloat()))
            createCell(record);

    // An empty intersection still yields a transparent image of 1 by 1, since an image needs a
    // size above zero.
    juce::Image image(juce::Image::ARGB, std::max(shown.getWidth(), 1), std::max(shown.getHeight(), 1), true);
    juce::Graphics g(image);
    // Moves the area's top-left corner to the image's origin: for an area starting at x 300, a
    // cell at x 310 is drawn at x 10.
    g.setOrigin(-shown.getPosition());
    paintEntireComponent(g, true);
    return image;
}
} // namespace Orvanta::UI::Utility
