/*
 * Checks the sound selector of the main track strip against the sound library and the playback
 * engine. A test puts a built-in sound on the engine, works the selector, and reads the result
 * from the engine's instrument id and the name shown, so both ends of the link are covered.
 */
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/sampler/SoundLibrary.h"
#include "playback/sampler/SoundManager.h"
#include "ui/layout/main/maintrack/MainTrackFixture.h"

namespace Orvanta::UI::Layout
{
namespace
{
using Core::Sampler::SoundManager;

struct MainTrackComboTest : MainTrackFixture
{
    Playback::PlaybackEngine& engine() const
    {
        auto* found = processor->getPlaybackEngineManager()->findEngineForTrack(processor.master().getUid());
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // Looks the category up by name in the selector's own index and fetches that group from the
    // library. An unknown name gives an empty list, so callers that take the front or back need
    // the category to exist.
    std::vector<Core::Sampler::SoundLibrary::Instrument> group(const char* category) const
    {
        for (const auto& entry : Components::soundGroupIndex)
            if (juce::String(entry.category) == category)
                return processor->getSoundLibrary().getGroup(entry.groupIndex);

        return {};
    }

    void play(int sound) const { engine().setInstrumentId(SoundManager::makeInternalInstrumentId(sound)); }
    // Turns the engine's id back into the sound index that play() started from.
    int playing() const { return SoundManager::getInternalInstrumentIndex(engine().getInstrumentId().toStdString()); }
};

TEST_F(MainTrackComboTest, TheGroupIndicesAreTheLibrarysOwn)
{
    const auto names = processor->getSoundLibrary().getGroupNames();

    // Each index must point at the library group of the same name; otherwise group() would return
    // another category's sounds.
    for (const auto& entry : Components::soundGroupIndex)
        EXPECT_EQ(names[static_cast<size_t>(entry.groupIndex)], entry.category);
}

TEST_F(MainTrackComboTest, TheArrowsStepWithinACategoryAndThenIntoTheNextOneRoundTheOrder)
{
    show();
    auto& combo = strip->getSoundCombo();
    const auto bass = group("Bass");
    const auto piano = group("Piano");
    ASSERT_GE(bass.size(), 2u);
    ASSERT_FALSE(piano.empty());

    play(bass[0].id);
    EXPECT_EQ(combo.getShownName(), bass[0].name);
    EXPECT_TRUE(combo.isBuiltInSound());

    combo.selectNextSound();
    EXPECT_EQ(playing(), bass[1].id);
    EXPECT_EQ(combo.getShownName(), bass[1].name);

    // From the last sound of a category, the next step leads to the first sound of the following
    // one, and the step back returns to where it began.
    play(bass.back().id);
    combo.selectNextSound();
    EXPECT_EQ(playing(), piano.front().id) << "Bass wraps round to Piano";

    combo.selectPreviousSound();
    EXPECT_EQ(playing(), bass.back().id) << "and back";

    const auto synth = group("Synth");
    ASSERT_FALSE(synth.empty());
    play(piano.back().id);
    combo.selectNextSound();
    EXPECT_EQ(playing(), synth.front().id);
}

TEST_F(MainTrackComboTest, HoverShowsTheArrowsForABuiltInSoundAndNarrowsTheName)
{
    play(group("Piano").front().id);
    show();
    auto& combo = strip->getSoundCombo();
    EXPECT_FALSE(combo.getNextButton().isVisible());
    // Measured before the pointer enters, since the arrows take room from the name.
    const auto wide = combo.getNameLabel().getWidth();

    // The handler is called directly, so the real pointer's place does not matter.
    combo.mouseEnter(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                      0.0f, &combo, &combo, juce::Time(), {}, juce::Time(), 0, false));
    EXPECT_TRUE(combo.getNextButton().isVisible());
    EXPECT_TRUE(combo.getPreviousButton().isVisible());
    EXPECT_EQ(combo.getNameLabel().getWidth(), 84);
    EXPECT_GT(wide, 84);
    Testing::saveScreenshot(*strip, "main_track_sound_hovered", 1.0f);
    Testing::saveScreenshot(*strip, "main_track_sound_hovered", 2.0f);

    engine().setInstrumentId({});
    EXPECT_EQ(combo.getShownName(), "None");
}
} // namespace
} // namespace Orvanta::UI::Layout
