/*
 * Looks up notes, chords and scales in the shared tables and turns them into text that tests can
 * compare. The describe overloads build on each other: a list joins the texts of its items, and a
 * chord joins its root's text with its type's name.
 */
#pragma once

#include "core/music_theory/tables/ChordTypeData.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/ScalesData.h"

#include <gtest/gtest.h>

/** Short ways to write notes, chords and scales in tests. */
namespace Orvanta::Core::MusicTheory
{
using Pitches = std::vector<int>;

inline NotePtr noteNamed(const char* name)
{
    return NotesData::getInstance()->getNote(name);
}

inline ChordPtr chordNamed(const juce::String& name)
{
    return ChordsData::getInstance()->getChord(name);
}

inline ScalePtr scaleNamed(const char* name)
{
    return ScalesData::getInstance()->getScale(name);
}

inline ChordPtr identified(const Pitches& pitches)
{
    return ChordsData::getInstance()->identifyChord(pitches);
}

// Gives C# where getName() may give C#/Db. The note must not be null, as it is read at once.
inline std::string describe(const NotePtr& note)
{
    return note->getSharpName().toStdString();
}

/** The chord's own root and type, which its name need not show. */
inline std::string describe(const ChordPtr& chord)
{
    return chord == nullptr ? "none" : describe(chord->getRoot()) + " " + chord->getType()->getName().toStdString();
}

template <typename Named>
std::string describe(const std::shared_ptr<Named>& named)
{
    return named == nullptr ? "none" : named->getName().toStdString();
}

// A negative maximumCount joins the whole list.
template <typename Item>
std::string describe(const std::vector<Item>& items, int maximumCount = -1)
{
    juce::StringArray texts;

    for (const auto& item : items)
        texts.add(describe(item));

    return texts.joinIntoString(", ", 0, maximumCount).toStdString();
}

inline juce::MemoryInputStream streamOf(const juce::String& text)
{
    // The final true makes the stream copy the bytes, so it may outlive a text made just for the
    // call.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8(), true };
}
} // namespace Orvanta::Core::MusicTheory
