/*
 * Provides the arrangements behind the rows of the Create page and hands them out by row type or
 * index. findOrCreatePageTracks makes the unsaved rows anew, adopts saved ones from the project by
 * their identifiers and then creates those still missing. The rows are weak references, so a
 * getter's result must be locked and may be empty. When the chord duration changes, the clips of
 * all these rows are moved onto a new grid of equal slots.
 */
#include "state/create/CreateArrangementManager.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/transforms/TransformFactory.h"

namespace Orvanta::State
{
using namespace Core::Sequencer;

namespace
{
using Row = CreateArrangementManager::Row;

/** The identifiers of the rows. Projects store the last three, so those never change. */
namespace Title
{
// The position of a title decides its slot, and the getters use the row's enumerator as the slot.
// The order in this and the next two tables must therefore match the enumerators.
constexpr std::array circleOfFifths { "Chord Suggestions", "Circle of Fifths", "Search Chords" };
constexpr std::array progression { "Progression Modulation Pathway", "Progression Scale Chords" };
constexpr std::array secondaryScale { "Secondary Scale Modulation Pathway", "Secondary Scale Dominant Chords",
                                      "Secondary Scale Pre-Dominant Chords", "Secondary Scale Destination Chords" };
// The titles that end in a space get a number from 1 appended by numbered, as in "Modal
// Interchange 1". Explore is the exception and is used without one.
constexpr auto modalInterchange = "Modal Interchange ";
constexpr auto mediant = "Mediant ";
constexpr auto lastPlayed = "Last Played Chords";
constexpr auto neoRiemannian = "Neo Riemannian ";
constexpr auto explore = "Explore ";
constexpr auto colours = "Colors ";
constexpr auto sketch = "Sketch ";
} // namespace Title

juce::String numbered(const char* title, std::size_t index)
{
    return title + juce::String(index + 1);
}

// Gives an empty row for an index out of range. A negative index turns into a huge position in the
// cast and so fails the same comparison.
template <typename Index>
Row rowAt(std::span<const Row> rows, Index index)
{
    const auto position = static_cast<std::size_t>(index);
    return position < rows.size() ? rows[position] : Row {};
}

// Rows whose arrangement is gone are skipped, so they can never match a uid.
int indexOfUid(std::span<const Row> rows, Uid uid)
{
    for (std::size_t index = 0; index < rows.size(); ++index)
        if (const auto arrangement = rows[index].lock(); arrangement != nullptr && arrangement->getUid() == uid)
            return static_cast<int>(index);

    return CreateArrangementManager::notFound;
}

/** Puts an arrangement such as "Sketch 3" into the slot that its number names, if there is one. */
void adoptNumberedRow(std::span<Row> rows, juce::StringRef title, const std::shared_ptr<Arrangement>& arrangement)
{
    // For "Sketch 3" the seven characters of the title are cut off, strtol reads 3 and the
    // arrangement goes into slot 2. Text without leading digits gives 0, which the check below
    // rejects.
    const auto numberText = juce::String(arrangement->getIdentifier()).substring(title.length());
    const auto number = std::strtol(numberText.toRawUTF8(), nullptr, 10);

    if (number >= 1 && number <= std::ssize(rows))
        rows[static_cast<std::size_t>(number - 1)] = arrangement;
}

/** A sketch plays the global motion, never one of its own. */
void followGlobalMotion(Arrangement& sketch)
{
    sketch.setShouldApplyGlobalMotionTransform(true);

    if (const auto track = sketch.getMasterTrack())
        track->setDefaultTransformFactory(nullptr);

    // Detaches the motion that belongs to a sequence itself. This is neither recorded for undo nor
    // announced.
    for (auto* sequence : sketch.getMasterSequences())
        if (const auto motion = sequence->getMotionTransform(TransformScope::nonGlobal).lock())
            sequence->detachTransform(motion->getUid(), ActionContext::unrecorded().withoutNotify());
}

// Keeps clips in their slots while the slot length changes. The old slot is worked out from the
// clip's own length: a start of 8 with length 4 is slot 2, so with a new slot length of 2 the clip
// starts at 4.
void layOutInSlots(Track& track, double slotLength)
{
    const auto clips = track.getPlacedClips();

    for (const auto& clip : clips)
    {
        // A clip without length would divide by zero, so the new slot length stands in. Rounding
        // pulls a start that is slightly off the grid back to a whole slot.
        const auto slot = std::round(clip.start / (clip.length > 0.0 ? clip.length : slotLength));
        track.setClipStart(clip.clipUid, slot * slotLength, ActionContext::silent());
        track.setClipLength(clip.clipUid, slotLength, ActionContext::silent());
    }

    // Announced only now, so that nobody sees the clips overlap.
    for (const auto& clip : clips)
        if (auto* sequence = track.getArrangement().getNoteSequence(clip.clipUid))
            sequence->notifyObservers(&NoteSequence::Observer::onChordChanged, *sequence);
}
} // namespace

// The observer is given services.create from the member, since the parameter has already been
// moved from. This relies on services being declared before createObserver.
CreateArrangementManager::CreateArrangementManager(Services servicesToUse)
    : services(std::move(servicesToUse)), createObserver(*this, services.create)
{
    services.browse.addListener(this);
    services.parameters.addListener(ParameterIds::sectionCTrackSelection, this);
}

CreateArrangementManager::~CreateArrangementManager()
{
    services.parameters.removeListener(ParameterIds::sectionCTrackSelection, this);
    services.browse.removeListener(this);
    // Comes after the listeners are removed, so that no callback from them can trigger another
    // update once the pending one is cancelled.
    cancelPendingUpdate();
}

// The order matters: saved rows have to be looked up before the missing ones are created, or a
// project would get a second set of them.
void CreateArrangementManager::findOrCreatePageTracks()
{
    // Keeps the setup of the page out of the undo history for as long as this object lives.
    const UndoManager::ScopedSuspend unrecorded(services.project.getUndoManager());

    createUnsavedRows();
    findSavedRows();

    // Runs before the missing rows are created, so it touches only sketches that came with the
    // project.
    for (const auto& row : sketchRows)
        if (const auto sketch = row.lock())
            followGlobalMotion(*sketch);

    createMissingSavedRows();
}

// Makes an arrangement with a single master track of the same name. The result is a weak
// reference, so the row does not keep the arrangement alive.
Row CreateArrangementManager::createPageArrangement(const juce::String& title, Saved saved)
{
    const auto context = ActionContext::unrecorded();
    const auto arrangement = services.project.createArrangement(
        { .identifier = title.toStdString(), .serialize = saved == Saved::yes }, context);

    arrangement->createTrack({ .isMaster = true, .name = title.toStdString() }, context);
    return arrangement;
}

void CreateArrangementManager::createUnsavedRows()
{
    const auto createNamed = [this](std::span<Row> rows, std::span<const char* const> titles)
    {
        // Writes one row for each title and does not check the size of the rows, so the array
        // needs at least as many slots as there are titles.
        std::ranges::transform(titles, rows.begin(),
                               [this](const char* title) { return createPageArrangement(title, Saved::no); });
    };

    const auto createNumbered = [this](std::span<Row> rows, const char* title)
    {
        for (std::size_t index = 0; index < rows.size(); ++index)
            rows[index] = createPageArrangement(numbered(title, index), Saved::no);
    };

    createNamed(circleOfFifthsRows, Title::circleOfFifths);
    createNamed(progressionRows, Title::progression);
    createNamed(secondaryScaleRows, Title::secondaryScale);
    createNumbered(modalInterchangeRows, Title::modalInterchange);
    // The array also holds the row of last played chords, so only its first numMediantRows slots
    // are numbered. The next line fills the other one.
    createNumbered(std::span(mediantRows).first(numMediantRows), Title::mediant);
    mediantRows[lastPlayedRow] = createPageArrangement(Title::lastPlayed, Saved::no);
    createNumbered(neoRiemannianRows, Title::neoRiemannian);
}

// Sorts the project's arrangements by the title found in their identifiers. The unsaved rows
// already exist by now, but none of their titles contains "Sketch ", "Colors " or "Explore ", so
// they are passed over.
void CreateArrangementManager::findSavedRows()
{
    for (const auto& [uid, arrangement] : services.project.getArrangements())
    {
        const juce::String identifier(arrangement->getIdentifier());

        if (identifier.contains(Title::sketch))
            adoptNumberedRow(sketchRows, Title::sketch, arrangement);
        else if (identifier.contains(Title::colours))
            adoptNumberedRow(coloursRows, Title::colours, arrangement);
        else if (identifier.contains(Title::explore))
            exploreRow = arrangement;
    }
}

void CreateArrangementManager::createMissingSavedRows()
{
    const auto createMissing = [this](std::span<Row> rows, const char* title)
    {
        // A slot counts as missing if it was never filled or if its arrangement no longer exists.
        // Adopted rows stay untouched.
        for (std::size_t index = 0; index < rows.size(); ++index)
            if (rows[index].expired())
                rows[index] = createPageArrangement(numbered(title, index), Saved::yes);
    };

    createMissing(coloursRows, Title::colours);
    createMissing(sketchRows, Title::sketch);

    if (exploreRow.expired())
    {
        // The choice of a set comes back to this manager, which fills the row.
        exploreRow = createPageArrangement(Title::explore, Saved::yes);
        // The setter announces a set even if it is the current one. That matters here, because
        // Create starts out with this same default. The row is assigned first, so it exists when
        // the announcement arrives.
        services.create.setExploreChordSetUuid(AppConstants::defaultExploreChordSetUuid);
    }
}

// Lays out the clips of every row group again, saved or not, without recording it for undo.
void CreateArrangementManager::chordDurationChanged()
{
    const UndoManager::ScopedSuspend unrecorded(services.project.getUndoManager());
    const auto slotLength = getSlotLength();

    // The spans refer to the member arrays and copy no rows. The single Explore row is wrapped as
    // a span of length 1 to fit the same loop.
    const std::initializer_list<std::span<const Row>> groups {
        coloursRows, { &exploreRow, 1 }, circleOfFifthsRows, secondaryScaleRows, modalInterchangeRows,
        mediantRows, neoRiemannianRows,  sketchRows,         progressionRows
    };

    for (const auto& group : groups)
        for (const auto& row : group)
            if (const auto arrangement = row.lock())
                for (const auto& track : arrangement->getTracks())
                    layOutInSlots(*track, slotLength);
}

Row CreateArrangementManager::getCircleOfFifthsTrack(CircleOfFifthsRow type) const
{
    return rowAt(circleOfFifthsRows, type);
}

Row CreateArrangementManager::getProgressionTrack(ProgressionRow type) const
{
    // Section C has no slot among the rows made here. Its arrangement is asked for on each call,
    // so the answer follows the current one.
    return type == ProgressionRow::sectionC ? services.getSectionCArrangement() : rowAt(progressionRows, type);
}

Row CreateArrangementManager::getSecondaryScaleTrack(SecondaryScaleRow type) const
{
    return rowAt(secondaryScaleRows, type);
}

Row CreateArrangementManager::getModalInterchangeTrack(int index) const
{
    return rowAt(modalInterchangeRows, index);
}

Row CreateArrangementManager::getMediantTrack(int index) const
{
    // An index of lastPlayedRow gives the row of last played chords, which shares this array.
    return rowAt(mediantRows, index);
}

Row CreateArrangementManager::getNeoRiemannianTrack(int index) const
{
    return rowAt(neoRiemannianRows, index);
}

Row CreateArrangementManager::getColoursTrack(int index) const
{
    return rowAt(coloursRows, index);
}

Row CreateArrangementManager::getSketchTrack(int index) const
{
    return rowAt(sketchRows, index);
}

// The reverse of getColoursTrack: finds the row that holds an arrangement, or gives notFound.
int CreateArrangementManager::getColoursTrackIndex(Uid arrangementUid) const
{
    return indexOfUid(coloursRows, arrangementUid);
}

int CreateArrangementManager::getSketchTrackIndex(Uid arrangementUid) const
{
    return indexOfUid(sketchRows, arrangementUid);
}
} // namespace Orvanta::State
