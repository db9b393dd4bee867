// Damaged host states, presets and live-sync messages, through the processor's own entry points.

#include "core/parameters/ParameterIds.h"
#include "core/parameters/StateIds.h"
#include "fuzz/FuzzRun.h"
#include "fuzz/Mutator.h"
#include "plugin/DataFolders.h"
#include "plugin/presets/PresetManager.h"
#include "plugin/presets/StateBlock.h"
#include "state/browse/Browse.h"
#include "support/TestProcessor.h"
#include "sync/FullState.h"
#include "sync/Retargeter.h"

#include <gtest/gtest.h>

namespace Orvanta::Testing
{
namespace
{
using namespace Plugin;
namespace Ids = ParameterIds;

const Keys fMajor { 65, 69, 72 };
const Keys dMinor { 62, 65, 69 };

/** What the processor writes with chords, a phrase on a second track, motions and a loop in it. */
juce::MemoryBlock makeRichState()
{
    TestProcessor processor;
    processor.addChords({ cMajor, gMajor, aMinor });
    processor.addPhrase(processor.addTrack(), 0.0, bar, { { beat, 40, beat, 90 }, { 2 * beat, 43, beat, 70 } });
    processor.set(Ids::globalMotionPower, 1);
    processor.set(Ids::globalHumanizePower, 1);
    processor.set(Ids::chordSetSemitones, 3);
    processor->getTransport().setLoopPointInQuarterNotes(4.0f, 12.0f);
    return processor.save();
}

juce::MemoryBlock makeEmptyState()
{
    TestProcessor processor;
    return processor.save();
}

/** Damages a state either as bytes or as a tree; most keep the magic, or they would all be turned away at once. */
juce::MemoryBlock damageState(Mutator& mutator, const std::vector<juce::MemoryBlock>& seeds)
{
    // The list must not be empty. This is the first draw of a case: adding, dropping or reordering
    // draws here gives the same case number another input, and lists of case numbers kept for
    // FuzzRun::ofCases then no longer mean what they did.
    const auto& seed = seeds[static_cast<size_t>(mutator.nextInt(static_cast<int>(seeds.size())))];

    if (mutator.chance(50))
    {
        // Reading and writing through StateBlock puts the damage into the tree, not into the block
        // around it.
        const auto tree = StateBlock::read(seed.getData(), seed.getSize());
        return StateBlock::write(mutator.mutateTree(tree));
    }

    auto damaged = mutator.mutateBytes(seed, seeds);

    // The magic is laid over the first bytes, so the size stays the same; a block too short to
    // hold it is left as it is.
    if (mutator.chance(80) && damaged.getSize() >= StateBlock::magic.size())
        damaged.copyFrom(StateBlock::magic.data(), 0, StateBlock::magic.size());

    return damaged;
}

/** Whatever the processor holds now, it saves a state that a fresh restore takes without a complaint. */
void expectSavesAGoodState(TestProcessor& processor)
{
    const auto saved = processor.save();
    // Ends only this function when it fails; forEachCase finds the failure once the case returns.
    ASSERT_TRUE(StateBlock::read(saved.getData(), saved.getSize()).isValid());

    // The damaged input may have left warnings of its own, and only those of the restore below
    // count.
    processor.warnings.clear();
    processor.restore(saved);
    EXPECT_TRUE(processor.warnings.isEmpty()) << processor.warnings.joinIntoString(", ");
    processor.runBlock();
}
} // namespace

TEST(FuzzHostState, ADamagedStateNeitherCrashesNorHangsAndLeavesAStateThatSaves)
{
    const auto run = FuzzRun::fromEnvironment(150);
    const std::vector seeds { makeRichState(), makeEmptyState() };
    // One processor serves the whole run, so each damaged state is loaded over what the cases
    // before it left.
    TestProcessor processor;
    juce::MemoryBlock input;

    run.forEachCase(
        "host-state",
        [&](int index)
        {
            Mutator mutator(run.seedOf(index));
            // Kept outside the case and set before the restore, so that the watchdog can save
            // these bytes from its own thread if the restore never returns.
            input = damageState(mutator, seeds);
            processor.restore(input);

            for (int block = 0; block < 4; ++block)
                processor.runBlock();

            expectSavesAGoodState(processor);
        },
        [&] { return input; });
}

TEST(FuzzPresets, ADamagedPresetIsLeftAsItWasAndTheProcessorCarriesOn)
{
    const auto run = FuzzRun::fromEnvironment(150);
    const std::vector seeds { makeRichState(), makeEmptyState() };
    TestProcessor processor;
    auto& presets = processor->getPresetManager();
    const auto file = getUserPresetsFolder().getChildFile("Damaged.o3p");
    juce::MemoryBlock input;

    run.forEachCase(
        "preset",
        [&](int index)
        {
            Mutator mutator(run.seedOf(index));
            input = damageState(mutator, seeds);
            ASSERT_TRUE(writeWhole(file, input));

            presets.loadPreset(presets.makePreset(file), PresetManager::Load::direct);
            processor.settle();
            EXPECT_TRUE(holdsExactly(file, input)) << "the load changed the file";

            // An import takes a copy only of what holds a state.
            const auto before = getUserPresetsFolder().findChildFiles(juce::File::findFiles, true).size();
            // The stream refers to the bytes of input without copying them, so input must stay as
            // it is while the stream is read.
            juce::MemoryInputStream source(input, false);
            const auto imported = presets.importPreset(source, "Imported.o3p", PresetManager::ImportMode::keepBoth);

            if (imported.has_value())
            {
                EXPECT_TRUE(PresetManager::holdsState(*imported));
                EXPECT_TRUE(holdsExactly(*imported, input));
                // Removed again, so that accepted copies do not pile up in the folder from case to
                // case.
                imported->deleteFile();
            }
            else
                EXPECT_EQ(getUserPresetsFolder().findChildFiles(juce::File::findFiles, true).size(), before);

            EXPECT_TRUE(holdsExactly(file, input)) << "the import changed the file";
            expectSavesAGoodState(processor);
        },
        [&] { return input; });
}

namespace
{
/** The type, three texts each ended by a zero byte, and perhaps the scale. */
struct SyncMessageParts
{
    // Needs at least the 4 bytes of the type. After them, the bytes a b 0 c 0 0 x y give the texts
    // "ab", "c" and an empty one, with x y as the rest: the first text ends at 6, the second at 8,
    // the third at 9, and the rest starts at 10.
    static SyncMessageParts of(const juce::MemoryBlock& message)
    {
        SyncMessageParts parts;
        parts.type = juce::MemoryBlock(message.getData(), 4);
        size_t start = 4;

        for (auto& text : parts.texts)
        {
            size_t end = start;

            while (end < message.getSize() && message[end] != 0)
                ++end;

            text = juce::String::fromUTF8(message.begin() + start, static_cast<int>(end - start));
            // A text without its zero byte runs to the end of the message. Stepping past that
            // would make the size of the rest wrap below zero; held at the end, it leaves the
            // later texts and the rest empty.
            start = juce::jmin(end + 1, message.getSize());
        }

        parts.rest = juce::MemoryBlock(message.begin() + start, message.getSize() - start);
        return parts;
    }

