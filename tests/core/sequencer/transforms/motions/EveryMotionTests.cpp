/*
 * Runs each type of motion through many rounds of random chords, settings, time signatures and
 * library patterns. In a round the motion is attached to a follower clip and to a chord on the
 * master track, its notes are checked for valid values, and the document is saved, restored into a
 * second one and rendered again for comparison. The random sequence starts from a fixed seed, so a
 * failing round can be repeated.
 */
#include "ChordNotes.h"
#include "core/data/expressions/BuiltInExpressions.h"
#include "core/data/expressions/ExpressionSetsCache.h"
#include "core/sequencer/base/PropertyArchive.h"
#include "core/sequencer/transforms/TransformFactory.h"
#include "core/sequencer/transforms/TransformMakers.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <random>

namespace Orvanta::Core::Sequencer
{
using namespace Testing;

namespace
{
// A lower limit for motions with few or no patterns. A motion with more patterns than this gets
// one round for each of them.
constexpr int fewestRounds = 24;

const std::vector<Project::TimeSignature> signatures { { 4, 4 }, { 3, 4 }, { 6, 8 }, { 7, 8 },
                                                       { 2, 2 }, { 1, 1 }, { 5, 16 } };

// Semitones above a root. The last shape reaches almost two octaves, so high roots can lose some
// of its notes.
const std::vector<Keys> shapes { { 0, 4, 7 }, { 0, 3, 7, 10 },         { 0, 7 }, { 0 }, { 0, 1, 2 },
                                 { 0, 3, 8 }, { 0, 7, 10, 14, 16, 21 } };

/** Runs one type of motion through settings and chords that are random, but the same in every run. */
class EveryMotion : public testing::TestWithParam<TransformType>
{
protected:
    /** One null id for the motions that play no pattern of the library. */
    std::vector<juce::Uuid> getPatterns() const
    {
        using enum Data::ExpressionType;
        const std::map<TransformType, std::vector<Data::ExpressionType>> folders {
            { TransformType::performances, { performances } },
            { TransformType::melodic, { phrases, bass, melody, sequences } },
            { TransformType::rhythms, { rhythms } },
            { TransformType::strummedSequences, { strummedSequences } },
        };

        std::vector<juce::Uuid> ids;

        if (GetParam() == TransformType::passages)
            std::ranges::transform(library->getPassageSets(), std::back_inserter(ids), &Data::ExpressionSet::uuid);
        else if (folders.contains(GetParam()))
            for (const auto folder : folders.at(GetParam()))
                std::ranges::transform(library->getSetsOfType(folder), std::back_inserter(ids),
                                       &Data::ExpressionSet::uuid);
        else
            ids.push_back(juce::Uuid::null());

        return ids;
    }

    /** Chords at the bottom, in the middle and at the top of the keyboard, after a rest. Returns where they end. */
    double addChords(TestDocument& document)
    {
        auto time = beat;

        // Up to 11 semitones are added to each value, so the roots range from 0 to 127, the ends
        // of the MIDI keyboard.
        for (const auto lowestRoot : { 0, 24, 55, 95, 116 })
        {
            const auto root = lowestRoot + below(12);
            Keys keys;

            for (const auto interval : shapes[static_cast<size_t>(below(shapes.size()))])
                if (root + interval <= highestTransformedKey)
                    keys.push_back(static_cast<std::uint8_t>(root + interval));

            // Lengths run from half a beat to nine beats in steps of half a beat, so chords often
            // start and end off the bar lines.
            const auto length = (1 + below(18)) * beat / 2;
            document.addChord(keys, time, length);
            time += length;
        }

        return time;
    }

