#include "core/sequencer/transforms/motions/SingleVoiceMotion.h"

namespace Orvanta::Core::Sequencer
{
TransformedNotes SingleVoiceMotion::pickVoice(const std::vector<TransformedNotes>& chords, std::size_t index,
                                              float lengthFactor)
{
    TransformedNotes voice;

    for (const auto& chord : chords)
    {
        if (index >= chord.size())
            continue;

        if (auto& note = voice.emplace_back(chord[index]); !note.isOpenEnded())
            note.length *= static_cast<double>(lengthFactor);
    }

    return voice;
}
} // namespace Orvanta::Core::Sequencer