    juce::MemoryBlock join() const
    {
        juce::MemoryOutputStream stream;
        stream.write(type.getData(), type.getSize());

        // The one byte more is the zero that ends the text, so even a damaged text keeps its end
        // and the parts after it stay in place.
        for (const auto& text : texts)
            stream.write(text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);

        stream.write(rest.getData(), rest.getSize());
        return stream.getMemoryBlock();
    }

    juce::MemoryBlock type;
    std::array<juce::String, 3> texts;
    juce::MemoryBlock rest;
};

juce::MemoryBlock damageMessage(Mutator& mutator, const std::vector<juce::MemoryBlock>& seeds)
{
    const auto& seed = seeds[static_cast<size_t>(mutator.nextInt(static_cast<int>(seeds.size())))];

    if (mutator.chance(35))
        return mutator.mutateBytes(seed, seeds);

    auto parts = SyncMessageParts::of(seed);
    // A reference, so that what is assigned to it below lands in the parts that are joined at the
    // end.
    auto& text = parts.texts[static_cast<size_t>(mutator.nextInt(3))];

    // Damages either the rest or the one text chosen above. A text that parses as JSON mostly
    // stays JSON, to get past the parser to what reads its values; one that does not parse is
    // damaged as bytes.
    if (mutator.chance(15))
        parts.rest = mutator.mutateBytes(parts.rest, {});
    else if (const auto parsed = juce::JSON::parse(text); mutator.chance(80) && !parsed.isVoid())
        text = juce::JSON::toString(mutator.mutateJson(parsed), true);
    else
    {
        const auto damaged = mutator.mutateBytes({ text.toRawUTF8(), text.getNumBytesAsUTF8() }, {});
        // Decoded as the receiver decodes a damaged text, whether or not it is still UTF-8.
        const auto* bytes = static_cast<const char*>(damaged.getData());
        // The end is given because the damaged bytes need not finish with a zero.
        text = juce::String(juce::CharPointer_UTF8(bytes), juce::CharPointer_UTF8(bytes + damaged.getSize()));
    }

    return parts.join();
}
} // namespace

TEST(FuzzSyncMessages, ADamagedFullStateNeitherCrashesNorHangsAndLeavesTheFollowerWhole)
{
    const auto run = FuzzRun::fromEnvironment(300);
    std::vector<juce::MemoryBlock> seeds;

    {
        TestProcessor leader;
        leader.addChords({ cMajor, gMajor, aMinor, fMajor });
        leader.set(Ids::globalMotionPower, 1);
        seeds.push_back(Sync::FullState::createMessage(leader->getMainArrangement(), leader->getBrowse()));
        // Makes the second seed differ from the first by one more chord.
        leader.addChords({ dMinor });
        seeds.push_back(Sync::FullState::createMessage(leader->getMainArrangement(), leader->getBrowse()));
    }

    // If even an undamaged message were refused, the cases below would hardly test more than the
    // refusal.
    ASSERT_TRUE(Sync::FullState::read(seeds.front()).has_value());

    // Lives through the whole run, so messages are applied on top of each other; the full check on
    // every tenth index also restores it from its own save.
    TestProcessor follower;
    Sync::SyncConnection::Retargeter retargeter([&] { return follower->getMainArrangement(); });
    juce::MemoryBlock input;

    run.forEachCase(
        "sync-message",
        [&](int index)
        {
            Mutator mutator(run.seedOf(index));
            input = damageMessage(mutator, seeds);

            // A refused message changes nothing here, but the follower still has to settle and
            // play below.
            if (const auto state = Sync::FullState::read(input))
                state->applyTo(*follower->getMainArrangement(), retargeter, follower->getBrowse());

            follower.settle();
            follower.runBlock();

            // A restore is the costliest check; a few of them find what the messages left behind.
            if (index % 10 == 0)
                expectSavesAGoodState(follower);
        },
        [&] { return input; });
}

} // namespace Orvanta::Testing
