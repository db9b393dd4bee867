/*
 * Builds a note sequence, saves and restores it, and keeps its chords on the scale that applies. A
 * change of the isChord property discards the chords and runs the transform chain again, while a
 * change of scale only updates the existing chords and tells the observers. Restoring has two
 * stages: deserialize reads the notes, and the step it returns adds them, rebuilds the chain and
 * lets the properties take effect, in that order.
 */
#include "core/sequencer/clips/NoteSequence.h"

#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/transforms/MasterTransform.h"

namespace Orvanta::Core::Sequencer
{
namespace
{
constexpr auto notesKey = "notes";
constexpr auto attachedTransformsKey = "attachedTransforms";
constexpr auto defaultScaleName = "C Major scale";

/** A song makes thousands of sequences, each with the default scale: its name is made once. */
const juce::String& getDefaultScaleName()
{
    static const juce::String name(defaultScaleName);
    return name;
}
} // namespace

/** Passes changes of the project's scale on to a sequence that follows it. */
class NoteSequence::ProjectObserver final : public Project::ScaleFollowers::Observer
{
public:
    // Registers with the project's scale followers on construction; the sequence stops following
    // by destroying this object.
    explicit ProjectObserver(NoteSequence& owner)
        : sequence(owner), registration(*this, owner.getProject().getScaleFollowers())
    {
    }

