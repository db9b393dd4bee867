/*
 * Checks how attachments turn gestures and single values into undo steps, alone and when one
 * attachment drives several. A Setting observes its own attachment and writes what it hears into a
 * property, whose changes go into an UndoManager shared across the test. Tests set values on the
 * attachment, then read the property and walk the history back.
 */
#include "core/parameters/MultiDynamicAttachment.h"
#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/base/Properties.h"
#include "core/sequencer/base/ScopedObserver.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Parameters
{
namespace
{

using Sequencer::ActionContext;
using Sequencer::UndoManager;

/** Keeps its attachment's value in a property, as transforms and playback engines do. */
struct Setting : IAttachment::Observer
{
    Setting(UndoManager& history, const ParamData& record)
        : properties(history), attachment(std::make_shared<DynamicAttachment>(history, record))
    {
        // The members are ready before this body runs, so the observation is already in place and
        // the starting value reaches the property.
        attachment->sendInitialUpdate();
    }

    void onAttachmentParameterChanged(IAttachment&, float value, bool startsChange) override
    {
        // The flag marks the first value of a change and opens a new undo step; later values of
        // the same drag join that step.
        properties.set("value", static_cast<int>(value), ActionContext::userEdit().withNewTransaction(startsChange));
    }

    void onAttachmentParameterBigValueChanged(IAttachment&, const IdValue& id) override
    {
        properties.set("value", ParamData::idToInt(id), ActionContext::userEdit());
    }

    // The -1 is returned as long as the property has no value.
    int get() const { return properties.get("value", -1); }

    Sequencer::Properties properties;
    std::shared_ptr<DynamicAttachment> attachment;
    // Declared last, so it is destroyed first and stops observing while the attachment and the
    // properties still exist.
    Sequencer::ScopedObserver<Setting, IAttachment> observation { *this, *attachment };
};

ParamData octaves(int defaultValue)
{
    return makeIntParameter("octave", "Octaves", -3, 3, defaultValue);
}

void drag(IAttachment& attachment, std::initializer_list<int> values)
{
    attachment.beginGesture();

    for (const auto value : values)
        attachment.setValue(value);

    attachment.endGesture();
}

TEST(DynamicAttachment, EachDragIsOneUndoStepEvenIfItsFirstValueChangesNothing)
{
    UndoManager history;
    Setting setting(history, octaves(0));

    drag(*setting.attachment, { 1, 2 });
    drag(*setting.attachment, { 2, 3 });
    setting.attachment->setValue(-1);
    setting.attachment->setValue(-2);

    // The first drag is one step from 0 to 2. The second opens with the 2 already held, yet still
    // gets its own step to 3, and the two lone values make one each. Undoing from -2 thus gives
    // -1, 3, 2 and 0, and the initial 0 is no step itself.
    for (const auto expected : { -1, 3, 2, 0 })
    {
        history.undo();
        EXPECT_EQ(setting.get(), expected);
    }

    EXPECT_FALSE(history.canUndo());
}

TEST(DynamicAttachment, AnOptionTakesIdsAndIgnoresNumbers)
{
    UndoManager history;
    Setting setting(history, makeOptionParameter("mode", "Mode", IdChoices::numbered({ "Off", "On", "Auto" }), 1));
    EXPECT_EQ(setting.get(), 1);

    // A plain number is no id, so an option leaves its value alone.
    setting.attachment->setValue(0.0f);
    EXPECT_EQ(setting.get(), 1);

    setting.attachment->setValue(ParamData::intToId(2));
    EXPECT_EQ(setting.get(), 2);

    setting.attachment->setValue(ParamData::intToId(0), IAttachment::Notify::nobody);
    // The attachment took the new id, but its observer was not told, so the property stays at 2.
    EXPECT_EQ(setting.get(), 2);
    EXPECT_EQ(setting.attachment->getParamData().idValue, IdValue {});
}

TEST(MultiDynamicAttachment, DrivesItsLiveTargetsOfOneParameterInOneUndoStep)
{
    UndoManager history;
    Setting low(history, octaves(-1)), high(history, octaves(1));
    Setting unrelated(history, makeIntParameter("semitones", "Semitones", -12, 12, 5));

    MultiDynamicAttachment multi(history);
    multi.addAttachment(low.attachment);
    multi.addAttachment(unrelated.attachment);
    // This Setting ends with the statement, so the gestures below run with a target whose owner is
    // already gone.
    multi.addAttachment(Setting(history, octaves(-1)).attachment);
    EXPECT_TRUE(multi.getParamData().showValueText);

    multi.addAttachment(high.attachment);
    // The targets now hold -1 and 1, so there is no common value to show.
    EXPECT_FALSE(multi.getParamData().showValueText);

    const auto values = [&] { return std::array { low.get(), high.get(), unrelated.get() }; };

    // Both octave targets pass through 0 and 2 to 3 in one step; semitones is another parameter
    // and stays at 5.
    drag(multi, { 0, 2, 3 });
    EXPECT_TRUE(multi.getParamData().showValueText);
    multi.setValueAsCompleteGesture(-2.0f);
    EXPECT_EQ(values(), (std::array { -2, -2, 5 }));

    EXPECT_EQ(history.getUndoDescription(), "setValueAsCompleteGesture");
    history.undo();
    EXPECT_EQ(values(), (std::array { 3, 3, 5 }));

    EXPECT_EQ(history.getUndoDescription(), "setValue");
    history.undo();
    // The undo gives each target its own earlier value back, -1 and 1, not a common one.
    EXPECT_EQ(values(), (std::array { -1, 1, 5 }));
}

} // namespace
} // namespace Orvanta::Core::Parameters
