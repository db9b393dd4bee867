#include "core/sequencer/clips/TransformedNote.h"

namespace Orvanta::Core::Sequencer
{

TransformedNote::TransformedNote(const Note& source, bool sourceIsChord)
    : TimeInterval(source.start, source.length),
      sourceUid(source.getUid()),
      key(source.key),
      velocity(source.velocity),
      fromChord(sourceIsChord),
      link(source.link)
{
}

std::size_t removeOutOfRangeKeys(TransformedNotes& notes)
{
    return std::erase_if(notes, [](const TransformedNote& note)
                         { return note.key < lowestTransformedKey || note.key > highestTransformedKey; });
}

} // namespace Orvanta::Core::Sequencer
