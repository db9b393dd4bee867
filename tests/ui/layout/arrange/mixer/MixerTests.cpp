/*
 * Checks the mixer's strips in two ways: by their layout, menus, labels and drop targets, and by
 * the sound that comes out of the processor. The fixture places a mixer on a dark backdrop in a
 * window. Its channels are read from the project by show(), so a test adds its tracks first, calls
 * show() and then asks stripOf() for a strip. Tests that listen derive from a second fixture that
 * installs the built-in sound, and compare peaks from levels() before and after a gesture. Plugins
 * load asynchronously, which is why those tests pump messages until a name or an identifier
 * appears.
 */
#include "ui/layout/arrange/mixer/MixersComponent.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "pluginmanager/PluginManager.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "support/plugins/TestPlugins.h"
#include "ui/components/AlertWindow.h"
#include "ui/components/mixer/PluginCombo.h"

#include <gtest/gtest.h>

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;
using Testing::beat;

struct Mixer : ::testing::Test
{
    /** The strips draw no background: the area around them is dark. */
    struct Backdrop final : juce::Component, juce::DragAndDropContainer
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF1B1B1B)); }
    };

    Mixer()
    {
        backdrop.setSize(600, 360);
        // JUCE looks for a drag's container among the parents of its source, so the mixer has to
        // be a child of the backdrop for drags between strips to work.
        backdrop.addAndMakeVisible(mixer);
        mixer.setSize(600, 360);
        window.emplace(backdrop);
    }

    // Call this after tracks are added and before stripOf(). It makes the mixer exactly as wide as
    // its strips, for example 4 * 149 = 596 px for three tracks and the master bus, so every strip
    // lies inside the window where a click or drag can reach it.
    void show()
    {
        mixer.rebuildChannels();
        mixer.setSize(MixersComponent::stripWidth * static_cast<int>(mixer.getChannels().size()), 360);
        backdrop.setSize(mixer.getWidth(), mixer.getHeight());
    }

    // Compares track identity, not uid, and the first match wins. The bus strip is last in the
    // list, so the master track's own strip is found before it. A track without a strip throws,
    // which GoogleTest reports as a failure of the running test.
    MixersComponent::Channel& stripOf(const Track& track)
    {
        for (const auto& channel : mixer.getChannels())
            if (channel->getTrack().get() == &track)
                return *channel;
        throw std::runtime_error("No strip for the track");
    }

    /** The loudest sample of each side over the first beat of the chord that the master track plays. */
    std::pair<float, float> levels()
    {
        // Each measure hears the chord's attack from the start, after the last one has died away.
        auto& transport = processor->getTransport();
        transport.stop();
        // The blocks run while the transport is stopped let the tail of the previous measurement
        // fade. Without them a loud earlier level could hide a quieter one, for instance right
        // after a mute.
        processor.run(2 * beat);
        transport.rewindToStart();
        transport.start();
        float left = 0.0f, right = 0.0f;
        // The maximum is kept over 50 blocks, so the result does not depend on which block the
        // attack falls in. Channel 0 is the left side and channel 1 the right.
        for (int block = 0; block < 50; ++block)
        {
            processor.runBlock();
            left = std::max(left, processor.output.getMagnitude(0, 0, processor.output.getNumSamples()));
            right = std::max(right, processor.output.getMagnitude(1, 0, processor.output.getNumSamples()));
        }
        return { left, right };
    }

    // The mixer refers to the processor and the selection, and it is a child of the backdrop, so
    // it is declared after them and destroyed before them. The window comes last and is gone
    // before the components it shows.
    Testing::TestProcessor processor;
    Backdrop backdrop;
    MixersComponent::TrackSelection selection;
    MixersComponent mixer { *processor, &selection };
    std::optional<Testing::TestWindow> window;
};

