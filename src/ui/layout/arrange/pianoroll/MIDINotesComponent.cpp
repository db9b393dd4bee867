#include "ui/layout/arrange/pianoroll/MIDINotesComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/arrange/pianoroll/MIDIKeysComponent.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;

const juce::Colour backgroundColour { 0xFF121212 };
const juce::Colour whiteRowColour { 0xFF212121 };
const juce::Colour blackRowColour { 0xFF191919 };
const juce::Colour chordNoteBoxColour = juce::Colour(0xFF5592E3).withAlpha(0.2f);
const juce::Colour draggedPitchColour = juce::Colours::white.withAlpha(0.15f);
const juce::Colour barLineColour { 0xFF343A41 };
const juce::Colour beatLineColour = barLineColour.withAlpha(0.5f);

constexpr int numOctaves = 8;

bool isBlackKey(int pitchClass)
{
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

TransformedNotes sortedByStart(TransformedNotes notes)
{
    std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return notes;
}

std::shared_ptr<Track> trackOf(const Clip& clip)
{
    auto& arrangement = clip.getArrangement();
    return arrangement.getTrack(arrangement.getTrackUidOfClip(clip.getUid()));
}
} // namespace

MIDINotesComponent::MIDINotesComponent(Plugin::PluginAudioProcessor& owner, MIDIKeysComponent* keysColumn,
                                       Utility::ITimeline* timelineToUse, Utility::ClipSelection* clips,
                                       Components::NoteSelection* notes)
    : ITimelineItem(timelineToUse), processor(owner), keys(keysColumn), clipSelection(clips), noteSelection(notes)
{
    setWantsKeyboardFocus(true);

    if (clipSelection != nullptr)
        clipSelectionObservation.emplace(*this, *clipSelection);

    if (noteSelection != nullptr)
        noteSelectionObservation.emplace(*this, *noteSelection);

    processor.getParameterManager().addListener(ParameterIds::displayChordNotes, this);
    updateNoteComponents();
    updateTimelinePosition();
}

MIDINotesComponent::~MIDINotesComponent()
{
    processor.getParameterManager().removeListener(ParameterIds::displayChordNotes, this);
    pendingTransaction.reset();
    copyCells.clear();
    noteSelectionObservation.reset();

    // The selection may outlive the grid: it must not keep cells whose grid is gone.
    if (noteSelection != nullptr)
        for (const auto& cell : noteCells)
            if (noteSelection->contains(cell))
                noteSelection->removeItem(cell, Utility::SelectionGesture::continues);
}

NoteSequence* MIDINotesComponent::getSequence() const
{
    return clip != nullptr && clip->getContentType() == Clip::ContentType::noteSequence ? clip->getNoteSequence()
                                                                                        : nullptr;
}

void MIDINotesComponent::setClip(std::shared_ptr<Clip> newClip, bool update)
{
    if (newClip != nullptr)
    {
        if (newClip != clip)
            removeAllNoteComponents();

        clip = std::move(newClip);
        sequenceObservation.reset();

        if (auto* sequence = getSequence())
        {
            sequenceObservation = std::make_unique<ScopedObserver<MIDINotesComponent, NoteSequence>>(*this, *sequence);
            updateKeysNotes(update);
        }
    }
    else
    {
        removeAllNoteComponents();
        clip.reset();
        sequenceObservation.reset();
    }

    if (update)
    {
        updateNoteComponents();
        updateTimelinePosition();
    }
}

double MIDINotesComponent::getContentOffset() const
{
    if (clip == nullptr)
        return 0.0;

    const auto track = trackOf(*clip);
    return track != nullptr ? track->getClipContentOffset(clip->getUid()) : 0.0;
}

std::uint8_t MIDINotesComponent::yToPitch(int y) const
{
    const auto rows = rowHeight > 0.0f ? std::lround((y - rowHeight * 0.5f) / rowHeight) : 0L;
    return static_cast<std::uint8_t>(juce::jlimit<long>(lowestPlaceablePitch, highestPlaceablePitch, topPitch - rows));
}

juce::Rectangle<int> MIDINotesComponent::boundsOf(const TransformedNote& note) const
{
    if (timeline == nullptr || note.length == 0.0 || note.start < 0.0)
        return {};

    const auto* sequence = getSequence();
    const auto chordClip = sequence != nullptr && sequence->isChord();
    const auto offset = getContentOffset();
    const auto x = timeline->ticksToPixelsRounded(note.start - offset);
    const auto width = chordClip ? getWidth() : timeline->ticksToPixelsRounded(note.length);
    return { chordClip ? 0 : x, static_cast<int>((topPitch - note.key) * rowHeight), width,
             static_cast<int>(rowHeight) };
}

