#include "playback/live/LiveChord.h"

#include "support/TestDocument.h"

#include <gtest/gtest.h>

namespace Orvanta::Playback
{
namespace
{
using namespace Testing;
using namespace Core::Sequencer;

/** A global motion that gives the held notes the lengths it is told, in the order of the keys; -1 leaves one open. */
class LengthsMotion final : public Transform
{
public:
    LengthsMotion(Uid uid, Project& owner, UndoManager& undoManager, bool serialize, std::vector<double> lengthsToGive)
        : Transform(uid, owner, undoManager, serialize), lengths(std::move(lengthsToGive))
    {
    }

    TransformType getTypeIndex() const override { return TransformType::arpeggio; }

    bool apply(TransformedNotes& notes) override
    {
        TransformedNotes pattern;

        for (std::size_t index = 0; index < lengths.size(); ++index)
        {
            auto& note = pattern.emplace_back(notes[index % notes.size()]);
            note.start = index < notes.size() ? 0.0 : beat;
            note.length = lengths[index];
        }

        notes = std::move(pattern);
        return true;
    }

private:
    const std::vector<double> lengths;
};

TEST(LiveChord, EndsTheNotesOfTheMotionThatEndAndHoldsTheOthers)
{
    constexpr std::uint8_t velocity = 100;
    constexpr double open = openEndedLength;

    const struct
    {
        const char* what;
        Keys held;
        std::vector<double> lengths;
        PlayedNotes expected;
        bool sustained;
    } cases[] {
        { "all end",
          { 60, 64 },
          { beat, 2 * beat },
          { { 0, 60, beat, velocity }, { 0, 64, 2 * beat, velocity } },
          false },
        { "all open", { 60, 64 }, { open, open }, { { 0, 60, open, velocity }, { 0, 64, open, velocity } }, true },
        { "some end",
          { 60, 64, 67 },
          { beat, open, open },
          { { 0, 60, beat, velocity }, { 0, 64, open, velocity }, { 0, 67, open, velocity } },
          false },
        { "an open note begins where one of its key ends",
          { 60 },
          { beat, open },
          { { 0, 60, beat, velocity }, { beat, 60, open, velocity } },
          false },
    };

    for (const auto& [what, held, lengths, expected, sustained] : cases)
    {
        TestDocument document;
        LengthsMotion motion(1, document.project, document.undoManager, false, lengths);
        LiveChord chord;

        for (const auto key : held)
            chord.press(key, velocity);

        const auto request = chord.render(motion, false);
        ASSERT_TRUE(request.has_value()) << what;
        EXPECT_EQ(toPlayedNotes(*request->sequence), expected) << what;
        EXPECT_EQ(request->sustained, sustained) << what;
    }
}
} // namespace
} // namespace Orvanta::Playback