    void onScaleChanged(Project&, const MusicTheory::ScaleId&) override { sequence.applyScale(); }

private:
    NoteSequence& sequence;
    ScopedObserver<ProjectObserver, Project::ScaleFollowers> registration;
};

// Makes both revisions in one call and hands them on: the first is for the sequence itself, the
// second for its properties.
NoteSequence::NoteSequence(Arrangement& owner, UndoManager& undoManager, const Config& config)
    : NoteSequence(owner, undoManager, config, makeRevisions())
{
}

NoteSequence::NoteSequence(Arrangement& owner, UndoManager& undoManager, const Config& config,
                           std::array<std::shared_ptr<Revision>, 2> revisions)
    : Undoable(undoManager, std::move(revisions[0])),
      arrangement(owner),
      properties(undoManager, std::move(revisions[1])),
      projectObserver(std::make_unique<ProjectObserver>(*this)),
      defaultScale(MusicTheory::ScalesData::getInstance()->getScale(getDefaultScaleName()))
{
    properties.reserve(2);
    // The values are set silently; the explicit run of the chain below gives the sequence its
    // first output.
    properties.set(Keys::detached, config.detached, ActionContext::silent());
    properties.set(Keys::isChord, config.isChord, ActionContext::silent());
    reapplyTransforms();
}

// Defined here because the unique_ptr can delete a ProjectObserver only where that class is
// complete.
NoteSequence::~NoteSequence() = default;

Project& NoteSequence::getProject() const
{
    return arrangement.getProject();
}

bool NoteSequence::isChord() const
{
    return properties.get(Keys::isChord, false);
}

bool NoteSequence::isDetached() const
{
    return properties.get(Keys::detached, false);
}

void NoteSequence::onPropertyChanged(const Properties&, const std::string& key, const std::any& value,
                                     const std::optional<std::any>& previous)
{
    if (key == Keys::isChord)
    {
        // The chord is dropped before the chain runs, so that nothing from the old kind of
        // sequence is left in it.
        chord.reset();
        // Has to come before the output is touched: the shared fills must hear of a change while
        // the old output still stands.
        MasterTransform::SharedFills::outputChanging(*this);
        output.slaveChord = {};
        output.transformedChord = {};
        reapplyTransforms();
    }

    // Sent after the chain has run, so an observer that reads the output here gets the new one.
    notifyObservers(&Observer::onNoteSequencePropertyChanged, *this, key, value, previous);
}

MusicTheory::ScaleId NoteSequence::getScaleId() const
{
    if (ownScale != nullptr)
        return ownScale->getId();

    // The default scale steps in only while the project has no scale of its own.
    const auto projectScaleId = getProject().getScaleId();
    return projectScaleId.isNull() && defaultScale != nullptr ? defaultScale->getId() : projectScaleId;
}

void NoteSequence::setFollowsProjectScale(const MusicTheory::ScaleId& ownScaleId, bool follow)
{
    ownScale = follow ? nullptr : MusicTheory::ScalesData::getInstance()->getScale(ownScaleId);

    // An observer that already exists is kept, so asking to follow twice does not register twice.
    if (!follow)
        projectObserver.reset();
    else if (projectObserver == nullptr)
        projectObserver = std::make_unique<ProjectObserver>(*this);

    applyScale();
}

void NoteSequence::applyScale()
{
    const auto scale = MusicTheory::ScalesData::getInstance()->getScale(getScaleId());
    // A sequence that is no chord has nothing to update, as its notes are not moved by a scale.
    if (scale == nullptr || !isChord())
        return;

    if (chord != nullptr)
    {
        chord->setScale(scale);
        notifyObservers(&Observer::onChordChanged, *this);
    }

    // Read from the last output and changed in place; the chain is not run for it.
    if (const auto transformedChord = getTransformedChord())
    {
        transformedChord->setScale(scale);
        notifyObservers(&Observer::onTransformedChordChanged, *this);
    }
}

SerializedData NoteSequence::serialize() const
{
    std::vector<SerializedData> savedNotes;
    savedNotes.reserve(notes.size());

    // The map is ordered by uid, and so are the saved notes.
    for (const auto& [uid, note] : notes)
        savedNotes.push_back(note->serialize());

    // In the order of the keys, each value moved in.
    SerializedData data;
    data.reserve(5);
    data.append(attachedTransformsKey, attachedTransformUids);
    data.append(Keys::isChord, isChord());
    data.append(notesKey, std::move(savedNotes));
    data.append(SerializedKeys::properties, properties.serialize());
    data.append(SerializedKeys::type, typeName);
    return data;
}

DeferredStep NoteSequence::deserialize(const SerializedData& data)
{
    // The old notes and chain go at once, not in the returned step, so the sequence is empty
    // between the two stages.
    notes.clear();
    replaceTransforms(ActionContext::silent(), {});
    auto propertiesStep = properties.deserialize(data.getChild(SerializedKeys::properties));

    const auto& savedEntries = data.getChildren(notesKey);
    NoteList savedNotes;
    savedNotes.reserve(savedEntries.size());

    // A song restores thousands of sequences of a few notes each. Those of one sequence share a block, which lasts as
    // long as any of them.
    const auto block = savedEntries.empty() ? std::shared_ptr<Note[]>() : std::make_shared<Note[]>(savedEntries.size());

    for (const auto& savedNote : savedEntries)
    {
        // Each handle points at its own note but shares ownership of the whole block. The size is
        // read before the new entry is added, so the first note gets index 0.
        const auto& note = savedNotes.emplace_back(block, &block[savedNotes.size()]);
        runStep(note->deserialize(savedNote));
        // Keeps the counter above every restored uid: from 1, notes 3 and 7 take it to 4 and then
        // 8. It is never lowered, so a higher counter stays.
        nextNoteUid = std::max(nextNoteUid, note->getUid() + 1);
    }

    // Holds the notes and uids by value, so it does not need `data` later, but it does hold
    // `this`: the sequence must still exist when the step runs.
    return [this, saved = std::move(savedNotes), transformUids = data.get<std::vector<Uid>>(attachedTransformsKey),
            step = std::move(propertiesStep)]
    {
        // Also a chord's notes come back exactly: edits can double a pitch or give it a time, and both are heard.
        addNoteSelection(ActionContext::silent(), saved);
        // The uids are resolved only now, in the step, and before the properties run the chain,
        // which needs both the notes and the transforms in place.
        restoreChain(transformUids);

        // This announces "isChord", and so runs the chain.
        runStep(step);
    };
}

void NoteSequence::restoreChain(const std::vector<Uid>& uids)
{
    TransformList chain;
    chain.reserve(uids.size());

    // A transform saved twice joins the chain once, at its first place: uids 4, 9, 4 give 4, 9.
    for (const auto uid : uids)
        if (auto transform = resolve(uid); std::ranges::count(chain, transform) == 0)
            chain.push_back(std::move(transform));

    // In the saved order: where a type has no rank, sorting a chain again can change it.
    replaceTransforms(ActionContext::silent(), std::move(chain));
}
} // namespace Orvanta::Core::Sequencer