TransformedNotes MIDINotesComponent::getDisplayNotes() const
{
    const auto* sequence = getSequence();

    if (sequence == nullptr)
        return {};

    auto notes = sortedByStart(sequence->isChord() ? sequence->getSlaveChordNotes() : sequence->getTransformedNotes());

    if (const auto offset = getContentOffset(); offset > 0.0)
        std::erase_if(notes, [offset](const auto& note) { return note.start < offset; });

    return notes;
}

void MIDINotesComponent::refreshSourceNotes()
{
    const auto* sequence = getSequence();
    sourceNotes = sequence == nullptr
                      ? TransformedNotes {}
                      : (sequence->isChord() ? sequence->getSlaveChordNotes() : sequence->getBaseNotes());
}

void MIDINotesComponent::updateKeysNotes(bool relayout)
{
    refreshSourceNotes();

    if (keys != nullptr)
    {
        keys->notes = sourceNotes;
        keys->repaint();
    }

    if (relayout)
        resized();
}

MIDINotesComponent::NoteComponentPtr MIDINotesComponent::createNoteComponent(const TransformedNote& note)
{
    auto cell = std::make_shared<NoteComponent>(*this, note, *noteSelection);
    addAndMakeVisible(*cell);
    cell->addMouseListener(this, false);
    cell->setMouseCursor(tool() == NoteTool::draw ? juce::MouseCursor::NormalCursor : toolCursor());
    noteCells.push_back(cell);
    return cell;
}

void MIDINotesComponent::removeAllNoteComponents()
{
    if (noteSelection != nullptr)
        noteSelection->clearSelection(Utility::SelectionGesture::finished);

    for (const auto& cell : noteCells)
        removeChildComponent(cell.get());

    noteCells.clear();
    cellsByUid.clear();
    lastPreviewed.reset();
    dragSnapshot.clear();
}

void MIDINotesComponent::positionNoteComponent(const TransformedNote& note, NoteComponent& cell, bool chordClip)
{
    if (chordClip || note.length > 0.0)
    {
        cell.setNote(note);
        cell.setBounds(boundsOf(note));
    }
}

void MIDINotesComponent::updateNoteComponents()
{
    const auto* sequence = getSequence();

    if (sequence == nullptr)
    {
        for (const auto& cell : noteCells)
            cell->setVisible(false);

        return;
    }

    const auto detached = sequence->isDetached();
    const auto notes = getDisplayNotes();

    if (sequence->isChord())
        syncNoteComponents(notes);
    else if (detached && wasDetached)
        syncDetachedByUid(notes);
    else if (detached)
        adoptDetachedNotes(notes);
    else if (wasDetached)
    {
        removeAllNoteComponents();

        for (const auto& note : notes)
            createNoteComponent(note);
    }
    else
        syncNoteComponents(notes);

    wasDetached = detached;
    applyCursors();
}

void MIDINotesComponent::syncDetachedByUid(const TransformedNotes& notes)
{
    std::unordered_map<Uid, std::weak_ptr<NoteComponent>> kept;
    kept.reserve(notes.size());

    for (const auto& note : notes)
    {
        auto found = cellsByUid.find(note.sourceUid);
        NoteComponentPtr cell = found != cellsByUid.end() ? found->second.lock() : nullptr;

        // A motion may play one stored note several times: each playing gets a cell of its own.
        if (cell != nullptr && !kept.contains(note.sourceUid))
        {
            cellsByUid.erase(found);
            cell->setNote(note);
            cell->setVisible(true);
        }
        else
            cell = createNoteComponent(note);

        kept.try_emplace(note.sourceUid, cell);
    }

    for (const auto& [uid, gone] : cellsByUid)
        if (const auto cell = gone.lock())
        {
            cell->setVisible(false);

            if (noteSelection->contains(cell))
                noteSelection->removeItem(cell, Utility::SelectionGesture::continues);
        }

    cellsByUid = std::move(kept);
}

/** The sequence has just become detached: its notes are new ones, with new uids, where the played notes were. The
    cells of those notes take them on, so that the selection and a drag in progress keep their cells. */
