/*
 * Sets up a Model with everything it reads from: a document whose main track is one lane, a
 * separate arrangement of suggestions as the other, and a parameter manager. Tests edit the lanes,
 * call bind() to choose a zone and look at the result through snapshot(), which pumps pending
 * messages first. The fixture also observes the model and keeps what it reports.
 */
#pragma once

#include "core/parameters/ParameterIds.h"
#include "playback/parameters/ParamSet.h"
#include "state/bind/Model.h"
#include "support/BareProcessor.h"
#include "support/MessageLoop.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

namespace Orvanta::Bind
{
/** A model over a main track and a lane of suggestions. */
class BindTest : public testing::Test, public Model::Observer
{
public:
    BindTest()
    {
        parameters.init(Playback::ParamSet().getParams(), processor, "state");
        suggestions->createTrack({ .isMaster = true }, {});
        model.observeTrack(suggestions);
    }

    // Sets both the parameter and the model's own zone, then lets the posted work finish.
    void bind(Zone zone)
    {
        parameters.setValue(ParameterIds::bindZone, static_cast<float>(zone));
        model.setBoundZone(zone);
        Testing::pumpPendingMessages();
    }

    std::vector<Uid> addChords(std::size_t count) { return document.addChords({ count, Testing::cMajor }); }

    // Each clip starts where the track ends so far and lasts one bar. The result holds all clips
    // on the track, so adding 5 and then 12 gives 17.
    std::vector<Uid> addSuggestions(int count)
    {
        const auto track = suggestions->getMasterTrack();

        for (auto index = 0; index < count; ++index)
            track->attachClip(suggestions->createClip("Chord", true, {}), track->getEndTime(), Testing::bar, {});

        return track->getClipUidsSortedByStart();
    }

    /** What the audio thread sees once the message thread has caught up. */
    const Snapshot& snapshot()
    {
        Testing::pumpPendingMessages();
        // This is a reference, so copy whatever must outlast a later edit.
        return model.getSnapshots().read();
    }

    std::vector<Uid> boundClipUids()
    {
        std::vector<Uid> uids;

        for (const auto& entry : snapshot().entries)
            uids.push_back(entry.clip.clipUid);

        return uids;
    }

    void boundKeysChanged(const Testing::Keys& keys) override
    {
        EXPECT_TRUE(juce::MessageManager::existsAndIsCurrentThread());
        reportedKeys = keys;
    }

    void bindingsChanged(const std::set<Uid>& uids) override { reportedBindings.push_back(uids); }

    Testing::TestDocument document;
    std::shared_ptr<Model::Arrangement> suggestions = document.project.createArrangement({}, {});
    std::map<Zone, std::shared_ptr<Model::Arrangement>> lanes {
        { Zone::mainTrack, document.arrangement().shared_from_this() }, { Zone::suggestDiscover, suggestions }
    };
    Testing::BareProcessor processor;
    ParameterManager parameters;
    // A zone without a lane gives a null arrangement, since the map's operator[] adds an empty
    // entry.
    Model model { parameters, [this](Zone zone) { return lanes[zone]; } };
    Core::Sequencer::ScopedObserver<BindTest, Model> observation { *this, model };
    Testing::Keys reportedKeys;
    std::vector<std::set<Uid>> reportedBindings;
};
} // namespace Orvanta::Bind