TEST_F(Mixer, GivesEveryTrackAStripInTrackOrderAndTheMasterOneAfterThem)
{
    auto& main = *processor->getMainArrangement();
    // Tops the arrangement up to three tracks, whatever number it starts with, which is what makes
    // the four channels below certain.
    while (main.getTracks().size() < 3)
        processor.addTrack();
    show();

    const auto& channels = mixer.getChannels();
    ASSERT_EQ(channels.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(channels[i]->getTrack(), main.getTracks()[i]);
        EXPECT_FALSE(channels[i]->isBusStrip());
    }
    EXPECT_TRUE(channels[3]->isBusStrip());
    // The bus strip starts where the three track strips end, at 3 * 149 = 447.
    EXPECT_EQ(channels[3]->getBounds(), juce::Rectangle<int>(3 * 149, 0, 149, 360));

    // The master's strips cannot delete their track.
    for (auto* strip : { channels[3].get(), &stripOf(*main.getMasterTrack()) })
    {
        const auto menu = strip->createPopUpMenu(true);
        juce::PopupMenu::MenuItemIterator item(menu);
        ASSERT_TRUE(item.next());
        EXPECT_EQ(item.getItem().text, "Delete Track");
        EXPECT_FALSE(item.getItem().isEnabled);
    }

    // Only the instrument chooser is drawn as a pill; the inserts have a line beneath instead.
    const auto outlined = [](Components::PluginCombo& chooser)
    { return chooser.createComponentSnapshot(chooser.getLocalBounds(), true, 1.0f).getPixelAt(1, 14).getAlpha() > 0; };
    // The snapshot of a chooser by itself starts out transparent, so the pixel next to the left
    // edge has alpha only if something is painted there.
    EXPECT_TRUE(outlined(*channels[0]->getInstrumentChooser()));
    for (const auto& channel : channels)
        EXPECT_FALSE(outlined(channel->getInsertChooser(0)));

    // A renamed track's strip follows at once.
    main.getTracks()[1]->getProperties().set(Track::Keys::name, std::string("Bass"), ActionContext::userEdit());
    // No messages are pumped in between: the label has to change within the call that sets the
    // name.
    EXPECT_EQ(channels[1]->getNameLabel().getText(), "Bass");

    selection.setSelectedItem(main.getTracks()[1]);
    Testing::saveScreenshot(backdrop, "arrange-mixer", 1.0f);
    Testing::saveScreenshot(backdrop, "arrange-mixer", 2.0f);
}

TEST_F(Mixer, DeleteTrackFromAChoosersMenuActsOnThatStripsTrack)
{
    auto& first = processor.addTrack();
    auto& second = processor.addTrack();
    show();
    // Selects a different track from the one that is clicked. If the menu acted on whatever was
    // selected before, the callback would see the first track and the last check would fail.
    selection.setSelectedItem(processor->getMainArrangement()->getTrack(first.getUid()));

    std::shared_ptr<Track> deleted;
    // The callback reads the selection at the moment it is called, so the strip must have selected
    // its own track by then.
    mixer.deleteTrackCallback = [&] { deleted = selection.getSelectedItem(); };

    auto& strip = stripOf(second);
    Testing::Ui::rightClick(*strip.getInstrumentChooser());
    ASSERT_TRUE(Testing::Ui::pickMenuItem(strip.createPopUpMenu(false), 1));
    ASSERT_TRUE(Testing::pumpUntil([&] { return deleted != nullptr; }));
    EXPECT_EQ(deleted.get(), &second);
}

TEST_F(Mixer, ADoubleClickOnATracksNameRenamesItInOneUndoStep)
{
    auto& track = processor.addTrack();
    track.getProperties().set(Track::Keys::name, std::string("Bass"), ActionContext::userEdit());
    show();
    auto& strip = stripOf(track);

    // Neither a chooser's double-click nor one on the master track's name asks anything.
    Testing::Ui::doubleClick(*strip.getInstrumentChooser());
    Testing::Ui::doubleClick(stripOf(processor.master()), strip.getNameLabel().getBounds().getCentre());
    // An alert could open from a posted message, so the queue is emptied before its absence is
    // checked.
    Testing::pumpPendingMessages();
    ASSERT_EQ(Testing::Ui::openModal<Components::AlertWindow>(), nullptr);

    Testing::Ui::doubleClick(strip, strip.getNameLabel().getBounds().getCentre());
    auto* alert = Testing::Ui::openModal<Components::AlertWindow>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTextEditorContents("trackName"), "Bass");
    // The synchronous notification lets the editor's listeners see the new text before Return is
    // pressed.
    alert->getTextEditor("trackName")->setText("Walking Bass", juce::sendNotificationSync);
    Testing::Ui::press(*alert->getTextEditor("trackName"), juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(Testing::pumpUntil([] { return Testing::Ui::openModal<Components::AlertWindow>() == nullptr; }));
    EXPECT_EQ(track.getName(), "Walking Bass");
    EXPECT_EQ(strip.getNameLabel().getText(), "Walking Bass");

    EXPECT_EQ(processor->getUndoManager().getUndoDescription(), "Rename Track");
    processor->getUndoManager().undo();
    EXPECT_EQ(track.getName(), "Bass");
}