void MIDINotesComponent::adoptDetachedNotes(const TransformedNotes& notes)
{
    cellsByUid.clear();
    std::vector<bool> taken(noteCells.size(), false);

    for (const auto& note : notes)
    {
        NoteComponentPtr cell;

        for (std::size_t index = 0; index < noteCells.size(); ++index)
        {
            const auto& candidate = noteCells[index];
            const auto& shown = candidate->getDragStartNote() ? *candidate->getDragStartNote() : candidate->getNote();

            if (!taken[index] && shown.key == note.key && shown.start == note.start)
            {
                taken[index] = true;
                cell = candidate;
                break;
            }
        }

        if (cell != nullptr)
        {
            // The note's identity changes. Where a drag has moved the cell, it stays there until the release.
            if (cell->getDragStartNote())
            {
                auto moved = cell->getNote();
                moved.sourceUid = note.sourceUid;
                moved.link = note.link;
                cell->setNote(note);
                cell->setDragStartNote();
                cell->setNote(moved);
            }
            else
                cell->setNote(note);

            cell->setVisible(true);
        }
        else
        {
            cell = createNoteComponent(note);
            taken.push_back(true);
        }

        cellsByUid.try_emplace(note.sourceUid, cell);
    }

    for (std::size_t index = 0; index < taken.size() && index < noteCells.size(); ++index)
        if (!taken[index])
        {
            if (noteSelection->contains(noteCells[index]))
                noteSelection->removeItem(noteCells[index], Utility::SelectionGesture::continues);

            noteCells[index]->setVisible(false);
        }
}

void MIDINotesComponent::syncNoteComponents(const TransformedNotes& notes)
{
    std::vector<NoteComponentPtr> collected;
    collected.reserve(notes.size());
    std::vector<bool> matched(noteCells.size(), false);
    const auto existing = noteCells.size();

    for (const auto& note : notes)
    {
        NoteComponentPtr cell;

        for (std::size_t index = 0; index < existing; ++index)
        {
            const auto& candidate = noteCells[index];

            if (!matched[index] && candidate->getNote().key == note.key && candidate->getNote().start == note.start)
            {
                matched[index] = true;
                cell = candidate;
                cell->setNote(note);
                cell->setVisible(true);
                break;
            }
        }

        collected.push_back(cell != nullptr ? cell : createNoteComponent(note));
    }

    for (std::size_t index = 0; index < existing; ++index)
        if (!matched[index])
        {
            const auto cell = noteCells[index];

            if (noteSelection->contains(cell))
                noteSelection->removeItem(cell, Utility::SelectionGesture::finished);

            removeChildComponent(cell.get());
        }

    noteCells = std::move(collected);
    cellsByUid.clear();
}

std::vector<MIDINotesComponent::NoteComponentPtr> MIDINotesComponent::getVisibleCells() const
{
    std::vector<NoteComponentPtr> visible;

    for (const auto& cell : noteCells)
        if (cell->isVisible())
            visible.push_back(cell);

    return visible;
}

bool MIDINotesComponent::holdsCell(const NoteComponent* cell) const
{
    return cell != nullptr && &cell->getGrid() == this;
}

void MIDINotesComponent::applyCursors()
{
    const auto cellCursor =
        tool() == NoteTool::draw ? juce::MouseCursor(juce::MouseCursor::NormalCursor) : toolCursor();

    for (const auto& cell : noteCells)
        cell->setMouseCursor(cellCursor);
}

double MIDINotesComponent::getTimeRange() const
{
    const auto* sequence = getSequence();

    if (sequence == nullptr)
        return 0.0;

    double end = 0.0;

    for (const auto& note : sequence->getTransformedNotes())
        end = std::max(end, note.start + note.length);

    return end;
}

void MIDINotesComponent::updateTimelinePosition(bool)
{
    const auto* sequence = getSequence();

    if (sequence == nullptr)
        return;

    const auto detached = sequence->isDetached();
    const auto chordClip = sequence->isChord();

    const auto place = [&](NoteComponent& cell)
    {
        positionNoteComponent(cell.getNote(), cell, chordClip);
        cell.setDetached(detached);
    };

    if (!detached || chordClip)
    {
        for (const auto& cell : noteCells)
            if (cell->isVisible())
                place(*cell);
    }
    else
    {
        for (const auto& [uid, weak] : cellsByUid)
            if (const auto cell = weak.lock(); cell != nullptr && cell->isVisible())
                place(*cell);

        // Further playings of one stored note have cells that the map does not name.
        for (const auto& cell : noteCells)
            if (cell->isVisible())
                place(*cell);
    }

    for (const auto& copy : copyCells)
        place(*copy);

    if (timeline != nullptr)
        timeline->timelineLayoutChanged();
}

void MIDINotesComponent::onNoteSequenceChanged(NoteSequence&)
{
    updateNoteComponents();

    if (!updatingModel)
        updateTimelinePosition();

    refreshSourceNotes();

    if (keys != nullptr)
    {
        keys->notes = sourceNotes;
        keys->repaint();
    }

    resized();
    repaint();
}

