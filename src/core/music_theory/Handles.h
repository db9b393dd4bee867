#pragma once

#include <memory>
#include <vector>

/** Forward declarations of the theory classes and the handles by which they are passed around.

    Notes, chord types, voicings, scale types and scales never change, so their handles may be shared freely. The tables
    make each note and each scale once: two handles stand for the same one exactly when they are equal. */
namespace Orvanta::Core::MusicTheory
{
class Chord;
class ChordType;
class Note;
class Scale;
class ScaleType;
class Voicing;

using ChordPtr = std::shared_ptr<Chord>;
using ChordTypePtr = std::shared_ptr<ChordType>;
using NotePtr = std::shared_ptr<Note>;
using ScalePtr = std::shared_ptr<Scale>;
using ScaleTypePtr = std::shared_ptr<ScaleType>;
using VoicingPtr = std::shared_ptr<Voicing>;

using ChordList = std::vector<ChordPtr>;
using NoteList = std::vector<NotePtr>;
using ScaleList = std::vector<ScalePtr>;
} // namespace Orvanta::Core::MusicTheory