    void attachMotion(TestDocument& document, Uid clip, const juce::Uuid& pattern)
    {
        auto& project = document.project;
        // The motion made here is only the factory's model, with no uid and a mock undo manager.
        // The one under test is created by the project from that factory and gets a uid to attach
        // by.
        const TransformFactory factory(
            project, {},
            createTransformOfType(project, MockUndoManager::getInstance(), GetParam(), noUid, pattern, true));
        const auto motion = project.getTransform(project.createTransform(factory, true, {})).lock();
        ASSERT_NE(motion, nullptr);
        document.sequence(clip).attachTransform(motion->getUid(), {});

        for (const auto& control : motion->getAttachments())
            if (const auto& id = control->getParamData().id; id != "bypass" && (id != "pattern" || pattern.isNull()))
                maybeTurn(*control);
    }

    void maybeTurn(Parameters::DynamicAttachment& control)
    {
        // About half of the controls keep their default, so defaults and changed values are mixed
        // within a round.
        if (below(2) == 0)
            return;

        const auto& parameter = control.getParamData();

        // A parameter with listed choices is set by the id of one of them. Others take one of
        // eleven evenly spaced positions from 0 to 1, both ends included, snapped to a value that
        // the range allows.
        if (const auto options = parameter.idChoices.getAll(); !options.empty())
            control.setValue(options[static_cast<size_t>(below(options.size()))].id);
        else
            control.setValue(parameter.range.snapToLegalValue(
                parameter.range.convertFrom0to1(static_cast<float>(below(11)) / 10.0f)));
    }

    // The count must not be 0. The standard fixes the output of mt19937 but not that of its
    // distributions, so taking the remainder gives the same numbers with each library. An added or
    // removed call shifts the draws that follow it.
    int below(size_t count) { return static_cast<int>(random() % count); }

    const std::shared_ptr<const Data::ExpressionSets> library =
        Data::shareBuiltInExpressions({ testHome().getChildFile("Cache"), "1" });
    std::mt19937 random { 1 };
};

// A failed ASSERT leaves only this function, so the calling test goes on with its round.
void expectPlayable(const TransformedNotes& notes)
{
    for (const auto& note : notes)
    {
        ASSERT_LE(note.key, 127);
        ASSERT_GT(note.length, 0.0);
        ASSERT_TRUE(std::isfinite(note.getEnd()));
    }
}
} // namespace

TEST_P(EveryMotion, PlaysValidNotesAndSurvivesSaving)
{
    const auto patterns = getPatterns();
    ASSERT_FALSE(patterns.empty());
    const auto rounds = std::max<size_t>(fewestRounds, patterns.size());
    size_t roundsWithMotion = 0;

    for (size_t round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // With seven signatures, the minimum of 24 rounds meets each one at least three times.
        const auto signature = signatures[round % signatures.size()];
        TestDocument document(library.get());
        document.project.setTimeSignature(signature);

        // On a follower the motion runs over the whole progression, and on the master track over a single chord.
        const auto end = addChords(document);
        auto& track = document.addTrack();
        const std::array clips { document.addFollower(track, 0.0, end), document.addChord(cMajor, end, 2 * bar) };
        // Rendered before a motion is attached, as the reference for telling whether the motion
        // changes what the track plays.
        const auto held = render(track);

        for (const auto clip : clips)
        {
            attachMotion(document, clip, patterns[round % patterns.size()]);
            expectPlayable(document.sequence(clip).getTransformedNotes());
        }

        if (const auto played = render(track); !played.empty() && played != held)
            ++roundsWithMotion;

        TestDocument copy(library.get());
        // Both documents need the same library and signature, or their renders could differ for
        // reasons other than saving.
        copy.project.setTimeSignature(signature);
        copy.restore(PropertyArchive::fromBinary(PropertyArchive::toBinary(document.project.serialize())));
        ASSERT_EQ(copy.renderAll(), document.renderAll());
    }

    // A motion that plays nothing or changes nothing would pass the checks above. With 24 rounds,
    // at least 9 must give notes that differ from the held chords.
    EXPECT_GT(roundsWithMotion, rounds / 3);
}

// The type name becomes part of the test name, so it must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Types, EveryMotion,
                         testing::ValuesIn(getMotionTransformTypes().begin(), getMotionTransformTypes().end()),
                         [](const auto& test) { return std::string(getTransformTypeName(test.param)); });
} // namespace Orvanta::Core::Sequencer
