/*
 * Checks that the fretboard model announces real changes only, survives a round trip through a
 * ValueTree and falls back to a known tuning. The fixture is itself the observer, and its
 * callbacks append a word to heard, which records both which calls came and their order. The tests
 * move the model off its starting values with changeEverything, then read it back through its
 * getters.
 */
#include "state/fretboard/FretboardModel.h"

#include "core/data/guitar/InstrumentData.h"
#include "core/sequencer/base/ScopedObserver.h"

#include <gmock/gmock.h>

namespace Orvanta::State
{
namespace
{
using Mode = FretboardModel::FretboardDisplayMode;
using testing::ElementsAre;

constexpr auto standardTuningId = 10;

struct Fretboard : testing::Test, FretboardModel::Observer
{
    void leftHandedChanged(bool) override { heard.push_back("hand"); }
    void tuningChanged(const juce::Uuid&) override { heard.push_back("tuning"); }
    void viewModeChanged(Mode) override { heard.push_back("view"); }

    void changeEverything()
    {
        model.setFretboardTuningUuid(otherTuning.uuid);
        model.setFretboardViewId(Mode::intervals);
        model.setLeftHanded(true);
    }

    const Core::Data::InstrumentData::Tuning& otherTuning = Core::Data::InstrumentData::getTunings().back();
    FretboardModel model;
    // Declared after model because members are destroyed in reverse order, so the observer goes
    // before the model it refers to.
    Core::Sequencer::ScopedObserver<Fretboard, FretboardModel> observer { *this, model };
    std::vector<std::string> heard;
};

TEST_F(Fretboard, AnnouncesOnlyRealChanges)
{
    changeEverything();
    changeEverything();
    // The values 0 and 4 are refused: no second "view" is heard and the mode stays at intervals.
    model.setFretboardViewId(static_cast<Mode>(0));
    model.setFretboardViewId(static_cast<Mode>(4));

    EXPECT_THAT(heard, ElementsAre("tuning", "view", "hand"));
    EXPECT_EQ(model.getFretboardViewId(), Mode::intervals);
}

TEST_F(Fretboard, RestoresWhatItSaved)
{
    juce::ValueTree state("State");
    changeEverything();
    // Loading a state that holds no settings leaves the model as it is; otherwise the next line
    // would not store what changeEverything set.
    model.deserialize(state);
    model.serialize(state);

    FretboardModel restored;
    EXPECT_EQ(restored.getTuningIndex(), standardTuningId);
    restored.deserialize(state);

    EXPECT_EQ(restored.getTuningIndex(), otherTuning.id);
    EXPECT_EQ(restored.getFretboardViewId(), Mode::intervals);
    EXPECT_TRUE(restored.isLeftHanded());
}

TEST_F(Fretboard, FallsBackToTheStandardTuning)
{
    // The first child has no properties and the second a fresh UUID that matches no tuning; both
    // must end at id 10.
    for (const auto& saved : { juce::ValueTree("FretboardModel"),
                               juce::ValueTree("FretboardModel", { { "tuningUuid", juce::Uuid().toString() } }) })
    {
        changeEverything();
        model.deserialize({ "State", {}, { saved } });

        EXPECT_EQ(model.getTuningIndex(), standardTuningId);
        EXPECT_EQ(model.getFretboardViewId(), Mode::intervals);
        EXPECT_FALSE(model.isLeftHanded());
    }
}
} // namespace
} // namespace Orvanta::State