void MIDINotesComponent::onNoteSequencePropertyChanged(NoteSequence&, const std::string& key, const std::any&,
                                                       const std::optional<std::any>&)
{
    if (key == NoteSequence::Keys::detached)
        updateTimelinePosition();
}

void MIDINotesComponent::onSelectedItemsChanged(const NoteComponentPtr& item, bool selected)
{
    if (item != nullptr && holdsCell(item.get()))
    {
        item->selectionChanged(selected);
        repaint();
    }
}

void MIDINotesComponent::parameterChanged(const juce::String& id, float)
{
    if (id == ParameterIds::displayChordNotes)
        triggerAsyncUpdate();
}

void MIDINotesComponent::handleAsyncUpdate()
{
    resized();
    repaint();
}

void MIDINotesComponent::resized()
{
    rowHeight = static_cast<float>(getHeight()) / numRows;
    const auto* sequence = getSequence();

    if (sequence == nullptr)
        return;

    refreshSourceNotes();
    chordNoteBoxes.clear();

    if (!sequence->isChord() && processor.getParameterManager().getValue(ParameterIds::displayChordNotes) > 0.5f)
    {
        const auto offset = getContentOffset();

        for (const auto& note : sourceNotes)
        {
            if (timeline == nullptr || note.length <= 0.0 || note.start < offset)
            {
                chordNoteBoxes.emplace_back();
                continue;
            }

            chordNoteBoxes.emplace_back(timeline->ticksToPixelsRounded(note.start - offset),
                                        static_cast<int>((topPitch - note.key) * rowHeight),
                                        timeline->ticksToPixelsRounded(note.length), static_cast<int>(rowHeight));
        }
    }

    updateNoteComponents();
    updateTimelinePosition();
}

void MIDINotesComponent::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.fillAll(backgroundColour);

    auto y = bounds.getY() + 1.0f;
    auto remaining = juce::jmax(0.0f, bounds.getHeight() - 1.0f);
    const auto topHeight = juce::jmin(rowHeight - 1.0f, remaining);
    g.setColour(whiteRowColour);
    g.fillRect(bounds.getX(), y, bounds.getWidth(), juce::jmax(0.0f, topHeight - 0.5f));
    y += topHeight;
    remaining -= topHeight;

    for (int octave = 0; octave < numOctaves; ++octave)
        for (int pitchClass = 11; pitchClass >= 0; --pitchClass)
        {
            const auto height = juce::jmin(rowHeight, remaining);
            g.setColour(isBlackKey(pitchClass) ? blackRowColour : whiteRowColour);
            g.fillRect(bounds.getX(), y + 0.5f, bounds.getWidth(), juce::jmax(0.0f, height - 1.0f));
            y += height;
            remaining -= height;
        }

    g.setColour(chordNoteBoxColour);

    for (const auto& box : chordNoteBoxes)
        g.fillRect(box);

    if (draggingNotes && keys != nullptr)
    {
        g.setColour(draggedPitchColour);

        for (const auto pitch : keys->highlightedPitches)
            g.fillRect(0, static_cast<int>((topPitch - pitch) * rowHeight), getWidth(), static_cast<int>(rowHeight));
    }

    if (draggingNotes && !dragShadows.empty())
    {
        const auto* sequence = getSequence();
        const auto detached = sequence != nullptr && sequence->isDetached();
        g.setColour(juce::Colour(detached ? 0xFFD42D09 : 0xFF377CD9).withAlpha(0.5f));

        for (const auto& shadow : dragShadows)
            g.fillRect(shadow);
    }

    if (timeline == nullptr || timeline->getTicksPerBar() <= 0.0)
        return;

    const auto ticksPerBar = timeline->getTicksPerBar();
    const auto bars = std::lround(std::ceil(timeline->pixelsToTicks(getWidth()) / ticksPerBar));
    const auto numerator = juce::jmax(1, processor.getTransport().getTimeSignature().numerator);

    for (long bar = 0; bar < bars; ++bar)
    {
        const auto barTicks = static_cast<double>(bar) * ticksPerBar;
        g.setColour(barLineColour);
        g.fillRect(std::round(timeline->ticksToPixels(barTicks)), 0.0f, 1.0f, bounds.getHeight());
        g.setColour(beatLineColour);

        for (int beat = 1; beat < numerator; ++beat)
            g.fillRect(timeline->ticksToPixels(barTicks + beat * ticksPerBar / numerator), 0.0f, 1.0f,
                       bounds.getHeight());
    }
}
} // namespace Orvanta::UI::Layout