TEST_F(Mixer, AStripWhoseTrackHasNoEngineStillExplainsItsControls)
{
    // Only the main arrangement's tracks have engines, and track uids count per arrangement: a track elsewhere whose
    // uid the main arrangement has not reached has none.
    std::shared_ptr<Arrangement> other;
    for (const auto& [uid, arrangement] : processor->getProject().getArrangements())
        if (arrangement.get() != processor->getMainArrangement())
            other = arrangement;
    ASSERT_NE(other, nullptr);
    auto trackUid = other->createTrack({}, ActionContext::silent());
    // Say the main arrangement has engines for uids 1 and 2: the tracks made here with those uids
    // are passed over, and the one with uid 3 ends the loop.
    while (processor->getPlaybackEngineManager()->findEngineForTrack(trackUid) != nullptr)
        trackUid = other->createTrack({}, ActionContext::silent());
    const auto elsewhere = other->getTrack(trackUid);

    // The strip is built directly, because the mixer makes strips for the main arrangement's
    // tracks and would not hold one for this track.
    MixersComponent::TrackChannel strip(*processor, elsewhere, &selection);
    ASSERT_EQ(strip.getEngine(), nullptr);
    EXPECT_EQ(strip.getVolumeFader().getTooltip(), "Adjust track volume");
    EXPECT_EQ(strip.getPanKnob().getTooltip(), "Adjust track's stereo positioning");
    EXPECT_EQ(strip.getSoloToggle().getTooltip(), "Solo track");
    EXPECT_EQ(strip.getMuteToggle().getTooltip(), "Mute track");
    EXPECT_EQ(strip.getInstrumentChooser()->getNameLabel().getText(), "None");
}

/** The built-in sound must be there before the processor starts. */
struct SoundInstalled
{
    SoundInstalled() { Testing::installDefaultSound(); }
};

// Bases are constructed from left to right, so the sound is installed before the processor, a
// member of the second base, comes to life. Swapping them would start the processor without it.
struct HeardMixer : SoundInstalled, Mixer
{
};

TEST_F(HeardMixer, FaderPanAndMuteAreHeard)
{
    processor.addChords({ Testing::cMajor }, 4 * bar);
    // The sound loads in the background. A level measured earlier could be silence, and every
    // comparison with it would be meaningless.
    ASSERT_TRUE(processor.waitForSound(processor.master()));
    show();
    auto& strip = stripOf(processor.master());

    const auto [left, right] = levels();
    ASSERT_GT(left, 0.01f);
    // The chord has to start out centred, within 5 %, or the later pan check could pass on an
    // imbalance that was there from the start.
    EXPECT_NEAR(left, right, left * 0.05f);

    // The fader a little down: quieter on both sides, but still heard.
    auto& fader = strip.getVolumeFader();
    const auto top = fader.getLocalBounds().getCentre();
    // Eight pixels are enough to lower the level by over a fifth. The lower bound of 5 % then
    // makes sure that the fader was not pulled to silence, which would leave nothing for the pan
    // check to compare.
    Testing::Ui::drag(fader, top, top.translated(0, 8));
    const auto [quietLeft, quietRight] = levels();
    EXPECT_LT(quietLeft, left * 0.8f) << fader.getValue();
    EXPECT_LT(quietRight, right * 0.8f);
    ASSERT_GT(quietLeft, left * 0.05f) << fader.getValue();

    // The pan knob turned to the left: the right side falls below the left.
    auto& pan = strip.getPanKnob();
    const auto centre = pan.getLocalBounds().getCentre();
    // Dragging down lowers the knob's value, which moves the sound to the left.
    Testing::Ui::drag(pan, centre, centre.translated(0, 120));
    const auto [pannedLeft, pannedRight] = levels();
    EXPECT_LT(pannedRight, pannedLeft * 0.7f) << pan.getValue();

    // Muted, what is left is below -80 dB of the first level, once the fade has passed.
    Testing::Ui::click(strip.getMuteToggle());
    // The result is dropped on purpose: this first reading still contains the fade into the mute,
    // and the next one measures what remains.
    levels();
    const auto [mutedLeft, mutedRight] = levels();
    EXPECT_LT(mutedLeft, left * 1.0e-4f);
    EXPECT_LT(mutedRight, left * 1.0e-4f);
}

