/*
 * Checks what happens behind a parameter once its value changes. The GlobalParameters tests follow
 * values into the project's global transforms, and in places back again, and check which changes
 * become undo steps. The ParameterHandlers tests cover the other effects: chord lengths, grid,
 * velocity, panels that close and the rows that keyswitches choose. Most of them set a parameter
 * through TestProcessor and then read the transform, transport or rendered notes, and the restore
 * tests also check that handlers leave a loaded state alone.
 */
#include "core/data/chord_sets/ChordSets.h"
#include "core/parameters/controls/ParameterManagerAttachment.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "core/sequencer/transforms/voicing/VoicingTransform.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

namespace Orvanta::Plugin
{
using namespace Testing;
using namespace Core::Sequencer;
namespace Ids = ParameterIds;

namespace
{
// Fetches the transform anew at each call through the project's weak pointer. The project must
// hold a global transform of this type, since the result is dereferenced unchecked.
template <typename T>
T& globalOf(const TestProcessor& processor)
{
    return *processor.project.getGlobalTransform<T>().lock();
}

// The scope leaves out the project's global voicing, so this finds the one that belongs to the
// clip itself.
Transform& ownVoicingOf(const TestProcessor& processor, Uid clipUid)
{
    return *processor.sequence(clipUid).getTransformOfType(TransformType::voicing, TransformScope::nonGlobal).lock();
}
} // namespace

TEST(GlobalParameters, TheUsersPowerSwitchesAreUndoStepsThatTheTransformsFollow)
{
    TestProcessor processor;

    // The pointers are taken once and used across the undo, so the transforms must be switched in
    // place and not replaced.
    const std::pair<const char*, const Transform*> switches[] {
        { Ids::globalMotionPower, &globalOf<MotionTransform>(processor) },
        { Ids::globalHumanizePower, &globalOf<Humanize::Transform>(processor) },
    };

    for (const auto& [id, transform] : switches)
    {
        EXPECT_TRUE(transform->isBypassed()) << id;
        // The attachment sets the value as a whole gesture, as a control in the editor does, and
        // that makes an undo step. A plain set on the processor makes none, as the next test
        // shows.
        Core::Parameters::ParameterManagerAttachment(processor->getParameterManager(), id).setValueAsCompleteGesture(1);
        processor.settle();
        EXPECT_FALSE(transform->isBypassed()) << id;

        processor.undoManager.undo();
        processor.settle();
        EXPECT_EQ(processor.get(id), 0.0f) << id;
        EXPECT_TRUE(transform->isBypassed()) << id;
        EXPECT_TRUE(processor.undoManager.canRedo()) << id;
    }
}

TEST(GlobalParameters, TheSettingsReachTheirTransformsOutsideTheHistory)
{
    TestProcessor processor;
    processor.set(Ids::globalHumanizeType, 2);
    processor.set(Ids::globalHumanizeTiming, 12);
    processor.set(Ids::globalHumanizeAmount, 0.25);
    processor.set(Ids::globalVoiceGroupingType, 10);
    processor.set(Ids::globalMotionExpressionTiming, 4);

    const auto& humanize = globalOf<Humanize::Transform>(processor);
    EXPECT_EQ(humanize.getMode(), Humanize::Mode::timing);
    EXPECT_EQ(humanize.getGrid(), Arpeggio::StepSize::sixteenth);
    EXPECT_FLOAT_EQ(humanize.getDepth(), 0.25f);
    EXPECT_EQ(globalOf<Voicing::Transform>(processor).getMode(), Voicing::Mode::drop2);
    EXPECT_EQ(globalOf<MotionTransform>(processor).getProperties().get("resolution", 0), 4);
    // None of the five settings above may leave an undo step.
    EXPECT_FALSE(processor.undoManager.canUndo());
}

TEST(GlobalParameters, AChosenArpeggioFollowsItsTimingAndSurvivesARestore)
{
    TestProcessor processor;
    processor.addChords({ cMajor });
    processor.set(Ids::globalMotionPower, 1);
    processor.project.createGlobalTransform<Arpeggio::Transform>({}, Arpeggio::PatternType::up);
    processor.set(Ids::globalMotionArpTiming, 6);
    // Set after the arpeggio's own timing, this one must not disturb the arpeggio's steps.
    processor.set(Ids::globalMotionExpressionTiming, 0);

    TestProcessor copy;
    copy.restore(processor.save());
    EXPECT_EQ(render(copy.master()).size(), 4u);
    // The chord lasts a bar and gives four notes, one to a beat. Going up from 60, the second step
    // is 64.
    EXPECT_EQ(keysAt(render(copy.master()), beat), Keys { 64 });

    for (const auto* each : { &processor, &copy })
    {
        // Here the change goes the other way: the transform is bypassed directly, and the power
        // parameter has to follow.
        globalOf<MotionTransform>(*each).getProperties().set("bypass", true, {});
        EXPECT_EQ(each->get(Ids::globalMotionPower), 0.0f);
    }
}

TEST(GlobalParameters, VoiceGroupingStandsInForTheVoicingsOfTheMainTracksClips)
{
    TestProcessor processor;
    const auto clip = processor.addChord(cMajor, 0.0, bar);

    for (const auto isOn : { true, false })
    {
        processor.set(Ids::globalVoiceGroupingPower, isOn);
        EXPECT_EQ(globalOf<Voicing::Transform>(processor).isBypassed(), !isOn);
        // Exactly one of the two voicings is active at a time: with the grouping on, the clip's
        // own is bypassed, and switching it off brings the clip's back.
        EXPECT_EQ(ownVoicingOf(processor, clip).isBypassed(), isOn);
    }

    // Opening a project is not switching.
    ownVoicingOf(processor, clip).getProperties().set("bypass", true, {});
    // The grouping is off and the clip's voicing was bypassed by hand. The first block after the
    // load runs the handler of the grouping's power, which must not take that for switching off
    // and turn the clip's voicing on again.
    TestProcessor copy(RunBy::host, TestProcessor::Start::unprepared);
    copy.restore(processor.save());
    copy.prepare();
    copy.settle();
    EXPECT_TRUE(ownVoicingOf(copy, clip).isBypassed());
}

TEST(ParameterHandlers, ABlockBeforeAPendingRestoreDoesNotBringBackTheOldValues)
{
    constexpr auto twoBars = 13;
    TestProcessor processor;
    // The row needs a chord set to hold any clips; the start of its second clip then shows which
    // chord length was used.
    processor->getBrowse().setSelectedChordSet(processor->getChordSetLibrary().getCatalogue().getSets().front()->uuid);
    processor.set(Ids::chordDuration, twoBars);
    const auto state = processor.save();

    // The first block runs every handler, here still with the default: no host parameter, the duration only takes the
    // state's value when the rest of the restore runs.
    TestProcessor copy(RunBy::host, TestProcessor::Start::unprepared);
    copy->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    copy.prepare();
    copy.runBlock();

    // The restore replaces the row's track: look it up each time.
    const auto secondChordStartsAfterTwoBars = [&]
    {
        const auto& row = copy->getChordSetArrangement()->getMasterTrack()->getPlacedClips();
        return row.size() > 1 && row.at(1).start == 8 * beat;
    };

    EXPECT_TRUE(pumpUntil(secondChordStartsAfterTwoBars));
}

TEST(GlobalParameters, TheHostSeesTheUnitOfTheHumanizeAmount)
{
    const TestProcessor processor;
    const auto& parameters = processor->getParameterManager();
    auto& amount = *parameters.getParameter(Ids::globalHumanizeAmount);

    EXPECT_EQ(amount.getLabel(), "%");
    // The text is made from the normalised value, so 0.25 has to read as 25 with the unit behind
    // it.
    EXPECT_EQ(amount.getText(0.25f, 16), "25%");
    EXPECT_EQ(parameters.getParamData(Ids::globalHumanizeAmount).label, "%");
    EXPECT_EQ(parameters.getParameter(Ids::globalMotionPower)->getLabel(), "");
}

TEST(ParameterHandlers, NewChordsTakeTheDefaultVelocity)
{
    TestProcessor processor;
    processor.set(Ids::defaultVelocity, 64);
    // Added after the velocity was set, because a chord takes the default at the time it is made.
    processor.addChords({ { 60 } });

    EXPECT_EQ(processor.play(beat).at(0).velocity, 64);
}

TEST(ParameterHandlers, LeavingAPanelEndsWhatRunsInIt)
{
    TestProcessor processor;

    for (const auto* id : { Ids::suggestOpen, Ids::detectRecording })
        processor.set(id, 1);

    // Changing the recording mode ends only the recording; the suggest panel stays open until the
    // tab changes below.
    processor.set(Ids::recordingModes, 1);
    EXPECT_EQ(processor.get(Ids::detectRecording), 0.0f);
    EXPECT_EQ(processor.get(Ids::suggestOpen), 1.0f);

    processor->getParameterManager().setValue(Ids::editChordMode, 1.0f);
    processor.set(Ids::mainTabs, 2);
    processor.settle();
    EXPECT_EQ(processor.get(Ids::suggestOpen), 0.0f);
    EXPECT_EQ(processor.get(Ids::editChordMode), 0.0f);
}

TEST(ParameterHandlers, LengthsFollowTheTimeSignature)
{
    TestProcessor processor;
    processor.set(Ids::timeSignatureNumerator, 6);
    processor.set(Ids::timeSignatureDenominator, 3);

    // Denominator choice 3 stands for eighths, so the signature is 6/8 and a bar lasts 3 quarters.
    // Choice 12 gives one such bar, 3.0, and choice 13 gives two, 6.0.
    for (const auto& [choice, quarters] :
         { std::pair(0, 0.5), { 7, 7.0 }, { 9, 16.0 }, { 10, 0.75 }, { 12, 3.0 }, { 13, 6.0 } })
    {
        processor.set(Ids::chordDuration, choice);
        EXPECT_EQ(processor->getChordDurationInPpq(), quarters) << choice;
    }

    processor->getTransport().setTransportPosition(5.5);

    // A quarter has 960 ticks, and the playhead at 5.5 quarters is rounded down to the grid. Grid
    // 0 is a bar of 3 quarters, so it lands on 3.0, or 2880 ticks, although 6.0 is nearer. The
    // finer grids give 4.0, 5.0 and 5.5 quarters.
    for (const auto& [gridSize, ticks] : { std::pair(0, 2880.0), { -1, 3840.0 }, { -2, 4800.0 }, { -4, 5280.0 } })
    {
        processor.set(Ids::gridSize, gridSize);
        EXPECT_EQ(processor->getPlayheadTicksOnGrid(), ticks) << gridSize;
    }

    // A choice past the end of the list must end at a sixteenth.
    processor.set(Ids::timeSignatureDenominator, 9);
    EXPECT_EQ(processor->getTransport().getTimeSignature().denominator, 16);
}

TEST(ParameterHandlers, KeyswitchesChooseTheRowsOfTheOpenCreatePanel)
{
    const struct
    {
        int page, createMode, modulationMode;
        const char* secondRow;
    } cases[] {
        { 1, 1, 0, "CreateProgModulationPath" },
        { 1, 1, 1, "CreateSecScaleDestinationScale" },
        { 1, 1, 2, "CreateModalIntTrack2" },
        { 1, 1, 3, "CreateMediantsTrack2" },
        { 1, 1, 4, "CreateNeoRiemTrack2" },
        { 1, 3, 0, "CreateColoursTrack2" },
        { 1, 4, 0, "CreateSketchTrack2" },
        { 1, 2, 0, "" },
        { 1, 1, 5, "" },
        { 0, 1, 0, "" },
    };

    TestProcessor processor;
    // Rows are looked up by their choice name, so the table above does not depend on the numbers
    // of the zones.
    const auto& zones = processor->getParameterManager().getParamData(Ids::bindZone).choices;

    for (const auto& [page, createMode, modulationMode, secondRow] : cases)
    {
        // All three are set in every case, so that none inherits a mode from the case before it.
        // The modulation mode picks the rows only while the create mode is 1.
        processor.set(Ids::mainTabs, page);
        processor.set(Ids::createMode, createMode);
        processor.set(Ids::createModulationMode, modulationMode);
        EXPECT_EQ(processor->getBindZoneForKeyswitch(1), zones.indexOf(secondRow)) << secondRow;
    }
}
} // namespace Orvanta::Plugin
