#pragma once

#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/clips/Chord.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Sequencer
{

using KeyList = std::vector<int>;

/** One field of each note, for comparing with a literal list. */
template <typename Result, typename Field>
std::vector<Result> fieldOf(const TransformedNotes& notes, Field field)
{
    std::vector<Result> values;

    for (const auto& note : notes)
        values.push_back(std::invoke(field, note));

    return values;
}

inline KeyList keysOf(const TransformedNotes& notes)
{
    return fieldOf<int>(notes, &TransformedNote::key);
}

/** Runs single transforms on hand-made notes, in a project that has no scale yet. */
class ModifierFixture : public testing::Test
{
protected:
    using Settings = std::initializer_list<std::pair<const char*, std::any>>;

    template <typename T>
    std::shared_ptr<T> make(Settings settings = {})
    {
        const auto transform =
            project.getTransform<T>(project.createTransform<T>(true, ActionContext::silent())).lock();

        for (const auto& [key, value] : settings)
            transform->getProperties().setAny(key, value, ActionContext::unrecorded());

        return transform;
    }

    template <typename T>
    TransformedNotes applied(Settings settings, TransformedNotes notes)
    {
        make<T>(settings)->apply(notes);
        return notes;
    }

    /** Notes that belong to no chord, with the source uids 1, 2, 3 and so on. */
    static TransformedNotes drawn(const std::vector<NoteData>& records)
    {
        TransformedNotes notes;

        for (const auto& [key, velocity, start, length] : records)
            notes.emplace_back(Note(static_cast<Uid>(notes.size() + 1), { start, length }, key, velocity), false);

        return notes;
    }

    /** Notes that start together and are linked to the chord they form. */
    TransformedNotes chord(const KeyList& keys)
    {
        std::vector<NoteData> records;

        for (const auto key : keys)
            records.push_back({ static_cast<std::uint8_t>(key), 100, 0.0, 960.0 });

        auto notes = drawn(records);
        chords.push_back(std::make_shared<Chord>(std::vector<std::uint8_t>(keys.begin(), keys.end())));

        for (auto& note : notes)
            note.link = chords.back().get();

        return notes;
    }

    void setScale(const juce::String& name)
    {
        project.setScaleId(MusicTheory::ScalesData::getInstance()->getScale(name)->getId());
    }

    UndoManager history;
    Project project { history };

private:
    std::vector<std::shared_ptr<Chord>> chords;
};

} // namespace Orvanta::Core::Sequencer