TEST_F(HeardMixer, AnInsertIsHeardUntilItsStripSwitchesItOffAndOpensTheSlotAfterIt)
{
    const auto effect = Testing::installPlugin(Testing::TestPlugin::effect).createIdentifierString();
    // The list has to be rebuilt after the test plugin is installed, so that its identifier can be
    // resolved when the insert is set.
    processor->getPluginManager().buildPluginList();
    processor.addChords({ Testing::cMajor }, 4 * bar);
    ASSERT_TRUE(processor.waitForSound(processor.master()));
    show();
    auto& strip = stripOf(processor.master());
    const auto [dry, dryRight] = levels();
    ASSERT_GT(dry, 0.01f);

    EXPECT_FALSE(strip.getInsertChooser(3).isVisible());
    auto* engine = strip.getEngine();
    // Slot 2 is filled while slots 0 and 1 stay empty. The strip must then offer slot 3, the one
    // after the last filled slot, and still hide slot 4.
    engine->setInsertId(effect, 2);
    ASSERT_TRUE(Testing::pumpUntil([&] { return engine->getInsertName(2).isNotEmpty(); }));
    EXPECT_TRUE(strip.getInsertChooser(3).isVisible());
    EXPECT_FALSE(strip.getInsertChooser(4).isVisible());

    // The test effect multiplies by a quarter.
    const auto [wet, wetRight] = levels();
    // With a dry peak of 0.4 the wet one must be 0.1, give or take 0.02, so an effect that is
    // loaded but not heard fails clearly.
    EXPECT_NEAR(wet, dry * 0.25f, dry * 0.05f);

    Testing::Ui::click(strip.getInsertChooser(2).getPowerToggle());
    const auto [bypassed, bypassedRight] = levels();
    EXPECT_NEAR(bypassed, dry, dry * 0.05f);
}

TEST_F(HeardMixer, TheMasterStripsInsertsAreTheMasterBussOwn)
{
    const auto effect = Testing::installPlugin(Testing::TestPlugin::effect);
    processor->getPluginManager().buildPluginList();
    processor.addChords({ Testing::cMajor }, 4 * bar);
    ASSERT_TRUE(processor.waitForSound(processor.master()));

    // A silent track lends the effect, which is then dragged onto the master strip.
    auto& lender = processor.addTrack();
    auto* lenderEngine = processor->getPlaybackEngineManager()->findEngineForTrack(lender.getUid());
    lenderEngine->setInsertId(effect.createIdentifierString(), 0);
    ASSERT_TRUE(Testing::pumpUntil([&] { return lenderEngine->getInsertName(0).isNotEmpty(); }));
    show();
    const auto [dry, dryRight] = levels();
    ASSERT_GT(dry, 0.01f);

    // The cast is unchecked and relies on the order of the channels, in which the master bus is
    // last.
    auto& bus = static_cast<MixersComponent::BusChannel&>(*mixer.getChannels().back());
    auto* busEngine = bus.getEngine();
    auto& source = stripOf(lender).getInsertChooser(0);
    auto& target = bus.getInsertChooser(0);
    const auto start = source.getLocalBounds().getCentre();
    // The drag is given in the source's coordinates, so the centre of the target is converted from
    // its own space first.
    const auto end = source.getLocalPoint(&target, target.getLocalBounds().getCentre());
    // The path leaves in a short step, passes the halfway point and ends with a 1 px move over the
    // target. That gives the drag container real movement to follow, where a single jump would
    // give it one position.
    Testing::Ui::drag(source, { start, start.translated(10, 0), (start + end) / 2, end, end.translated(1, 0) });
    ASSERT_TRUE(Testing::pumpUntil([&] { return busEngine->getInsertName(0).isNotEmpty(); }));

    // The bus's slot shows it and switches it, and the whole mix passes through it: the effect quarters the level.
    EXPECT_EQ(target.getNameLabel().getText(), effect.name);
    const auto [wet, wetRight] = levels();
    EXPECT_NEAR(wet, dry * 0.25f, dry * 0.05f);
    Testing::Ui::click(target.getPowerToggle());
    const auto [bypassed, bypassedRight] = levels();
    EXPECT_NEAR(bypassed, dry, dry * 0.05f);

    // And it is dragged from there like any other.
    auto& back = stripOf(lender).getInsertChooser(1);
    // The way back ends on the lender's slot 1, which was empty until now, so a name in it can
    // come from this drop alone.
    const auto from = target.getLocalBounds().getCentre();
    const auto to = target.getLocalPoint(&back, back.getLocalBounds().getCentre());
    Testing::Ui::drag(target, { from, from.translated(10, 0), (from + to) / 2, to, to.translated(1, 0) });
    ASSERT_TRUE(Testing::pumpUntil([&] { return lenderEngine->getInsertName(1).isNotEmpty(); }));
}

TEST_F(Mixer, AnInsertDropTargetsASlotOrTheEdgeBetweenTwoByWhereItLands)
{
    auto& track = processor.addTrack();
    show();
    auto& strip = stripOf(track);
    auto& source = stripOf(processor.master()).getInsertChooser(0);
    const auto slot = strip.getInsertChooser(2).getBounds();

    // A drop 2 px below the top of slot 2 targets the edge before it, its middle targets the slot
    // itself, and 2 px above its bottom targets the edge after it, which counts as 3. At the foot
    // of slot 4 the target stays 4 and does not move on to 5.
    const struct
    {
        int y;
        int target;
        bool onCentre;
    } cases[] {
        { slot.getY() + 2, 2, false },
        { slot.getCentreY(), 2, true },
        { slot.getBottom() - 2, 3, false },
        { strip.getInsertChooser(4).getBottom() - 2, 4, false },
    };

    for (const auto& each : cases)
    {
        // The strip's drag callback is called directly with a made-up drag, so the hit testing is
        // checked without a mouse and nothing is dropped.
        strip.itemDragMove({ "1", &source, { slot.getCentreX(), each.y } });
        EXPECT_EQ(strip.getDropTarget(), each.target) << each.y;
        EXPECT_EQ(strip.isDropOnCentre(), each.onCentre) << each.y;
    }

    // An instrument is taken by a track's instrument chooser only, never by a bus strip.
    auto& instrument = *stripOf(processor.master()).getInstrumentChooser();
    strip.itemDragMove({ "1", &instrument, strip.getInstrumentChooser()->getBounds().getCentre() });
    // The value -2 stands for the instrument chooser and -1 for no target at all, so insert slots
    // can use 0 and up.
    EXPECT_EQ(strip.getDropTarget(), -2);
    auto& bus = *mixer.getChannels().back();
    bus.itemDragMove({ "1", &instrument, bus.getInsertChooser(0).getBounds().getCentre() });
    EXPECT_EQ(bus.getDropTarget(), -1);
}

TEST_F(Mixer, DraggingAnInstrumentOntoAnotherStripsChooserCopiesIt)
{
    const auto instrument = Testing::installPlugin(Testing::TestPlugin::instrument).createIdentifierString();
    processor->getPluginManager().buildPluginList();
    auto& track = processor.addTrack();
    show();
    auto& from = stripOf(processor.master());
    from.getEngine()->setInstrumentId(instrument);
    ASSERT_TRUE(Testing::pumpUntil([&] { return from.getEngine()->getInstrumentName().isNotEmpty(); }));

    auto& source = *from.getInstrumentChooser();
    auto& target = *stripOf(track).getInstrumentChooser();
    const auto start = source.getLocalBounds().getCentre();
    const auto end = source.getLocalPoint(&target, target.getLocalBounds().getCentre());
    Testing::Ui::drag(source, { start, start.translated(10, 0), (start + end) / 2, end, end.translated(1, 0) });

    ASSERT_TRUE(Testing::pumpUntil([&] { return stripOf(track).getEngine()->getInstrumentId() == instrument; }));
    // The target mark has to be cleared after the drop, or the strip would go on showing a place
    // to drop on.
    EXPECT_EQ(stripOf(track).getDropTarget(), -1);
}

TEST(MixerPeak, ReadsInDecibelsAndTurnsRedAboveFullScale)
{
    // The text is 20 * log10(level): 1.2 gives 1.58, shown as +1.6, and 0.5 gives -6.02, shown as
    // -6.0. A level of 1.0e-6 is -120 dB and already reads as -INF. Exactly 1.0 is not red, as the
    // limit itself does not count as above full scale.
    const struct
    {
        float level;
        const char* text;
        bool red;
    } cases[] {
        { 1.2f, "+1.6 dB", true }, { 1.0f, "+0.0 dB", false }, { 0.5f, "-6.0 dB", false },
        { 0.0f, "-INF", false },   { 1.0e-6f, "-INF", false },
    };

    for (const auto& each : cases)
    {
        EXPECT_EQ(MixersComponent::BusChannel::peakText(each.level), each.text) << each.level;
        EXPECT_EQ(MixersComponent::BusChannel::peakColour(each.level) == juce::Colour(0xFFEF1F1F), each.red)
            << each.level;
    }
}
} // namespace
} // namespace Orvanta::UI::Layout
